// Drawing pictures onto canvases: the pixel rules, growth, and clipping.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include "raster/Canvas.h"
#include "raster/TGA.h"
#include "raster/TgaFiles.h"
#include "support/CanvasPixels.h"
#include "support/TempDir.h"

namespace vesmer {
namespace {

using testing::Picture;
using testing::Px;
using testing::Solid;

using testing::At;
using testing::BGR;
using testing::Of;

constexpr TColor kBrush = RGBColour(1, 2, 3);

Canvas Filled(int w, int h, TColor colour) { return Canvas(w, h, colour); }

TEST(Canvas, SizeChangesKeepTheTopLeftAndFillWithTheBrush) {
  Canvas c(2, 2, RGBColour(10, 20, 30));
  c.ScanLine(1)[3] = 99;  // blue of pixel (1, 1)
  c.BrushColour = kBrush;
  c.SetSize(3, 4);
  EXPECT_EQ(At(c, 0, 0), Of(RGBColour(10, 20, 30)));
  EXPECT_EQ(At(c, 1, 1).b, 99);
  EXPECT_EQ(At(c, 2, 0), Of(kBrush));
  EXPECT_EQ(At(c, 0, 3), Of(kBrush));
  c.SetSize(2, 2);
  EXPECT_EQ(At(c, 1, 1).b, 99);
  c.SetSize(2, 3);  // growing in height only
  EXPECT_EQ(At(c, 1, 1).b, 99);
  EXPECT_EQ(At(c, 1, 2), Of(kBrush));
  c.Fill();
  EXPECT_EQ(At(c, 1, 1), Of(kBrush));
  EXPECT_EQ(c.Stride(), 6);

  c.SetSize(-5, Canvas::kMaxSide + 1);
  EXPECT_EQ(c.Width(), 0);
  EXPECT_EQ(c.Height(), Canvas::kMaxSide);
}

// Taking the top-left of a larger picture is what a copy cut by SetSize gives, pixel for pixel.
TEST(Canvas, TheTopLeftOfAPictureIsItsCopyCutToTheSize) {
  Canvas picture(7, 5, RGBColour(0, 0, 0));
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 21; ++x) picture.ScanLine(y)[x] = static_cast<std::uint8_t>(y * 21 + x);
  struct Case {
    int width, height;
  } cases[] = {{3, 2}, {7, 5}, {9, 9}, {0, 4}, {7, 1}};
  for (const Case& c : cases) {
    Canvas cut = picture;
    cut.SetSize(std::min(c.width, 7), std::min(c.height, 5));
    Canvas taken(2, 2, kBrush);
    taken.AssignTopLeft(picture, c.width, c.height);
    ASSERT_EQ(taken.Width(), cut.Width()) << c.width << "x" << c.height;
    ASSERT_EQ(taken.Height(), cut.Height());
    for (int y = 0; y < cut.Height(); ++y)
      EXPECT_TRUE(std::equal(cut.ScanLine(y), cut.ScanLine(y) + cut.Stride(), taken.ScanLine(y))) << y;
    EXPECT_EQ(taken.BrushColour, kBrush);  // the brush stays the canvas's own
  }
  Canvas empty;
  Canvas taken(3, 3, kBrush);
  taken.AssignTopLeft(empty, 64, 64);
  EXPECT_EQ(taken.Width(), 0);
  EXPECT_EQ(taken.Height(), 0);
}

TEST(Draw, PixelRules) {
  struct Case {
    const char* what;
    TGAPixel source;
    TColor target;
    bool tinted;
    TColor tint;
    BGR expected;
  };
  const TColor red = RGBColour(255, 0, 0);
  const std::vector<Case> cases = {
      {"alpha 0 leaves the target", Px(255, 255, 255, 0), RGBColour(9, 8, 7), false, 0, {7, 8, 9}},
      {"alpha 0 leaves the target, tinted", Px(255, 255, 255, 0), RGBColour(9, 8, 7), true, red, {7, 8, 9}},
      {"alpha 255 replaces", Px(10, 20, 30), RGBColour(9, 8, 7), false, 0, {30, 20, 10}},
      {"200 at alpha 128 over 100 gives 100 + 49",
       Px(200, 200, 200, 128),
       RGBColour(100, 100, 100),
       false,
       0,
       {149, 149, 149}},
      {"each blend term truncates on its own", Px(1, 1, 1, 128), RGBColour(1, 1, 1), false, 0, {0, 0, 0}},
      {"red tint turns opaque white red", Px(255, 255, 255), RGBColour(0, 99, 0), true, red, {0, 0, 255}},
      {"red tint keeps opaque black black", Px(0, 0, 0), RGBColour(0, 99, 0), true, red, {0, 0, 0}},
      {"black tint paints opaque pixels black", Px(200, 100, 50), RGBColour(5, 5, 5), true, 0, {0, 0, 0}},
      {"tinted 255 x 255 at alpha 128 over black gives 127",
       Px(255, 255, 255, 128),
       0,
       true,
       RGBColour(255, 255, 255),
       {127, 127, 127}},
      // 255 x 254 x 255 / 65535 = 252 (65025 would give 254), + 0 from the black target.
      {"tinted blend divides by 65535", Px(255, 255, 255, 254), 0, true, RGBColour(255, 255, 255), {252, 252, 252}},
      {"tinted opaque divides by 255", Px(200, 100, 51), 0, true, RGBColour(128, 128, 5), {1, 50, 100}},
      {"tinted blend over a colour",
       Px(100, 0, 255, 100),
       RGBColour(200, 200, 200),
       true,
       RGBColour(255, 128, 40),
       // r: 100*100*255/65535 = 38, + 200*155/255 = 121 -> 159; g: 0 + 121; b: 255*100*40/65535 = 15, + 121 = 136
       {136, 121, 159}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TTGAFile src = Solid(1, 1, c.source);
    Canvas target = Filled(1, 1, c.target);
    if (c.tinted)
      src.DrawTinted(target, 0, 0, c.tint);
    else
      src.Draw(target, 0, 0);
    EXPECT_EQ(At(target, 0, 0), c.expected);
  }
}

TEST(Draw, EmptyStoreLeavesTheTargetAlone) {
  TTGAFile none;
  Canvas target = Filled(2, 2, kBrush);
  none.Draw(target, 5, 5);
  none.DrawTintedRect(target, 40, 40, 0, {0, 0, 63, 63});
  EXPECT_EQ(target.Width(), 2);
  EXPECT_EQ(target.Height(), 2);

  // Width or height 0 is a loaded picture with nothing in it: nothing drawn, nothing grown.
  TTGAFile flat;
  flat.Allocate(0, 64);
  flat.Draw(target, 10, 10);
  flat.DrawRect(target, 0, 0, {0, 0, 63, 63});
  EXPECT_EQ(target.Width(), 2);
  EXPECT_EQ(target.Height(), 2);
}

TEST(Draw, GrowthToTheFullPicture) {
  // 100 x 80 at (10, 5) on 64 x 64 gives 110 x 85; old pixels stay, new area takes the brush.
  Canvas target = Filled(64, 64, RGBColour(50, 50, 50));
  target.BrushColour = kBrush;
  TTGAFile big = Solid(100, 80, Px(0, 0, 0, 0));
  big.Draw(target, 10, 5);
  EXPECT_EQ(target.Width(), 110);
  EXPECT_EQ(target.Height(), 85);
  EXPECT_EQ(At(target, 63, 63), Of(RGBColour(50, 50, 50)));
  EXPECT_EQ(At(target, 64, 0), Of(kBrush));
  EXPECT_EQ(At(target, 0, 64), Of(kBrush));

  // A rectangle grows the target to the picture's full width: 64..127 of a 512 x 64 sheet on 32 x 32.
  std::vector<TGAPixel> sheet(512 * 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 512; ++x) sheet[y * 512 + x] = Px(x / 2, y, 7);
  TTGAFile s = Picture(512, 64, sheet);
  Canvas small = Filled(32, 32, kBrush);
  s.DrawRect(small, 0, 0, {64, 0, 127, 63});
  EXPECT_EQ(small.Width(), 512);
  EXPECT_EQ(small.Height(), 64);
  EXPECT_EQ(At(small, 0, 0), (BGR{7, 0, 32}));
  EXPECT_EQ(At(small, 63, 40), (BGR{7, 40, 63}));
  EXPECT_EQ(At(small, 64, 0), Of(kBrush));
  EXPECT_EQ(At(small, 511, 63), Of(kBrush));

  // An empty rectangle draws nothing.
  Canvas c = Filled(4, 4, kBrush);
  s.DrawRect(c, 0, 0, {10, 0, 9, 3});
  s.DrawRect(c, 0, 0, {0, 3, 3, 2});
  EXPECT_EQ(At(c, 0, 0), Of(kBrush));
}

TEST(Draw, NegativePositionsSkipRowsAndColumns) {
  std::vector<TGAPixel> px(20 * 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 20; ++x) px[y * 20 + x] = Px(x, y, 1);
  TTGAFile t = Picture(20, 3, px);
  Canvas target = Filled(16, 16, kBrush);
  t.Draw(target, -10, -1);
  EXPECT_EQ(At(target, 0, 0), (BGR{1, 1, 10})) << "the eleventh column of the second row lands at (0, 0)";
  EXPECT_EQ(At(target, 9, 1), (BGR{1, 2, 19}));
  EXPECT_EQ(At(target, 10, 0), Of(kBrush));
  EXPECT_EQ(At(target, 0, 2), Of(kBrush));
  EXPECT_EQ(target.Width(), 16);
}

// Rectangles reaching outside the picture draw only the part inside, and grow only for that part.
TEST(Draw, RectanglesAreClippedToThePicture) {
  const TColor bg = RGBColour(9, 9, 9);
  const TGAPixel ink = Px(200, 0, 0);
  struct Case {
    const char* what;
    int sheetW, sheetH;
    TTGAFile::TRect rect;
    int canvasW, canvasH;  // before
    int wantW, wantH;      // after
    int inkW, inkH;        // inked part at the top-left
  };
  const std::vector<Case> cases = {
      {"sheet narrower than the frame", 40, 64, {0, 0, 63, 63}, 64, 64, 64, 64, 40, 64},
      {"frame beyond the sheet", 640, 64, {640, 0, 703, 63}, 64, 64, 64, 64, 0, 0},
      {"frame far beyond the sheet", 640, 64, {64 * 1000, 0, 64 * 1000 + 63, 63}, 64, 64, 64, 64, 0, 0},
      {"last frame partly outside", 100, 64, {64, 0, 127, 63}, 64, 64, 64, 64, 36, 64},
      {"sheet lower than 64 rows", 128, 20, {0, 0, 63, 63}, 64, 64, 64, 64, 64, 20},
      {"clipped growth on an empty canvas", 40, 30, {0, 0, 63, 63}, 0, 0, 40, 30, 40, 30},
      {"nothing inside, nothing grown", 40, 30, {64, 0, 127, 63}, 0, 0, 0, 0, 0, 0},
      {"rectangle reaching past the picture's far edges", 3, 2, {0, 0, INT_MAX, INT_MAX}, 1, 1, 3, 2, 3, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TTGAFile sheet = Solid(c.sheetW, c.sheetH, ink);
    Canvas target = Filled(c.canvasW, c.canvasH, bg);
    sheet.DrawRect(target, 0, 0, c.rect);
    ASSERT_EQ(target.Width(), c.wantW);
    ASSERT_EQ(target.Height(), c.wantH);
    for (int y = 0; y < c.wantH; ++y)
      for (int x = 0; x < c.wantW; ++x)
        ASSERT_EQ(At(target, x, y), ((x < c.inkW && y < c.inkH) ? BGR{0, 0, 200} : Of(bg))) << x << "," << y;
  }

  // Before the picture's first column: picture pixel (0, 0) still lands where the rectangle says.
  TTGAFile small = Solid(3, 2, ink);
  Canvas target = Filled(1, 1, bg);
  small.DrawRect(target, 0, 0, {-1, -1, 5, 5});
  EXPECT_EQ(target.Width(), 4);
  EXPECT_EQ(target.Height(), 3);
  EXPECT_EQ(At(target, 0, 0), Of(bg));
  EXPECT_EQ(At(target, 1, 1), (BGR{0, 0, 200}));
  EXPECT_EQ(At(target, 3, 2), (BGR{0, 0, 200}));
}

// No canvas grows past kMaxSide, far positions do not overflow, and what lies beyond is clipped.
TEST(Draw, GrowthIsBounded) {
  TTGAFile sprite = Solid(40, 20, Px(40, 50, 60));
  Canvas c = Filled(64, 64, kBrush);
  sprite.Draw(c, Canvas::kMaxSide - 10, 0);
  EXPECT_EQ(c.Width(), Canvas::kMaxSide);
  EXPECT_EQ(c.Height(), 64);
  EXPECT_EQ(At(c, Canvas::kMaxSide - 1, 19), (BGR{60, 50, 40}));
  EXPECT_EQ(At(c, Canvas::kMaxSide - 11, 0), Of(kBrush));

  for (std::int32_t pos : {INT_MAX, INT_MAX - 39, INT_MIN, INT_MIN + 1}) {
    SCOPED_TRACE(pos);
    Canvas across = Filled(8, 8, kBrush), down = Filled(8, 8, kBrush), rect = Filled(8, 8, kBrush);
    sprite.Draw(across, pos, 0);
    sprite.DrawTinted(down, 0, pos, RGBColour(9, 9, 9));
    sprite.DrawRect(rect, pos, 0, {INT_MIN, 0, INT_MAX, 19});
    for (const Canvas* d : {&across, &down, &rect}) {
      EXPECT_LE(d->Width(), Canvas::kMaxSide);
      EXPECT_LE(d->Height(), Canvas::kMaxSide);
    }
    EXPECT_EQ(At(across, 0, 0), Of(kBrush));
    EXPECT_EQ(At(down, 0, 0), Of(kBrush));
    // Picture column 0 lands at pos - INT_MIN: 0 exactly for the lowest position, else far right.
    EXPECT_EQ(At(rect, 0, 0), pos == INT_MIN ? (BGR{60, 50, 40}) : Of(kBrush));
  }
}

// A bound on growth gives the same pixels inside it as unbounded growth.
TEST(Draw, BoundedGrowthMatchesACrop) {
  std::vector<TGAPixel> px(30 * 30);
  for (int i = 0; i < 30 * 30; ++i) px[i] = Px(i % 251, i % 13 * 19, 77, i % 3 == 0 ? 0 : i % 256);
  TTGAFile t = Picture(30, 30, px);
  for (auto [x, y] : {std::pair{50, 50}, {-5, 40}, {40, -5}, {100, 100}, {10, 10}}) {
    SCOPED_TRACE(::testing::Message() << x << "," << y);
    Canvas full = Filled(32, 32, RGBColour(5, 6, 7));
    Canvas bounded = full;
    t.DrawRect(full, x, y, {0, 0, 29, 29});
    t.DrawTintedRect(full, x - 3, y + 2, RGBColour(200, 100, 50), {2, 2, 29, 29});
    t.DrawRectWithin(bounded, x, y, {0, 0, 29, 29}, 64, 64);
    t.DrawTintedRectWithin(bounded, x - 3, y + 2, RGBColour(200, 100, 50), {2, 2, 29, 29}, 64, 64);
    EXPECT_EQ(bounded.Width(), std::min(full.Width(), 64));
    EXPECT_EQ(bounded.Height(), std::min(full.Height(), 64));
    for (int yy = 0; yy < bounded.Height(); ++yy)
      for (int xx = 0; xx < bounded.Width(); ++xx) ASSERT_EQ(At(bounded, xx, yy), At(full, xx, yy));
  }
}

}  // namespace
}  // namespace vesmer

namespace vesmer {
namespace {

// Every source value against every alpha, over varied targets, plain and tinted: the wide drawing
// code must give exactly the bytes of the rules, including the row tails it leaves to plain code.
TEST(Draw, EveryAlphaAndValueFollowsTheRules) {
  std::vector<TGAPixel> px(256 * 256);
  for (int s = 0; s < 256; ++s)
    for (int a = 0; a < 256; ++a) px[s * 256 + a] = Px((s * 7) & 255, 255 - s, s, a);
  const TTGAFile t = Picture(256, 256, px);
  auto targetAt = [](int x, int y) { return BGR{(x * 3 + y) & 255, (y * 5 + x * 7) & 255, (x ^ y) & 255}; };
  auto plain = [](int s, int a, int d) { return a == 0 ? d : a == 255 ? s : s * a / 255 + d * (255 - a) / 255; };
  auto tinted = [](int s, int a, int c, int d) {
    return a == 0 ? d : a == 255 ? s * c / 255 : s * a * c / 65535 + d * (255 - a) / 255;
  };
  const std::vector<TColor> tints = {0, RGBColour(255, 255, 255), RGBColour(254, 128, 1), RGBColour(37, 200, 99)};
  for (int pass = -1; pass < static_cast<int>(tints.size()); ++pass) {
    SCOPED_TRACE(pass);
    for (int left : {0, 3}) {  // 3: rows of 253 pixels, so the last few go through the tail
      Canvas c(256, 256, 0);
      for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
          const BGR v = targetAt(x, y);
          std::uint8_t* p = c.ScanLine(y) + 3 * x;
          p[0] = std::uint8_t(v.b), p[1] = std::uint8_t(v.g), p[2] = std::uint8_t(v.r);
        }
      const TTGAFile::TRect rect{left, 0, 255, 255};
      if (pass < 0)
        t.DrawRect(c, left, 0, rect);
      else
        t.DrawTintedRect(c, left, 0, tints[pass], rect);
      for (int y = 0; y < 256; ++y)
        for (int x = left; x < 256; ++x) {
          const TGAPixel s = px[y * 256 + x];
          const BGR d = targetAt(x, y);
          BGR want;
          if (pass < 0) {
            want = {plain(s.Blue, s.Alpha, d.b), plain(s.Green, s.Alpha, d.g), plain(s.Red, s.Alpha, d.r)};
          } else {
            const TColor k = tints[pass];
            want = {tinted(s.Blue, s.Alpha, BlueOf(k), d.b), tinted(s.Green, s.Alpha, GreenOf(k), d.g),
                    tinted(s.Red, s.Alpha, RedOf(k), d.r)};
          }
          ASSERT_EQ(At(c, x, y), want) << "source value row " << y << ", alpha " << x;
        }
    }
  }
}

}  // namespace
}  // namespace vesmer

