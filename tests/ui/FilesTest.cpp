// The window and the files it reads and writes: another writer of the same description file, and
// files that cannot be read.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "WindowFixture.h"
#include "platform/IniFile.h"

namespace vesmer {
namespace {

using Changed = ui::IDialogs::ChangedChoice;

std::string NameAndAuthor(const std::string& path) {
  const IniFile ini = IniFile::Load(path);
  return ini.ReadString("Model", "name", "") + "/" + ini.ReadString("Model", "author", "");
}

// Two windows on one file: the second save never silently undoes the first.
TEST(TwoWriters, ASaveOverAFileChangedSinceItWasReadAsksFirst) {
  for (const Changed answer : {Changed::Cancel, Changed::Overwrite, Changed::Reopen}) {
    testing::WindowFixture a, b;
    a.Start();
    b.Start();
    const std::string file = a.Path("m.txt");
    a.Write("m.txt", "[Model]\r\nname=Demo\r\nauthor=Me\r\n");
    a.Open("m.txt");
    b.Dialogs.Files.push_back(QString::fromStdString(file));
    b.Form->sbMOpenClick();

    a.Form->Model().Name = "DemoFromA";
    a.Dialogs.Files.push_back(QString::fromStdString(file));
    a.Form->sbMSaveClick();
    EXPECT_TRUE(a.Dialogs.ChangedQuestions.empty());  // nobody else wrote it
    ASSERT_EQ(NameAndAuthor(file), "DemoFromA/Me");

    b.Form->Model().Author = "MeFromB";
    b.Dialogs.ChangedAnswers = {answer};
    b.Dialogs.Files.push_back(QString::fromStdString(file));
    b.Form->sbMSaveClick();
    ASSERT_EQ(b.Dialogs.ChangedQuestions.size(), 1u);
    EXPECT_EQ(b.Dialogs.ChangedQuestions[0],
              QString::fromUtf8("Файл изменён другой программой после открытия. Перезаписать?"));
    switch (answer) {
      case Changed::Cancel:
        EXPECT_EQ(NameAndAuthor(file), "DemoFromA/Me");
        EXPECT_EQ(b.Form->Model().Author, "MeFromB");  // the edits are still there to save elsewhere
        break;
      case Changed::Overwrite: EXPECT_EQ(NameAndAuthor(file), "Demo/MeFromB"); break;
      case Changed::Reopen:
        EXPECT_EQ(NameAndAuthor(file), "DemoFromA/Me");
        EXPECT_EQ(b.Form->Model().Name, "DemoFromA");
        EXPECT_EQ(b.Form->Model().Author, "Me");
        break;
    }
    // Once B has written or read the file again, B's next save asks nothing.
    if (answer != Changed::Cancel) {
      b.Dialogs.Files.push_back(QString::fromStdString(file));
      b.Form->sbMSaveClick();
      EXPECT_EQ(b.Dialogs.ChangedQuestions.size(), 1u);
    }
  }
}

TEST(TwoWriters, PackingStopsWhenTheChangedFileIsNotSaved) {
  testing::WindowFixture w;
  TForm1& f = w.Start();
  w.Write("m.txt", "[Model]\r\nname=Demo\r\n");
  w.Open("m.txt");
  w.Write("m.txt", "[Model]\r\nname=Other\r\n");
  w.Dialogs.Files.push_back(w.QPath("m.txt"));
  w.Dialogs.Files.push_back(w.QPath("m.wad"));
  f.sbSaveQVPAKClick();
  EXPECT_EQ(w.Dialogs.ChangedQuestions.size(), 1u);
  EXPECT_EQ(w.Dialogs.Asked, (std::vector<QString>{"odTXT", "sdTXT"}));  // the archive was not asked for
  EXPECT_FALSE(std::filesystem::exists(w.Path("m.wad")));
  EXPECT_EQ(NameAndAuthor(w.Path("m.txt")), "Other/");
}

// Something that cannot be read in a description file's place is said, and the model stays.
TEST(UnreadableFiles, TheWindowSaysSoAndKeepsItsModel) {
  testing::WindowFixture w;
  TForm1& f = w.Start();
  w.Write("m.txt", "[Model]\r\nname=Kept\r\n");
  w.Open("m.txt");
  std::filesystem::create_directory(w.Path("folder.txt"));
  ASSERT_EQ(::mkfifo(w.Path("fifo.txt").c_str(), 0644), 0);
  for (const char* name : {"folder.txt", "fifo.txt"}) {
    w.Dialogs.Messages.clear();
    w.Dialogs.Files.push_back(w.QPath(name));
    f.Menu().N4->trigger();  // "Открыть", as the menu runs it: a failure is shown, never thrown
    ASSERT_EQ(w.Dialogs.Messages.size(), 1u) << name;
    EXPECT_TRUE(w.Dialogs.Messages[0].startsWith("Unable to read " + w.QPath(name) + ": "))
        << w.Dialogs.Messages[0].toStdString();
    EXPECT_EQ(f.Model().Name, "Kept");
    EXPECT_TRUE(f.windowTitle().contains("m.txt")) << f.windowTitle().toStdString();
  }
}

}  // namespace
}  // namespace vesmer

