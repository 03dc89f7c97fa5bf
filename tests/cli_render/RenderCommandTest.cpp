// vesmer-cli render, run as a program: a small model with a known sheet, mask and weapon comes out
// with exactly the pixels the drawing rules give.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>


#include <functional>
#include <sstream>
#include <string>
#include <vector>
#include "support/CliProgram.h"
#include "support/PictureFiles.h"
#include "support/RunMeasured.h"
#include "support/RunTool.h"

#include "background/JpegFiles.h"
#include "raster/TgaFiles.h"
#include "support/TempDir.h"

namespace vesmer {
namespace {

using testing::Px;
using testing::Tga32;
using testing::TgaHeader;
using testing::WriteFile;

// The channels are ints, not bytes, so the blending arithmetic on them cannot wrap, and the
// defaulted comparison lets a whole pixel be checked in one assertion.
struct RGB {
  int r, g, b;
  friend bool operator==(const RGB&, const RGB&) = default;
};
// gtest finds this operator when an assertion on two pixels fails, and prints the channel values
// instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const RGB& p) {
  return os << "(" << p.r << ", " << p.g << ", " << p.b << ")";
}

// A PNG the tool writes, read with libpng's own reader (it must be 8-bit RGB).
struct Png : testing::Rgb {
  // The bytes widen to int here, so a pixel read back compares directly with what Expected
  // computes.
  RGB At(int x, int y) const {
    const std::vector<std::uint8_t> p = testing::Rgb::At(x, y);
    return {p[0], p[1], p[2]};
  }
};
Png ReadPng(const std::string& file) { return {testing::ReadPng(file)}; }

// ---- the model ----

constexpr int kGripX = 4, kGripY = 5;
struct Point {
  int X, Y;
};
// The same two points stand in hero.txt as pistol_points, and the grip equals W1X and W1Y in the
// catalogue; change them together. Frame 0 puts the weapon's left top corner at 26,35, under the
// opaque body. Frame 1 puts it at 4,45, left of the body that starts at column 20, so there the
// weapon's own pixels show.
const Point kPoints[2] = {{30, 40}, {8, 50}};

// The body fills rows 8 to 59 and 24 columns, from 16 in frame 0 and from 20 in frame 1. Green
// follows the column in frame 0 and blue the row in frame 1, so a picture shifted along that axis
// gives other values.
TGAPixel Sheet(int x, int y) {  // 128 x 64, two frames
  const int f = x / 64, fx = x % 64;
  const int left = f == 0 ? 16 : 20;
  if (fx < left || fx >= left + 24 || y < 8 || y >= 60) return Px(0, 0, 0, 0);
  // The two edge columns are half transparent, which sends them through the mixing branch of
  // Blend; the columns between them are opaque and take the plain copy.
  const int a = (fx == left || fx == left + 23) ? 128 : 255;
  return f == 0 ? Px(180, 60 + fx, 40, a) : Px(60, 180, 40 + y, a);
}
// The mask is the same in both frames: columns 20 to 29, rows 10 to 20. Its rows are opaque white,
// which tints to exactly the player colour, except row 20, a grey of alpha 100 that exercises the
// mixing branch of Tint.
TGAPixel Mask(int x, int y) {
  const int fx = x % 64;
  if (fx < 20 || fx >= 30 || y < 10 || y > 20) return Px(0, 0, 0, 0);
  return y == 20 ? Px(128, 128, 128, 100) : Px(255, 255, 255);
}
// Red follows the row and blue the column, so each pixel tells its place, and column 0 is partly
// transparent. The function gives a colour for any x and y, so callers must check the 12 x 6
// bounds themselves.
TGAPixel Weapon(int x, int y) { return Px(10 + y, 10, 10 + x * 10, x == 0 ? 64 : 255); }  // 12 x 6

// Rows are the outer loop, so pixel (x, y) lands at index y * w + x.
std::vector<TGAPixel> Pixels(int w, int h, const std::function<TGAPixel(int, int)>& f) {
  std::vector<TGAPixel> px;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) px.push_back(f(x, y));
  return px;
}