namespace vesmer {
namespace {

// The rules applied pixel by pixel to a copy of the target as it was before the draw; growth is
// taken from the drawn canvas (it is tested above), so this checks only the bytes.
Canvas Expected(const TTGAFile& t, const Canvas& before, const Canvas& drawn, int x, int y, const TTGAFile::TRect& rect,
                const TColor* tint) {
  Canvas c = before;
  c.SetSize(drawn.Width(), drawn.Height());
  for (std::int64_t sy = std::max(rect.Top, 0); sy <= std::min<std::int64_t>(rect.Bottom, t.Height - 1); ++sy)
    for (std::int64_t sx = std::max(rect.Left, 0); sx <= std::min<std::int64_t>(rect.Right, t.Width - 1); ++sx) {
      const std::int64_t tx = x + (sx - rect.Left), ty = y + (sy - rect.Top);
      if (tx < 0 || ty < 0 || tx >= c.Width() || ty >= c.Height()) continue;
      const TGAPixel s = t.Row(static_cast<int>(sy))[sx];
      const unsigned a = s.Alpha;
      if (a == 0) continue;
      std::uint8_t* d = c.ScanLine(static_cast<int>(ty)) + 3 * tx;
      const unsigned src[3] = {s.Blue, s.Green, s.Red};
      const unsigned col[3] = {tint ? BlueOf(*tint) : 0u, tint ? GreenOf(*tint) : 0u, tint ? RedOf(*tint) : 0u};
      for (int ch = 0; ch < 3; ++ch) {
        if (!tint)
          d[ch] = static_cast<std::uint8_t>(a == 255 ? src[ch] : src[ch] * a / 255 + d[ch] * (255 - a) / 255);
        else
          d[ch] = static_cast<std::uint8_t>(a == 255 ? src[ch] * col[ch] / 255
                                                     : src[ch] * a * col[ch] / 65535 + d[ch] * (255 - a) / 255);
      }
    }
  return c;
}

void ExpectSameCanvas(const Canvas& got, const Canvas& want) {
  ASSERT_EQ(got.Width(), want.Width());
  ASSERT_EQ(got.Height(), want.Height());
  for (int y = 0; y < want.Height(); ++y)
    for (int x = 0; x < want.Width(); ++x) ASSERT_EQ(At(got, x, y), At(want, x, y)) << "at " << x << "," << y;
}

// Draws with the store and checks against the rules.
void DrawAndCheck(const TTGAFile& t, Canvas& target, int x, int y, const TTGAFile::TRect& rect, const TColor* tint) {
  const Canvas before = target;
  if (tint)
    t.DrawTintedRect(target, x, y, *tint, rect);
  else
    t.DrawRect(target, x, y, rect);
  ExpectSameCanvas(target, Expected(t, before, target, x, y, rect, tint));
}

// Rows made of runs of clear, opaque and semi-transparent pixels of every length from 1 to 40, so
// that runs start and end at every byte position of the drawing blocks.
std::vector<TGAPixel> RunsPicture(std::mt19937& rng, int width, int height) {
  std::vector<TGAPixel> px(static_cast<std::size_t>(width) * height);
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width;) {
      const int kind = pick(3), length = 1 + pick(40);
      for (int i = 0; i < length && x < width; ++i, ++x) {
        const int a = kind == 0 ? 0 : kind == 1 ? 255 : 1 + pick(254);
        px[static_cast<std::size_t>(y) * width + x] = Px(pick(256), pick(256), pick(256), a);
      }
    }
  return px;
}

Canvas NoisyCanvas(std::mt19937& rng, int w, int h) {
  Canvas c(w, h, RGBColour(3, 4, 5));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < 3 * w; ++x) c.ScanLine(y)[x] = static_cast<std::uint8_t>(rng());
  return c;
}

