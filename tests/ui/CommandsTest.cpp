// The model commands end to end on a model folder: open, save, new, pack; failures as messages.
#include <gtest/gtest.h>

#include <QImage>
#include <QMimeData>
#include <QSettings>
#include <QStatusBar>
#include <QUrl>
#include <QWheelEvent>
#include <filesystem>

#include "support/RunTool.h"
#include "ui/WindowFixture.h"

namespace vesmer {
namespace {

using testing::WindowFixture;

// A Stand sheet of two frames: frame 0 red, frame 1 green; the mask is fully transparent.
class Commands : public ::testing::Test, public WindowFixture {
 protected:
  void SetUp() override {
    Start();
    Write("model/stand.tga", testing::MakeTGA(128, 64, [](int x, int) {
            return x < 64 ? std::array<unsigned char, 4>{0, 0, 255, 255} : std::array<unsigned char, 4>{0, 255, 0, 255};
          }));
    Write("model/standmask.tga", testing::SolidTGA(128, 64, 255, 255, 255, 0));
    Write("model/hero.txt",
          "[Model]\r\nname=Hero\r\nauthor=Me\r\nversion=3\r\nflag_point=4:5\r\nflag_angle=30\r\n"
          "[Sound]\r\npain1=ouch\r\npain2=N/A\r\ndie1=argh\r\ndie2=N/A\r\n"
          "[StandAnim]\r\nresource=stand\r\nmask=standmask\r\nframes=2\r\nwaitcount=3\r\n"
          "pistol_points=1:2,3:4\r\n");
  }
  std::array<int, 3> PreviewPixel(int x, int y) const {
    const std::uint8_t* p = Form->PreviewCanvas().ScanLine(y) + x * 3;
    return {p[2], p[1], p[0]};  // R, G, B
  }
};

TEST_F(Commands, OpenReadsTheModelFindsItsFilesInItsFolderAndShowsIt) {
  TForm1& f = *Form;
  f.Preview().SelectedPain = 4;  // a line of the old list
  f.Preview().SelectedDie = 3;
  QTest::mouseClick(f.ModelPanel().sbMOpen, Qt::LeftButton);  // cancelled: nothing changes
  EXPECT_EQ(f.Model().Name, "Untitled");
  Open("model/hero.txt");
  EXPECT_EQ(Dialogs.Asked, (std::vector<QString>{"odTXT", "odTXT"}));
  EXPECT_EQ(f.Document().Folder, Path("model/"));
  EXPECT_EQ(f.ModelPanel().edMName->Text(), "Hero");
  EXPECT_EQ(f.ModelPanel().edMVersion->Text(), "3");
  EXPECT_EQ(f.ModelPanel().seFlagAngle->Value(), 30);
  EXPECT_EQ(f.SoundsPanel().lbPain->Item(0), "ouch:1");
  EXPECT_EQ(f.Preview().SelectedPain, -1);
  EXPECT_EQ(f.Preview().SelectedDie, -1);
  EXPECT_EQ(f.AnimationPanel().edAnimFile->Text(), "stand");
  EXPECT_EQ(f.AnimationPanel().seAnimDelay->Value(), 3);
  EXPECT_EQ(f.PointPanel().seWeapX->Value(), 1);
  // The bare name "stand" was found as stand.tga in the model's folder.
  EXPECT_EQ(PreviewPixel(20, 20), (std::array<int, 3>{255, 0, 0}));
  f.Strip().seFrame->SetValue(1);
  EXPECT_EQ(PreviewPixel(20, 20), (std::array<int, 3>{0, 255, 0}));
  EXPECT_EQ(f.PointPanel().seWeapY->Value(), 4);
  EXPECT_TRUE(Dialogs.Messages.empty());
}

TEST_F(Commands, NewDropsTheModelStopsPlaybackAndKeepsTheFolder) {
  TForm1& f = *Form;
  Open("model/hero.txt");
  QTest::mouseClick(f.RenderPanel().sbAnimOnOff, Qt::LeftButton);
  f.Preview().SelectedPain = 4;
  Shortcut(Qt::Key_N, Qt::ControlModifier);
  EXPECT_FALSE(f.RenderPanel().Timer->isActive());
  EXPECT_FALSE(f.RenderPanel().sbAnimOnOff->Down());
  EXPECT_EQ(f.Model().Name, "Untitled");
  EXPECT_EQ(f.ModelPanel().edMName->Text(), "Untitled");
  EXPECT_EQ(f.Preview().SelectedPain, -1);
  EXPECT_EQ(f.Document().Folder, Path("model/"));
}

TEST_F(Commands, SaveWritesBareNamesAndKeepsThePath) {
  TForm1& f = *Form;
  Open("model/hero.txt");
  f.Model().Animations[0].Resource = Path("model/stand.tga");
  Dialogs.Files.push_back(QPath("out/saved"));  // typed without extension
  std::filesystem::create_directories(Dir.path() / "out");
  Shortcut(Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(Dialogs.Asked.back(), "sdTXT");
  EXPECT_EQ(f.Files().sdTXT.FileName, QPath("out/saved.txt"));
  const std::string text = testing::ReadFile(Path("out/saved.txt"));
  EXPECT_NE(text.find("name=Hero"), std::string::npos);
  EXPECT_NE(text.find("resource=stand\r\n"), std::string::npos);
  EXPECT_EQ(f.Document().Folder, Path("model/"));  // saving changes nothing else
  // The next save opens with that path filled in: saving again is Ctrl+S and Enter.
  Dialogs.Files.push_back(f.Files().sdTXT.FileName);
  Shortcut(Qt::Key_S, Qt::ControlModifier);
  ASSERT_GE(Dialogs.Offered.size(), 2u);
  EXPECT_EQ(Dialogs.Offered.end()[-2], "");  // the first save of the run: nothing chosen yet
  EXPECT_EQ(Dialogs.Offered.back(), QPath("out/saved.txt"));
}

TEST_F(Commands, AFailedWriteEndsTheCommandWithItsMessage) {
  TForm1& f = *Form;
  const QString path = QPath("missing-folder/x.txt");
  Dialogs.Files.push_back(path);
  Dialogs.Files.push_back(QPath("never.wad"));
  QTest::mouseClick(f.ModelPanel().sbSaveQVPAK, Qt::LeftButton);  // save fails: packing stops before its dialog
  ASSERT_EQ(Dialogs.Messages.size(), 1u);
  EXPECT_EQ(Dialogs.Messages[0], "Unable to write to " + path + ": No such file or directory");
  EXPECT_EQ(Dialogs.Asked, (std::vector<QString>{"sdTXT"}));
  EXPECT_FALSE(std::filesystem::exists(Path("never.wad")));
}

TEST_F(Commands, FoldersInAnyScriptOpenSaveAndPack) {
  TForm1& f = *Form;
  // Paths are the system's own: only what is written into the description file must fit Windows-1251.
  const std::string folder = "Ωμέγα 模型 Café/";
  std::filesystem::create_directories(Dir.path() / std::filesystem::u8path(folder));
  for (const char* name : {"hero.txt", "stand.tga", "standmask.tga"})
    std::filesystem::copy_file(Dir.path() / "model" / name, Dir.path() / std::filesystem::u8path(folder + name));
  Open(folder + "hero.txt");
  EXPECT_TRUE(Dialogs.Messages.empty()) << Dialogs.Messages[0].toStdString();
  EXPECT_EQ(f.Document().Folder, Path(folder));
  EXPECT_EQ(f.Model().Name, "Hero");
  EXPECT_EQ(f.Document().Stores.AnimationSheets[0].Width, 128);
  Dialogs.Files.push_back(QPath(folder + "saved.txt"));
  QTest::mouseClick(f.ModelPanel().sbMSave, Qt::LeftButton);
  EXPECT_TRUE(Dialogs.Messages.empty()) << Dialogs.Messages[0].toStdString();
  EXPECT_NE(testing::ReadFile(Path(folder + "saved.txt")).find("name=Hero"), std::string::npos);

  // A picture chosen in such a folder is taken; a bare name the file could not hold is refused.
  Write(folder + "Ωstand.tga", testing::SolidTGA(64, 64, 1, 2, 3));
  Dialogs.Files.push_back(QPath(folder + "stand.tga"));
  f.AnimationPanel().sbAnimFileOpenClick();
  EXPECT_EQ(f.Model().Animations[0].Resource, Path(folder + "stand.tga"));
  Dialogs.Files.push_back(QPath(folder + "Ωstand.tga"));
  f.AnimationPanel().sbAnimFileOpenClick();
  ASSERT_EQ(Dialogs.Messages.size(), 1u);
  EXPECT_TRUE(Dialogs.Messages[0].contains("Windows-1251"));
  EXPECT_EQ(f.Model().Animations[0].Resource, Path(folder + "stand.tga"));
}

TEST_F(Commands, PackSavesThenPacksEveryFileTheModelNames) {
  TForm1& f = *Form;
  // A model whose every counted file exists: 5 pain and 4 death sounds, gibs, both animations.
  for (const char* n : {"p1", "p2", "p3", "p4", "p5", "d1", "d2", "d3", "d4"})
    Write(std::string("pack/") + n + ".wav", std::string("RIFF\0\0\0\0WAVE", 12));
  for (const char* n : {"gibs", "gibsmask", "walk", "walkmask"})
    Write(std::string("pack/") + n + ".tga", testing::SolidTGA(64, 64, 1, 2, 3));
  Write("pack/stand.tga", testing::SolidTGA(64, 64, 1, 2, 3));
  Write("pack/standmask.tga", testing::SolidTGA(64, 64, 1, 2, 3));
  std::string m = "[Sound]\r\n";
  for (int i = 1; i <= 5; ++i) m += "pain" + std::to_string(i) + "=p" + std::to_string(i) + "\r\n";
  for (int i = 1; i <= 4; ++i) m += "die" + std::to_string(i) + "=d" + std::to_string(i) + "\r\n";
  m += "[Gibs]\r\nResource=gibs\r\nMask=gibsmask\r\n[StandAnim]\r\nresource=stand\r\nmask=standmask\r\n"
       "[WalkAnim]\r\nresource=walk\r\nmask=walkmask\r\n";
  Write("pack/m.txt", m);
  Open("pack/m.txt");
  f.Model().PainCount = 5;
  f.Model().DieCount = 4;
  ASSERT_GE(f.Model().PainSounds.size(), 5u);
  Dialogs.Files.push_back(QPath("pack/saved.txt"));
  Dialogs.Files.push_back(QPath("pack/out"));
  Shortcut(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(Dialogs.Asked.back(), "sdQVPAK");
  EXPECT_TRUE(Dialogs.Messages.empty()) << Dialogs.Messages.front().toStdString();
  EXPECT_TRUE(std::filesystem::exists(Path("pack/saved.txt")));
  ASSERT_TRUE(std::filesystem::exists(Path("pack/out.wad")));
  EXPECT_GT(std::filesystem::file_size(Path("pack/out.wad")), 8u + 24u * 19u);
  EXPECT_FALSE(Progress.Window.isVisible());
  // The status line says what was written, where and how large.
  EXPECT_EQ(f.statusBar()->currentMessage(), QString::fromUtf8("Запаковано: %1 (%2 байт)")
                                                 .arg(QPath("pack/out.wad"))
                                                 .arg(std::filesystem::file_size(Path("pack/out.wad"))));

  // An archive that cannot be written: said, and the progress window goes with the failure.
  std::filesystem::create_directories(Path("pack/folder.wad"));
  Dialogs.Files.push_back(QPath("pack/saved.txt"));
  Dialogs.Files.push_back(QPath("pack/folder.wad"));
  RunEvent([&] { f.sbSaveQVPAKClick(); });  // as the menu runs it: the failure becomes a message
  ASSERT_EQ(Dialogs.Messages.size(), 1u);
  EXPECT_TRUE(Dialogs.Messages[0].contains("folder.wad")) << Dialogs.Messages[0].toStdString();
  EXPECT_FALSE(Progress.Window.isVisible());
}

// Packing that would fail on a missing file is not offered: the check says why instead, and offers
// to give the animations without pictures those of one that has them, as one step.
TEST_F(Commands, PackingThatCannotSucceedIsNotOfferedAndEmptyAnimationsAreFilled) {
  TForm1& f = *Form;
  // The description dialog is cancelled and no file was saved yet: there is nothing to pack as MODEL.
  Dialogs.Files.push_back(std::nullopt);
  f.sbSaveQVPAKClick();
  ASSERT_EQ(Dialogs.Offers.size(), 1u);
  EXPECT_FALSE(Dialogs.Offers[0].CanPack);
  EXPECT_FALSE(Dialogs.Offers[0].Note.isEmpty());
  EXPECT_EQ(Dialogs.Asked, (std::vector<QString>{"sdTXT"}));  // no archive asked for
  EXPECT_TRUE(Dialogs.Messages.empty());

  // Stand has its sheet and mask, Walk none: filling gives Walk Stand's, frames and points with them.
  Open("model/hero.txt");
  Dialogs.Files.push_back(QPath("model/hero.txt"));
  Dialogs.ProblemAnswers.push_back({false, -1, true});
  Dialogs.ProblemAnswers.push_back({false, -1});
  f.sbSaveQVPAKClick();
  ASSERT_EQ(Dialogs.Offers.size(), 3u);  // before and after the filling
  EXPECT_TRUE(Dialogs.Offers[1].CanFill);
  ASSERT_EQ(Dialogs.AnimationsOffered.size(), 1u);
  EXPECT_EQ(Dialogs.AnimationsOffered[0], QStringList{"Stand"});
  const TModelAnimation& walk = f.Model().Animations[1];
  EXPECT_EQ(walk.Resource, "stand");
  EXPECT_EQ(walk.Mask, "standmask");
  EXPECT_EQ(walk.Frames, 2);
  for (const auto& points : walk.Points) EXPECT_EQ(points.size(), 2u);
  EXPECT_EQ(f.Document().Stores.AnimationSheets[1].Width, 128);
  EXPECT_FALSE(Dialogs.Offers[2].CanFill);         // every animation has its pictures now
  for (const QString& line : Dialogs.Problems[2])  // Walk's pictures are found now; its points are still to place
    if (line.startsWith(QString::fromUtf8("ошибка"))) {
      EXPECT_FALSE(line.contains("Walk")) << line.toStdString();
    }
  f.acUndoClick();  // one step for the whole filling
  EXPECT_EQ(walk.Resource, "N/A");
  EXPECT_EQ(walk.Mask, "N/A");
  EXPECT_FALSE(f.Document().Stores.AnimationSheets[1].Loaded);
  EXPECT_FALSE(f.History().canUndo());
}

TEST(Dialogs, FiltersAndDefaultExtensions) {
  EXPECT_EQ(ui::QtFilterFromDesign("TXT|*.txt"), "TXT (*.txt)");
  EXPECT_EQ(ui::QtFilterFromDesign("JPG, BMP, TGA|*.jpg;*.jpeg;*.bmp;*.tga|All|*.*"),
            "JPG, BMP, TGA (*.jpg *.jpeg *.bmp *.tga);;All (*)");
  EXPECT_EQ(ui::QtFilterFromDesign("QVPAK (*.wad)|*.wad"), "QVPAK (*.wad)");
  EXPECT_EQ(ui::ApplyDefaultExtension("/a/b", "*.wad"), "/a/b.wad");
  EXPECT_EQ(ui::ApplyDefaultExtension("/a.d/b.txt", "*.wad"), "/a.d/b.txt");
  EXPECT_EQ(ui::ApplyDefaultExtension("/a.d/b", "*.txt"), "/a.d/b.txt");
  EXPECT_EQ(ui::ApplyDefaultExtension("/a/b", ""), "/a/b");
  EXPECT_EQ(ui::SuffixOfQtFilter("PNG (*.png)"), "png");
  EXPECT_EQ(ui::SuffixOfQtFilter("JPG, BMP, TGA (*.jpg *.jpeg *.bmp *.tga)"), "jpg");
  EXPECT_EQ(ui::SuffixOfQtFilter("All (*)"), "");
  EXPECT_EQ(ui::SuffixOfQtFilter("Odd (*.t?a *.tx*)"), "");
}

}  // namespace
}  // namespace vesmer

namespace vesmer {
namespace {

TEST(CommandLineModel, AModelNamedAtStartOpensAndAMissingOneIsSaid) {
  testing::WindowFixture w;
  TForm1& f = w.Start();
  w.Write("hero.txt", "[Model]\r\nname=Hero\r\n");
  EXPECT_FALSE(f.OpenModelFile(w.Path("nobody.txt")));
  ASSERT_EQ(w.Dialogs.Messages.size(), 1u);
  EXPECT_TRUE(w.Dialogs.Messages[0].contains("nobody.txt"));
  EXPECT_EQ(f.Model().Name, "Untitled");
  EXPECT_TRUE(f.OpenModelFile(w.Path("hero.txt")));
  EXPECT_EQ(f.Model().Name, "Hero");
  EXPECT_EQ(f.Document().Folder, w.Path(""));
  EXPECT_EQ(f.Files().odTXT.FileName, w.QPath("hero.txt"));  // the open dialog starts there next time
}

}  // namespace
}  // namespace vesmer

namespace vesmer {
namespace {

using Choice = ui::IDialogs::SaveChoice;

class UnsavedEdits : public ::testing::Test, public testing::WindowFixture {
 protected:
  void SetUp() override {
    Start();
    Write("hero.txt", "[Model]\r\nname=Hero\r\n");
    Open("hero.txt");
  }
  void Rename(const QString& name) {
    Form->ModelPanel().edMName->setFocus();
    Form->ModelPanel().edMName->selectAll();
    testing::TypeText(Form->ModelPanel().edMName, name);
  }
};

TEST_F(UnsavedEdits, TheCaptionNamesTheFileAndMarksUnsavedChanges) {
  TForm1& f = *Form;
  const QString title = QString::fromUtf8("Kelvrane\" Model Editor v0.9");
  EXPECT_EQ(f.windowTitle(), title + " - hero.txt");
  Rename("Villain");
  f.ModelPanel().edMAuthor->setFocus();  // leaving the edit stores the name: an event, and the caption follows
  QApplication::processEvents();
  EXPECT_TRUE(f.Modified());
  EXPECT_EQ(f.windowTitle(), title + " - hero.txt *");
  Dialogs.Files.push_back(QPath("villain.txt"));
  Shortcut(Qt::Key_S, Qt::ControlModifier);
  EXPECT_FALSE(f.Modified());
  EXPECT_EQ(f.windowTitle(), title + " - villain.txt");
  Shortcut(Qt::Key_N, Qt::ControlModifier);
  EXPECT_EQ(Dialogs.SaveQuestions, 0);  // nothing unsaved: nothing asked
  EXPECT_EQ(f.windowTitle(), title);
}

TEST_F(UnsavedEdits, NewOpenAndCloseAskAndCancelKeepsTheWork) {
  TForm1& f = *Form;
  Rename("Villain");  // still in the edit: asking first leaves it, so the name counts as a change
  Dialogs.SaveAnswers = {Choice::Cancel};
  Shortcut(Qt::Key_N, Qt::ControlModifier);
  EXPECT_EQ(Dialogs.SaveQuestions, 1);
  EXPECT_EQ(f.Model().Name, "Villain");
  // A mistyped name in the open dialog no longer replaces the work: the question comes first.
  Dialogs.SaveAnswers = {Choice::Cancel};
  const std::size_t asked = Dialogs.Asked.size();
  Shortcut(Qt::Key_O, Qt::ControlModifier);
  EXPECT_EQ(Dialogs.Asked.size(), asked);  // the open dialog was not shown
  EXPECT_EQ(f.Model().Name, "Villain");
  Dialogs.SaveAnswers = {Choice::Cancel};
  EXPECT_FALSE(f.close());
  EXPECT_TRUE(f.isVisible());
  Activate();  // the refused close took the activation away; shortcuts need it back

  // Save: the save dialog runs, then the new model comes.
  Dialogs.SaveAnswers = {Choice::Save};
  Dialogs.Files.push_back(QPath("kept.txt"));
  Shortcut(Qt::Key_N, Qt::ControlModifier);
  EXPECT_NE(testing::ReadFile(Path("kept.txt")).find("name=Villain"), std::string::npos);
  EXPECT_EQ(f.Model().Name, "Untitled");
  Activate();  // the progress window of the new model took the activation

  // Save, but the save dialog is cancelled: nothing is lost and nothing replaced.
  Rename("Again");
  Dialogs.SaveAnswers = {Choice::Save};
  const int questions = Dialogs.SaveQuestions;
  Shortcut(Qt::Key_N, Qt::ControlModifier);
  EXPECT_EQ(Dialogs.SaveQuestions, questions + 1);
  EXPECT_EQ(Dialogs.Asked.back(), "sdTXT");
  EXPECT_EQ(f.Model().Name, "Again");

  // Discard: closing goes ahead.
  Dialogs.SaveAnswers = {Choice::Discard};
  EXPECT_TRUE(f.close());
}

}  // namespace
}  // namespace vesmer

namespace vesmer {
namespace {

TEST(RecentFiles, TheModelMenuListsTheFilesOpenedOrSavedLastAndOpensThemThroughTheGuard) {
  testing::WindowFixture w;
  testing::App();
  QSettings("vesmer", "vesmer").remove("recentFiles");
  TForm1& f = w.Start();
  EXPECT_FALSE(f.Menu().RecentMenu->isEnabled());
  w.Write("a.txt", "[Model]\r\nname=A\r\n");
  w.Write("b.txt", "[Model]\r\nname=B\r\n");
  w.Open("a.txt");
  w.Dialogs.Files.push_back(w.QPath("b.txt"));
  f.sbMSaveClick();  // saved over b.txt: b is the newest
  ASSERT_EQ(f.Menu().RecentMenu->actions().size(), 2);
  EXPECT_EQ(f.Menu().RecentMenu->actions()[0]->text(), w.QPath("b.txt"));
  EXPECT_EQ(f.Menu().RecentMenu->actions()[1]->text(), w.QPath("a.txt"));
  f.Model().Name = "changed";
  w.Dialogs.SaveAnswers = {ui::IDialogs::SaveChoice::Cancel};
  f.Menu().RecentMenu->actions()[1]->trigger();
  EXPECT_EQ(w.Dialogs.SaveQuestions, 1);
  EXPECT_EQ(f.Model().Name, "changed");
  f.Menu().RecentMenu->actions()[1]->trigger();  // discarded this time
  EXPECT_EQ(f.Model().Name, "A");
  QSettings("vesmer", "vesmer").remove("recentFiles");
}

TEST(DropFile, ADescriptionFileDroppedOnTheWindowOpens) {
  testing::WindowFixture w;
  TForm1& f = w.Start();
  w.Write("dropped.txt", "[Model]\r\nname=Dropped\r\n");
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(w.QPath("dropped.txt"))});
  QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&f, &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&f, &drop);
  EXPECT_EQ(f.Model().Name, "Dropped");
}

}  // namespace
}  // namespace vesmer

