// vesmer-cli track, run as a program on a model folder made here: a sheet whose hand moves by known
// steps, the points found saved as resave saves, a line per frame on stdout.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/IniFile.h"
#include "raster/TgaFiles.h"
#include "support/RunTool.h"
#include "support/TempDir.h"
#include "track/HandSheets.h"

namespace vesmer {
namespace {

using testing::RunTool;
using testing::ToolResult;
using testing::WriteFile;

// Make writes this count into the model as frames=6, and the rifle list holds six points; all
// three must agree.
constexpr int kFrames = 6;
// The names are listed in this order by the usage messages checked below. Both animations show a
// weapon.
const char* kCatalogue =
    "[General]\nAnimations=2\nWeapons=2\n[Animations]\nA1ID=Walk\nA1ShowWeapon=1\nA2ID=Jump\nA2ShowWeapon=1\n"
    "[Weapons]\nW1ID=pistol\nW2ID=rifle\n";

std::string TgaFile(const TTGAFile& picture) {
  std::vector<TGAPixel> pixels;
  // Joins the rows from Row(0) on into one list, Width pixels from each.
  for (int y = 0; y < picture.Height; ++y) pixels.insert(pixels.end(), picture.Row(y), picture.Row(y) + picture.Width);
  return testing::Tga32(picture.Width, picture.Height, pixels);
}

// Writes points as the model file holds them, so {20, 30} and {23, 31} become "20:30,23:31". An
// empty list gives an empty string.
std::string PointText(const std::vector<TPoint>& points) {
  std::string text;
  for (const TPoint& p : points) text += (text.empty() ? "" : ",") + std::to_string(p.X) + ":" + std::to_string(p.Y);
  return text;
}

// Make writes the catalogue, sheet and model, Run calls the tool on them, and Saved reads a key
// back from the output file. A test calls Make first, or writes these files itself.
struct Track : ::testing::Test {
  // Must stay the first member: the names below are built from it while the fixture is being
  // constructed.
  testing::TempDir dir;
  std::string cat = dir.file("vesmer.ini");
  std::string model = dir.file("model/m.txt");
  std::string out = dir.file("out.txt");
  // The steps repeat over the six frames, so the hand stands at 20:30, 23:31, 21:33, 22:30, 25:31
  // and 23:33.
  std::vector<TPoint> hands = testing::Path({20, 30}, kFrames, {{3, 1}, {-2, 2}, {1, -3}});
  // Differs from both the pistol's stored points and the hand's path, so a change to the rifle's
  // list shows at once.
  const std::string rifle = "5:5,5:5,5:5,5:5,5:5,5:5";

  // The sheet sits beside the model, named bare as the editor saves it.
  void Make(const std::vector<int>& hidden = {}, const std::string& pistol = "") {
    WriteFile(cat, kCatalogue);
    WriteFile(dir.file("model/walk.tga"), TgaFile(testing::HandSheet(hands, testing::Backdrop::Clear, hidden)));
    // Only frame 2 starts with the true point. The others hold 1:1, which the hand never touches,
    // so a point left alone cannot be mistaken for one that was found.
    std::vector<TPoint> given(kFrames, TPoint{1, 1});
    given[2] = hands[2];
    // Jump is written last and without a sheet or points; a later test adds its sheet by appending
    // a line to the file.
    WriteFile(model, "[Model]\nname=T\n[WalkAnim]\nresource=walk\nframes=6\npistol_points=" +
                         (pistol.empty() ? PointText(given) : pistol) + "\nrifle_points=" + rifle +
                         "\n[JumpAnim]\nframes=0\n");
  }
  ToolResult Run(std::vector<std::string> args) {
    // The caller's options follow the command, the model and the catalogue. The arguments go to
    // the tool as a list, with no shell to split them.
    args.insert(args.begin(), {"track", model, "--catalogue", cat});
    return RunTool(VESMER_CLI, args);
  }
  // A missing key reads as "(none)", which no point list can equal.
  std::string Saved(const char* key) const { return IniFile::Load(out).ReadString("WalkAnim", key, "(none)"); }
};

TEST_F(Track, FollowsTheHandAndSavesTheModelWithTheFoundPoints) {
  Make();
  const std::string before = testing::ReadFile(model);
  // With --backward the tool goes forward from frame 2 to the end, then back from it to frame 0;
  // the printed lines below follow that order.
  ToolResult r = Run({"--animation", "walk", "--weapon", "PISTOL", "--frame", "2", "--backward", "--out", out});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Saved("pistol_points"), PointText(hands));
  EXPECT_EQ(Saved("rifle_points"), rifle);
  EXPECT_EQ(IniFile::Load(out).ReadString("Model", "name", ""), "T");
  // Writing to another file must leave the model itself byte for byte as it was.
  EXPECT_EQ(testing::ReadFile(model), before);
  EXPECT_EQ(r.out,
            "frame 2: 21:33 (start)\nframe 3: 22:30 (was 1:1)\nframe 4: 25:31 (was 1:1)\n"
            "frame 5: 23:33 (was 1:1)\nframe 1: 23:31 (was 1:1)\nframe 0: 20:30 (was 1:1)\n");

