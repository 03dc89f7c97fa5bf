// The export of an animation: the frames ComposePreview gives, laid out as a strip or played as a
// GIF in PlaybackTick's order, read back with libpng's and giflib's own readers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "export/AnimationExport.h"
#include "preview/Playback.h"
#include "raster/TgaFiles.h"
#include "support/PictureFiles.h"

namespace vesmer {
namespace {

using testing::Gif;
using testing::Picture;
using testing::Px;
using testing::ReadGif;
using testing::ReadPng;
using testing::Rgb;
using testing::Solid;

// Exports a small animation built in memory, decodes the resulting bytes and compares pixels with
// frames composed directly through ComposePreview. The fixture holds the catalogue, model,
// pictures and options; a test changes those members first, then calls Run for the export and
// Composed for the reference, so both read the same state. Expected turns a position in the
// decoded picture back into a canvas pixel. Further tests check the playback loop, the delay
// arithmetic, colour reduction, refusals and the choice of format from a file name.
const TColor kBackground = RGBColour(10, 20, 30);
const TColor kPlayer = RGBColour(200, 100, 0);

// What cell (x, y) of a zoomed picture of frame should hold: the canvas pixel, the background
// colour where the frame is smaller than the largest.
std::vector<std::uint8_t> Expected(const Canvas& frame, int x, int y, int zoom) {
  // Integer division maps each zoom x zoom block back to one canvas pixel: at zoom 3, columns 6, 7
  // and 8 all read canvas column 2.
  x /= zoom, y /= zoom;
  // This must come before ScanLine is read: a frame smaller than the largest has no pixel here,
  // and the export pads it with the background.
  if (x >= frame.Width() || y >= frame.Height()) return {RedOf(kBackground), GreenOf(kBackground), BlueOf(kBackground)};
  const std::uint8_t* p = frame.ScanLine(y) + x * 3;
  // Canvas rows store blue, green, red, while the decoded pictures are compared as red, green,
  // blue, so the bytes are swapped here.
  return {p[2], p[1], p[0]};
}

// Walk (with the weapon) and Die, one weapon with grip (4, 5). Walk's frames differ in place and
// colour so that a frame out of order shows; the body has a half-transparent rim and a tinted mask.
class Export : public ::testing::Test {
 protected:
  // The members are shared by Run and Composed. A change made after one of the two calls makes the
  // export and its reference describe different animations.
  EditorCatalogue catalogue;
  TModel model;
  AnimationStores stores;
  TTGAFile gibsImage, gibsMask, backgroundImage;
  Canvas backgroundPicture;
  ExportOptions options;

  Export() {
    catalogue.AnimationKinds = {{"Walk", "Walk", 0, true}, {"Die", "Die", 0, false}};
    catalogue.Suffixes = {""};
    catalogue.WeaponKinds.resize(1);
    catalogue.WeaponKinds[0].ID = "pistol";
    catalogue.WeaponKinds[0].GripX = 4;
    catalogue.WeaponKinds[0].GripY = 5;
    // The gun gets redder by 20 per row, from 90 to 190, so a vertical shift shows, and its first
    // column has alpha 100, so blending is tested as well as replacing.
    std::vector<TGAPixel> gun;
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 12; ++x) gun.push_back(Px(90 + y * 20, 90, 90, x == 0 ? 100 : 255));
    catalogue.WeaponKinds[0].Sprites.push_back(Picture(12, 6, gun));
    model.Animations.resize(2);
    model.Animations[0].Frames = 3;
    // Eight ticks per step is what the GIF tests' delays rest on: (8 * 100 + 30) / 60 = 13
    // hundredths.
    model.Animations[0].WaitCount = 8;
    // The inner list belongs to weapon 0 and has one point per frame, so Points[0][1] is the point
    // of frame 1.
    model.Animations[0].Points = {{{30, 40}, {33, 41}, {36, 39}}};
    model.Animations[1].Frames = 1;
    SetSheet([](int f, int fx, int fy) {
      // The body is 20 columns wide and moves 5 to the right per frame: columns 12 to 31, then 17
      // to 36, then 22 to 41. Its green also steps through 60, 120 and 180.
      const int left = 12 + f * 5;
      if (fx < left || fx >= left + 20 || fy < 8 || fy >= 60) return Px(0, 0, 0, 0);
      return Px(180, 60 + f * 60, 40, fx == left ? 128 : 255);
    });
    // The mask spans the whole sheet in rows 10 to 19. Its last row has alpha 100, so the tint is
    // tested both opaque and blended.
    std::vector<TGAPixel> mask(192 * 64, Px(0, 0, 0, 0));
    for (int y = 10; y < 20; ++y)
      for (int x = 0; x < 192; ++x)
        mask[static_cast<std::size_t>(y) * 192 + x] = Px(255, 255, 255, y == 19 ? 100 : 255);
    stores.AnimationMasks.push_back(Picture(192, 64, mask));
    // Die gets an empty sheet and an empty mask at index 1, to keep the stores parallel to the two
    // animation kinds. SetSheet must have run first, since it creates entry 0.
    stores.AnimationSheets.emplace_back();
    stores.AnimationMasks.emplace_back();
    options.Settings.BackgroundColour = kBackground;
    options.Settings.PlayerColour = kPlayer;
    options.Settings.SelectedAnimation = 0;
    options.Settings.SelectedWeapon = 0;
  }

