// vesmer-cli convert: pictures written by Pillow, converted through the picture module beside the
// program, read back by the game's own reader and judged by Pillow.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "raster/TGA.h"
#include "support/CliProgram.h"
#include "support/Pillow.h"
#include "support/RunTool.h"
#include "support/TempDir.h"

namespace vesmer {
namespace {

using testing::PillowDecode;
using testing::PixelsOf;
using testing::Rgba;
using testing::RunTool;
using testing::ToolResult;

class CliConvert : public ::testing::Test {
 protected:
  testing::TempDir dir;
  std::string In(const std::string& name) const { return dir.file(name); }

  ToolResult Convert(std::vector<std::string> args, const std::string& program = VESMER_CLI) {
    args.insert(args.begin(), "convert");
    return RunTool(program, args);
  }

  // The file as the game's own reader takes it, which it must.
  static Rgba ReadBack(const std::string& file) {
    TTGAFile picture;
    EXPECT_TRUE(picture.LoadFromFile(file)) << file;
    return PixelsOf(picture);
  }

  void SetUp() override { ASSERT_TRUE(testing::WritePictures(dir.path().string())); }
};

#ifndef VESMER_CLI_UNDER_WINE  // the Windows build has no picture module: it converts TGA pictures only
TEST_F(CliConvert, APictureBecomesTheTgaTheGameReads) {
  const ToolResult r = Convert({In("rgba.png"), In("walk.tga")});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, In("rgba.png") + " -> " + In("walk.tga") + " (PNG, 150 x 7)\n");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(ReadBack(In("walk.tga")), PillowDecode(In("rgba.png")));
}

TEST_F(CliConvert, SeveralPicturesGoIntoAFolderUnderTheirOwnNames) {
  std::filesystem::create_directories(dir.path() / "game");
  const std::vector<std::string> names = {"rle-32", "colour-mapped", "grey", "16-bit"};
  const ToolResult r =
      Convert({In("rle-32.tga"), In("colour-mapped.tga"), In("grey.png"), In("16-bit.tga"), In("game") + "/"});
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<std::string> files;
  for (const std::string& n : names) files.insert(files.end(), {In("game/" + n + ".tga")});
  const std::vector<Rgba> converted = PillowDecode(files);
  const std::vector<Rgba> given =
      PillowDecode({In("rle-32.tga"), In("colour-mapped.tga"), In("grey.png"), In("16-bit.tga")});
  for (std::size_t i = 0; i < names.size(); ++i) {
    SCOPED_TRACE(names[i]);
    EXPECT_EQ(ReadBack(files[i]), given[i]);
    EXPECT_EQ(converted[i], given[i]);
  }
  // The folder may be named without the trailing separator too.
  ASSERT_EQ(Convert({"--force", In("rgb.png"), In("game")}).status, 0);
  EXPECT_EQ(ReadBack(In("game/rgb.tga")), PillowDecode(In("rgb.png")));
}

TEST_F(CliConvert, AFileThatExistsIsReplacedOnlyWithForce) {
  std::filesystem::create_directories(dir.path() / "game");
  testing::WriteFile(In("game/grey.tga"), "mine");
  // One output exists: nothing at all is written.
  ToolResult r = Convert({In("rle-24.tga"), In("grey.png"), In("game")});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "vesmer-cli: " + In("game/grey.tga") + " already exists; --force replaces it\n");
  EXPECT_EQ(testing::ReadFile(In("game/grey.tga")), "mine");
  EXPECT_FALSE(std::filesystem::exists(In("game/rle-24.tga")));

  r = Convert({"--force", In("rle-24.tga"), In("grey.png"), In("game")});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(ReadBack(In("game/grey.tga")), PillowDecode(In("grey.png")));
  EXPECT_EQ(ReadBack(In("game/rle-24.tga")), PillowDecode(In("rle-24.tga")));

