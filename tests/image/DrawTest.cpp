// Drawing pictures onto canvases: the pixel rules, growth, and clipping.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

#include "image/Canvas.h"
#include "image/TGA.h"
#include "image/TgaFiles.h"
#include "support/CanvasPixels.h"

namespace vesmer {
namespace {

using testing::Picture;
using testing::Px;
using testing::Solid;

using testing::At;
using testing::BGR;
using testing::Of;

// Draws small pictures onto canvases and checks the resulting bytes and sizes. A test makes its
// source with Solid or Picture, its target with Filled, draws plain or tinted, and reads pixels
// back with At as blue, green, red. The early tests use hand-worked numbers for blending, growth,
// clipping and extreme positions. The last one runs through every source value and alpha against
// the same arithmetic written out plainly, so a change to the rules must be made in both places.
constexpr TColor kBrush = RGBColour(1, 2, 3);

// The colour also serves as the brush: a canvas made here and then grown by a drawing shows the
// same colour in its new area, unless BrushColour is set afterwards.
Canvas Filled(int w, int h, TColor colour) { return Canvas(w, h, colour); }

TEST(Canvas, SizeChangesKeepTheTopLeftAndFillWithTheBrush) {
  Canvas c(2, 2, RGBColour(10, 20, 30));
  c.ScanLine(1)[3] = 99;  // blue of pixel (1, 1)
  // Set after construction, so that the added area can be told apart from the original fill.
  c.BrushColour = kBrush;
  c.SetSize(3, 4);
  EXPECT_EQ(At(c, 0, 0), Of(RGBColour(10, 20, 30)));
  EXPECT_EQ(At(c, 1, 1).b, 99);
  EXPECT_EQ(At(c, 2, 0), Of(kBrush));
  EXPECT_EQ(At(c, 0, 3), Of(kBrush));
  // Shrinking and growing again shows that the surviving pixels are kept while the row length
  // changes.
  c.SetSize(2, 2);
  EXPECT_EQ(At(c, 1, 1).b, 99);
  c.SetSize(2, 3);  // growing in height only
  EXPECT_EQ(At(c, 1, 1).b, 99);
  EXPECT_EQ(At(c, 1, 2), Of(kBrush));
  c.Fill();
  EXPECT_EQ(At(c, 1, 1), Of(kBrush));
  // Two pixels of three bytes: rows are packed, with no padding to a multiple of four.
  EXPECT_EQ(c.Stride(), 6);

  // Sizes are clamped rather than refused, a negative one to 0 and one past the limit to kMaxSide.
  c.SetSize(-5, Canvas::kMaxSide + 1);
  EXPECT_EQ(c.Width(), 0);
  EXPECT_EQ(c.Height(), Canvas::kMaxSide);
}

// Each row draws one pixel onto a 1 x 1 canvas. Expected values are in blue, green, red order, the
// reverse of the RGBColour arguments beside them.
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
  // Source and target terms are divided and truncated separately before they are added: 200 * 128
  // / 255 = 100 and 100 * 127 / 255 = 49 give 149. With 1 over 1 both terms drop to 0, so the
  // result is 0 and not 1.
  const std::vector<Case> cases = {
      {"alpha 0 leaves the target", Px(255, 255, 255, 0), RGBColour(9, 8, 7), false, 0, {7, 8, 9}},
      {"alpha 0 leaves the target, tinted", Px(255, 255, 255, 0), RGBColour(9, 8, 7), true, red, {7, 8, 9}},
      {"alpha 255 replaces", Px(10, 20, 30), RGBColour(9, 8, 7), false, 0, {30, 20, 10}},
      {"200 at alpha 128 over 100 gives 100 + 49", Px(200, 200, 200, 128), RGBColour(100, 100, 100), false, 0,
       {149, 149, 149}},
      {"each blend term truncates on its own", Px(1, 1, 1, 128), RGBColour(1, 1, 1), false, 0, {0, 0, 0}},
      {"red tint turns opaque white red", Px(255, 255, 255), RGBColour(0, 99, 0), true, red, {0, 0, 255}},
      {"red tint keeps opaque black black", Px(0, 0, 0), RGBColour(0, 99, 0), true, red, {0, 0, 0}},
      {"black tint paints opaque pixels black", Px(200, 100, 50), RGBColour(5, 5, 5), true, 0, {0, 0, 0}},
      {"tinted 255 x 255 at alpha 128 over black gives 127", Px(255, 255, 255, 128), 0, true,
       RGBColour(255, 255, 255), {127, 127, 127}},
      // 255 x 254 x 255 / 65535 = 252 (65025 would give 254), + 0 from the black target.
      {"tinted blend divides by 65535", Px(255, 255, 255, 254), 0, true, RGBColour(255, 255, 255), {252, 252, 252}},
      {"tinted opaque divides by 255", Px(200, 100, 51), 0, true, RGBColour(128, 128, 5), {1, 50, 100}},
      {"tinted blend over a colour", Px(100, 0, 255, 100), RGBColour(200, 200, 200), true, RGBColour(255, 128, 40),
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

// Covers a store that was never loaded and one loaded with a zero width. Neither may grow the
// canvas, even at positions where a real picture would.
TEST(Draw, EmptyStoreLeavesTheTargetAlone) {
  TTGAFile none;
  Canvas target = Filled(2, 2, kBrush);
  none.Draw(target, 5, 5);
  none.DrawTintedRect(target, 40, 40, 0, {0, 0, 63, 63});
  EXPECT_EQ(target.Width(), 2);
  EXPECT_EQ(target.Height(), 2);

  // Width or height 0 is a loaded picture with nothing in it: nothing drawn, nothing grown.
  TTGAFile flat;
  // The height of 64 is deliberate: at y = 10 it would stretch the canvas to 74 rows if the empty
  // width were not noticed.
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
  // A fully transparent picture still grows the canvas, and since it paints nothing, the kept and
  // the added pixels can be checked directly.
  TTGAFile big = Solid(100, 80, Px(0, 0, 0, 0));
  big.Draw(target, 10, 5);
  EXPECT_EQ(target.Width(), 110);
  EXPECT_EQ(target.Height(), 85);
  EXPECT_EQ(At(target, 63, 63), Of(RGBColour(50, 50, 50)));
  EXPECT_EQ(At(target, 64, 0), Of(kBrush));
  EXPECT_EQ(At(target, 0, 64), Of(kBrush));

  // A rectangle grows the target to the picture's full width: 64..127 of a 512 x 64 sheet on 32 x 32.
  std::vector<TGAPixel> sheet(512 * 64);
  // Red is half the column and green is the row, so a pixel tells where in the sheet it came from.
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 512; ++x) sheet[y * 512 + x] = Px(x / 2, y, 7);
  TTGAFile s = Picture(512, 64, sheet);
  Canvas small = Filled(32, 32, kBrush);
  // Rectangle edges are inclusive, so 64 to 127 is 64 columns. Sheet column 64 lands at canvas
  // column 0 with red 32, and column 127 at 63 with red 63.
  s.DrawRect(small, 0, 0, {64, 0, 127, 63});
  EXPECT_EQ(small.Width(), 512);
  EXPECT_EQ(small.Height(), 64);
  EXPECT_EQ(At(small, 0, 0), (BGR{7, 0, 32}));
  EXPECT_EQ(At(small, 63, 40), (BGR{7, 40, 63}));
  EXPECT_EQ(At(small, 64, 0), Of(kBrush));
  EXPECT_EQ(At(small, 511, 63), Of(kBrush));

  // An empty rectangle draws nothing.
  Canvas c = Filled(4, 4, kBrush);
  // A right edge one less than the left, or a bottom one less than the top, is the empty case;
  // equal edges would still be one column or row.
  s.DrawRect(c, 0, 0, {10, 0, 9, 3});
  s.DrawRect(c, 0, 0, {0, 3, 3, 2});
  EXPECT_EQ(At(c, 0, 0), Of(kBrush));
}

// Source pixels left of or above the canvas are skipped, not shifted: at (-10, -1) canvas pixel
// (x, y) shows source pixel (x + 10, y + 1).
TEST(Draw, NegativePositionsSkipRowsAndColumns) {
  std::vector<TGAPixel> px(20 * 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 20; ++x) px[y * 20 + x] = Px(x, y, 1);
  TTGAFile t = Picture(20, 3, px);
  Canvas target = Filled(16, 16, kBrush);
  t.Draw(target, -10, -1);
  EXPECT_EQ(At(target, 0, 0), (BGR{1, 1, 10})) << "the eleventh column of the second row lands at (0, 0)";
  EXPECT_EQ(At(target, 9, 1), (BGR{1, 2, 19}));
  // The source ends at canvas column 9 and row 1, so the pixels just past it keep their colour.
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
  // Each row gives the canvas size before and after and the part that must be inked. In the partly
  // outside frame, 100 - 64 = 36 columns remain. In the INT_MAX row, right - left + 1 would
  // overflow if it were computed before clipping.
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
    // Pixels outside the inked part are checked too, so stray drawing shows as well as missing
    // drawing.
    for (int y = 0; y < c.wantH; ++y)
      for (int x = 0; x < c.wantW; ++x)
        ASSERT_EQ(At(target, x, y), ((x < c.inkW && y < c.inkH) ? BGR{0, 0, 200} : Of(bg))) << x << "," << y;
  }

  // Before the picture's first column: picture pixel (0, 0) still lands where the rectangle says.
  TTGAFile small = Solid(3, 2, ink);
  Canvas target = Filled(1, 1, bg);
  small.DrawRect(target, 0, 0, {-1, -1, 5, 5});
  // The rectangle starts one before the picture, so its first pixel lands at (1, 1) and the canvas
  // needs 1 + 3 columns and 1 + 2 rows.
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
  // Only 10 of the sprite's 40 columns fit below the limit, and the other 30 are cut off.
  sprite.Draw(c, Canvas::kMaxSide - 10, 0);
  EXPECT_EQ(c.Width(), Canvas::kMaxSide);
  EXPECT_EQ(c.Height(), 64);
  EXPECT_EQ(At(c, Canvas::kMaxSide - 1, 19), (BGR{60, 50, 40}));
  // The column just left of the sprite is newly grown area and must hold the brush.
  EXPECT_EQ(At(c, Canvas::kMaxSide - 11, 0), Of(kBrush));

  // At INT_MAX - 39 the sprite's last column is exactly INT_MAX and its end, one further, no
  // longer fits in an int. The two lowest values test the same on the negative side.
  for (std::int32_t pos : {INT_MAX, INT_MAX - 39, INT_MIN, INT_MIN + 1}) {
    SCOPED_TRACE(pos);
    Canvas across = Filled(8, 8, kBrush), down = Filled(8, 8, kBrush), rect = Filled(8, 8, kBrush);
    sprite.Draw(across, pos, 0);
    sprite.DrawTinted(down, 0, pos, RGBColour(9, 9, 9));
    // The left edge is as extreme as the position, so their difference needs more than 32 bits. At
    // INT_MIN the two cancel out; at INT_MIN + 1 the picture starts at column 1 and leaves (0, 0)
    // alone.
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
  // Every third pixel is transparent and the rest run through many alphas, so skipped, blended and
  // opaque pixels all meet the bound.
  for (int i = 0; i < 30 * 30; ++i) px[i] = Px(i % 251, i % 13 * 19, 77, i % 3 == 0 ? 0 : i % 256);
  TTGAFile t = Picture(30, 30, px);
  // The positions cover crossing the bound in both directions, starting before either edge, lying
  // wholly beyond it, and staying inside, where the bound changes nothing.
  for (auto [x, y] : {std::pair{50, 50}, {-5, 40}, {40, -5}, {100, 100}, {10, 10}}) {
    SCOPED_TRACE(::testing::Message() << x << "," << y);
    Canvas full = Filled(32, 32, RGBColour(5, 6, 7));
    // The copy is taken before any drawing, so both canvases start with the same pixels and brush.
    Canvas bounded = full;
    t.DrawRect(full, x, y, {0, 0, 29, 29});
    // The tinted drawing overlaps the first, so its blend depends on what that one left; both
    // canvases must get the two in the same order.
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
  // The row picks the colour and the column is the alpha. Multiplying by 7 modulo 256 still
  // reaches all 256 values, so each channel sees each value with each alpha, in a different order.
  for (int s = 0; s < 256; ++s)
    for (int a = 0; a < 256; ++a) px[s * 256 + a] = Px((s * 7) & 255, 255 - s, s, a);
  const TTGAFile t = Picture(256, 256, px);
  // The target colour varies with both coordinates, so a pixel blended with its neighbour's target
  // gives a different result.
  auto targetAt = [](int x, int y) { return BGR{(x * 3 + y) & 255, (y * 5 + x * 7) & 255, (x ^ y) & 255}; };
  auto plain = [](int s, int a, int d) { return a == 0 ? d : a == 255 ? s : s * a / 255 + d * (255 - a) / 255; };
  // Alpha 255 needs its own branch: the blend formula would turn 255 tinted with 255 into 255 *
  // 255 * 255 / 65535 = 253, while s * c / 255 keeps 255.
  auto tinted = [](int s, int a, int c, int d) {
    return a == 0 ? d : a == 255 ? s * c / 255 : s * a * c / 65535 + d * (255 - a) / 255;
  };
  const std::vector<TColor> tints = {0, RGBColour(255, 255, 255), RGBColour(254, 128, 1), RGBColour(37, 200, 99)};
  // Pass -1 is the plain drawing and the others index the tints. The cast keeps the comparison
  // signed; against an unsigned size, -1 would be huge and the loop would never start.
  for (int pass = -1; pass < static_cast<int>(tints.size()); ++pass) {
    SCOPED_TRACE(pass);
    for (int left : {0, 3}) {  // 3: rows of 253 pixels, so the last few go through the tail
      // The canvas is rebuilt for each run because blending depends on the target, which an
      // earlier run has already changed.
      Canvas c(256, 256, 0);
      for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
          const BGR v = targetAt(x, y);
          std::uint8_t* p = c.ScanLine(y) + 3 * x;
          p[0] = std::uint8_t(v.b), p[1] = std::uint8_t(v.g), p[2] = std::uint8_t(v.r);
        }
      // The same left is used for the rectangle and the position, so picture column x lands on
      // canvas column x and both can be looked up with one index below.
      const TTGAFile::TRect rect{left, 0, 255, 255};
      if (pass < 0)
        t.DrawRect(c, left, 0, rect);
      else
        t.DrawTintedRect(c, left, 0, tints[pass], rect);
      // Starts at left, as the columns before it are not drawn.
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