namespace vesmer {
namespace {

void Drop(TForm1& f, const QString& path, QWidget* on) {
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(path)});
  const QPointF at = on->mapTo(&f, on->rect().center());
  // As the window system delivers a drop: entering first, then the drop.
  QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&f, &enter);
  QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&f, &drop);
}

TEST(DropFile, ATgaDroppedOnAPanelSetsThatPictureAsItsDialogWould) {
  testing::WindowFixture w;
  TForm1& f = w.Start();
  w.Write("sheet.tga", testing::SolidTGA(128, 64, 200, 0, 0));
  w.Write("mask.tga", testing::SolidTGA(128, 64, 255, 255, 255, 0));
  w.Write("gibs.tga", testing::SolidTGA(40, 20, 0, 0, 255));
  Drop(f, w.QPath("sheet.tga"), f.AnimationPanel().edAnimFile);
  EXPECT_EQ(f.Model().Animations[0].Resource, w.Path("sheet.tga"));
  EXPECT_EQ(f.Model().Animations[0].Frames, 2);
  Drop(f, w.QPath("mask.tga"), f.AnimationPanel().edAnimMask);
  EXPECT_EQ(f.Model().Animations[0].Mask, w.Path("mask.tga"));
  Drop(f, w.QPath("gibs.tga"), f.GibsPanel().pGibs);
  EXPECT_EQ(f.Model().GibsResource, w.Path("gibs.tga"));
  EXPECT_EQ(f.GibsCanvas().Width(), 40);
  // Elsewhere a picture is not taken for a model: the window says where it can go.
  Drop(f, w.QPath("gibs.tga"), f.SoundsPanel().pSounds);
  ASSERT_EQ(w.Dialogs.Messages.size(), 1u);
  EXPECT_EQ(f.Model().Name, "Untitled");
}