// The drawing rules, written out for one channel.
int Blend(int s, int a, int t) {
  if (a == 0) return t;
  if (a == 255) return s;
  // Each product is divided and cut off on its own, and joining them into one division would
  // change results. The body's edge over the catalogue's background has s 180, a 128, t 96: 23040
  // / 255 gives 90 and 12192 / 255 gives 47, so 137, where a single division would give 138.
  return s * a / 255 + t * (255 - a) / 255;
}
int Tint(int s, int a, int c, int t) {
  if (a == 0) return t;
  // This branch is not a shortcut for the formula below. White with player red 220 gives 220 here,
  // but 255 * 255 * 220 / 65535 would give 218.
  if (a == 255) return s * c / 255;
  // Mask row 20 over the opaque body of frame 0, in red: 128 * 100 * 220 / 65535 is 42, and 180 *
  // 155 / 255 is 109, so 151.
  return s * a * c / 65535 + t * (255 - a) / 255;
}

// The expected 64 x 64 frame, from the bottom: colour, weapon, body, tinted mask.
RGB Expected(int x, int y, int frame, RGB bg, RGB player, bool weapon) {
  // t holds the colour gathered so far, and each layer replaces it in turn. The order of the steps
  // is the drawing order, so moving one changes which layer hides which.
  RGB t = bg;
  auto over = [&](TGAPixel s) {
    t = {Blend(s.Red, s.Alpha, t.r), Blend(s.Green, s.Alpha, t.g), Blend(s.Blue, s.Alpha, t.b)};
  };
  // The grip pixel of the weapon sits on the hand point, so the weapon's own coordinates are the
  // frame's minus the point, plus the grip.
  const int wx = x - (kPoints[frame].X - kGripX), wy = y - (kPoints[frame].Y - kGripY);
  if (weapon && wx >= 0 && wx < 12 && wy >= 0 && wy < 6) over(Weapon(wx, wy));
  over(Sheet(frame * 64 + x, y));
  // The mask goes last, over the finished body, and is mixed by Tint rather than by the lambda,
  // because its grey is multiplied with the player colour.
  const TGAPixel m = Mask(frame * 64 + x, y);
  t = {Tint(m.Red, m.Alpha, player.r, t.r), Tint(m.Green, m.Alpha, player.g, t.g),
       Tint(m.Blue, m.Alpha, player.b, t.b)};
  return t;
}

// Each test gets its own folder holding a catalogue, a weapon sprite and a model with its
// pictures. Tests call Run first and then read the PNG it left, or err, which holds the last run's
// messages only.
class RenderCommand : public ::testing::Test {
 protected:
  testing::TempDir dir;
  std::string err;

  RenderCommand() {
    // The tests repeat these values: background 96,128,160, player 220,40,40, and the order of the
    // names in the usage messages. Pistol is the only weapon that gets a sprite file, and Die
    // shows no weapon.
    WriteFile(dir.file("vesmer.ini"),
              "[General]\nbg_R=96\nbg_G=128\nbg_B=160\np_R=220\np_G=40\np_B=40\n"
              "Animations=2\nWeapons=2\nSuffixN=1\nSuffix0=\n"
              "[Animations]\nA1ID=Walk\nA1Name=W\nA1ShowWeapon=1\nA2ID=Die\nA2Name=D\nA2ShowWeapon=0\n"
              "[Weapons]\nW1ID=pistol\nW1X=4\nW1Y=5\nW2ID=rifle\nW2X=0\nW2Y=0\n");
    WriteFile(dir.file("Weapons/pistol.tga"), Tga32(12, 6, Pixels(12, 6, Weapon)));
    // The sheet is named without extension and in other letter case, as Windows-made models do;
    // it is found in the model's folder.
    WriteFile(dir.file("model/Walk.TGA"), Tga32(128, 64, Pixels(128, 64, Sheet)));
    WriteFile(dir.file("model/walkmask.tga"), Tga32(128, 64, Pixels(128, 64, Mask)));
    // Red is five times the column, so a gibs pixel tells its x; the mask below covers only
    // columns 0 to 9.
    WriteFile(dir.file("model/gibs.tga"), Tga32(40, 8, Pixels(40, 8, [](int x, int) { return Px(x * 5, 7, 9); })));
    WriteFile(dir.file("model/gibsmask.tga"),
              Tga32(40, 8, Pixels(40, 8, [](int x, int) { return x < 10 ? Px(255, 255, 255) : Px(0, 0, 0, 0); })));
    // Walk has two frames and pistol points but no rifle points. Die has no sheet, and its mask is
    // a file the reader refuses.
    WriteFile(dir.file("model/hero.txt"),
              "[Model]\nName=Hero\n[Gibs]\nResource=gibs.tga\nMask=gibsmask.tga\n"
              "[WalkAnim]\nresource=walk\nmask=walkmask.tga\nframes=2\npistol_points=30:40,8:50\n"
              "[DieAnim]\nresource=N/A\nmask=broken.tga\nframes=1\n");
    // Only a header of picture type 10, with no pixels after it: the reader accepts type 2 and
    // reports anything else.
    WriteFile(dir.file("model/broken.tga"), TgaHeader(10, 4, 4, 32, 8));
  }

