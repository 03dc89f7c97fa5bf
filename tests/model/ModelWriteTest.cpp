#include <gtest/gtest.h>

#include "model/ModelFixture.h"
#include "platform/FileIO.h"
#include "platform/IniFile.h"

using namespace vesmer;
using namespace vesmer::testing;

namespace {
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
  walk.WaitCount = 65535;
  walk.BackAnim = 255;
  walk.Points[0] = {{1, 2}, {3, 4}, {-5, 6}, {9, 9}};
  walk.Points[1] = {{0, 0}};  // shorter than Frames: only what is there
  WriteModelDescription(dir.file("m.txt"), cat, m);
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
  EXPECT_EQ(back.PainSounds[6].FileName, "p7");
  EXPECT_EQ(back.PainSounds[7].FileName, "N/A");

  // A shorter list saved over the longer file ends with a terminator: the old tail never returns.
  TModel shorter = back;
  shorter.PainCount = 2;
  WriteModelDescription(dir.file("out.txt"), cat, shorter);
  IniFile ini = IniFile::Load(dir.file("out.txt"));
  EXPECT_EQ(ini.ReadString("Sound", "pain3", ""), "N/A");
  EXPECT_EQ(ini.ReadString("Sound", "pain5", ""), "p5");  // kept in the file, beyond the end
  EXPECT_EQ(ReadBack(cat, dir.file("out.txt")).PainCount, 2);

  // A count of 0 writes just the terminator; a count past the list writes only what exists.
  TModel none = back;
  none.DieCount = 0;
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
  m.Name = "\xD0\xE0\xE7\xE2\xE5\xE4\xF7\xE8\xEA";  // Windows-1251 text
  m.Author = "Author";
  m.Description = "A model";
  m.Version = 4;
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
  m.Animations[0] = {"WALK", "WALKM", 2, 5, 1, {{{1, 2}, {3, 4}}, {{-1, -2}, {0, 0}}}};
  m.Animations[1] = {"DIE", "DIEM", 1, 2, 0, {{{0, 0}}, {{0, 0}}}};
  WriteModelDescription(dir.file("m.txt"), cat, m);
  TModel back = ReadBack(cat, dir.file("m.txt"));
  // The reader keeps the terminator and the empty entry after the sounds.
  TModel expected = m;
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
  const std::string path = dir.file("missing/m.txt");
  try {
    WriteModelDescription(path, cat, m);
    FAIL();
  } catch (const EWriteError& e) {
    EXPECT_EQ(std::string(e.what()), "Unable to write to " + path);
  }
}