TEST(Zoom, CtrlWheelOverThePreviewStepsTheZoomAndSwitchesItOn) {
  testing::WindowFixture w;
  TForm1& f = w.Start();
  auto wheel = [&](int notches, Qt::KeyboardModifiers m) {
    QWheelEvent e(QPointF(5, 5), f.PointPanel().Image->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120 * notches),
                  Qt::NoButton, m, Qt::NoScrollPhase, false);
    QApplication::sendEvent(f.PointPanel().Image, &e);
  };
  wheel(1, Qt::NoModifier);  // without Ctrl the wheel scrolls, as in any box
  EXPECT_FALSE(f.RenderPanel().sbZoom->Down());
  wheel(1, Qt::ControlModifier);
  EXPECT_TRUE(f.RenderPanel().sbZoom->Down());
  EXPECT_EQ(f.RenderPanel().seZoom->Value(), 3);
  EXPECT_EQ(f.Preview().ZoomFactor, 3);
  EXPECT_EQ(f.PointPanel().Image->width(), 192);
  wheel(10, Qt::ControlModifier);
  EXPECT_EQ(f.Preview().ZoomFactor, 8);  // the zoom edit's range holds
  wheel(-20, Qt::ControlModifier);
  EXPECT_EQ(f.Preview().ZoomFactor, 1);
}

}  // namespace
}  // namespace vesmer