// Arbitrary pictures, rectangles, positions and target sizes, each drawn twice over fresh targets
// (the second draw of a rectangle reuses what the first worked out) and once more over its own
// result.
TEST(Draw, AnyRectangleFollowsTheRules) {
  std::mt19937 rng(20240611);
  auto between = [&](int lo, int hi) { return lo + static_cast<int>(rng() % static_cast<unsigned>(hi - lo + 1)); };
  for (int picture = 0; picture < 12; ++picture) {
    const int width = between(1, 130), height = between(1, 12);
    const TTGAFile t = Picture(width, height, RunsPicture(rng, width, height));
    for (int draw = 0; draw < 25; ++draw) {
      const TTGAFile::TRect rect{between(-3, width), between(-2, height), between(-1, width + 3),
                                 between(-1, height + 2)};
      const int x = between(-40, 60), y = between(-6, 20);
      const bool tinted = rng() % 2 != 0;
      const TColor tint = RGBColour(static_cast<std::uint8_t>(rng()), static_cast<std::uint8_t>(rng()),
                                    static_cast<std::uint8_t>(rng()));
      const int tw = between(0, 90), th = between(0, 24);
      SCOPED_TRACE(::testing::Message() << "picture " << width << "x" << height << ", rect " << rect.Left << ","
                                        << rect.Top << "," << rect.Right << "," << rect.Bottom << " at " << x << ","
                                        << y << " on " << tw << "x" << th << (tinted ? ", tinted" : ""));
      for (int again = 0; again < 2; ++again) {
        Canvas target = NoisyCanvas(rng, tw, th);
        DrawAndCheck(t, target, x, y, rect, tinted ? &tint : nullptr);
        if (again == 1) DrawAndCheck(t, target, x, y, rect, tinted ? &tint : nullptr);
      }
    }
  }
}