  // Every weapon kind gets the points, from the start forward (the frames before it keep theirs).
  ToolResult all = Run({"--animation", "Walk", "--weapon", "pistol", "--frame", "2", "--all-weapons", "--out", out});
  ASSERT_EQ(all.status, 0) << all.err;
  // Without --backward frames 0 and 1 are not reached, so the rifle keeps 5:5 there and has the
  // hand's points from frame 2 on.
  std::vector<TPoint> rifleAfter(kFrames, TPoint{5, 5});
  for (int f = 2; f < kFrames; ++f) rifleAfter[f] = hands[f];
  EXPECT_EQ(Saved("rifle_points"), PointText(rifleAfter));
}

// Runs side by side onto the model itself each keep their points: none reads the file before the
// one ahead of it has replaced it.
TEST_F(Track, RunsSideBySideOnOneFileKeepEveryResult) {
  std::string weapons;
  std::string lists;
  constexpr int kWeapons = 8;
  for (int w = 1; w <= kWeapons; ++w) {
    weapons += "W" + std::to_string(w) + "ID=w" + std::to_string(w) + "\n";
    // Each weapon starts with 20:30 in all six frames, right for frame 0 only. If one run saved
    // over another's result from an older reading, that weapon would show the repeated point
    // again.
    lists += "w" + std::to_string(w) + "_points=" + PointText(std::vector<TPoint>(kFrames, hands[0])) + "\n";
  }
  WriteFile(cat, "[General]\nAnimations=1\nWeapons=8\n[Animations]\nA1ID=Walk\nA1ShowWeapon=1\n[Weapons]\n" + weapons);
  WriteFile(dir.file("model/walk.tga"), TgaFile(testing::HandSheet(hands, testing::Backdrop::Clear, {})));
  WriteFile(model, "[Model]\nname=T\n[WalkAnim]\nresource=walk\nframes=6\n" + lists);
  // Each command ends in &, so the eight runs overlap, all reading and replacing the same model
  // file.
  std::string script;
  for (int w = 1; w <= kWeapons; ++w)
    script += testing::Quote(VESMER_CLI) + " track " + testing::Quote(model) + " --catalogue " + testing::Quote(cat) +
              " --animation Walk --weapon w" + std::to_string(w) + " --frame 0 --out " + testing::Quote(model) +
              " >/dev/null & ";
  // A bare wait returns 0 whatever the jobs returned, so this status covers the shell alone; the
  // check on each weapon's points below shows whether its run succeeded.
  const ToolResult r = RunTool("/bin/sh", {"-c", script + "wait"});
  ASSERT_EQ(r.status, 0) << r.err;
  const IniFile saved = IniFile::Load(model);
  for (int w = 1; w <= kWeapons; ++w)
    EXPECT_EQ(saved.ReadString("WalkAnim", "w" + std::to_string(w) + "_points", ""), PointText(hands)) << "w" << w;
}

TEST_F(Track, ALostHandStopsThereWithoutFailing) {
  // Leaves the hand out of frame 4. Tracking finds frame 3, loses the hand at 4 and never tries 5,
  // so both keep 1:1.
  Make({4});
  ToolResult r = Run({"--animation", "Walk", "--weapon", "pistol", "--frame", "2", "--out", out});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("frame 4: lost (mismatch "), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("frame 5"), std::string::npos) << r.out;
  EXPECT_EQ(Saved("pistol_points"), PointText({{1, 1}, {1, 1}, hands[2], hands[3], {1, 1}, {1, 1}}));
}