namespace vesmer {
namespace {

QStringList StoredRecent() { return QSettings("vesmer", "vesmer").value("recentFiles").toStringList(); }

// The recent-files list as another program or a long life may leave it: long, with folders, FIFOs
// and files deleted since.
TEST(RecentFiles, AListOfAnyLengthShowsItsFirstEntriesAndEachIsTakenForWhatItIs) {
  testing::WindowFixture w;
  testing::App();
  w.Write("a.txt", "[Model]\r\nname=A\r\n");
  QStringList flood;
  for (int i = 0; i < 2000; ++i) flood << w.QPath("a.txt");
  QSettings("vesmer", "vesmer").setValue("recentFiles", flood);
  TForm1& f = w.Start();
  EXPECT_EQ(f.Menu().RecentMenu->actions().size(), 8);  // what the menu shows, not the whole list

  std::filesystem::create_directory(w.Path("folder.txt"));
  ASSERT_EQ(::mkfifo(w.Path("fifo.txt").c_str(), 0644), 0);
  QSettings("vesmer", "vesmer")
      .setValue("recentFiles",
                QStringList{w.QPath("a.txt"), w.QPath("folder.txt"), w.QPath("fifo.txt"), w.QPath("gone.txt")});
  testing::WindowFixture again;  // a window started with that list
  TForm1& g = again.Start();
  ASSERT_EQ(g.Menu().RecentMenu->actions().size(), 3);  // gone.txt is not offered
  const TModel fresh = g.Model();
  g.Menu().RecentMenu->actions()[1]->trigger();
  g.Menu().RecentMenu->actions()[2]->trigger();
  ASSERT_EQ(again.Dialogs.Messages.size(), 2u);
  EXPECT_EQ(again.Dialogs.Messages[0],
            QString::fromUtf8("«%1» — папка, а не файл описания модели.").arg(w.QPath("folder.txt")));
  EXPECT_TRUE(again.Dialogs.Messages[1].contains(QString::fromUtf8("не обычный файл")))
      << again.Dialogs.Messages[1].toStdString();
  EXPECT_EQ(g.Model(), fresh);  // nothing was read as a model

  // A file deleted after the menu was filled: said when picked, and dropped from list and menu.
  std::filesystem::remove(w.Path("a.txt"));
  g.Menu().RecentMenu->actions()[0]->trigger();
  ASSERT_EQ(again.Dialogs.Messages.size(), 3u);
  EXPECT_EQ(again.Dialogs.Messages[2], QString::fromUtf8("Файл описания модели «%1» не найден.").arg(w.QPath("a.txt")));
  EXPECT_FALSE(StoredRecent().contains(w.QPath("a.txt")));
  EXPECT_EQ(g.Menu().RecentMenu->actions().size(), 2);
  QSettings("vesmer", "vesmer").remove("recentFiles");
}

// Settings that cannot be written are said once, not at every save, and nothing else fails.
TEST(EditorSettings, ThatCannotBeWrittenAreSaidOnce) {
  testing::WindowFixture w;
  testing::App();
  const QString before = QFileInfo(QFileInfo(QSettings("vesmer", "vesmer").fileName()).path()).path();
  // A folder where the settings file would be: no user, root included, can write it.
  std::filesystem::create_directories(w.Path("settings/vesmer/vesmer.conf"));
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, w.QPath("settings"));
  TForm1& f = w.Start();
  w.Write("m.txt", "[Model]\r\nname=A\r\n");
  w.Open("m.txt");
  w.Dialogs.Files.push_back(w.QPath("m.txt"));
  f.sbMSaveClick();
  f.Menu().acTrackAllWeapons->toggle();
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, before);
  ASSERT_EQ(w.Dialogs.Messages.size(), 1u);
  EXPECT_TRUE(w.Dialogs.Messages[0].startsWith(QString::fromUtf8("Настройки редактора не записать в «") +
                                               w.QPath("settings")))
      << w.Dialogs.Messages[0].toStdString();
  EXPECT_EQ(IniFile::Load(w.Path("m.txt")).ReadString("Model", "name", ""), "A");  // the save itself happened
}

}  // namespace
}  // namespace vesmer

namespace vesmer {
namespace {

// Opening decodes the shown animation's pictures only; another animation's are decoded when it is
// shown. A refused picture is said at open, once, and not again when its animation is shown.
class OpenedPictures : public ::testing::Test, public testing::WindowFixture {};

TEST_F(OpenedPictures, AnAnimationsPicturesAreDecodedWhenItIsShown) {
  TForm1& f = Start();
  Write("stand.tga", testing::SolidTGA(128, 64, 200, 0, 0));
  Write("walk.tga", testing::SolidTGA(192, 64, 0, 200, 0));
  Write("walkm.tga", std::string("\x89PNG\r\n\x1a\n") + std::string(64, '\0'));
  Write("model.txt",
        "[StandAnim]\r\nresource=stand\r\nmask=N/A\r\nframes=2\r\n"
        "[WalkAnim]\r\nresource=walk\r\nmask=walkm\r\nframes=3\r\n");
  Open("model.txt");
  ASSERT_EQ(Dialogs.Messages.size(), 1u);
  EXPECT_EQ(Dialogs.Messages[0].split('\n')[0], TTGAFile::kTypeMessage);
  const ModelDocument& document = f.Document();
  EXPECT_TRUE(document.Stores.AnimationSheets[0].Loaded);
  EXPECT_FALSE(document.Stores.AnimationSheets[1].Loaded);
  EXPECT_TRUE(f.Document().WaitsForDecode(1));

  f.Strip().cbAnimations->SetItemIndex(1);
  f.cbAnimationsChange();
  EXPECT_TRUE(document.Stores.AnimationSheets[1].Loaded);
  EXPECT_EQ(document.Stores.AnimationSheets[1].Width, 192);
  EXPECT_EQ(document.Stores.AnimationSheets[1].Row(0)[0].Green, 200);
  EXPECT_FALSE(document.Stores.AnimationMasks[1].Loaded);
  EXPECT_EQ(Dialogs.Messages.size(), 1u) << "the refusal is not said again";
}

}  // namespace
}  // namespace vesmer
