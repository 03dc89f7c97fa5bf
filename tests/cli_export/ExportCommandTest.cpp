// vesmer-cli export, run as a program: every frame of the strip and of the GIF is the picture
// vesmer-cli render draws of that frame with the same options.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "background/JpegFiles.h"
#include "raster/TgaFiles.h"
#include "support/PictureFiles.h"
#include "support/RunTool.h"
#include "support/TempDir.h"

namespace vesmer {
namespace {

using testing::Gif;
using testing::Px;
using testing::ReadFile;
using testing::ReadGif;
using testing::ReadPng;
using testing::Rgb;
using testing::RunTool;
using testing::Tga32;
using testing::ToolResult;
using testing::WriteFile;

// Pixels go in row by row from the top, so (x, y) lands at index y * w + x. f is a plain function
// pointer: a lambda given here can't capture anything.
std::vector<TGAPixel> Pixels(int w, int h, TGAPixel (*f)(int, int)) {
  std::vector<TGAPixel> px;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) px.push_back(f(x, y));
  return px;
}

// Walk: three frames going back and forth (BackAnim 1), each of its own colour and place, a
// half-transparent rim, a mask and a pistol whose point moves.
class ExportCommand : public ::testing::Test {
 protected:
  // gtest builds a new fixture for each test, so a model rewritten in one test doesn't reach the
  // next.
  testing::TempDir dir;

  ExportCommand() {
    WriteFile(dir.file("vesmer.ini"),
              "[General]\nbg_R=96\nbg_G=128\nbg_B=160\np_R=220\np_G=40\np_B=40\n"
              "Animations=2\nWeapons=1\nSuffixN=1\nSuffix0=\n"
              "[Animations]\nA1ID=Walk\nA1Name=W\nA1ShowWeapon=1\nA2ID=Die\nA2Name=D\nA2ShowWeapon=0\n"
              "[Weapons]\nW1ID=pistol\nW1X=4\nW1Y=5\n");
    // The colour changes with both column and row, so a weapon drawn shifted or flipped gives
    // other pixels.
    WriteFile(dir.file("Weapons/pistol.tga"), Tga32(12, 6, Pixels(12, 6, [](int x, int y) {
                                                      return Px(10 + y * 30, 10, 10 + x * 10, x == 0 ? 64 : 255);
                                                    })));
    WriteFile(dir.file("model/walk.tga"), Tga32(192, 64, Pixels(192, 64, [](int x, int y) {
                                                  // Three 64-pixel frames lie side by side. x = 70 is
                                                  // column 6 of frame 1, whose figure covers columns
                                                  // 20 to 41; frame 0 has 14 to 35 and frame 2 has 26
                                                  // to 47, so one frame can't pass for another.
                                                  const int f = x / 64, fx = x % 64, left = 14 + f * 6;
                                                  if (fx < left || fx >= left + 22 || y < 8 || y >= 60)
                                                    return Px(0, 0, 0, 0);
                                                  return Px(180, 60 + f * 50, 40 + y, fx == left ? 128 : 255);
                                                })));
    WriteFile(dir.file("model/walkmask.tga"), Tga32(192, 64, Pixels(192, 64, [](int x, int y) {
                                                      const int fx = x % 64;
                                                      // The mask stays at columns 20 to 29 while the
                                                      // figure moves. Frames 0 and 1 cover it wholly; in
                                                      // frame 2 the figure starts at column 26, so mask
                                                      // columns 20 to 25 lie beside it.
                                                      return fx >= 20 && fx < 30 && y >= 10 && y <= 20
                                                                 ? Px(255, 255, 255, y == 20 ? 100 : 255)
                                                                 : Px(0, 0, 0, 0);
                                                    })));
    Model("30:40,33:42,36:38");
  }

  // Rewrites the whole description file; points holds one x:y pair per frame, separated by commas.
  // Call it before the tool runs, since each run is a new process that reads the file afresh.
  void Model(const std::string& points) {
    WriteFile(dir.file("model/hero.txt"),
              "[Model]\nName=Hero\n[WalkAnim]\nresource=walk\nmask=walkmask.tga\nframes=3\n"
              "waitcount=6\nbackanim=1\npistol_points=" +
                  points + "\n");
  }