// What a store keeps for drawing follows every change of what it draws: the tint, the way of
// drawing, its pixels, a new picture, and a move.
TEST(Draw, RedrawsFollowChanges) {
  std::mt19937 rng(7);
  const TTGAFile::TRect all{0, 0, 69, 4};
  TTGAFile t = Picture(70, 5, RunsPicture(rng, 70, 5));
  auto check = [&](const TTGAFile& store, const TColor* tint, int canvasWidth = 80) {
    Canvas target = NoisyCanvas(rng, canvasWidth, 8);
    DrawAndCheck(store, target, 2, 1, all, tint);
  };
  const TColor red = RGBColour(255, 0, 0), teal = RGBColour(0, 128, 128);

  {
    SCOPED_TRACE("the tint changes between draws, and plain draws come in between");
    for (const TColor* tint :
         {&red, &teal, static_cast<const TColor*>(nullptr), &red, &red, static_cast<const TColor*>(nullptr)})
      check(t, tint);
  }
  {
    SCOPED_TRACE("the same rectangle on canvases of other widths");
    for (int w : {80, 72, 200, 80}) check(t, &teal, w);
  }
  {
    SCOPED_TRACE("pixels written after a draw");
    check(t, nullptr);
    check(t, &red);
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 70; ++x) t.Row(y)[x] = Px(x * 3, 255 - x, y * 40, (x * 37 + y * 11) % 256);
    check(t, nullptr);
    check(t, &red);
    t.Row(2)[10] = Px(1, 2, 3, 0);  // one pixel turned clear
    check(t, &red);
  }
  {
    SCOPED_TRACE("a new picture in a store that was drawn");
    testing::TempDir dir;
    testing::WriteFile(dir.file("next.tga"), testing::Tga32(70, 5, RunsPicture(rng, 70, 5)));
    ASSERT_TRUE(t.LoadFromFile(dir.file("next.tga")));
    check(t, nullptr);
    check(t, &teal);
    // A failed load leaves nothing to draw.
    EXPECT_FALSE(t.LoadFromFile(dir.file("missing.tga")));
    Canvas target = NoisyCanvas(rng, 4, 4);
    const Canvas before = target;
    t.Draw(target, 0, 0);
    ExpectSameCanvas(target, before);
  }
  {
    SCOPED_TRACE("cleared, then allocated again at another size");
    TTGAFile s = Picture(70, 5, RunsPicture(rng, 70, 5));
    check(s, &red);
    s.Clear();
    Canvas target = NoisyCanvas(rng, 8, 8);
    const Canvas before = target;
    s.DrawTinted(target, 0, 0, red);
    ExpectSameCanvas(target, before);
    s.Allocate(70, 5);
    check(s, &red);  // all clear now
    const std::vector<TGAPixel> px = RunsPicture(rng, 70, 5);
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 70; ++x) s.Row(y)[x] = px[static_cast<std::size_t>(y) * 70 + x];
    check(s, &red);
  }
  {
    SCOPED_TRACE("more rectangles than a store keeps, then the first ones again");
    for (int round = 0; round < 2; ++round)
      for (int left = 0; left < 69; ++left) {
        Canvas target = NoisyCanvas(rng, 40, 6);
        DrawAndCheck(t, target, 1, 0, {left, left % 5, left + 30, 4}, left % 2 ? &red : nullptr);
      }
  }
  {
    SCOPED_TRACE("a narrow picture drawn row by row, too many steps to keep");
    const TTGAFile tall = Picture(2, 3000, RunsPicture(rng, 2, 3000));
    for (int i = 0; i < 2; ++i) {
      Canvas target = NoisyCanvas(rng, 4, 3001);
      DrawAndCheck(tall, target, 1, 1, tall.Bounds(), &teal);
    }
  }
  {
    SCOPED_TRACE("moved after a draw, and a drawn store assigned another");
    TTGAFile a = Picture(70, 5, RunsPicture(rng, 70, 5));
    TTGAFile b = Picture(70, 5, RunsPicture(rng, 70, 5));
    check(a, &red);
    check(b, &red);
    TTGAFile moved(std::move(a));
    check(moved, &red);
    b = std::move(moved);
    check(b, &red);
    check(b, nullptr);
  }
}


