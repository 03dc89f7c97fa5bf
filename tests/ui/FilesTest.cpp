// The window and the files it reads and writes: another writer of the same description file, and
// files that cannot be read.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "platform/IniFile.h"
#include "WindowFixture.h"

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

    a.Form->Model.Name = "DemoFromA";
    a.Dialogs.Files.push_back(QString::fromStdString(file));
    a.Form->sbMSaveClick();
    EXPECT_TRUE(a.Dialogs.ChangedQuestions.empty());  // nobody else wrote it
    ASSERT_EQ(NameAndAuthor(file), "DemoFromA/Me");

    b.Form->Model.Author = "MeFromB";
    b.Dialogs.ChangedAnswers = {answer};
    b.Dialogs.Files.push_back(QString::fromStdString(file));
    b.Form->sbMSaveClick();
    ASSERT_EQ(b.Dialogs.ChangedQuestions.size(), 1u);
    EXPECT_EQ(b.Dialogs.ChangedQuestions[0], QString::fromUtf8("Файл изменён другой программой после открытия. Перезаписать?"));
    switch (answer) {
      case Changed::Cancel:
        EXPECT_EQ(NameAndAuthor(file), "DemoFromA/Me");
        EXPECT_EQ(b.Form->Model.Author, "MeFromB");  // the edits are still there to save elsewhere
        break;
      case Changed::Overwrite:
        EXPECT_EQ(NameAndAuthor(file), "Demo/MeFromB");
        break;
      case Changed::Reopen:
        EXPECT_EQ(NameAndAuthor(file), "DemoFromA/Me");
        EXPECT_EQ(b.Form->Model.Name, "DemoFromA");
        EXPECT_EQ(b.Form->Model.Author, "Me");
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
    f.N4->trigger();  // "Открыть", as the menu runs it: a failure is shown, never thrown
    ASSERT_EQ(w.Dialogs.Messages.size(), 1u) << name;
    EXPECT_TRUE(w.Dialogs.Messages[0].startsWith("Unable to read " + w.QPath(name) + ": ")) << w.Dialogs.Messages[0].toStdString();
    EXPECT_EQ(f.Model.Name, "Kept");
    EXPECT_TRUE(f.windowTitle().contains("m.txt")) << f.windowTitle().toStdString();
  }
}

}  // namespace
}  // namespace vesmer
