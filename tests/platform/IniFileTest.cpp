#include <gtest/gtest.h>

#include <filesystem>

#include "platform/FileIO.h"
#include "platform/IniFile.h"
#include "support/TempDir.h"

using vesmer::IniFile;
using vesmer::testing::ReadFile;
using vesmer::testing::TempDir;
using vesmer::testing::WriteFile;

TEST(IniRead, ValuesAreTrimmedUnquotedAndCut) {
  const std::string longValue(3000, 'v');
  IniFile ini = IniFile::Parse(
      "[Main]\r\n"
      "plain=value\r\n"
      "spaced =   padded value \t\r\n"
      "dq=\"quoted\"\r\n"
      "sq=' single '\r\n"
      "mixed=\"half'\r\n"
      "lonequote=\"\r\n"
      "twice=\"\"inner\"\"\r\n"
      "empty=\r\n"
      "eq=a=b\r\n"
      "long=" + longValue + "\r\n");
  struct Case {
    const char* key;
    std::string value;
  } cases[] = {
      {"plain", "value"},  {"spaced", "padded value"}, {"dq", "quoted"},       {"sq", " single "},
      {"mixed", "\"half'"}, {"lonequote", "\""},       {"twice", "\"inner\""}, {"empty", ""},
      {"eq", "a=b"},       {"long", longValue.substr(0, 2047)},
  };
  for (const Case& c : cases) EXPECT_EQ(ini.ReadString("Main", c.key, "default"), c.value) << c.key;
}

TEST(IniRead, NamesIgnoreCaseAndMissingThingsGiveTheDefault) {
  IniFile ini = IniFile::Parse("[Model]\nName=Bob\n[\xC0\xED\xE8\xEC]\n\xCA\xEB\xFE\xF7=1\n"
                                "[\xA5\xE0\xEB\xEA\xE0]\n\xAF\xE6\xE0\xEA=2\n\xA1\x8F\xA8=3\n");
  EXPECT_EQ(ini.ReadString("model", "NAME", "-"), "Bob");
  EXPECT_EQ(ini.ReadString("MODEL", "name", "-"), "Bob");
  // Cyrillic names fold too (Windows-1251 bytes), Ukrainian and Belarusian letters included.
  EXPECT_EQ(ini.ReadString("\xE0\xED\xE8\xEC", "\xEA\xEB\xFE\xF7", "-"), "1");
  EXPECT_EQ(ini.ReadString("\xB4\xE0\xEB\xEA\xE0", "\xBF\xE6\xE0\xEA", "-"), "2");  // Ґалка, Їжак
  EXPECT_EQ(ini.ReadString("\xB4\xC0\xCB\xCA\xC0", "\xA2\x9F\xB8", "-"), "3");      // Ўџё
  EXPECT_EQ(ini.ReadString("\xB4\xE0\xEB\xEA\xE0", "\x98", "-"), "-");
  EXPECT_EQ(ini.ReadString("Model", "author", "N/A"), "N/A");
  EXPECT_EQ(ini.ReadString("Other", "Name", "N/A"), "N/A");
  EXPECT_EQ(IniFile::Load("/no/such/file.ini").ReadString("Model", "Name", "dflt"), "dflt");
  EXPECT_FALSE(IniFile::Load("/no/such/file.ini").Exists());
}

TEST(IniRead, IntegersTakeTheDefaultWhenEmptyOrMalformed) {
  IniFile ini = IniFile::Parse("[G]\na=12\nb=\nc=0x10\nd=0x\ne=12abc\nf=\"7\"\ng=$ff\nh=-3\n");
  EXPECT_EQ(ini.ReadInteger("G", "a", 5), 12);
  EXPECT_EQ(ini.ReadInteger("G", "b", 5), 5);
  EXPECT_EQ(ini.ReadInteger("G", "c", 5), 16);
  EXPECT_EQ(ini.ReadInteger("G", "d", 5), 5);
  EXPECT_EQ(ini.ReadInteger("G", "e", 5), 5);
  EXPECT_EQ(ini.ReadInteger("G", "f", 5), 7);
  EXPECT_EQ(ini.ReadInteger("G", "g", 5), 255);
  EXPECT_EQ(ini.ReadInteger("G", "h", 5), -3);
  EXPECT_EQ(ini.ReadInteger("G", "missing", 5), 5);
}

TEST(IniRead, LinesOutsideTheRulesReadDeterministically) {
  IniFile ini = IniFile::Parse(
      "orphan=before any section\n"
      "; comment=not a key\n"
      "[S]\n"
      "k=first\n"
      "k=second\n"
      "no equals sign here\n"
      "=nameless\n"
      "[s]\n"
      "k=third\n"
      "other=in repeated section\n"
      "  [ T ]  \n"
      "x=1");  // no final line end
  EXPECT_EQ(ini.ReadString("S", "k", "-"), "first");
  EXPECT_EQ(ini.ReadString("S", "other", "-"), "-");
  EXPECT_EQ(ini.ReadString("S", "; comment", "-"), "-");
  EXPECT_EQ(ini.ReadString("", "orphan", "-"), "-");
  EXPECT_EQ(ini.ReadString("T", "x", "-"), "1");
}