namespace vesmer {
namespace {

TEST(PackCheck, ProblemsAreShownAtOnceBeforePackingAndADoubleClickGoesToThePlace) {
  testing::WindowFixture w;
  TForm1& f = w.Start();
  w.Write("m/model.txt", "[Model]\r\nname=M\r\n[WalkAnim]\r\nframes=3\r\npistol_points=1:1,2:2,90:2\r\n");
  w.Write("m/walk.tga", testing::SolidTGA(192, 64, 1, 2, 3));
  w.Open("m/model.txt");
  f.Model().Animations[1].Resource = "walk";
  f.Model().Animations[1].Mask = "walk";
  // Go back, choosing the grip point outside the frame: Walk, pistol, frame 2 are selected.
  w.Dialogs.Files.push_back(w.QPath("m/model.txt"));
  w.Dialogs.ProblemAnswers.push_back({false, -1});
  f.sbSaveQVPAKClick();
  ASSERT_EQ(w.Dialogs.Problems.size(), 1u);
  const QStringList lines = w.Dialogs.Problems[0];
  int grip = -1;
  for (int i = 0; i < lines.size(); ++i)
    if (lines[i].contains(QString::fromUtf8("вне кадра 64 x 64"))) grip = i;  // in the interface's words
  ASSERT_GE(grip, 0) << lines.join("\n").toStdString();
  EXPECT_EQ(w.Dialogs.Asked.back(), "sdTXT");  // gone back: no archive asked for
  w.Dialogs.Files.push_back(w.QPath("m/model.txt"));
  w.Dialogs.ProblemAnswers.push_back({false, grip});
  f.sbSaveQVPAKClick();
  EXPECT_EQ(f.Preview().CurrentAnimation, 1);
  EXPECT_EQ(f.Preview().CurrentWeapon, 0);
  EXPECT_EQ(f.Preview().CurrentFrame, 2);
  EXPECT_EQ(f.PointPanel().seWeapX->Value(), 63);  // 90, shown within the edit's range
  // Stand's sheet and the mask are missing: packing would fail on them, so it is not offered.
  w.Dialogs.Files.push_back(w.QPath("m/model.txt"));
  f.sbSaveQVPAKClick();
  EXPECT_FALSE(w.Dialogs.Offers.back().CanPack);
  EXPECT_EQ(w.Dialogs.Asked.back(), "sdTXT");
}

}  // namespace
}  // namespace vesmer