  // Runs the tool in the test's folder; returns its exit code, keeps stderr in err.
  int Run(const std::string& args) {
    // The cd lets the tests use bare file names. The args are pasted in unquoted, so the shell
    // splits one string into several options; a value with a space or a shell character would need
    // its own quotes.
    const std::string command = "cd '" + dir.path().string() +
                                "' && '" VESMER_CLI "' render model/hero.txt --catalogue vesmer.ini " + args +
                                " > out.txt 2> err.txt";
    const int status = std::system(command.c_str());
    err = testing::ReadFile(dir.file("err.txt"));
    // A shell that did not exit normally gives -1, which equals no exit code a test expects.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  Png Output(const std::string& name = "out.png") { return ReadPng(testing::ReadFile(dir.file(name))); }
};

TEST_F(RenderCommand, FramesComeOutAsTheRulesSay) {
  struct Case {
    std::string args;
    int frame;
    RGB bg, player;
    bool weapon;
  };
  const RGB catBg{96, 128, 160}, catPlayer{220, 40, 40};
  // The first case names nothing, so it pins the defaults: Walk, pistol, frame 0 and the
  // catalogue's colours. The second gives each of these another way, with names in other letter
  // case and colours as hex digits, where 102030 is 0x10, 0x20, 0x30.
  const std::vector<Case> cases = {
      {"", 0, catBg, catPlayer, true},
      {"--animation walk --weapon PISTOL --frame 1 --background-colour 102030 --player-colour 00C0FF",
       1,
       {0x10, 0x20, 0x30},
       {0, 0xC0, 0xFF},
       true},
      {"--no-weapon --player-colour 808080", 0, catBg, {128, 128, 128}, false},
      {"--weapon rifle", 0, catBg, catPlayer, false},  // a weapon without sprites draws nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    ASSERT_EQ(Run("--out out.png " + c.args), 0) << err;
    const Png png = Output();
    // The size is asserted before the loop, so no pixel outside the picture is asked for.
    ASSERT_EQ(png.width, 64);
    ASSERT_EQ(png.height, 64);
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x)
        ASSERT_EQ(png.At(x, y), Expected(x, y, c.frame, c.bg, c.player, c.weapon)) << x << "," << y;
  }
}