  // Walk's sheet, three frames side by side, from pixel(frame, x, y).
  template <class Pixel>
  void SetSheet(Pixel pixel) {
    // Pixels are collected row by row across the whole sheet, so column x belongs to frame x / 64
    // at its own column x % 64. Column 130 is frame 2, column 2.
    std::vector<TGAPixel> sheet;
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 192; ++x) sheet.push_back(pixel(x / 64, x % 64, y));
    // The first call grows the empty store to one entry. A later call from a test keeps the
    // existing length, so Die's entry survives.
    stores.AnimationSheets.resize(std::max<std::size_t>(stores.AnimationSheets.size(), 1));
    stores.AnimationSheets[0] = Picture(192, 64, sheet);
  }

  PreviewPictures Pictures() const { return {stores, gibsImage, gibsMask, backgroundImage, backgroundPicture}; }

  // Frame f as render composes it.
  Canvas Composed(int f) const {
    // A fresh state and fresh canvases for each call keep one frame's growth and pixels out of the
    // next. The result is unzoomed; Expected accounts for the zoom.
    PreviewState state;
    state.CurrentFrame = f;
    state.BackgroundIsTGA = options.BackgroundIsTGA;
    Canvas preview(kFrameSide, kFrameSide, kFuchsia), gibs(kGibsCanvasSide, kGibsCanvasSide, kFuchsia);
    ComposePreview(catalogue, model, Pictures(), options.Settings, state, preview, gibs);
    return preview;
  }

  // Reads the fixture as it stands at the moment of the call, so options and model changes must be
  // made before it.
  ExportResult Run(ExportFormat format) const { return ExportAnimation(catalogue, model, Pictures(), options, format); }
};