namespace vesmer {
namespace {

// A new model whose sheet was picked in another folder, saved into one folder and then another:
// each save offers to bring the sheet along, as a saved model only names it bare.
TEST(SaveElsewhere, ANewModelsPicturesAreOfferedToo) {
  testing::WindowFixture w;
  TForm1& f = w.Start();
  w.Write("art/walk.tga", testing::SolidTGA(64, 64, 1, 2, 3));
  w.Dialogs.Files.push_back(w.QPath("art/walk.tga"));
  f.AnimationPanel().sbAnimFileOpenClick();
  for (const char* target : {"nm1/m.txt", "nm2/m.txt"}) {
    std::filesystem::create_directories(std::filesystem::path(w.Path(target)).parent_path());
    w.Dialogs.Files.push_back(w.QPath(target));
    w.Dialogs.CarryAnswers = {ui::IDialogs::CarryChoice::Copy};
    f.sbMSaveClick();
    const std::string copied = std::filesystem::path(w.Path(target)).parent_path() / "walk.tga";
    EXPECT_EQ(testing::ReadFile(copied), testing::ReadFile(w.Path("art/walk.tga"))) << target;
  }
  EXPECT_EQ(w.Dialogs.Carried.size(), 2u);
}

TEST(SaveElsewhere, PicturesThatWouldNotBeFoundBesideTheNewFileAreOfferedForCopying) {
  using Carry = ui::IDialogs::CarryChoice;
  testing::WindowFixture w;
  TForm1& f = w.Start();
  w.Write("m/hero.txt", "[Model]\r\nname=Hero\r\n[StandAnim]\r\nresource=stand\r\n");
  w.Write("m/stand.tga", testing::SolidTGA(64, 64, 1, 2, 3));
  w.Open("m/hero.txt");
  std::filesystem::create_directories(w.Dir.path() / "other");
  // Cancel: nothing is saved.
  w.Dialogs.Files.push_back(w.QPath("other/hero.txt"));
  w.Dialogs.CarryAnswers = {Carry::Cancel};
  f.sbMSaveClick();
  ASSERT_EQ(w.Dialogs.Carried.size(), 1u);
  ASSERT_EQ(w.Dialogs.Carried[0].size(), 1);
  EXPECT_TRUE(w.Dialogs.Carried[0][0].contains("stand.tga")) << w.Dialogs.Carried[0][0].toStdString();
  EXPECT_FALSE(std::filesystem::exists(w.Path("other/hero.txt")));
  // Save anyway: saved, nothing copied.
  w.Dialogs.Files.push_back(w.QPath("other/hero.txt"));
  w.Dialogs.CarryAnswers = {Carry::SaveAnyway};
  f.sbMSaveClick();
  EXPECT_TRUE(std::filesystem::exists(w.Path("other/hero.txt")));
  EXPECT_FALSE(std::filesystem::exists(w.Path("other/stand.tga")));
  // Copy: the sheet goes beside the saved file, byte for byte, and is not offered again.
  w.Dialogs.Files.push_back(w.QPath("other/hero.txt"));
  w.Dialogs.CarryAnswers = {Carry::Copy};
  f.sbMSaveClick();
  EXPECT_EQ(testing::ReadFile(w.Path("other/stand.tga")), testing::ReadFile(w.Path("m/stand.tga")));
  w.Dialogs.Files.push_back(w.QPath("other/hero.txt"));
  f.sbMSaveClick();
  EXPECT_EQ(w.Dialogs.Carried.size(), 3u);
  // Saving into the model's own folder asks nothing.
  w.Dialogs.Files.push_back(w.QPath("m/hero.txt"));
  f.sbMSaveClick();
  EXPECT_EQ(w.Dialogs.Carried.size(), 3u);
}

}  // namespace
}  // namespace vesmer