  // An argument that begins with "out." and goes on after it becomes a path in the test's folder,
  // so the tables can use short names. Others, such as "none.bmp" or a full path, pass unchanged.
  ToolResult Tool(const std::string& command, std::vector<std::string> args) {
    std::vector<std::string> all = {command, dir.file("model/hero.txt"), "--catalogue", dir.file("vesmer.ini")};
    for (std::string& a : args) all.push_back(a.size() > 4 && a.rfind("out.", 0) == 0 ? dir.file(a) : a);
    return RunTool(VESMER_CLI, all);
  }
  // Splits "--a b --c" at blanks.
  static std::vector<std::string> Words(const std::string& text) {
    // There is no quoting, so a value can't hold a blank. An empty text gives no words, which is
    // how the first case runs without options.
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string w; in >> w;) words.push_back(w);
    return words;
  }

  // What render draws of each frame with the same options.
  std::vector<Rgb> Rendered(const std::string& options) {
    std::vector<Rgb> frames;
    // One output name serves all three frames, so each picture must be read back before the next
    // run overwrites it.
    for (int f = 0; f < 3; ++f) {
      std::vector<std::string> args = Words(options);
      args.insert(args.end(), {"--animation", "walk", "--frame", std::to_string(f), "--out", "out.render.png"});
      const ToolResult r = Tool("render", args);
      // EXPECT, not ASSERT: gtest's ASSERT macros return without a value, which doesn't compile in
      // a function that returns a vector.
      EXPECT_EQ(r.status, 0) << r.err;
      frames.push_back(ReadPng(ReadFile(dir.file("out.render.png"))));
    }
    return frames;
  }
};

// The pixel of frame at (x, y), the background colour where the frame is smaller than the cell.
std::vector<std::uint8_t> Cell(const Rgb& frame, int x, int y, const std::vector<std::uint8_t>& background) {
  // A smaller frame sits at the top left of its cell, so the background shows only to its right
  // and below.
  return x < frame.width && y < frame.height ? frame.At(x, y) : background;
}

// Render is the yardstick here: its three frames are compared pixel by pixel with export's strip
// and GIF, so a change in drawing that reaches only one of the commands fails.
TEST_F(ExportCommand, StripAndGifHoldWhatRenderDraws) {
  struct Case {
    std::string options;
    std::vector<std::uint8_t> background;
  };
  const std::vector<Case> cases = {
      {"", {96, 128, 160}},
      {"--zoom 2 --onion --player-colour 00C0FF --weapon PISTOL", {96, 128, 160}},
      {"--no-weapon --background-colour 102030", {0x10, 0x20, 0x30}},
      {"--no-clip", {96, 128, 160}},  // the point of frame 1 grows that frame alone
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    // Written anew for every case, so the far point meant for --no-clip doesn't leak into another
    // case if the table is reordered.
    Model(c.options == "--no-clip" ? "30:40,80:70,36:38" : "30:40,33:42,36:38");
    const std::vector<Rgb> frames = Rendered(c.options);
    int width = 0, height = 0;
    // A cell takes the largest width and height among the frames, so one grown frame widens the
    // cells of all three.
    for (const Rgb& f : frames) width = std::max(width, f.width), height = std::max(height, f.height);

    std::vector<std::string> args = Words(c.options);
    args.insert(args.end(), {"--animation", "Walk", "--out", "out.strip.png"});
    ToolResult r = Tool("export", args);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const Rgb strip = ReadPng(ReadFile(dir.file("out.strip.png")));
    // The sizes are asserted first because the loop below indexes by them: with 64-pixel cells, x
    // = 130 is column 2 of frame 2.
    ASSERT_EQ(strip.width, 3 * width);
    ASSERT_EQ(strip.height, height);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < strip.width; ++x)
        ASSERT_EQ(strip.At(x, y), Cell(frames[x / width], x % width, y, c.background)) << x << "," << y;

    // The output name is the last argument, so replacing it repeats the same export as a GIF. The
    // capitals show that the ending is matched in either case.
    args.back() = "out.walk.GIF";
    r = Tool("export", args);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const Gif gif = ReadGif(ReadFile(dir.file("out.walk.GIF")));
    EXPECT_TRUE(gif.loopsForever);
    ASSERT_EQ(gif.frames.size(), 4u);
    // Frame 1 is stored twice, once for each direction, and the loop leads back to 0. The ends are
    // stored once and stay longer through their delay: 6/60 s is 10 hundredths, the unit of GIF
    // delays, and 20 for frames 0 and 2.
    const int order[4] = {0, 1, 2, 1};
    const int delays[4] = {20, 10, 20, 10};  // 6 ticks of 1/60 s; the ends stay two steps
    for (int i = 0; i < 4; ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(gif.frames[i].delay, delays[i]);
      ASSERT_EQ(gif.frames[i].pixels.width, width);
      ASSERT_EQ(gif.frames[i].pixels.height, height);
      for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
          ASSERT_EQ(gif.frames[i].pixels.At(x, y), Cell(frames[order[i]], x, y, c.background)) << x << "," << y;
    }
  }
}