// Exports each case as a strip, composes the same frames separately, and takes the widest and
// highest of them as the cell size before comparing pixel by pixel.
TEST_F(Export, StripHoldsEveryFrameInFrameOrderAsComposed) {
  struct Case {
    const char* name;
    int zoom;
    bool clip, onion, weapon;
    int frames;  // Walk's frame count
  };
  const std::vector<Case> cases = {
      {"plain", 1, true, false, true, 3},
      {"zoomed onion skin", 3, true, true, true, 3},
      {"no weapon", 2, true, false, false, 3},
      // Frame 1's point far right grows only that frame: the others are padded with the background.
      {"unclipped", 2, false, false, true, 3},
      {"no frames shows one", 1, true, false, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    options.Zoom = c.zoom;
    options.Settings.Clip = c.clip;
    options.Settings.OnionSkin = c.onion;
    options.Settings.ShowWeapon = c.weapon;
    model.Animations[0].Frames = static_cast<std::uint8_t>(c.frames);
    // The point is set in both branches because the model carries over between cases; otherwise
    // the far point of the unclipped case would leak into the next one.
    model.Animations[0].Points[0][1] = c.clip ? TPoint{33, 41} : TPoint{90, 70};
    const ExportResult r = Run(ExportFormat::PngStrip);
    ASSERT_EQ(r.Error, "");
    // An animation with 0 frames still exports one picture, frame 0.
    const int frames = std::max(c.frames, 1);
    EXPECT_EQ(r.Frames, frames);
    std::vector<Canvas> composed;
    int width = 0, height = 0;
    for (int f = 0; f < frames; ++f) {
      composed.push_back(Composed(f));
      // All cells share the largest frame's size, so one grown frame widens the whole strip.
      width = std::max(width, composed.back().Width());
      height = std::max(height, composed.back().Height());
    }
    // Without this check the padding comparison could pass with no frame ever needing padding.
    if (!c.clip) {
      EXPECT_GT(width, kFrameSide) << "the case must grow a frame";
    }
    const Rgb strip = ReadPng(r.Bytes);
    ASSERT_EQ(strip.width, frames * width * c.zoom);
    ASSERT_EQ(strip.height, height * c.zoom);
    for (int y = 0; y < strip.height; ++y)
      for (int x = 0; x < strip.width; ++x) {
        // With 64-pixel frames at zoom 3 a cell is 192 wide: strip column 200 is in cell 1, at 200
        // % 192 = 8, which Expected reduces to canvas column 2.
        const int cell = x / (width * c.zoom);
        ASSERT_EQ(strip.At(x, y), Expected(composed[cell], x % (width * c.zoom), y, c.zoom)) << x << "," << y;
      }
  }
}

// Expands the computed loop into one frame number per tick and checks it against a real run of
// PlaybackTick, so the two cannot drift apart.
TEST_F(Export, LoopFollowsPlaybackTick) {
  struct Case {
    int frames, backAnim, wait;
  };
  // The rows include 0 frames, a wait of 0, a BackAnim above 1, and waits of 256 and 300, which do
  // not fit in the preview's one-byte tick count.
  const std::vector<Case> cases = {{1, 0, 3}, {1, 1, 3}, {0, 1, 2}, {2, 0, 1},   {2, 1, 4},  {3, 1, 1},
                                   {5, 1, 3}, {6, 0, 0}, {4, 2, 2}, {2, 0, 300}, {3, 1, 256}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.frames << " frames, BackAnim " << c.backAnim << ", wait " << c.wait);
    TModelAnimation a;
    a.Frames = static_cast<std::uint8_t>(c.frames);
    a.BackAnim = static_cast<std::uint8_t>(c.backAnim);
    a.WaitCount = static_cast<std::uint16_t>(c.wait);
    const std::vector<FrameShow> loop = PlaybackLoop(a);
    ASSERT_FALSE(loop.empty());
    EXPECT_EQ(loop.front().Frame, 0) << "the loop starts on frame 0";
    // The modulo also compares the last entry with the first, because the loop wraps. A loop of
    // one entry is left out, as its only neighbour is itself.
    for (std::size_t i = 0; loop.size() > 1 && i < loop.size(); ++i)
      EXPECT_NE(loop[i].Frame, loop[(i + 1) % loop.size()].Frame) << "neighbours that repeat are merged";
    // The loop tick by tick, and playback tick by tick from a standing start.
    std::vector<int> gif;
    // Each entry is repeated for its steps times the ticks per step. A ping-pong over three frames
    // holds both ends for two steps, so in steps it reads 0 0 1 2 2 1.
    for (const FrameShow& s : loop) gif.insert(gif.end(), std::size_t(s.Steps) * TicksPerFrame(a), s.Frame);
    const std::size_t period = gif.size();
    std::vector<int> played;
    PreviewState state;
    // Four periods are recorded: the first may hold a lead-in from the standing start, and the
    // other three must repeat the loop.
    for (std::size_t t = 0; t < 4 * period; ++t) {
      // The frame is recorded before the tick, so entry 0 is what shows before anything has moved.
      played.push_back(state.CurrentFrame);
      PlaybackTick(state, a);
    }
    // Past the first loop, playback is the GIF's loop over and over, from some point of it.
    std::optional<std::size_t> offset;
    // Playback may settle into the loop at any phase, so every starting point is tried until one
    // matches all three remaining periods.
    for (std::size_t o = 0; o < period && !offset; ++o) {
      bool same = true;
      for (std::size_t t = period; t < 4 * period && same; ++t) same = played[t] == gif[(t + o) % period];
      if (same) offset = o;
    }
    EXPECT_TRUE(offset.has_value()) << "playback never runs as the loop does";
  }
}