TEST_F(RenderCommand, ZoomGrowthGibsAndBackground) {
  ASSERT_EQ(Run("--out z.png --zoom 3"), 0) << err;
  const Png zoomed = Output("z.png");
  ASSERT_EQ(zoomed.width, 192);
  ASSERT_EQ(zoomed.height, 192);
  const RGB bg{96, 128, 160}, player{220, 40, 40};
  for (int y = 0; y < 192; ++y)
    for (int x = 0; x < 192; ++x) ASSERT_EQ(zoomed.At(x, y), Expected(x / 3, y / 3, 0, bg, player, true));

  // Unclipped, the frame's sheet grows the canvas to its full width.
  ASSERT_EQ(Run("--out n.png --no-clip"), 0) << err;
  const Png grown = Output("n.png");
  EXPECT_EQ(grown.width, 64);  // the sheet is 128 wide, but the 64-wide canvas already holds the frame
  WriteFile(dir.file("model/wide.txt"), "[WalkAnim]\nresource=walk\nframes=1\npistol_points=70:10\n");
  const std::string wide = "cd '" + dir.path().string() +
                           "' && '" VESMER_CLI
                           "' render model/wide.txt --catalogue vesmer.ini --no-clip --out w.png 2> err.txt";
  ASSERT_EQ(std::system(wide.c_str()), 0);
  const Png weaponGrown = Output("w.png");
  EXPECT_EQ(weaponGrown.width, 66 + 12) << "the weapon at X 66 grows the canvas to X + its width";
  EXPECT_EQ(weaponGrown.At(70, 10), (RGB{10 + 5, 10, 10 + 40}));

  ASSERT_EQ(Run("--out g.png --gibs"), 0) << err;
  const Png gibs = Output("g.png");
  ASSERT_EQ(gibs.width, 40);
  ASSERT_EQ(gibs.height, 32);
  EXPECT_EQ(gibs.At(0, 0), player);
  EXPECT_EQ(gibs.At(20, 7), (RGB{100, 7, 9}));
  EXPECT_EQ(gibs.At(20, 8), bg);

  WriteFile(dir.file("bg.tga"), TgaHeader(2, 64, 64, 24, 32) + std::string(64 * 64 * 3, '\x05'));
  // One the reader refuses is drawn as none, the warning naming it.
  WriteFile(dir.file("rle.tga"), TgaHeader(10, 64, 64, 24, 32) + std::string(64 * 64 * 3, '\x05'));
  ASSERT_EQ(Run("--out r.png --background rle.tga"), 0) << err;
  EXPECT_EQ(err,
            "vesmer-cli: warning: background picture rle.tga: Only True-Color (type 2) images supported!; drawing "
            "without it\n");
  ASSERT_EQ(Run("--out b.png --background bg.tga"), 0) << err;
  EXPECT_EQ(Output("b.png").At(0, 0), (RGB{5, 5, 5}));
  EXPECT_EQ(Output("b.png").At(30, 12), Expected(30, 12, 0, bg, player, true));
}

TEST_F(RenderCommand, JpegBackgroundIsThePicturesOwnCanvas) {
  // 80 x 70, larger than the clipped frame: left half dark red, right half teal.
  const int w = 80, h = 70;
  std::vector<std::uint8_t> rgb;
  // The colour changes at column 32, a multiple of both 8 and 16, so no JPEG block holds both
  // colours and the flat areas stay nearly exact.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      rgb.insert(rgb.end(), x < 32 ? std::initializer_list<std::uint8_t>{150, 20, 30}
                                   : std::initializer_list<std::uint8_t>{20, 140, 150});
  WriteFile(dir.file("sky.jpeg"), testing::EncodeJpeg(w, h, rgb));
  // JPEG is lossy, so colours are compared within 4 per channel.
  auto near = [](RGB got, RGB want) {
    return std::abs(got.r - want.r) <= 4 && std::abs(got.g - want.g) <= 4 && std::abs(got.b - want.b) <= 4;
  };

  ASSERT_EQ(Run("--out j.png --background sky.jpeg"), 0) << err;
  const Png clipped = Output("j.png");
  ASSERT_EQ(clipped.width, 64);
  ASSERT_EQ(clipped.height, 64);
  EXPECT_PRED2(near, clipped.At(2, 2), (RGB{150, 20, 30}));
  EXPECT_PRED2(near, clipped.At(60, 63), (RGB{20, 140, 150}));
  // The model is drawn over the picture as over a plain colour: (39, 12) is a half-transparent
  // edge of the body, over the flat right half.
  const RGB under = clipped.At(45, 12);
  const RGB player{220, 40, 40};
  EXPECT_EQ(clipped.At(39, 12), Expected(39, 12, 0, under, player, true));
  // Guards the check above: over the catalogue's plain colour the same edge pixel would come out
  // different.
  EXPECT_NE(clipped.At(39, 12), Expected(39, 12, 0, {96, 128, 160}, player, true));

  ASSERT_EQ(Run("--out n.png --no-clip --background sky.jpeg"), 0) << err;
  const Png whole = Output("n.png");
  EXPECT_EQ(whole.width, w);
  EXPECT_EQ(whole.height, h);
  EXPECT_PRED2(near, whole.At(79, 69), (RGB{20, 140, 150}));
}