// A wide sheet drawn frame by frame in any order and colour, as the preview draws it: what one
// draw works out for its frame must never stand in for another frame, another colour, pixels
// written since, or the next picture loaded into the store.
TEST(Draw, FramesOfAWideSheetInAnyOrderFollowTheRules) {
  std::mt19937 rng(16320);
  constexpr int kWidth = 16320;
  TTGAFile sheet = Picture(kWidth, 64, RunsPicture(rng, kWidth, 64));
  const TColor red = RGBColour(255, 0, 0), teal = RGBColour(0, 128, 128);
  const TColor* plain = nullptr;
  auto frame = [](int k) { return TTGAFile::TRect{64 * k, 0, 64 * k + 63, 63}; };
  auto draw = [&](const TTGAFile& store, int k, const TColor* tint) {
    SCOPED_TRACE(::testing::Message() << "frame " << k << (tint ? ", tinted" : ""));
    Canvas target = NoisyCanvas(rng, 64, 64);
    DrawAndCheck(store, target, 0, 0, frame(k), tint);
  };
  {
    SCOPED_TRACE("a far frame first, then a near one, colours changing between them");
    const std::vector<std::pair<int, const TColor*>> order = {{200, plain}, {3, plain},  {200, &red}, {3, &teal},
                                                              {200, &teal}, {254, &red}, {3, plain},  {200, plain}};
    for (auto [k, tint] : order) draw(sheet, k, tint);
  }
  {
    SCOPED_TRACE("pixels written in a drawn frame and in one never drawn");
    for (int y = 0; y < 64; ++y) {
      sheet.Row(y)[64 * 200 + y] = Px(y, 255 - y, 7, (y * 37) % 256);
      sheet.Row(y)[64 * 100 + 63 - y] = Px(9, y, 200, 255 - y);
    }
    for (int k : {200, 100, 3}) draw(sheet, k, &teal);
  }
  {
    SCOPED_TRACE("another picture, narrower and taller, loaded into the drawn store");
    testing::TempDir dir;
    testing::WriteFile(dir.file("next.tga"), testing::Tga32(1000, 70, RunsPicture(rng, 1000, 70)));
    ASSERT_TRUE(sheet.LoadFromFile(dir.file("next.tga")));
    for (int k : {15, 3, 15}) draw(sheet, k, &red);
    // The last frame reaches past the picture's last 40 columns and rows 64 to 69 lie below it.
    Canvas target = NoisyCanvas(rng, 80, 80);
    DrawAndCheck(sheet, target, 3, 2, {900, 10, 1010, 69}, plain);
    DrawAndCheck(sheet, target, 3, 2, {900, 10, 1010, 69}, &teal);
  }
}