TEST_F(Track, TakesThePointsFromAMarkerPicture) {
  Make();
  TTGAFile marker;
  // The marker picture must have the sheet's size, 384 x 64, with one 64-pixel square for each
  // frame.
  marker.Allocate(kFrames * kFrameSide, kFrameSide);
  for (int f = 0; f < kFrames; ++f)
    if (f != 4) marker.Row(10 + f)[f * kFrameSide + 30] = testing::Px(255, 0, 0);
  WriteFile(dir.file("marker.tga"), TgaFile(marker));
  ToolResult r = Run({"--animation", "Walk", "--weapon", "pistol", "--marker", dir.file("marker.tga"), "--out", out});
  ASSERT_EQ(r.status, 0) << r.err;
  // Points count from the frame's own left edge: in frame 5 the marked column is 5 * 64 + 30 =
  // 350, saved as 30. Frame 4 has no mark and keeps its old point.
  EXPECT_EQ(Saved("pistol_points"), "30:10,30:11,30:12,30:13,1:1,30:15");
  EXPECT_NE(r.out.find("frame 4: no marker, 1:1 kept\n"), std::string::npos) << r.out;

  // Of another size than the sheet, or without transparency: refused, nothing written.
  std::filesystem::remove(out);
  TTGAFile small;
  small.Allocate(kFrameSide, kFrameSide);
  WriteFile(dir.file("small.tga"), TgaFile(small));
  // This picture has the right size, so only its missing alpha channel can be the reason for
  // refusal.
  std::string rgb = testing::TgaHeader(2, kFrames * kFrameSide, kFrameSide, 24, 32);
  rgb.append(std::size_t(kFrames) * kFrameSide * kFrameSide * 3, '\0');
  WriteFile(dir.file("rgb.tga"), rgb);
  for (auto [file, said] :
       {std::pair{"small.tga", "64 x 64 pixels, the sheet 384 x 64"}, {"rgb.tga", "transparent layer"}}) {
    ToolResult bad = Run({"--animation", "Walk", "--weapon", "pistol", "--marker", dir.file(file), "--out", out});
    EXPECT_EQ(bad.status, 1) << file;
    EXPECT_NE(bad.err.find(said), std::string::npos) << bad.err;
    EXPECT_FALSE(std::filesystem::exists(out)) << file;
  }
}

// A model file may say 0 frames: the window, render and export show one frame, and track takes one.
TEST_F(Track, AnAnimationOfNoFramesIsTrackedAsOne) {
  Make();
  WriteFile(model, testing::ReadFile(model) + "resource=walk\n");  // Jump, of frames=0, is the last section
  TTGAFile marker;
  // The marker still covers the whole sheet, though only the first frame is read from it.
  marker.Allocate(kFrames * kFrameSide, kFrameSide);
  marker.Row(10)[30] = testing::Px(255, 0, 0);
  WriteFile(dir.file("marker.tga"), TgaFile(marker));
  ToolResult r = Run({"--animation", "Jump", "--weapon", "pistol", "--marker", dir.file("marker.tga"), "--out", out});
  ASSERT_EQ(r.status, 0) << r.err;
  // Jump has no pistol_points line, so its old point reads as 0:0.
  EXPECT_EQ(r.out, "frame 0: 30:10 (was 0:0)\n");
}

