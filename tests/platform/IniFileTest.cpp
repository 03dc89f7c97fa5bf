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
      "long=" +
      longValue + "\r\n");
  struct Case {
    const char* key;
    std::string value;
  } cases[] = {
      {"plain", "value"},     {"spaced", "padded value"},
      {"dq", "quoted"},       {"sq", " single "},
      {"mixed", "\"half'"},   {"lonequote", "\""},
      {"twice", "\"inner\""}, {"empty", ""},
      {"eq", "a=b"},          {"long", longValue.substr(0, 2047)},
  };
  for (const Case& c : cases) EXPECT_EQ(ini.ReadString("Main", c.key, "default"), c.value) << c.key;
}

TEST(IniRead, NamesIgnoreCaseAndMissingThingsGiveTheDefault) {
  IniFile ini = IniFile::Parse(
      "[Model]\nName=Bob\n[\xC0\xED\xE8\xEC]\n\xCA\xEB\xFE\xF7=1\n"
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

TEST(IniRead, EveryLineEndStyleEndsLines) {
  // Old Mac editors end lines with a lone CR; a Windows reader takes CR, LF and CR LF alike, mixed
  // in one file too, and CRs before an LF are one line end with it.
  struct Case {
    const char* name;
    std::string text;
  } cases[] = {
      {"LF", "[Model]\nName=Bob\nAuthor=Me\n\n[Gibs]\nCount=2\n"},
      {"CR LF", "[Model]\r\nName=Bob\r\nAuthor=Me\r\n\r\n[Gibs]\r\nCount=2\r\n"},
      {"CR", "[Model]\rName=Bob\rAuthor=Me\r\r[Gibs]\rCount=2\r"},
      {"a lone CR in a CR LF file", "[Model]\r\nName=Bob\rAuthor=Me\r\n[Gibs]\r\nCount=2"},
      {"mixed", "[Model]\rName=Bob\nAuthor=Me\r\n\n\r[Gibs]\r\r\nCount=2\r\r"},
  };
  for (const Case& c : cases) {
    IniFile ini = IniFile::Parse(c.text);
    EXPECT_EQ(ini.ReadString("Model", "Name", "-"), "Bob") << c.name;
    EXPECT_EQ(ini.ReadString("Model", "Author", "-"), "Me") << c.name;
    EXPECT_EQ(ini.ReadInteger("Gibs", "Count", 0), 2) << c.name;
    EXPECT_FALSE(ini.HasUtf8Bom()) << c.name;
  }
}

TEST(IniRead, AUtf8ByteOrderMarkIsSkipped) {
  IniFile ini = IniFile::Parse("\xEF\xBB\xBF[Model]\r\nName=Bob\r\n");
  EXPECT_TRUE(ini.HasUtf8Bom());
  EXPECT_EQ(ini.ReadString("Model", "Name", "-"), "Bob");
  // Only at the very start: elsewhere the bytes are the line's own.
  IniFile later = IniFile::Parse(
      "[Model]\r\n\xEF\xBB\xBF"
      "Name=Bob\r\n");
  EXPECT_FALSE(later.HasUtf8Bom());
  EXPECT_EQ(later.ReadString("Model", "Name", "-"), "-");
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

  // A million lone CRs: as many empty lines, read in one pass.
  std::string crs = "[C]\r";
  crs.append(1u << 20, '\r');
  crs += "k=v\r";
  EXPECT_EQ(IniFile::Parse(crs).ReadString("C", "k", ""), "v");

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
  ini.WriteString("model", "NAME", "New");   // found regardless of case: replaced in place
  ini.WriteString("Model", "author", "Me");  // new key: end of its section
  ini.WriteString("Fresh", "k", "v");        // new section: end of file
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

TEST(IniWrite, ASaveKeepsTheFilesOwnLineEndsAndByteOrderMark) {
  struct Case {
    const char* name;
    std::string text;      // read, then written: Model name (in place), Model author and a section (new)
    std::string expected;  // new lines take the file's most common line end
  } cases[] = {
      {"CR", "[Model]\rName=Old\r", "[Model]\rName=New\rauthor=Me\r\r[Fresh]\rk=v\r"},
      {"LF", "[Model]\nName=Old\n", "[Model]\nName=New\nauthor=Me\n\n[Fresh]\nk=v\n"},
      {"CR LF", "[Model]\r\nName=Old\r\n", "[Model]\r\nName=New\r\nauthor=Me\r\n\r\n[Fresh]\r\nk=v\r\n"},
      {"new file", "", "[Model]\r\nName=New\r\nauthor=Me\r\n\r\n[Fresh]\r\nk=v\r\n"},
      {"mostly CR in a CR LF file", "[Model]\r\nName=Old\rx=1\rx=2\r",
       "[Model]\r\nName=New\rx=1\rx=2\rauthor=Me\r\r[Fresh]\rk=v\r"},
      {"CR CR LF and no final line end", "[Model]\r\r\nName=Old",
       "[Model]\r\r\nName=New\r\nauthor=Me\r\n\r\n[Fresh]\r\nk=v\r\n"},
      {"byte order mark", "\xEF\xBB\xBF[Model]\nName=Old\n",
       "\xEF\xBB\xBF[Model]\nName=New\nauthor=Me\n\n[Fresh]\nk=v\n"},
      // Runs of blank and comment lines are held together; keys still go in between them.
      {"blank runs", "[Model]\n\n;c\r\n\rName=Old\n\n\n", "[Model]\n\n;c\r\n\rName=New\nauthor=Me\n\n\n[Fresh]\nk=v\n"},
      {"a comment last, without a line end", "[Model]\nName=Old\n\n;end",
       "[Model]\nName=New\nauthor=Me\n\n;end\n\n[Fresh]\nk=v\n"},
  };
  for (const Case& c : cases) {
    // Untouched, a file is written back byte for byte.
    EXPECT_EQ(IniFile::Parse(c.text).Serialize(), c.text) << c.name;
    IniFile ini = IniFile::Parse(c.text);
    ini.WriteString("Model", "Name", "New");
    ini.WriteString("Model", "author", "Me");
    ini.WriteString("Fresh", "k", "v");
    EXPECT_EQ(ini.Serialize(), c.expected) << c.name;
  }
  // Every line end style, mixed: a save leaves the file reading as it did.
  IniFile mixed = IniFile::Parse("[A]\ra=1\nb=2\r\n\r\r[B]\r\r\nc=3");
  EXPECT_EQ(mixed.Serialize(), "[A]\ra=1\nb=2\r\n\r\r[B]\r\r\nc=3");
}

TEST(IniWrite, ValuesReadBackExactlyAsWritten) {
  // Blanks at an end or enclosing quotes would be dropped by a reader: such a value is written in
  // one pair of double quotes; every other value as it is.
  struct Case {
    std::string value;
    std::string line;  // as written
  } cases[] = {
      {"plain", "k=plain"},
      {"a \"mid\" b", "k=a \"mid\" b"},
      {"", "k="},
      {"\"", "k=\""},
      {"\"half'", "k=\"half'"},
      {"'x", "k='x"},
      {" lead", "k=\" lead\""},
      {"trail ", "k=\"trail \""},
      {"\tboth\t", "k=\"\tboth\t\""},
      {"   ", "k=\"   \""},
      {"\"quoted\"", "k=\"\"quoted\"\""},
      {"'single'", "k=\"'single'\""},
      {"\"\"", "k=\"\"\"\""},
      {"\xA0no-break", "k=\"\xA0no-break\""},
  };
  for (const Case& c : cases) {
    for (const char* before : {"[S]\r\n", "[S]\r\nk=old\r\n"}) {  // a new key, and one written in place
      IniFile ini = IniFile::Parse(before);
      ini.WriteString("S", "k", c.value);
      const std::string saved = ini.Serialize();
      EXPECT_EQ(saved, "[S]\r\n" + c.line + "\r\n") << c.value;
      EXPECT_EQ(IniFile::Parse(saved).ReadString("S", "k", "-"), c.value) << c.value;
      EXPECT_EQ(ini.ReadString("S", "k", "-"), c.value) << c.value;
    }
  }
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