TEST_F(ExportCommand, APhotoBehindIsReducedWithANote) {
  // A smooth gradient: thousands of colours in every frame.
  const int w = 64, h = 64;
  std::vector<std::uint8_t> rgb;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      rgb.insert(rgb.end(), {static_cast<std::uint8_t>(x * 4), static_cast<std::uint8_t>(y * 4), 128});
  WriteFile(dir.file("sky.jpg"), testing::EncodeJpeg(w, h, rgb));

  ToolResult r = Tool("export", {"--animation", "Walk", "--background", dir.file("sky.jpg"), "--out", "out.sky.gif"});
  ASSERT_EQ(r.status, 0) << r.err;
  // Losing colours is a note, not a failure: the status stays 0, and one line covers the whole run
  // of frames.
  EXPECT_NE(r.err.find("note: frames 0 to 2 have more than 256 colours: the GIF holds them reduced to 256"),
            std::string::npos)
      << r.err;
  const Gif gif = ReadGif(ReadFile(dir.file("out.sky.gif")));
  ASSERT_EQ(gif.frames.size(), 4u);

  r = Tool("export", {"--animation", "Walk", "--background", dir.file("sky.jpg"), "--out", "out.sky.png"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "") << "a PNG keeps every colour";
}

TEST_F(ExportCommand, MistakesWriteNothing) {
  struct Case {
    std::string args;
    int status;
    std::string says;
  };
  Model("30:40,100000:42,36:38");  // unclipped, frame 1 grows to 4160 pixels
  const std::string missing = dir.file("gone/x.gif");
  // Status 2 is a mistake in the command line, 1 a failure met while doing the work. A 4160-pixel
  // frame at zoom 16 is 66560 wide, over the GIF limit; at zoom 10 it is 41600, but three in a
  // strip make 124800.
  const std::vector<Case> cases = {
      {"--animation Walk --out out.x.jpg", 2, "give --out a name ending in .png or .gif (not "},
      {"--animation Walk --out out.xgif", 2, "ending in .png or .gif"},
      {"--animation Walk", 2, "export needs --out"},
      {"--out out.x.gif", 2, "export needs --animation ID"},
      {"--animation Fly --out out.x.gif", 2, "unknown animation 'Fly'; the catalogue knows: Walk, Die"},
      {"--animation Walk --weapon bow --out out.x.gif", 2, "the catalogue knows: pistol"},
      {"--animation Walk --zoom 65 --out out.x.gif", 2, "--zoom takes a whole number from 1 to 64"},
      {"--animation Walk --player-colour red --out out.x.png", 2, "RRGGBB"},
      {"--animation Walk --background none.bmp --out out.x.png", 1, "Cannot open file"},
      {"--animation Walk --no-clip --zoom 16 --out out.x.gif", 1, "GIF holds at most 65535 a side; use a smaller zoom"},
      {"--animation Walk --no-clip --zoom 10 --out out.x.png", 1, "the strip would be 124800 x 640 pixels at zoom 10"},
      {"--animation Walk --out " + missing, 1, "Unable to write to " + missing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const ToolResult r = Tool("export", Words(c.args));
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    // All the short output names are looked for after each case, so a file written under another
    // case's name is caught too.
    for (const char* name : {"out.x.jpg", "out.xgif", "out.x.gif", "out.x.png"})
      EXPECT_FALSE(std::filesystem::exists(dir.file(name))) << name;
  }
  // Tool always passes hero.txt as the model, so a missing model needs a direct run.
  const ToolResult noModel = RunTool(VESMER_CLI, {"export", dir.file("none.txt"), "--animation", "Walk", "--out",
                                                  dir.file("out.x.gif"), "--catalogue", dir.file("vesmer.ini")});
  EXPECT_EQ(noModel.status, 1);
  EXPECT_NE(noModel.err.find("no such model description file"), std::string::npos) << noModel.err;
}

}  // namespace
}  // namespace vesmer