// A clipped frame shows 64 x 64 pixels of the background: a render over a 4096 x 4096 JPEG holds
// about what one over a 64 x 64 JPEG holds, not the 48 MiB the whole picture decodes to.
TEST_F(RenderCommand, AClippedRenderOverALargeJpegHoldsOnlyWhatShows) {
  auto gradient = [](int w, int h) {
    std::vector<std::uint8_t> rgb;
    rgb.reserve(std::size_t(w) * h * 3);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        rgb.insert(rgb.end(), {std::uint8_t(x / 16), std::uint8_t(y / 16), std::uint8_t((x + y) / 32)});
    return rgb;
  };
  WriteFile(dir.file("large.jpg"), testing::EncodeJpeg(4096, 4096, gradient(4096, 4096), {.quality = 80}));
  WriteFile(dir.file("small.jpg"), testing::EncodeJpeg(64, 64, gradient(64, 64), {.quality = 80}));
  auto peakKiB = [&](const std::string& background) {
    const testing::MeasuredRun run =
        testing::RunMeasured({VESMER_CLI, "render", "model/hero.txt", "--catalogue", "vesmer.ini", "--background",
                              background, "--out", background + ".png"},
                             "", dir.file("err.txt"), dir.path().string());
    EXPECT_EQ(run.status, 0) << testing::ReadFile(dir.file("err.txt"));
    return run.residentKiB;
  };
  const long small = peakKiB("small.jpg"), large = peakKiB("large.jpg");
  EXPECT_LT(large - small, 16L << 10) << "small " << small << " KiB, large " << large << " KiB";
}

// A JPEG damaged below the rows a clipped frame shows is refused as when it shows whole: render and
// export say libjpeg's words for it, clipped or not, and write nothing.
TEST_F(RenderCommand, AJpegDamagedBelowTheClippedFrameFailsTheCommand) {
  std::vector<std::uint8_t> noise(std::size_t(100) * 300 * 3);
  std::uint32_t state = 7;
  for (std::uint8_t& v : noise) v = std::uint8_t((state = state * 1664525u + 1013904223u) >> 24);
  const std::string good = testing::EncodeJpeg(100, 300, noise);
  WriteFile(dir.file("cut.jpg"), good.substr(0, good.size() * 9 / 10));
  const std::string said = "vesmer-cli: background picture cut.jpg: JPEG error #120: Premature end of JPEG file\n";
  for (const std::string command : {"render", "export --animation Walk"})
    for (const std::string clip : {"", " --no-clip"}) {
      SCOPED_TRACE(command + clip);
      const std::string line = "cd '" + dir.path().string() + "' && '" VESMER_CLI "' " + command +
                               " model/hero.txt --catalogue vesmer.ini --background cut.jpg --out o.png" + clip +
                               " > out.txt 2> err.txt";
      const int status = std::system(line.c_str());
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
      EXPECT_EQ(testing::ReadFile(dir.file("err.txt")), said);
      EXPECT_FALSE(std::filesystem::exists(dir.file("o.png")));
    }
  // Whole, the same picture draws.
  WriteFile(dir.file("cut.jpg"), good);
  EXPECT_EQ(Run("--out o.png --background cut.jpg"), 0) << err;
}