TEST_F(Track, UsageErrorsAndFailuresWriteNothing) {
  Make();
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* said;
  };
  const std::string o = out;
  // Status 2 means the command line is wrong, status 1 that the work itself could not be done. The
  // numbers try both ends: --patch refuses 0 and 64, --radius -1 and 33, and --threshold a
  // negative number, nan and a decimal comma.
  const std::vector<Case> cases = {
      {{"--weapon", "pistol", "--frame", "0", "--out", o}, 2, "track needs --animation"},
      {{"--animation", "Walk", "--frame", "0", "--out", o}, 2, "track needs --weapon"},
      {{"--animation", "Walk", "--weapon", "pistol", "--out", o}, 2, "track needs --frame"},
      {{"--animation", "Walk", "--weapon", "pistol", "--frame", "0"}, 2, "track needs --out"},
      {{"--animation", "Run", "--weapon", "pistol", "--frame", "0", "--out", o}, 2, "the catalogue knows: Walk, Jump"},
      {{"--animation", "Walk", "--weapon", "bow", "--frame", "0", "--out", o}, 2, "the catalogue knows: pistol, rifle"},
      {{"--animation", "Walk", "--weapon", "pistol", "--frame", "6", "--out", o}, 2, "its frames are 0 to 5"},
      {{"--animation", "Walk", "--weapon", "pistol", "--frame", "two", "--out", o}, 2, "--frame takes a whole number"},
      {{"--animation", "Jump", "--weapon", "pistol", "--frame", "1", "--out", o}, 2, "its frames are 0 to 0"},
      {{"--animation", "Walk", "--weapon", "pistol", "--frame", "2", "--patch", "0", "--out", o}, 2, "--patch"},
      {{"--animation", "Walk", "--weapon", "pistol", "--frame", "2", "--patch", "64", "--out", o}, 2, "--patch"},
      {{"--animation", "Walk", "--weapon", "pistol", "--frame", "2", "--patch", "9x", "--out", o}, 2, "--patch"},
      {{"--animation", "Walk", "--weapon", "pistol", "--frame", "2", "--radius", "-1", "--out", o}, 2, "--radius"},
      {{"--animation", "Walk", "--weapon", "pistol", "--frame", "2", "--radius", "33", "--out", o}, 2, "--radius"},
      {{"--animation", "Walk", "--weapon", "pistol", "--frame", "2", "--threshold", "-0.5", "--out", o},
       2,
       "--threshold"},
      {{"--animation", "Walk", "--weapon", "pistol", "--frame", "2", "--threshold", "nan", "--out", o},
       2,
       "--threshold"},
      {{"--animation", "Walk", "--weapon", "pistol", "--frame", "2", "--threshold", "20,5", "--out", o},
       2,
       "--threshold"},
      // Around frame 0's point 1:1 every pixel is clear.
      {{"--animation", "Walk", "--weapon", "pistol", "--frame", "0", "--out", o}, 1, "nothing to follow around"},
      {{"--animation", "Walk", "--weapon", "pistol", "--marker", dir.file("none.tga"), "--out", o},
       1,
       "no such marker picture"},
  };
  for (const Case& c : cases) {
    // The trace shows the first option's value and the expected message, enough to find the case
    // in the table.
    SCOPED_TRACE(c.args.size() > 1 ? c.args[1] + " " + c.said : c.said);
    ToolResult r = Run(c.args);
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
    // An error must leave stdout empty, so a script reading the frame lines never gets part of a
    // result.
    EXPECT_TRUE(r.out.empty()) << r.out;
    EXPECT_FALSE(std::filesystem::exists(out));
  }

  // The sheet the model names is not there; the model file is not there.
  std::filesystem::remove(dir.file("model/walk.tga"));
  ToolResult noSheet = Run({"--animation", "Walk", "--weapon", "pistol", "--frame", "2", "--out", out});
  EXPECT_EQ(noSheet.status, 1);
  EXPECT_NE(noSheet.err.find("the sheet of animation Walk (walk) could not be loaded"), std::string::npos)
      << noSheet.err;
  std::filesystem::remove(model);
  // A model that is not there is an error for track, not an empty model to start from.
  EXPECT_EQ(Run({"--animation", "Walk", "--weapon", "pistol", "--frame", "2", "--out", out}).status, 1);
  EXPECT_FALSE(std::filesystem::exists(out));

  ToolResult help = RunTool(VESMER_CLI, {"track", "--help"});
  EXPECT_EQ(help.status, 0);
  // Searching backwards from position 0 can match only at the start, so this checks that the help
  // begins with the usage line.
  EXPECT_EQ(help.out.rfind("Usage: vesmer-cli track", 0), 0u) << help.out;
  EXPECT_NE(help.out.find("--catalogue"), std::string::npos);
}

}  // namespace
}  // namespace vesmer