  // A TGA the game refuses is converted in its own place.
  const Rgba before = PillowDecode(In("top-left-32.tga"));
  ASSERT_EQ(Convert({"--force", In("top-left-32.tga"), In("top-left-32.tga")}).status, 0);
  EXPECT_EQ(ReadBack(In("top-left-32.tga")), before);
}

TEST_F(CliConvert, AMaskInGreyTakesItsGreyAsAlpha) {
  const ToolResult r = Convert({"--mask", In("grey.png"), In("walk_mask.tga")});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            In("grey.png") + " -> " + In("walk_mask.tga") + " (PNG, 150 x 7, its grey taken as the mask's alpha)\n");
  Rgba expected = PillowDecode(In("grey.png"));
  for (std::size_t i = 0; i < expected.bytes.size(); i += 4)
    expected.bytes[i + 3] = expected.bytes[i], expected.bytes[i] = expected.bytes[i + 1] = expected.bytes[i + 2] = 255;
  EXPECT_EQ(ReadBack(In("walk_mask.tga")), expected);
}
#endif

TEST_F(CliConvert, MistakesAreSaidAndWriteNothing) {
  std::filesystem::create_directories(dir.path() / "a");
  std::filesystem::create_directories(dir.path() / "b");
  std::filesystem::create_directories(dir.path() / "game");
  std::filesystem::copy_file(In("rgb.png"), In("a/x.png"));
  std::filesystem::copy_file(In("grey.png"), In("b/x.png"));
  testing::WriteFile(In("text.tga"), "no picture at all");
  const struct {
    std::vector<std::string> args;
    int status;
    std::string says;
  } cases[] = {
      {{In("rgb.png"), In("out.png")}, 2, "vesmer-cli: convert writes TGA pictures: give a name ending in .tga"},
      {{In("rgb.png"), In("grey.png"), In("out.tga")}, 2, "vesmer-cli: several pictures go into a folder"},
      {{In("rgb.png")}, 2, "vesmer-cli: convert takes 2 argument(s)"},
      {{In("gone.png"), In("out.tga")}, 1, "vesmer-cli: no such picture: " + In("gone.png")},
      {{In("rgb.png"), In("nowhere") + "/"}, 1, "vesmer-cli: no such folder: " + In("nowhere") + "/"},
      {{In("a/x.png"), In("b/x.png"), In("game")},
       1,
       "vesmer-cli: " + In("a/x.png") + " and " + In("b/x.png") + " would both be written to " + In("game/x.tga")},
      {{In("text.tga"), In("out.tga")},
       1,
       "vesmer-cli: cannot convert " + In("text.tga") + ": Not a picture the converter reads"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.says);
    const ToolResult r = Convert(c.args);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.err.rfind(c.says, 0), 0u) << r.err;
  }
  EXPECT_FALSE(std::filesystem::exists(In("out.tga")));
  EXPECT_FALSE(std::filesystem::exists(In("game/x.tga")));
}