// Ticks are sixtieths of a second, rounded to the nearest hundredth by adding 30 before dividing
// by 60: 2 steps of 30 give 6030 / 60 = 100. A wait of 0 counts as 1, and the result stops at
// 65535, the largest delay a GIF field holds.
TEST_F(Export, DelaysInHundredths) {
  struct Case {
    int steps, wait, centiseconds;
  };
  for (const Case& c : std::vector<Case>{
           {1, 1, 2}, {1, 0, 2}, {2, 0, 3}, {1, 3, 5}, {1, 5, 8}, {1, 8, 13}, {2, 30, 100}, {1, 65535, 65535}})
    EXPECT_EQ(GifCentiseconds(c.steps, c.wait), c.centiseconds) << c.steps << " x " << c.wait;
}

// Checks the order, the delays and the pixels together: each decoded frame is compared with the
// composed frame that the order names, not with the frame of its own index.
TEST_F(Export, GifDecodesToTheComposedFramesInPlaybackOrder) {
  struct Case {
    const char* name;
    int backAnim, frames, zoom;
    std::vector<int> order;
    std::vector<int> delays;
  };
  // In the ping-pong row the end frames stay for two steps, (16 * 100 + 30) / 60 = 27, and the
  // middle frame for one, 13. Frame 1 is therefore stored twice.
  const std::vector<Case> cases = {
      {"forward", 0, 3, 1, {0, 1, 2}, {13, 13, 13}},
      {"ping-pong, zoomed", 1, 3, 2, {0, 1, 2, 1}, {27, 13, 27, 13}},
      {"no frames", 0, 0, 1, {0}, {13}},
  };
  // A delay past 255 ticks: the preview's one-byte tick count steps the frame every 256 ticks.
  {
    model.Animations[0].WaitCount = 300;
    const Gif gif = ReadGif(Run(ExportFormat::Gif).Bytes);
    ASSERT_FALSE(gif.frames.empty());
    // This gives 427 hundredths; a full 300 ticks would have been 500.
    EXPECT_EQ(gif.frames[0].delay, (256 * 100 + 30) / 60);
    // The delays in the table below assume a wait of 8, so it is put back.
    model.Animations[0].WaitCount = 8;
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    model.Animations[0].BackAnim = static_cast<std::uint8_t>(c.backAnim);
    model.Animations[0].Frames = static_cast<std::uint8_t>(c.frames);
    options.Zoom = c.zoom;
    const ExportResult r = Run(ExportFormat::Gif);
    ASSERT_EQ(r.Error, "");
    // A note would mean that a frame lost colours, and the exact comparison below could not hold.
    EXPECT_TRUE(r.Notes.empty());
    const Gif gif = ReadGif(r.Bytes);
    EXPECT_EQ(gif.width, 64 * c.zoom);
    EXPECT_EQ(gif.height, 64 * c.zoom);
    EXPECT_TRUE(gif.loopsForever);
    EXPECT_TRUE(gif.globalTable) << "every colour fits one table";
    ASSERT_EQ(gif.frames.size(), c.order.size());
    for (std::size_t i = 0; i < c.order.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(gif.frames[i].delay, c.delays[i]);
      EXPECT_FALSE(gif.frames[i].localTable);
      const Canvas frame = Composed(c.order[i]);
      for (int y = 0; y < gif.height; ++y)
        for (int x = 0; x < gif.width; ++x)
          ASSERT_EQ(gif.frames[i].pixels.At(x, y), Expected(frame, x, y, c.zoom)) << x << "," << y;
    }
  }
}