// Rectangles that cut across the picture's 64 x 64 tiles, drawn in turn over one store, each
// followed by one drawn before it: tiles prepared by one draw serve the next only where they match.
TEST(Draw, RectanglesAcrossTilesFollowTheRules) {
  std::mt19937 rng(150140);
  const TTGAFile t = Picture(150, 140, RunsPicture(rng, 150, 140));
  const TColor red = RGBColour(255, 0, 0), teal = RGBColour(0, 128, 128);
  struct Case {
    const char* what;
    TTGAFile::TRect rect;
    const TColor* tint;
  };
  const std::vector<Case> cases = {
      {"the corner where four tiles meet", {60, 60, 70, 70}, &red},
      {"the whole picture", {0, 0, 149, 139}, &red},
      {"two rows across a tile edge, all bands", {0, 63, 149, 64}, nullptr},
      {"the narrow last band", {128, 0, 149, 139}, &teal},
      {"one column, every tile row", {127, 0, 127, 139}, &teal},
      {"the lowest tile row alone", {5, 128, 140, 139}, nullptr},
      {"a frame offset from the tiles", {30, 20, 93, 83}, &red},
  };
  for (std::size_t i = 0; i < cases.size(); ++i)
    for (std::size_t again : {i, i > 0 ? i - 1 : i + 1}) {
      const Case& c = cases[again];
      SCOPED_TRACE(c.what);
      Canvas target = NoisyCanvas(rng, 160, 150);
      DrawAndCheck(t, target, 4, 3, c.rect, c.tint);
    }
}
}  // namespace
}  // namespace vesmer