// A 24-bit Windows bitmap of w x h, bottom row first, rows padded to four bytes.
std::string Bmp24(int w, int h, RGB (*pixel)(int x, int y)) {
  const int stride = (w * 3 + 3) / 4 * 4;
  auto le = [](std::string& s, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  std::string b = "BM";
  le(b, 54 + stride * h, 4), le(b, 0, 4), le(b, 54, 4);
  le(b, 40, 4), le(b, w, 4), le(b, h, 4), le(b, 1, 2), le(b, 24, 2), le(b, 0, 4), le(b, stride * h, 4);
  le(b, 2835, 4), le(b, 2835, 4), le(b, 0, 4), le(b, 0, 4);
  for (int y = h - 1; y >= 0; --y) {
    std::string row;
    for (int x = 0; x < w; ++x) {
      const RGB p = pixel(x, y);
      row += static_cast<char>(p.b), row += static_cast<char>(p.g), row += static_cast<char>(p.r);
    }
    row.resize(static_cast<std::size_t>(stride), '\0');
    b += row;
  }
  return b;
}

#ifdef VESMER_CLI_UNDER_WINE
// The Windows build has no module (it needs Qt): it says so, and writes nothing.
TEST_F(RenderCommand, TheWindowsBuildSaysItReadsNoBmpBackgrounds) {
  WriteFile(dir.file("sky.bmp"), Bmp24(70, 66, [](int, int) { return RGB{200, 7, 9}; }));
  EXPECT_EQ(Run("--out b.png --no-clip --background sky.bmp"), 1);
  EXPECT_NE(err.find("This Windows build of vesmer-cli reads no BMP pictures (their reader, the module vesmer_bmp, "
                     "needs Qt); use a JPEG or TGA background"),
            std::string::npos)
      << err;
  EXPECT_FALSE(std::filesystem::exists(dir.file("b.png")));
}
#else
TEST_F(RenderCommand, BmpBackgroundsAreReadByTheModuleBesideTheProgram) {
  WriteFile(dir.file("sky.bmp"), Bmp24(70, 66, [](int x, int y) {
              return RGB{x < 35 ? 200 : 10, 7, y < 33 ? 9 : 250};
            }));
  ASSERT_EQ(Run("--out b.png --no-clip --background sky.bmp"), 0) << err;
  const Png whole = Output("b.png");
  EXPECT_EQ(whole.width, 70);
  EXPECT_EQ(whole.height, 66);
  EXPECT_EQ(whole.At(0, 0), (RGB{200, 7, 9}));
  EXPECT_EQ(whole.At(69, 65), (RGB{10, 7, 250}));

  // A copy of the program without the module says what is missing, and writes nothing.
  const std::filesystem::path lone = dir.path() / "lone" / "vesmer-cli";
  std::filesystem::create_directories(lone.parent_path());
  std::filesystem::copy_file(VESMER_CLI, lone);
  const testing::ToolResult r =
      testing::RunTool(lone.string(), {"render", dir.file("model/hero.txt"), "--catalogue", dir.file("vesmer.ini"),
                                       "--out", dir.file("none.png"), "--background", dir.file("sky.bmp")});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("module vesmer_bmp"), std::string::npos) << r.err;
  EXPECT_FALSE(std::filesystem::exists(dir.file("none.png")));
}
#endif