TEST_F(Export, FramesPastTheTableAreReducedAndNamed) {
  // Frames 0 and 2 have 150 colours each, none shared: each fits a table, the two do not fit one.
  // Frame 1 has 150 more, or a 4096-colour gradient, which is reduced.
  options.Settings.ShowWeapon = false;
  // Without weapon and mask, the colours in a frame are just those of the sheet plus the
  // background, so they can be counted.
  stores.AnimationMasks[0].Clear();
  Rgb reduced;
  // The gradient must come last: the checks after the loop compose frame 1 again and need that
  // sheet still in place.
  for (bool gradient : {false, true}) {
    SCOPED_TRACE(gradient ? "gradient" : "150 colours");
    SetSheet([gradient](int f, int fx, int fy) {
      if (f == 1 && gradient) return Px(fx * 4, fy * 4, 128);
      // The first 150 pixels are rows 0 and 1 and 22 pixels of row 2. Green numbers them and blue
      // is 50, 150 or 250 by frame, so no ink appears in two frames.
      const int i = fy * 64 + fx;
      return i < 150 ? Px(0, i, 50 + f * 100) : Px(0, 0, 0, 0);
    });
    const ExportResult r = Run(ExportFormat::Gif);
    ASSERT_EQ(r.Error, "");
    ASSERT_EQ(r.Notes.size(), gradient ? 1u : 0u);
    if (gradient) {
      EXPECT_NE(r.Notes[0].find("frame 1 has more than 256 colours"), std::string::npos) << r.Notes[0];
    }
    const Gif gif = ReadGif(r.Bytes);
    // Two frames of 150 inks and the shared background make 301 colours, past the 256 of one
    // table, so each frame has to carry its own.
    EXPECT_FALSE(gif.globalTable);
    ASSERT_EQ(gif.frames.size(), 3u);
    for (int f = 0; f < 3; ++f) {
      SCOPED_TRACE(f);
      EXPECT_TRUE(gif.frames[f].localTable);
      if (f == 1 && gradient) continue;
      const Canvas frame = Composed(f);
      for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
          ASSERT_EQ(gif.frames[f].pixels.At(x, y), Expected(frame, x, y, 1)) << x << "," << y;
    }
    // Kept for the checks after the loop, since the decoded GIF is gone by then.
    if (gradient) reduced = gif.frames[1].pixels;
  }

  // The reduced frame: at most 256 colours, each pixel near its own.
  const Canvas frame = Composed(1);
  std::set<std::vector<std::uint8_t>> colours;
  long long error = 0;
  int worst = 0;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      // Differences are measured per channel: the sum gives the average error and the maximum
      // catches a single pixel that is far off.
      const auto got = reduced.At(x, y), want = Expected(frame, x, y, 1);
      colours.insert(got);
      for (int k = 0; k < 3; ++k) {
        error += std::abs(got[k] - want[k]);
        worst = std::max(worst, std::abs(got[k] - want[k]));
      }
    }
  EXPECT_LE(colours.size(), 256u);
  EXPECT_GT(colours.size(), 200u) << "the table is used";
  EXPECT_LT(static_cast<double>(error) / (64 * 64 * 3), 3.0);
  EXPECT_LE(worst, 8);

  // The strip keeps every colour.
  const Rgb strip = ReadPng(Run(ExportFormat::PngStrip).Bytes);
  ASSERT_EQ(strip.width, 192);
  // Frame 1 is the strip's second cell, hence the offset of 64.
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) ASSERT_EQ(strip.At(64 + x, y), Expected(frame, x, y, 1));
}

// Tests both sides of the table limit, where an off-by-one would either reduce a frame that fits
// or overflow the table.
TEST_F(Export, AFrameOf256ColoursIsExactAndOneMoreIsReduced) {
  options.Settings.ShowWeapon = false;
  stores.AnimationMasks[0].Clear();
  model.Animations[0].Frames = 1;
  for (int inks : {255, 256}) {  // with the background colour: 256, 257
    SCOPED_TRACE(inks);
    SetSheet([inks](int, int fx, int fy) {
      // Red counts through the inks and the last of 256 has red 255, so all differ. Each ink
      // covers a single pixel, while the background covers the remaining 3840 or more.
      const int i = fy * 64 + fx;
      return i < inks ? Px(i % 256, i / 256, 77) : Px(0, 0, 0, 0);
    });
    const ExportResult r = Run(ExportFormat::Gif);
    ASSERT_EQ(r.Error, "");
    EXPECT_EQ(r.Notes.size(), inks == 255 ? 0u : 1u);
    const Gif gif = ReadGif(r.Bytes);
    ASSERT_EQ(gif.frames.size(), 1u);
    const Canvas frame = Composed(0);
    // Wrong pixels are counted rather than asserted one by one, because the reduced frame is
    // expected to have one or two.
    int wrong = 0;
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) wrong += gif.frames[0].pixels.At(x, y) != Expected(frame, x, y, 1);
    if (inks == 255) {
      EXPECT_EQ(wrong, 0);
    } else {
      EXPECT_GT(wrong, 0) << "257 colours cannot all be kept";
      EXPECT_LE(wrong, 2) << "one pair of single pixels merges, not the background";
    }
  }
}