namespace vesmer {
namespace {

// The guard's three answers on each command that would drop the model.
TEST(UnsavedEditsMatrix, NewOpenAndExitFollowEachAnswer) {
  enum class Command { New, Open, Exit };
  for (Command command : {Command::New, Command::Open, Command::Exit})
    for (Choice answer : {Choice::Save, Choice::Discard, Choice::Cancel}) {
      SCOPED_TRACE(int(command) * 10 + int(answer));
      testing::WindowFixture w;
      TForm1& f = w.Start();
      w.Write("a.txt", "[Model]\r\nname=A\r\n");
      w.Write("b.txt", "[Model]\r\nname=B\r\n");
      w.Open("a.txt");
      f.Model().Name = "edited";
      w.Dialogs.SaveAnswers = {answer};
      if (answer == Choice::Save) w.Dialogs.Files.push_back(w.QPath("saved.txt"));
      bool closed = false;
      switch (command) {
        case Command::New: f.sbMNewClick(); break;
        case Command::Open:
          w.Dialogs.Files.push_back(w.QPath("b.txt"));
          f.sbMOpenClick();
          break;
        case Command::Exit: closed = f.close(); break;
      }
      EXPECT_EQ(w.Dialogs.SaveQuestions, 1);
      // Saved: the edits are in the file; cancelled: the model and the window stay as they were.
      EXPECT_EQ(testing::ReadFile(w.Path("saved.txt")).find("name=edited") != std::string::npos,
                answer == Choice::Save);
      const bool dropped = answer != Choice::Cancel;
      if (command == Command::Exit) {
        EXPECT_EQ(closed, dropped);
      } else {
        EXPECT_EQ(f.Model().Name == "edited", !dropped) << f.Model().Name;
        if (dropped) {
          EXPECT_EQ(f.Model().Name, command == Command::New ? "Untitled" : "B");
        }
      }
    }
}

}  // namespace
}  // namespace vesmer