TEST(IniRead, BytesPassThroughAndBadInputReadsSafely) {
  TempDir dir;
  // Windows-1251 text, a NUL byte inside a value, and a 100 MB line.
  std::string text = "[A]\nname=\xCF\xF0\xE8\xE2\xE5\xF2\nnul=a";
  text += '\0';
  text += "b\n[B]\nhuge=";
  text.append(100u << 20, 'x');
  text += "\nafter=ok\n";
  WriteFile(dir.file("odd.ini"), text);
  IniFile ini = IniFile::Load(dir.file("odd.ini"));
  EXPECT_EQ(ini.ReadString("A", "name", ""), "\xCF\xF0\xE8\xE2\xE5\xF2");
  EXPECT_EQ(ini.ReadString("A", "nul", ""), std::string("a\0b", 3));
  EXPECT_EQ(ini.ReadString("B", "huge", "").size(), 2047u);
  EXPECT_EQ(ini.ReadString("B", "after", ""), "ok");

  std::string binary;
  for (int i = 0; i < 65536; ++i) binary += static_cast<char>((i * 7919) & 0xFF);
  WriteFile(dir.file("binary.ini"), binary);
  IniFile junk = IniFile::Load(dir.file("binary.ini"));
  EXPECT_EQ(junk.ReadInteger("General", "Animations", 0), 0);
}

TEST(IniWrite, MergesIntoTheFileKeepingEverythingElse) {
  IniFile ini = IniFile::Parse(
      "; header comment\r\n"
      "[Model]\r\n"
      "Name=Old\r\n"
      "extra=kept\r\n"
      "\r\n"
      "[Keep]\r\n"
      "a=1\r\n");
  ini.WriteString("model", "NAME", "New");      // found regardless of case: replaced in place
  ini.WriteString("Model", "author", "Me");     // new key: end of its section
  ini.WriteString("Fresh", "k", "v");           // new section: end of file
  ini.WriteInteger("Fresh", "n", -12);
  EXPECT_EQ(ini.Serialize(),
            "; header comment\r\n"
            "[Model]\r\n"
            "Name=New\r\n"
            "extra=kept\r\n"
            "author=Me\r\n"
            "\r\n"
            "[Keep]\r\n"
            "a=1\r\n"
            "\r\n"
            "[Fresh]\r\n"
            "k=v\r\n"
            "n=-12\r\n");
  // What was written reads back.
  IniFile again = IniFile::Parse(ini.Serialize());
  EXPECT_EQ(again.ReadString("Model", "Name", ""), "New");
  EXPECT_EQ(again.ReadInteger("Fresh", "n", 0), -12);
}

TEST(IniWrite, StrayCarriageReturnsReadTheSameAfterASave) {
  // A file copied through a tool that doubled its CRs: a save must not change what it reads.
  IniFile ini = IniFile::Parse("x\n[gibs\r\r\nCount=2\r\r\n");
  EXPECT_EQ(ini.ReadInteger("Gibs", "Count", 0), 2);
  ini.WriteInteger("Gibs", "Once", 1);
  IniFile again = IniFile::Parse(ini.Serialize());
  EXPECT_EQ(again.ReadInteger("Gibs", "Count", 0), 2);
  EXPECT_EQ(again.ReadInteger("Gibs", "Once", 0), 1);
}

TEST(IniWrite, KeepsLineEndsAndLeavesNoWayToInjectLines) {
  IniFile ini = IniFile::Parse("[A]\nx=1\n");
  ini.WriteString("A", "y", "two\r\n[B]\nz=3");
  EXPECT_EQ(ini.Serialize(), "[A]\nx=1\ny=two  [B] z=3\n");
  EXPECT_FALSE(IniFile::Parse(ini.Serialize()).HasSection("B"));
}

TEST(IniSave, WritesWholeFilesAndFailsCleanly) {
  TempDir dir;
  const std::string target = dir.file("model.txt");
  IniFile ini = IniFile::Load(target);
  ini.WriteString("Model", "name", "A");
  ini.Save(target);
  EXPECT_EQ(ReadFile(target), "[Model]\r\nname=A\r\n");

  // A folder that does not exist, or a folder in the target's place: the error names the path.
  const std::string missing = dir.file("no-folder/model.txt");
  try {
    ini.Save(missing);
    FAIL() << "saved into a missing folder";
  } catch (const vesmer::EWriteError& e) {
    EXPECT_EQ(std::string(e.what()), "Unable to write to " + missing + ": No such file or directory");
  }
  std::filesystem::create_directory(dir.file("adir"));
  EXPECT_THROW(ini.Save(dir.file("adir")), vesmer::EWriteError);
  // No temporary file is left behind.
  int files = 0;
  for (auto& entry : std::filesystem::directory_iterator(dir.path())) files += entry.is_regular_file();
  EXPECT_EQ(files, 1);
}