// A picture the model names that is missing or refused fails render, export and track: each says
// which file, once, wherever it is run from; render and export still write what the window would show.
TEST_F(RenderCommand, AMissingOrRefusedPictureFailsTheCommandNamingTheFile) {
  const std::string model = testing::AsTheProgramNamesIt(dir.file("model") + "/");
  WriteFile(dir.file("model/gone.txt"), "[WalkAnim]\nresource=gone\nmask=walkmask.tga\nframes=1\n[Gibs]\nMask=none\n");
  // A refusal: the reader's words first, then what the picture is and its file, then the fix.
  const std::string broken = model + "broken.tga";
  const std::string refused = "vesmer-cli: Only True-Color (type 2) images supported!\nDie mask: " + broken +
                              "\nSave it as a 32-bit uncompressed TGA, or convert it: vesmer-cli convert --mask "
                              "--force " +
                              broken + " " + broken + "\n";
  const std::string missing = "vesmer-cli: Walk sheet \"gone\": not found (tried gone.tga, " + model + "gone.tga)\n";
  const struct Case {
    std::string folder, command, said, written;
  } cases[] = {
      {"", "render model/hero.txt --animation Die --out d.png", refused, "d.png"},
      // From the model's folder both places a name is looked for are one file: read, and said, once.
      {"model", "render hero.txt --animation Die --out ../d.png", refused, "d.png"},
      {"", "render model/gone.txt --out g.png", missing, "g.png"},
      {"", "render model/gone.txt --gibs --out gibs.png",
       "vesmer-cli: gibs mask \"none\": not found (tried none.tga, " + model + "none.tga)\n", "gibs.png"},
      {"", "export model/gone.txt --animation Walk --out e.gif", missing, "e.gif"},
      {"", "track model/gone.txt --animation Walk --weapon pistol --frame 0 --out t.txt",
       missing + "vesmer-cli: the sheet of animation Walk (gone) could not be loaded\n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    const std::string command = "cd '" + dir.path().string() + "/" + c.folder + "' && '" VESMER_CLI "' " + c.command +
                                " --catalogue '" + dir.file("vesmer.ini") + "' > /dev/null 2> '" + dir.file("err.txt") +
                                "'";
    const int status = std::system(command.c_str());
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 1);
    EXPECT_EQ(testing::ReadFile(dir.file("err.txt")), c.said);
    if (!c.written.empty()) {
      EXPECT_TRUE(std::filesystem::exists(dir.file(c.written)));
    }
  }
  EXPECT_EQ(Output("d.png").At(30, 30), (RGB{96, 128, 160})) << "nothing loaded for Die: only the background colour";
  EXPECT_FALSE(std::filesystem::exists(dir.file("t.txt")));
}

TEST_F(RenderCommand, NANamesNoPictureEvenWhereAFolderNHoldsA) {
  // A bright A.tga in a folder N, both in the current folder and in the model's: never drawn.
  const std::string bright = Tga32(64, 64, Pixels(64, 64, [](int, int) { return Px(255, 0, 255); }));
  WriteFile(dir.file("N/A.tga"), bright);
  WriteFile(dir.file("model/N/A.tga"), bright);
  ASSERT_EQ(Run("--out d.png --animation Die"), 1) << err;  // for its refused mask alone
  EXPECT_EQ(err.find("Die sheet"), std::string::npos) << err;
  EXPECT_EQ(Output("d.png").At(30, 30), (RGB{96, 128, 160})) << "the Die sheet is N/A";

  // Gibs named N/A come out as gibs that name a missing file.
  const auto gibs = [&](const char* name) {
    WriteFile(dir.file("model/g.txt"), std::string("[Gibs]\nResource=") + name + "\nMask=" + name + "\n");
    const std::string command = "cd '" + dir.path().string() +
                                "' && '" VESMER_CLI
                                "' render model/g.txt --catalogue vesmer.ini --gibs --out g.png 2> err.txt";
    // N/A is no file to miss; a missing one fails the command, the picture written all the same.
    const int status = std::system(command.c_str());
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, name == std::string("N/A") ? 0 : 1) << name;
    return testing::ReadFile(dir.file("g.png"));
  };
  EXPECT_EQ(gibs("N/A"), gibs("gone"));
}

// A model file may say 0 frames: the window and export show one frame, and render draws it.
TEST_F(RenderCommand, AnAnimationOfNoFramesShowsItsFirstFrame) {
  WriteFile(dir.file("model/hero.txt"), "[WalkAnim]\nresource=walk\nmask=walkmask.tga\nframes=0\n");
  ASSERT_EQ(Run("--out out.png"), 0) << err;
  const Png png = Output();
  ASSERT_EQ(png.width, 64);
  ASSERT_EQ(png.height, 64);
  // No frame, no point read: no weapon.
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x)
      ASSERT_EQ(png.At(x, y), Expected(x, y, 0, {96, 128, 160}, {220, 40, 40}, false)) << x << "," << y;
  EXPECT_EQ(Run("--out x.png --frame 1"), 2);
  EXPECT_NE(err.find("its frames are 0 to 0"), std::string::npos) << err;
  EXPECT_FALSE(std::filesystem::exists(dir.file("x.png")));
}

