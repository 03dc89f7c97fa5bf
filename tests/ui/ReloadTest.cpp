// Files another program changes while the window shows them: pictures read again (keeping the frame,
// playback and history; a new width as one step), a file caught half-written never shown broken, the
// description file read again or asked about.
#include <gtest/gtest.h>

#include <QStatusBar>
#include <filesystem>

#include "ui/WindowFixture.h"

namespace vesmer {
namespace {

using testing::SolidTGA;
using testing::WindowFixture;

const char* kModel =
    "[Model]\r\nname=Reload\r\n"
    "[StandAnim]\r\nresource=stand\r\nmask=N/A\r\nframes=2\r\nwaitcount=1\r\npistol_points=1:1,2:2\r\n";

class WindowReload : public ::testing::Test, public WindowFixture {
 protected:
  void SetUp() override {
    Start();
    Write("m/stand.tga", SolidTGA(128, 64, 200, 0, 0));
    Write("m/model.txt", kModel);
    Open("m/model.txt");
  }
  // As a paint program saves: a new file, renamed over the old one.
  void SaveByRename(const std::string& name, const std::string& bytes) {
    Write(name + ".part", bytes);
    std::filesystem::rename(Path(name + ".part"), Path(name));
  }
  const TTGAFile& Sheet() const { return Form->Document().Stores.AnimationSheets[0]; }
  static int Red(const TTGAFile& t) { return t.Loaded ? t.Row(0)[0].Red : -1; }
};

TEST_F(WindowReload, ASheetSavedByRenameIsReadAgainKeepingTheFrameAndTheHistory) {
  TForm1& f = *Form;
  f.Strip().seFrame->SetValue(1);
  Key(Qt::Key_Right);  // one step in the history
  ASSERT_EQ(f.History().count(), 1);
  SaveByRename("m/stand.tga", SolidTGA(128, 64, 0, 0, 90));
  ASSERT_TRUE(QTest::qWaitFor([&] { return Red(Sheet()) == 0; }, 5000));
  EXPECT_EQ(f.Preview().CurrentFrame, 1);
  EXPECT_EQ(f.History().count(), 1);
  EXPECT_TRUE(f.statusBar()->currentMessage().contains("Ctrl+T")) << f.statusBar()->currentMessage().toStdString();
  // And again: the watch follows the file that replaced the old one.
  SaveByRename("m/stand.tga", SolidTGA(128, 64, 50, 0, 0));
  ASSERT_TRUE(QTest::qWaitFor([&] { return Red(Sheet()) == 50; }, 5000));
}

TEST_F(WindowReload, ANewWidthChangesTheFrameCountAsOneStep) {
  TForm1& f = *Form;
  Write("m/stand.tga", SolidTGA(256, 64, 200, 0, 0));  // written in place
  ASSERT_TRUE(QTest::qWaitFor([&] { return f.Model().Animations[0].Frames == 4; }, 5000));
  EXPECT_EQ(Sheet().Width, 256);
  EXPECT_EQ(f.Model().Animations[0].Points[0], (std::vector<TPoint>{{1, 1}, {2, 2}, {0, 0}, {0, 0}}));
  ASSERT_EQ(f.History().count(), 1);
  EXPECT_EQ(f.History().undoText(), QString::fromUtf8("Лист перечитан с диска"));
  f.acUndoClick();
  EXPECT_EQ(f.Model().Animations[0].Frames, 2);
  EXPECT_EQ(f.Model().Animations[0].Points[0], (std::vector<TPoint>{{1, 1}, {2, 2}}));
}

TEST_F(WindowReload, AHalfWrittenFileKeepsThePictureShownUntilItIsWhole) {
  const std::string whole = SolidTGA(128, 64, 0, 77, 0);
  Write("m/stand.tga", whole.substr(0, whole.size() / 2));  // cut off mid-write
  QTest::qWait(1000);
  EXPECT_EQ(Red(Sheet()), 200);  // the picture shown stays
  EXPECT_TRUE(Dialogs.Messages.empty());
  Write("m/stand.tga", whole);
  ASSERT_TRUE(QTest::qWaitFor([&] { return Sheet().Loaded && Sheet().Row(0)[0].Green == 77; }, 5000));
  EXPECT_TRUE(Dialogs.Messages.empty());
}

TEST_F(WindowReload, TheDescriptionIsReadAgainOrAskedAboutWhenThereAreUnsavedEdits) {
  TForm1& f = *Form;
  Write("m/model.txt", "[Model]\r\nname=Changed\r\n" + std::string(kModel).substr(20));
  ASSERT_TRUE(QTest::qWaitFor([&] { return f.Model().Name == "Changed"; }, 5000));
  EXPECT_TRUE(Dialogs.ChangedAsked.empty());
  // The window's own save is no change by another program.
  f.Model().Name = "Mine";
  Dialogs.Files.push_back(QPath("m/model.txt"));
  f.sbMSaveClick();
  QTest::qWait(700);
  EXPECT_TRUE(Dialogs.ChangedAsked.empty());
  // With an unsaved edit the user is asked; keeping the edits keeps them.
  f.Model().Name = "Unsaved";
  Write("m/model.txt", "[Model]\r\nname=Other\r\n");
  ASSERT_TRUE(QTest::qWaitFor([&] { return !Dialogs.ChangedAsked.empty(); }, 5000));
  EXPECT_TRUE(Dialogs.ChangedAsked[0].Overwrite.isEmpty());
  EXPECT_EQ(f.Model().Name, "Unsaved");
}

}  // namespace
}  // namespace vesmer