namespace vesmer {
namespace {

// A modder's first model from their paint program's files to a packed archive, in the window: PNG
// sheets and masks converted where they are picked, the other animation filled from the first, the
// archive written.
TEST(FirstModel, FromPaintProgramFilesToAPackedArchiveInTheWindow) {
  testing::WindowFixture w;
  TForm1& f = w.Start();
  std::filesystem::create_directories(w.Path("art"));
  QImage sheet(6 * 64, 64, QImage::Format_ARGB32);
  sheet.fill(QColor(200, 40, 40, 255));
  ASSERT_TRUE(sheet.save(w.QPath("art/stand.png"), "PNG"));
  QImage mask(6 * 64, 64, QImage::Format_Grayscale8);
  mask.fill(200);
  ASSERT_TRUE(mask.save(w.QPath("art/stand_mask.png"), "PNG"));
  QImage gibs(64, 16, QImage::Format_RGB32);
  gibs.fill(QColor(90, 90, 90));
  ASSERT_TRUE(gibs.save(w.QPath("art/gibs.bmp"), "BMP"));
  for (const char* n : {"p1", "p2", "p3", "p4", "p5", "d1", "d2", "d3", "d4"})
    w.Write(std::string("art/") + n + ".wav", std::string("RIFF\x24\0\0\0WAVE", 12));

  // Every picture the game would refuse is converted where it is picked.
  for (const auto& [open, file] : {std::pair{f.AnimationPanel().sbAnimFileOpen, "art/stand.png"},
                                   std::pair{f.AnimationPanel().sbAnimMaskOpen, "art/stand_mask.png"},
                                   std::pair{f.GibsPanel().sbGibsFileOpen, "art/gibs.bmp"},
                                   std::pair{f.GibsPanel().sbGibsMaskOpen, "art/gibs.bmp"}}) {
    w.Dialogs.Files.push_back(w.QPath(file));
    w.Dialogs.ConversionAnswers.push_back(true);
    w.Dialogs.YesNoAnswers.push_back(true);  // the gibs mask's conversion replaces the picture's
    QTest::mouseClick(open, Qt::LeftButton);
  }
  EXPECT_EQ(f.Model().Animations[0].Frames, 6);
  EXPECT_TRUE(w.Dialogs.Messages.empty()) << w.Dialogs.Messages.front().toStdString();
  TModel& m = f.Model();
  const char* const pain[] = {"p1", "p2", "p3", "p4", "p5"};
  const char* const die[] = {"d1", "d2", "d3", "d4"};
  for (std::size_t i = 0; i < 5; ++i) m.PainSounds[i].FileName = w.Path(std::string("art/") + pain[i] + ".wav");
  for (std::size_t i = 0; i < 4; ++i) m.DieSounds[i].FileName = w.Path(std::string("art/") + die[i] + ".wav");

  // Packing: saved beside the art, Walk filled from Stand, then packed past the warnings.
  w.Dialogs.Files.push_back(w.QPath("art/first.txt"));
  w.Dialogs.ProblemAnswers.push_back({false, -1, true});
  w.Dialogs.Files.push_back(w.QPath("art/first.wad"));
  RunEvent([&] { f.sbSaveQVPAKClick(); });
  EXPECT_TRUE(w.Dialogs.Messages.empty()) << w.Dialogs.Messages.front().toStdString();
  EXPECT_EQ(m.Animations[1].Resource, m.Animations[0].Resource);
  ASSERT_TRUE(std::filesystem::exists(w.Path("art/first.wad")));
  const testing::ToolResult check = testing::RunTool(VESMER_CLI, {"list", w.Path("art/first.wad")});
  EXPECT_EQ(check.status, 0) << check.err;
  EXPECT_NE(check.out.find("STAND"), std::string::npos) << check.out;
}

}  // namespace
}  // namespace vesmer
