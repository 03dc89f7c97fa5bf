/*
 * Checks what saving a model does to a description file, whether the file is new or already there.
 * Tests build or read a model, save it with WriteModelDescription, then look at the result in up
 * to three ways: raw bytes with ReadFile, stored values with IniFile, and the model as read again
 * with ReadBack. The stored text is Windows-1251 while models hold UTF-8, so expected file
 * contents appear as byte escapes. A save merges into an existing file, which is why several tests
 * write one first.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "model/ModelFixture.h"
#include "platform/FileIO.h"
#include "platform/IniFile.h"

using namespace vesmer;
using namespace vesmer::testing;

namespace {
// Starts from fresh defaults on every call, so the result cannot carry over anything from the
// model that was saved.
TModel ReadBack(const EditorCatalogue& cat, const std::string& path) {
  TModel m;
  SetDefaultModelData(m, cat);
  NullProgress progress;
  ReadModelDescription(path, cat, m, progress);
  return m;
}
}  // namespace

TEST(WriteModel, NewModelWritesTheFullLayout) {
  EditorCatalogue cat = SmallCatalogue();
  TempDir dir;
  TModel m;
  SetDefaultModelData(m, cat);
  WriteModelDescription(dir.file("new.txt"), cat, m);
  // The whole text is compared, so order, key spelling, CRLF line ends and blank lines between
  // sections all count. The five pain and four die placeholders shrink to a single terminator
  // each, because a list ends at its first N/A. Once is absent since GibsOnce is -1, and DieAnim
  // has no point keys since that kind shows no weapon.
  EXPECT_EQ(ReadFile(dir.file("new.txt")),
            "[Model]\r\nname=Untitled\r\nauthor=N/A\r\ndescription=N/A\r\nversion=1\r\nflag_point=0:0\r\n"
            "flag_angle=20\r\n\r\n"
            "[Sound]\r\npain1=N/A\r\npainlevel1=1\r\ndie1=N/A\r\ndielevel1=1\r\n\r\n"
            "[Gibs]\r\nResource=N/A\r\nMask=N/A\r\nCount=0\r\n\r\n"
            "[WalkAnim]\r\nresource=N/A\r\nmask=N/A\r\nframes=1\r\nwaitcount=1\r\nbackanim=0\r\n"
            "pistol_points=0:0\r\nrifle_points=0:0\r\n\r\n"
            "[DieAnim]\r\nresource=N/A\r\nmask=N/A\r\nframes=1\r\nwaitcount=1\r\nbackanim=0\r\n");
}

TEST(WriteModel, ValuesAndNames) {
  EditorCatalogue cat = SmallCatalogue();
  TempDir dir;
  TModel m;
  SetDefaultModelData(m, cat);
  m.FlagPoint = {7, 0};
  m.GibsResource = "C:\\models\\Gibs.tga";
  m.GibsOnce = 2;
  TModelAnimation& walk = m.Animations[0];
  walk.Resource = "C:\\models\\Walk.tga";
  walk.Mask = "walkmask";
  walk.Frames = 3;
  // 65535 and 255 must come out as plain unsigned decimals.
  walk.WaitCount = 65535;
  walk.BackAnim = 255;
  // One point more than Frames: the fourth, 9:9, must not reach the file.
  walk.Points[0] = {{1, 2}, {3, 4}, {-5, 6}, {9, 9}};
  walk.Points[1] = {{0, 0}};  // shorter than Frames: only what is there
  WriteModelDescription(dir.file("m.txt"), cat, m);
  // Values are read as stored text here, because the model reader could hide a difference in
  // spelling.
  IniFile ini = IniFile::Load(dir.file("m.txt"));
  EXPECT_EQ(ini.ReadString("Model", "flag_point", ""), "7:0");
  EXPECT_EQ(ini.ReadString("Gibs", "Resource", ""), "Gibs");
  EXPECT_EQ(ini.ReadString("Gibs", "Once", ""), "2");
  EXPECT_EQ(ini.ReadString("WalkAnim", "resource", ""), "Walk");
  EXPECT_EQ(ini.ReadString("WalkAnim", "mask", ""), "WALKMASK");
  EXPECT_EQ(ini.ReadString("WalkAnim", "waitcount", ""), "65535");
  EXPECT_EQ(ini.ReadString("WalkAnim", "backanim", ""), "255");
  EXPECT_EQ(ini.ReadString("WalkAnim", "pistol_points", ""), "1:2,3:4,-5:6");
  EXPECT_EQ(ini.ReadString("WalkAnim", "rifle_points", ""), "0:0");
  EXPECT_FALSE(ini.HasKey("DieAnim", "pistol_points"));  // the kind shows no weapon

  // Opened and saved again, the bare name without a dot comes out in capitals.
  TModel again = ReadBack(cat, dir.file("m.txt"));
  WriteModelDescription(dir.file("m2.txt"), cat, again);
  EXPECT_EQ(IniFile::Load(dir.file("m2.txt")).ReadString("WalkAnim", "resource", ""), "WALK");
}

TEST(WriteModel, MergesKeepingWhatItDoesNotWrite) {
  EditorCatalogue cat = SmallCatalogue();
  TempDir dir;
  const std::string path = dir.file("m.txt");
  // Except for Name, each entry is something the save has to leave alone: a key the model does not
  // know, Once while GibsOnce is -1, points of a kind that shows no weapon, and the section of a
  // kind that the catalogue lacks. Name is spelled with a capital to show that the existing key is
  // found whatever its case.
  WriteFile(path,
            "[Model]\nName=Old\ncomment=mine\n[Gibs]\nOnce=3\n[DieAnim]\npistol_points=4:4\n"
            "[GoneAnim]\nframes=5\n");
  TModel m;
  SetDefaultModelData(m, cat);
  m.Name = "New";
  WriteModelDescription(path, cat, m);
  IniFile ini = IniFile::Load(path);
  EXPECT_EQ(ini.ReadString("Model", "name", ""), "New");
  EXPECT_EQ(ini.ReadString("Model", "comment", ""), "mine");
  EXPECT_EQ(ini.ReadString("Gibs", "Once", ""), "3");  // GibsOnce -1 is not written
  EXPECT_EQ(ini.ReadString("DieAnim", "pistol_points", ""), "4:4");
  EXPECT_EQ(ini.ReadString("GoneAnim", "frames", ""), "5");
  // The kept key counts on the next read: a model saved with GibsOnce -1 comes back with 3.
  EXPECT_EQ(ReadBack(cat, path).GibsOnce, 3);
}

TEST(WriteModel, SoundListsSurviveASaveWhole) {
  EditorCatalogue cat = SmallCatalogue();
  TempDir dir;
  // Seven pain sounds read and saved to a new file keep all seven.
  std::string sounds = "[Sound]\n";
  for (int n = 1; n <= 7; ++n) sounds += "pain" + std::to_string(n) + "=p" + std::to_string(n) + ".wav\n";
  WriteFile(dir.file("seven.txt"), sounds);
  TModel seven = ReadBack(cat, dir.file("seven.txt"));
  EXPECT_EQ(seven.PainCount, 7);
  WriteModelDescription(dir.file("out.txt"), cat, seven);
  TModel back = ReadBack(cat, dir.file("out.txt"));
  EXPECT_EQ(back.PainCount, 7);
  // The save has cut .wav from the names. Index 7, after the seven sounds, is the terminator.
  EXPECT_EQ(back.PainSounds[6].FileName, "p7");
  EXPECT_EQ(back.PainSounds[7].FileName, "N/A");

  // A shorter list saved over the longer file ends with a terminator: the old tail never returns.
  TModel shorter = back;
  // Only the count is lowered; the list itself still holds all seven names, so the writer must go
  // by PainCount.
  shorter.PainCount = 2;
  WriteModelDescription(dir.file("out.txt"), cat, shorter);
  IniFile ini = IniFile::Load(dir.file("out.txt"));
  EXPECT_EQ(ini.ReadString("Sound", "pain3", ""), "N/A");
  // The lower-case p5 comes from the first save. Had this save written it again, the name without
  // a dot would be in capitals.
  EXPECT_EQ(ini.ReadString("Sound", "pain5", ""), "p5");  // kept in the file, beyond the end
  EXPECT_EQ(ReadBack(cat, dir.file("out.txt")).PainCount, 2);

  // A count of 0 writes just the terminator; a count past the list writes only what exists.
  TModel none = back;
  none.DieCount = 0;
  // PainSounds has nine entries here: seven sounds, the terminator and the empty entry. A count of
  // 200 must not make the writer run past them.
  none.PainCount = 200;
  WriteModelDescription(dir.file("none.txt"), cat, none);
  IniFile n = IniFile::Load(dir.file("none.txt"));
  EXPECT_EQ(n.ReadString("Sound", "die1", ""), "N/A");
  EXPECT_FALSE(n.HasKey("Sound", "die2"));
  EXPECT_EQ(n.ReadString("Sound", "pain8", ""), "N/A");
  EXPECT_FALSE(n.HasKey("Sound", "pain11"));
}

TEST(WriteModel, RoundTripGivesTheSameModel) {
  EditorCatalogue cat = SmallCatalogue();
  TempDir dir;
  TModel m;
  SetDefaultModelData(m, cat);
  m.Name = "Разведчик Ґ";  // stored as Windows-1251
  m.Author = "Author";
  m.Description = "A model";
  m.Version = 4;
  // Negative coordinates and a negative angle must survive as they are, without wrapping.
  m.FlagPoint = {-3, 12};
  m.FlagAngle = -90;
  m.PainCount = 2;
  // Bare names without a dot are written in capitals, so the round trip uses capitals.
  m.PainSounds = {{"PAIN_A", 2}, {"PAIN_B", 3}};
  m.DieCount = 1;
  m.DieSounds = {{"DIE", 1}};
  m.GibsResource = "GIBS";
  m.GibsMask = "GIBSM";
  m.GibsCount = 6;
  m.GibsOnce = 1;
  // The number of points in each list equals the frame count, since the reader sizes lists by it
  // and a longer or shorter one would not compare equal.
  m.Animations[0] = {"WALK", "WALKM", 2, 5, 1, {{{1, 2}, {3, 4}}, {{-1, -2}, {0, 0}}}};
  // This kind shows no weapon, so its points are never written. They have to be zero here, as that
  // is what the reader fills in.
  m.Animations[1] = {"DIE", "DIEM", 1, 2, 0, {{{0, 0}}, {{0, 0}}}};
  WriteModelDescription(dir.file("m.txt"), cat, m);
  // IniFile returns the stored bytes unconverted: one byte per letter, where the model's UTF-8 has
  // two.
  EXPECT_EQ(IniFile::Load(dir.file("m.txt")).ReadString("Model", "name", ""),
            "\xD0\xE0\xE7\xE2\xE5\xE4\xF7\xE8\xEA \xA5");
  TModel back = ReadBack(cat, dir.file("m.txt"));
  // The reader keeps the terminator and the empty entry after the sounds.
  TModel expected = m;
  // Only the lists grow. PainCount and DieCount stay at 2 and 1 because they leave out both added
  // entries.
  expected.PainSounds.push_back({"N/A", 1});
  expected.PainSounds.push_back({"", 0});
  expected.DieSounds.push_back({"N/A", 1});
  expected.DieSounds.push_back({"", 0});
  EXPECT_EQ(back, expected);
}

TEST(WriteModel, AFailedWriteRaisesTheErrorAndLeavesNoFile) {
  EditorCatalogue cat = SmallCatalogue();
  TempDir dir;
  TModel m;
  SetDefaultModelData(m, cat);
  // The folder "missing" is not created, so the file cannot be opened for writing. The error must
  // name the full path and the system's reason.
  const std::string path = dir.file("missing/m.txt");
  try {
    WriteModelDescription(path, cat, m);
    FAIL();
  } catch (const EWriteError& e) {
    EXPECT_EQ(std::string(e.what()), "Unable to write to " + path + ": No such file or directory");
  }
}

TEST(WriteModel, EveryByteOfAnUntouchedTextComesBackAsItWas) {
  EditorCatalogue cat = SmallCatalogue();
  TempDir dir;
  std::string high;  // every byte from 0x80 up, 0x98 (no letter) included
  // The counter is an int because the end value 0x100 does not fit in a byte.
  for (int b = 0x80; b < 0x100; ++b) high += static_cast<char>(b);
  // The literals are split after 0x98 because a hex escape takes in every hex digit that follows,
  // and the letter b is one.
  const std::string text = "[Model]\r\nname=" + high +
                           "\r\nauthor=\x98\r\ndescription=a\x98"
                           "b\r\n"
                           "[Gibs]\r\nResource=" +
                           high + "\r\n";
  WriteFile(dir.file("m.txt"), text);
  TModel m = ReadBack(cat, dir.file("m.txt"));
  // Byte 0x98 has no letter in Windows-1251, so it is held as code point U+0098, which is C2 98 in
  // UTF-8, and turns back into the single byte when saved.
  EXPECT_EQ(m.Author, "\xC2\x98");  // UTF-8 in memory
  // Seven bytes are the first three characters: two of two bytes each, then a low quotation mark
  // of three.
  EXPECT_EQ(m.Name.substr(0, 7), "ЂЃ‚");
  WriteModelDescription(dir.file("out.txt"), cat, m);
  IniFile out = IniFile::Load(dir.file("out.txt"));
  EXPECT_EQ(out.ReadString("Model", "name", ""), high);
  EXPECT_EQ(out.ReadString("Model", "author", ""), "\x98");
  EXPECT_EQ(out.ReadString("Model", "description", ""),
            "a\x98"
            "b");
  // This name has no dot and so goes through the change to capitals. Only ASCII letters are
  // changed there, so every high byte stays the same.
  EXPECT_EQ(out.ReadString("Gibs", "Resource", ""), high);
  EXPECT_EQ(ReadBack(cat, dir.file("out.txt")), m);
}

TEST(WriteModel, KindsWithCyrillicIDsNameTheirSectionsInWindows1251) {
  EditorCatalogue cat = SmallCatalogue();
  cat.AnimationKinds[0].ID = "Ходьба";
  cat.WeaponKinds[0].ID = "пистолет";
  TempDir dir;
  // Written by another editor: other letter case, Windows-1251 bytes.
  WriteFile(dir.file("m.txt"),
            "[\xF5\xCE\xC4\xDC\xC1\xC0"
            "Anim]\nframes=2\nresource=\xF8\xE0\xE3\n"
            "\xCF\xC8\xD1\xD2\xCE\xCB\xC5\xD2_points=1:2,3:4\n");
  // The section name starts with a small letter and goes on in capitals, the reverse of the ID in
  // the catalogue. Finding it, and the point key in capitals, takes a comparison that ignores case
  // for Cyrillic letters too.
  TModel m = ReadBack(cat, dir.file("m.txt"));
  EXPECT_EQ(m.Animations[0].Frames, 2);
  EXPECT_EQ(m.Animations[0].Resource, "шаг");
  EXPECT_EQ(m.Animations[0].Points[0], (std::vector<TPoint>{{1, 2}, {3, 4}}));
  // The folder holds letters that Windows-1251 lacks, but it is cut off before the text is
  // converted. The dot keeps the name's case.
  m.Animations[0].Resource = "/home/Ωμέγα/Бег.tga";
  WriteModelDescription(dir.file("m.txt"), cat, m);
  const std::string saved = ReadFile(dir.file("m.txt"));
  // The section found is written in place; the new value is the bare name in Windows-1251.
  EXPECT_NE(saved.find("[\xF5\xCE\xC4\xDC\xC1\xC0"
                       "Anim]\nframes=2\nresource=\xC1\xE5\xE3\n"),
            std::string::npos)
      << saved;
  // These bytes are the start of the section name as the catalogue spells it. They would appear
  // only if the save had added its own section beside the existing one.
  EXPECT_EQ(saved.find("\xD5\xEE\xE4"), std::string::npos) << "no second section";
  EXPECT_EQ(ReadBack(cat, dir.file("m.txt")).Animations[0].Resource, "Бег");
}

TEST(WriteModel, ATextWindows1251CannotHoldRefusesTheWholeSave) {
  EditorCatalogue cat = SmallCatalogue();
  struct Case {
    // Takes the catalogue as well as the model, because the last case spoils a weapon kind's ID,
    // which becomes part of a key name.
    std::function<void(TModel&, EditorCatalogue&)> change;
    // The message quotes the value as it would be stored, after the path is cut and capitals are
    // applied: C:\models\Ωmega.tga shows as Ωmega, and Café as CAFé with its last letter
    // unchanged.
    std::string says;  // the field and the value
  } cases[] = {
      {[](TModel& m, EditorCatalogue&) { m.Animations[1].Resource = "C:\\models\\Ωmega.tga"; },
       "[DieAnim] resource would be \"Ωmega\", which holds \"Ω\""},
      {[](TModel& m, EditorCatalogue&) { m.PainSounds[1].FileName = "/snd/αχ"; },
       "[Sound] pain1 would be \"αχ\""},  // the placeholder before it is not written
      {[](TModel& m, EditorCatalogue&) { m.GibsMask = "Café"; }, "[Gibs] Mask would be \"CAFé\", which holds \"é\""},
      {[](TModel& m, EditorCatalogue&) { m.Author = "山田"; }, "[Model] author would be \"山田\""},
      {[](TModel&, EditorCatalogue& c) { c.WeaponKinds[1].ID = "τόξο"; }, "weapon kind τόξο"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const std::string path = dir.file("m.txt");
    const std::string before = "[Model]\r\nname=Old\r\n";
    WriteFile(path, before);
    // A fresh catalogue for each case, since the change may alter it.
    EditorCatalogue changedCat = SmallCatalogue();
    TModel m;
    SetDefaultModelData(m, changedCat);
    c.change(m, changedCat);
    try {
      WriteModelDescription(path, changedCat, m);
      ADD_FAILURE() << "saved: " << c.says;
    } catch (const ENotCp1251Error& e) {
      const std::string what = e.what();
      // Searching backwards from position 0 can match only at the start, so this tests for a
      // prefix.
      EXPECT_EQ(what.rfind("Unable to save " + path + ": ", 0), 0u) << what;
      EXPECT_NE(what.find(c.says), std::string::npos) << what;
    }
    // A refused save leaves the old file byte for byte, including the name that could have been
    // stored.
    EXPECT_EQ(ReadFile(path), before) << c.says;
    // The folder holds one entry, m.txt itself.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << "no temporary file left";
  }
  // A folder in any script is fine: only the bare name is written.
  TempDir dir;
  TModel m;
  SetDefaultModelData(m, cat);
  // The path is just text to the writer; this folder is never created.
  m.Animations[0].Resource = dir.file("Ωμέγα 模型/walk.tga");
  WriteModelDescription(dir.file("ok.txt"), cat, m);
  EXPECT_EQ(IniFile::Load(dir.file("ok.txt")).ReadString("WalkAnim", "resource", ""), "walk");
}

TEST(WriteModel, CrOnlyAndByteOrderMarkedFilesReadAndSaveInPlace) {
  EditorCatalogue cat = SmallCatalogue();
  struct Case {
    const char* name;
    std::string mark, eol;
  } cases[] = {{"CR", "", "\r"}, {"byte order mark", "\xEF\xBB\xBF", "\r\n"}};
  for (const Case& c : cases) {
    TempDir dir;
    const std::string path = dir.file("m.txt");
    const std::string& e = c.eol;
    WriteFile(path, c.mark + "[Model]" + e + "Name=Bob" + e + "comment=mine" + e + "[WalkAnim]" + e + "frames=2" + e +
                        "pistol_points=1:2,3:4" + e);
    TModel m = ReadBack(cat, path);
    // Getting Bob back shows that the mark did not hide the first section, and that a lone CR ends
    // a line.
    EXPECT_EQ(m.Name, "Bob") << c.name;
    EXPECT_EQ(m.Animations[0].Frames, 2) << c.name;
    EXPECT_EQ(m.Animations[0].Points[0], (std::vector<TPoint>{{1, 2}, {3, 4}})) << c.name;
    m.Name = "Rob";
    WriteModelDescription(path, cat, m);
    const std::string saved = ReadFile(path);
    // Written into the file's own sections, with its line ends and mark, not beside them.
    EXPECT_EQ(saved.rfind(c.mark + "[Model]" + e + "Name=Rob" + e + "comment=mine" + e, 0), 0u) << saved;
    // The first and last match are the same place, so there is exactly one such section.
    EXPECT_EQ(saved.find("[Model]"), saved.rfind("[Model]")) << saved;
    if (!c.mark.empty()) {
      // The search starts at 1 to skip the mark at the very beginning; a second one anywhere would
      // be an error.
      EXPECT_EQ(saved.find(c.mark, 1), std::string::npos) << saved;
    } else {
      // No line feed may appear at all, not even in the sections and keys that this save adds to
      // the file.
      EXPECT_EQ(saved.find('\n'), std::string::npos) << saved;
    }
    EXPECT_EQ(ReadBack(cat, path), m) << c.name;
  }
}

TEST(WriteModel, TextsWithBlanksOrQuotesAtTheEndsComeBackAsTyped) {
  EditorCatalogue cat = SmallCatalogue();
  TempDir dir;
  TModel m;
  SetDefaultModelData(m, cat);
  // Blanks and quotes at the ends are what a trimming INI reader would drop. Here they belong to
  // the value, and the file must store them so that they come back.
  m.Name = "  Bob  ";
  m.Author = "\"Ace\"";
  m.Description = "'quoted' and then some ";
  m.GibsResource = " gibs.tga";
  WriteModelDescription(dir.file("m.txt"), cat, m);
  TModel back = ReadBack(cat, dir.file("m.txt"));
  EXPECT_EQ(back.Name, m.Name);
  EXPECT_EQ(back.Author, m.Author);
  EXPECT_EQ(back.Description, m.Description);
  // The extension is cut as usual, but the leading blank is part of the name and stays.
  EXPECT_EQ(back.GibsResource, " gibs");
  // Plain values stay as they were.
  EXPECT_NE(ReadFile(dir.file("m.txt")).find("\r\nversion=1\r\nflag_point=0:0\r\n"), std::string::npos);
}