#ifndef VESMER_CLI_UNDER_WINE  // its pictures are PNGs, which the Windows build does not convert
// A model drawn in a paint program: check refuses each picture naming its file and the command that
// mends it; run as said (and the new names given to the model), check finds nothing and pack packs.
TEST_F(CliConvert, TheFixCheckSaysTakesAPaintProgramsModelToAnArchive) {
  const std::string m = dir.file("m/");
  std::filesystem::create_directories(m);
  ASSERT_EQ(RunTool(VESMER_PILLOW_PYTHON, {VESMER_PICTURES_SCRIPT, "model", m}).status, 0);
  testing::WriteFile(dir.file("vesmer.ini"),
                     "[General]\nAnimations=2\nWeapons=1\nSuffixN=1\nSuffix0=\n[Animations]\nA1ID=Stand\nA1Name=S\n"
                     "A1ShowWeapon=0\nA2ID=Walk\nA2Name=W\nA2ShowWeapon=0\n[Weapons]\nW1ID=pistol\n");
  auto model = [&](const std::string& walk, const std::string& walkMask) {
    testing::WriteFile(m + "model.txt",
                       "[Model]\nname=Painted\n[Gibs]\nResource=gibs\nMask=gibs_mask\n"
                       "[StandAnim]\nresource=stand\nmask=stand_mask\nframes=1\n"
                       "[WalkAnim]\nresource=" +
                           walk + "\nmask=" + walkMask + "\nframes=2\n");
  };
  model(m + "walk.png", m + "walk_mask.png");
  const std::vector<std::string> check = {"check", m + "model.txt", "--catalogue", dir.file("vesmer.ini")};
  ToolResult r = RunTool(VESMER_CLI, check);
  EXPECT_EQ(r.status, 1);
  // Each refusal and upside-down warning ends with the command to run.
  std::vector<std::vector<std::string>> fixes;
  std::size_t at = 0;
  for (std::size_t line; (line = r.out.find('\n', at)) != std::string::npos; at = line + 1) {
    std::string text = r.out.substr(at, line - at);
    const std::size_t command = text.find("vesmer-cli convert ");
    ASSERT_NE(command, std::string::npos) << text;
    text = text.substr(command + std::string("vesmer-cli convert ").size());
    text = text.substr(0, text.find(", then name"));
    std::vector<std::string> args;
    for (std::size_t from = 0, space; from <= text.size(); from = space + 1) {
      space = std::min(text.find(' ', from), text.size());
      args.push_back(text.substr(from, space - from));
    }
    fixes.push_back(args);
  }
  // The gibs picture and mask, the stand sheet and mask, the walk sheet and mask.
  ASSERT_EQ(fixes.size(), 6u) << r.out;
  for (const std::vector<std::string>& args : fixes) {
    r = Convert(args);
    ASSERT_EQ(r.status, 0) << r.err;
  }
  model(m + "walk.tga", m + "walk_mask.tga");
  r = RunTool(VESMER_CLI, check);
  EXPECT_EQ(r.out, "OK\n");
  EXPECT_EQ(r.status, 0);
  r = RunTool(VESMER_CLI, {"pack", m + "model.txt", dir.file("painted.wad"), "--catalogue", dir.file("vesmer.ini")});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(std::filesystem::exists(dir.file("painted.wad")));

  // The masks show the player colour as strongly as they were light.
  const Rgba grey = PillowDecode(m + "walk_mask.png");
  const Rgba mask = ReadBack(m + "walk_mask.tga");
  ASSERT_EQ(mask.bytes.size(), grey.bytes.size());
  for (std::size_t i = 0; i < grey.bytes.size(); i += 4) {
    ASSERT_EQ(mask.bytes[i], 255);
    ASSERT_EQ(mask.bytes[i + 3], grey.bytes[i]);
  }
}

#endif

// The picture module loads only for what needs Qt: a copy of the program without it converts the
// TGA kinds Qt's reader lacks, and says what is missing for a PNG.
TEST_F(CliConvert, WithoutThePictureModuleTgaFilesStillConvert) {
  const std::filesystem::path lone = dir.path() / "lone" / "vesmer-cli";
  std::filesystem::create_directories(lone.parent_path());
  testing::CopyProgram(lone.string());
  ToolResult r = Convert({In("rle-32.tga"), In("rle.tga")}, lone.string());
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(ReadBack(In("rle.tga")), PillowDecode(In("rle-32.tga")));
  r = Convert({In("rgba.png"), In("png.tga")}, lone.string());
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find(testing::kUnderWine
                           ? "This Windows build of vesmer-cli converts no PNG pictures (their readers, "
                             "the module vesmer_bmp, need Qt); it converts TGA pictures"
                           : "PNG pictures are read by the module libvesmer_bmp.so beside vesmer-cli, "
                             "which could not be loaded"),
            std::string::npos)
      << r.err;
  EXPECT_FALSE(std::filesystem::exists(In("png.tga")));
}

}  // namespace
}  // namespace vesmer