TEST_F(Export, RefusesWhatItCannotShow) {
  struct Case {
    const char* name;
    int animation, zoom;
    bool clip;
    ExportFormat format;
    std::string says;
  };
  // The refused sizes follow from 4160-pixel frames: 3 x 4160 x 16 = 199680 for the strip, 4160 x
  // 16 = 66560 is past a GIF side, and 4160 x 15 = 62400 fits a side but fails on total size.
  // Clipped frames stay at 64, so zoom 64 gives only 4096.
  const std::vector<Case> cases = {
      {"nothing selected", -1, 1, true, ExportFormat::Gif, "no animation is selected"},
      {"beyond the catalogue", 2, 1, true, ExportFormat::PngStrip, "beyond the catalogue's 2 animation kinds"},
      {"zoom 0", 0, 0, true, ExportFormat::PngStrip, "zoom"},
      // A far weapon point grows the unclipped frame to 4160 pixels.
      {"strip too large", 0, 16, false, ExportFormat::PngStrip, "the strip would be 199680 x 1024 pixels at zoom 16"},
      {"GIF side", 0, 16, false, ExportFormat::Gif, "GIF holds at most 65535 a side"},
      {"GIF too large", 0, 15, false, ExportFormat::Gif, "the GIF's 3 frames would be 62400 x 960 pixels each"},
      {"clipped at zoom 64 still fits", 0, 64, true, ExportFormat::Gif, ""},
  };
  // Only frame 1 gets the far point, yet every frame of the export takes the grown size.
  model.Animations[0].Points[0][1] = {100000, 20};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    options.Settings.SelectedAnimation = c.animation;
    options.Zoom = c.zoom;
    options.Settings.Clip = c.clip;
    const ExportResult r = Run(c.format);
    EXPECT_NE(r.Error.find(c.says), std::string::npos) << r.Error;
    // A refusal carries no bytes, and the accepted row must carry some.
    EXPECT_EQ(r.Bytes.empty(), !c.says.empty());
    // What the window words itself: the cases past a bound.
    const std::string name = c.name;
    // The expected flag is read from the row's name, so renaming a row, or adding one with "large"
    // or "side" in it, changes what is tested.
    EXPECT_EQ(r.TooLarge, name.find("large") != std::string::npos || name.find("side") != std::string::npos);
  }

  // 245 frames, each grown to 4160 pixels, are within the pixel bound, but not a PNG's width.
  model.Animations[0].Frames = 245;
  // 245 points, one for each frame. The width is 245 x 4160 = 1019200, just over the PNG limit
  // although the strip is only 64 high.
  model.Animations[0].Points[0].assign(245, {100000, 20});
  // The loop above leaves its last row's clip and zoom in the options, so they are set again here.
  options.Settings.SelectedAnimation = 0;
  options.Settings.Clip = false;
  options.Zoom = 1;
  const ExportResult wide = Run(ExportFormat::PngStrip);
  EXPECT_NE(wide.Error.find("the strip would be 1019200 x 64 pixels at zoom 1, and PNG readers take at most 1000000 a "
                            "side; clip the frames"),
            std::string::npos)
      << wide.Error;
}

TEST(ExportFormat, FromTheName) {
  struct Case {
    const char* name;
    std::optional<ExportFormat> format;
  };
  // Case is ignored and only the last extension counts, so walk.gif.txt has no format. The dot is
  // required, but a name before it is not.
  for (const Case& c : std::vector<Case>{{"walk.png", ExportFormat::PngStrip},
                                         {"WALK.PnG", ExportFormat::PngStrip},
                                         {"a/b.gif", ExportFormat::Gif},
                                         {".GIF", ExportFormat::Gif},
                                         {"walk.gif.txt", std::nullopt},
                                         {"walkgif", std::nullopt},
                                         {"walk.jpg", std::nullopt},
                                         {"", std::nullopt}})
    EXPECT_EQ(ExportFormatOf(c.name), c.format) << c.name;
}

}  // namespace
}  // namespace vesmer