#ifndef VESMER_CLI_UNDER_WINE  // what Linux's program does
// What a command opens and flushes, as the system saw it (strace): the one weapon sprite a frame
// draws and no other; two flushes to the disk (the picture, then its folder) when a picture replaces
// a file, none for a new one; a description file is flushed whether new or not.
TEST_F(RenderCommand, OpensOnlyTheSpriteItDrawsAndFlushesOnlyWhatReplacesAFile) {
  WriteFile(dir.file("Weapons/rifle.tga"), Tga32(12, 6, Pixels(12, 6, Weapon)));
  const struct Case {
    std::string command;
    std::vector<std::string> sprites;
    int flushes;
  } cases[] = {
      {"render model/hero.txt --out new.png", {"pistol.tga"}, 0},
      {"render model/hero.txt --out new.png", {"pistol.tga"}, 2},  // now it is there
      {"render model/hero.txt --weapon rifle --out other.png", {"rifle.tga"}, 0},
      {"render model/hero.txt --no-weapon --out bare.png", {}, 0},
      {"render model/hero.txt --animation Die --out die.png", {}, 0},  // Die shows no weapon
      {"export model/hero.txt --animation Walk --out strip.png", {"pistol.tga"}, 0},
      {"show model/hero.txt", {}, 0},
      {"resave model/hero.txt copy.txt", {}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    const std::string command = "cd '" + dir.path().string() +
                                "' && strace -f -qq -e trace=openat,fsync,fdatasync -o trace.txt '" VESMER_CLI "' " +
                                c.command + " --catalogue vesmer.ini > /dev/null 2> err.txt";
    const int status = std::system(command.c_str());
    const std::string trace = testing::ReadFile(dir.file("trace.txt"));
    if (trace.empty()) GTEST_SKIP() << "strace cannot trace here: " << testing::ReadFile(dir.file("err.txt"));
    EXPECT_TRUE(WIFEXITED(status)) << trace;
    std::vector<std::string> sprites;
    int flushes = 0;
    std::istringstream lines(trace);
    for (std::string line; std::getline(lines, line);) {
      if (line.find("fsync(") != std::string::npos || line.find("fdatasync(") != std::string::npos) ++flushes;
      const std::size_t at = line.find("Weapons/");
      if (line.find("openat(") != std::string::npos && at != std::string::npos)
        sprites.push_back(line.substr(at + 8, line.find('"', at) - at - 8));
    }
    EXPECT_EQ(sprites, c.sprites) << trace;
    EXPECT_EQ(flushes, c.flushes) << trace;
  }
}
#endif

TEST_F(RenderCommand, UsageErrorsNameTheChoices) {
  struct Case {
    std::string args;
    int code;
    std::string says;
  };
  std::vector<Case> cases = {
      {"--out x.png --animation Fly", 2, "Walk, Die"},
      {"--out x.png --weapon bow", 2, "pistol, rifle"},
      {"--out x.png --frame 2", 2, "0 to 1"},
      {"--out x.png --frame -1", 2, "0 to 1"},
      {"--out x.png --animation Die --frame 1", 2, "0 to 0"},
      {"--out x.png --frame one", 2, "--frame"},
      {"--out x.png --zoom 0", 2, "--zoom"},
      {"--out x.png --player-colour red", 2, "RRGGBB"},
      {"", 2, "--out"},
      {"--out x.png --background sky.bmp", 1, "Cannot open file \"sky.bmp\". No such file or directory"},
      {"--out x.png --background sky.JPG", 1, "Cannot open file \"sky.JPG\""},
      {"--out x.png --background sky", 1, "Unknown picture file extension (.)"},
      {"--out x.png --background damaged.jpg", 1, "JPEG error #"},
  };
  WriteFile(dir.file("damaged.jpg"), "\xFF\xD8\xFF");
  cases.push_back({"--out x.png --background damaged.jpg", 1,
                   "vesmer-cli: background picture damaged.jpg: JPEG error #"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    EXPECT_EQ(Run(c.args), c.code);
    EXPECT_NE(err.find(c.says), std::string::npos) << err;
    EXPECT_FALSE(std::filesystem::exists(dir.file("x.png")));
  }
}

}  // namespace
}  // namespace vesmer
