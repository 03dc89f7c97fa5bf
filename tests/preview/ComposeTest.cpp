// Composition of the preview frame and the gibs preview: layering, growth and the fixed size.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "preview/Compose.h"
#include "raster/TgaFiles.h"
#include "support/CanvasPixels.h"

namespace vesmer {
namespace {

using testing::Picture;
using testing::Px;
using testing::Solid;

using testing::At;
using testing::BGR;
using testing::Of;

const TColor kBackground = RGBColour(10, 20, 30);
const TColor kPlayer = RGBColour(200, 100, 0);
const TGAPixel kBody = Px(250, 0, 0);
const TGAPixel kGun = Px(0, 250, 0);
const TGAPixel kClear = Px(0, 0, 0, 0);

// A picture of width x height, ink inside [x0, x1) x [y0, y1), transparent elsewhere.
TTGAFile Patch(int width, int height, int x0, int x1, int y0, int y1, TGAPixel ink) {
  std::vector<TGAPixel> px(static_cast<std::size_t>(width) * height, kClear);
  for (int y = y0; y < y1 && y < height; ++y)
    for (int x = x0; x < x1 && x < width; ++x) px[static_cast<std::size_t>(y) * width + x] = ink;
  return Picture(width, height, px);
}

// Two animation kinds (Walk shows the weapon, Die does not), one weapon with grip offset (4, 5).
class Compose : public ::testing::Test {
 protected:
  EditorCatalogue catalogue;
  TModel model;
  AnimationStores stores;
  TTGAFile gibsImage, gibsMask, backgroundImage;
  Canvas backgroundPicture;
  PreviewSettings settings;
  PreviewState state;
  Canvas preview{64, 64, kFuchsia};
  Canvas gibs{32, 32, kFuchsia};

  Compose() {
    catalogue.AnimationKinds = {{"Walk", "Walk", 0, true}, {"Die", "Die", 0, false}};
    catalogue.Suffixes = {""};
    catalogue.WeaponKinds.resize(1);
    catalogue.WeaponKinds[0].ID = "pistol";
    catalogue.WeaponKinds[0].GripX = 4;
    catalogue.WeaponKinds[0].GripY = 5;
    catalogue.WeaponKinds[0].Sprites.push_back(Solid(40, 20, kGun));
    model.Animations.resize(2);
    for (auto& a : model.Animations) {
      a.Frames = 3;
      a.Points = {{{24, 35}, {24, 35}, {24, 35}}};
    }
    // Frame 0 of the sheet: body in columns 0..19; the mask covers columns 0..9 of it.
    stores.AnimationSheets.push_back(Patch(192, 64, 0, 20, 0, 64, kBody));
    stores.AnimationMasks.push_back(Patch(192, 64, 0, 10, 0, 64, Px(255, 255, 255)));
    stores.AnimationSheets.emplace_back();
    stores.AnimationMasks.emplace_back();
    settings.BackgroundColour = kBackground;
    settings.PlayerColour = kPlayer;
    settings.SelectedAnimation = 0;
    settings.SelectedWeapon = 0;
  }

  bool Run() {
    PreviewPictures pictures{stores, gibsImage, gibsMask, backgroundImage, backgroundPicture};
    return ComposePreview(catalogue, model, pictures, settings, state, preview, gibs);
  }
};

TEST_F(Compose, LayersFromTheBottom) {
  state.BackgroundIsTGA = true;
  settings.BackgroundOn = true;
  backgroundImage = Solid(64, 64, Px(0, 0, 250));
  ASSERT_TRUE(Run());
  ASSERT_EQ(preview.Width(), 64);
  ASSERT_EQ(preview.Height(), 64);
  // The weapon is drawn at its point minus the grip: (20, 30), 40 x 20.
  EXPECT_EQ(At(preview, 2, 2), Of(kPlayer)) << "a white opaque mask pixel shows exactly the player colour";
  EXPECT_EQ(At(preview, 15, 2), (BGR{0, 0, 250})) << "body";
  EXPECT_EQ(At(preview, 15, 40), (BGR{0, 0, 250})) << "the body covers the weapon";
  EXPECT_EQ(At(preview, 5, 40), Of(kPlayer)) << "the mask covers the weapon";
  EXPECT_EQ(At(preview, 20, 30), (BGR{0, 250, 0})) << "the weapon's top-left";
  EXPECT_EQ(At(preview, 19, 29), (BGR{0, 0, 250}));
  EXPECT_EQ(At(preview, 59, 49), (BGR{0, 250, 0})) << "the weapon's bottom-right";
  EXPECT_EQ(At(preview, 30, 2), (BGR{250, 0, 0})) << "background picture";

  settings.BackgroundOn = false;
  ASSERT_TRUE(Run());
  EXPECT_EQ(At(preview, 30, 2), Of(kBackground)) << "background colour";
  EXPECT_EQ(At(preview, 30, 35), (BGR{0, 250, 0}));
  EXPECT_EQ(state.CurrentAnimation, 0);
  EXPECT_EQ(state.CurrentWeapon, 0);
}

TEST_F(Compose, SemiTransparentLayersBlend) {
  // Body at alpha 128 over the background colour; mask at alpha 128 over the body.
  stores.AnimationSheets[0] = Solid(64, 64, Px(200, 200, 200, 128));
  stores.AnimationMasks[0] = Patch(64, 64, 0, 1, 0, 1, Px(255, 255, 255, 128));
  settings.ShowWeapon = false;
  settings.BackgroundColour = RGBColour(100, 100, 100);
  settings.PlayerColour = RGBColour(255, 0, 0);
  ASSERT_TRUE(Run());
  EXPECT_EQ(At(preview, 5, 5), (BGR{149, 149, 149}));
  // r: 255*128*255/65535 = 127, + 149*127/255 = 74; g and b: 0 + 74
  EXPECT_EQ(At(preview, 0, 0), (BGR{74, 74, 201}));
}

TEST_F(Compose, FrameSelectsItsColumnsOfTheSheet) {
  std::vector<TGAPixel> px(192 * 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 192; ++x) px[y * 192 + x] = Px(x, y, 9);
  stores.AnimationSheets[0] = Picture(192, 64, px);
  stores.AnimationMasks[0].Clear();
  settings.ShowWeapon = false;
  state.CurrentFrame = 2;
  ASSERT_TRUE(Run());
  EXPECT_EQ(At(preview, 0, 0), (BGR{9, 0, 128}));
  EXPECT_EQ(At(preview, 63, 63), (BGR{9, 63, 191}));
}

TEST_F(Compose, WeaponOverlayConditions) {
  auto gunShown = [&] {
    EXPECT_TRUE(Run());
    return At(preview, 30, 35) == BGR{0, 250, 0};
  };
  EXPECT_TRUE(gunShown());
  settings.ShowWeapon = false;
  EXPECT_FALSE(gunShown()) << "check box off";
  settings.ShowWeapon = true;
  settings.SelectedWeapon = -1;
  EXPECT_FALSE(gunShown()) << "no weapon selected";
  EXPECT_EQ(state.CurrentWeapon, -1);
  settings.SelectedWeapon = 0;
  settings.SelectedAnimation = 1;
  EXPECT_FALSE(gunShown()) << "an animation kind without weapon";
  settings.SelectedAnimation = 0;
  catalogue.WeaponKinds[0].Sprites[0].Clear();
  EXPECT_FALSE(gunShown()) << "a missing sprite draws nothing";
}

TEST_F(Compose, WeaponAtTheCornerLosesItsGripRows) {
  std::vector<TGAPixel> px(40 * 20);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 40; ++x) px[y * 40 + x] = Px(x, y, 1);
  catalogue.WeaponKinds[0].Sprites[0] = Picture(40, 20, px);
  catalogue.WeaponKinds[0].GripX = 10;
  catalogue.WeaponKinds[0].GripY = 12;
  model.Animations[0].Points[0][0] = {0, 0};
  stores.AnimationSheets[0].Clear();
  stores.AnimationMasks[0].Clear();
  ASSERT_TRUE(Run());
  EXPECT_EQ(At(preview, 0, 0), (BGR{1, 12, 10}));
  EXPECT_EQ(At(preview, 29, 7), (BGR{1, 19, 39}));
  EXPECT_EQ(At(preview, 30, 0), Of(kBackground));
  EXPECT_EQ(At(preview, 0, 8), Of(kBackground));
}

TEST_F(Compose, FixedSizeCropsWhatTheWeaponAdds) {
  model.Animations[0].Points[0][0] = {54, 5};  // drawn at X = 50, 40 wide
  settings.Clip = false;
  ASSERT_TRUE(Run());
  EXPECT_EQ(preview.Width(), 90);
  EXPECT_EQ(preview.Height(), 64);
  const Canvas grown = preview;

  settings.Clip = true;
  ASSERT_TRUE(Run());
  ASSERT_EQ(preview.Width(), 64);
  ASSERT_EQ(preview.Height(), 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) ASSERT_EQ(At(preview, x, y), At(grown, x, y)) << x << "," << y;

  // The canvas is back to 64 x 64 on the next redraw, clip or not.
  model.Animations[0].Points[0][0] = {24, 35};
  settings.Clip = false;
  ASSERT_TRUE(Run());
  EXPECT_EQ(preview.Width(), 64);
}

// Unclipped growth stops 4096 pixels past the 64 x 64 frame: a far point costs at most a
// 4160 x 4160 canvas (52 MB), not the 800 MB of the canvas's own side bound, on every redraw.
constexpr int kGrowthBound = 64 + 4096;

TEST_F(Compose, FarWeaponPointsStayBounded) {
  for (TPoint p : {TPoint{1000, 700}, TPoint{INT_MAX, 10}, TPoint{INT_MIN, INT_MIN}, TPoint{-50, 1000},
                   TPoint{16000, 16000}, TPoint{4100, 4000}}) {
    SCOPED_TRACE(::testing::Message() << p.X << ":" << p.Y);
    model.Animations[0].Points[0][0] = p;
    settings.Clip = false;
    ASSERT_TRUE(Run());
    EXPECT_LE(preview.Width(), kGrowthBound);
    EXPECT_LE(preview.Height(), kGrowthBound);
    const Canvas grown = preview;
    settings.Clip = true;
    ASSERT_TRUE(Run());
    ASSERT_EQ(preview.Width(), 64);
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) ASSERT_EQ(At(preview, x, y), At(grown, x, y)) << x << "," << y;
  }
  EXPECT_EQ(At(preview, 30, 35), Of(kBackground));

  // Within the bound a weapon still shows whole, and so does a background picture beyond it.
  model.Animations[0].Points[0][0] = {4100, 4000};  // drawn at 4096, 3995: 40 x 20
  settings.Clip = false;
  ASSERT_TRUE(Run());
  EXPECT_EQ(preview.Width(), 4136);
  EXPECT_EQ(preview.Height(), 4015);
  EXPECT_EQ(At(preview, 4135, 4014), Of(RGBColour(0, 250, 0)));
  model.Animations[0].Points[0][0] = {24, 35};
  settings.BackgroundOn = true;
  backgroundPicture = Canvas(5000, 70, RGBColour(1, 2, 3));
  ASSERT_TRUE(Run());
  EXPECT_EQ(preview.Width(), 5000);
  EXPECT_EQ(preview.Height(), 70);
  EXPECT_EQ(At(preview, 4999, 69), Of(RGBColour(1, 2, 3)));
  state.BackgroundIsTGA = true;
  backgroundImage = Solid(10, 4300, kGun);
  ASSERT_TRUE(Run());
  EXPECT_EQ(preview.Width(), 64);
  EXPECT_EQ(preview.Height(), 4300);
}

// Frames and points the model or the sheet does not have draw nothing.
TEST_F(Compose, MissingPartsOfTheFrame) {
  struct Case {
    const char* what;
    int frame;
    int sheetHeight;
    bool gun, body;  // shown at (30, 35) and (15, 2)
  };
  const std::vector<Case> cases = {
      {"frame 1 of a one-frame sheet: weapon, no body", 1, 64, true, false},
      {"frame beyond the points: no weapon", 3, 64, false, false},
      {"frame far beyond", INT_MAX, 64, false, false},
      {"negative frame", -1, 64, false, false},
      {"sheet lower than 64 rows: only its rows", 0, 2, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    stores.AnimationSheets[0] = Patch(64, c.sheetHeight, 0, 20, 0, 64, kBody);
    stores.AnimationMasks[0] = Patch(64, c.sheetHeight, 0, 10, 0, 64, Px(255, 255, 255));
    state.CurrentFrame = c.frame;
    ASSERT_TRUE(Run());
    ASSERT_EQ(preview.Width(), 64);
    ASSERT_EQ(preview.Height(), 64);
    EXPECT_EQ(At(preview, 30, 35) == (BGR{0, 250, 0}), c.gun);
    EXPECT_EQ(At(preview, 15, 1) == (BGR{0, 0, 250}), c.body);
    EXPECT_EQ(At(preview, 15, 2), Of(kBackground));
  }
}

TEST_F(Compose, Backgrounds) {
  settings.BackgroundOn = true;
  settings.ShowWeapon = false;

  // A 24-bit TGA hides the colour; a fully transparent one shows only the colour.
  state.BackgroundIsTGA = true;
  backgroundImage = Solid(80, 70, Px(1, 2, 3));
  ASSERT_TRUE(Run());
  EXPECT_EQ(At(preview, 63, 63), (BGR{3, 2, 1}));
  settings.Clip = false;
  ASSERT_TRUE(Run());
  EXPECT_EQ(preview.Width(), 80) << "the picture is shown whole";
  EXPECT_EQ(preview.Height(), 70);
  EXPECT_EQ(At(preview, 79, 69), (BGR{3, 2, 1}));
  EXPECT_EQ(At(preview, 15, 2), (BGR{0, 0, 250}));
  backgroundImage = Solid(64, 64, kClear);
  settings.Clip = true;
  ASSERT_TRUE(Run());
  EXPECT_EQ(At(preview, 63, 63), Of(kBackground));

  // A BMP or JPEG picture replaces the canvas, size included, and is cut to 64 x 64 when asked.
  state.BackgroundIsTGA = false;
  backgroundPicture = Canvas(100, 40, RGBColour(7, 7, 7));
  settings.Clip = false;
  ASSERT_TRUE(Run());
  EXPECT_EQ(preview.Width(), 100);
  EXPECT_EQ(preview.Height(), 64) << "the frame grows the picture to its 64 rows";
  EXPECT_EQ(At(preview, 99, 39), Of(RGBColour(7, 7, 7)));
  EXPECT_EQ(At(preview, 99, 40), Of(kBackground)) << "grown area takes the background colour";
  EXPECT_EQ(At(preview, 15, 50), (BGR{0, 0, 250}));
  settings.Clip = true;
  ASSERT_TRUE(Run());
  EXPECT_EQ(preview.Width(), 64);
  EXPECT_EQ(At(preview, 63, 39), Of(RGBColour(7, 7, 7)));

  // A small picture: the fixed size fills the rest with the background colour.
  backgroundPicture = Canvas(32, 16, RGBColour(7, 7, 7));
  ASSERT_TRUE(Run());
  EXPECT_EQ(At(preview, 31, 15), Of(RGBColour(7, 7, 7)));
  EXPECT_EQ(At(preview, 40, 40), Of(kBackground));

  // No picture ever loaded: as with the option off under the fixed size; without it the empty
  // canvas grows to the sheet's full size, background colour with the frame at the left.
  backgroundPicture = Canvas();
  ASSERT_TRUE(Run());
  const Canvas fixed = preview;
  settings.BackgroundOn = false;
  ASSERT_TRUE(Run());
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) ASSERT_EQ(At(preview, x, y), At(fixed, x, y));
  settings.BackgroundOn = true;
  settings.Clip = false;
  ASSERT_TRUE(Run());
  EXPECT_EQ(preview.Width(), 192);
  EXPECT_EQ(preview.Height(), 64);
  EXPECT_EQ(At(preview, 15, 2), (BGR{0, 0, 250}));
  EXPECT_EQ(At(preview, 100, 2), Of(kBackground));
  EXPECT_EQ(preview.BrushColour, kBackground);
}

TEST_F(Compose, GibsAndNoSelection) {
  gibsImage = Solid(40, 10, Px(50, 60, 70));
  gibsMask = Patch(40, 10, 0, 1, 0, 1, Px(255, 255, 255));
  settings.SelectedAnimation = -1;
  EXPECT_FALSE(Run());
  EXPECT_EQ(state.CurrentAnimation, -1);
  // The preview holds only the background; the gibs are drawn all the same.
  EXPECT_EQ(preview.Width(), 64);
  EXPECT_EQ(At(preview, 15, 2), Of(kBackground));
  EXPECT_EQ(gibs.Width(), 40);
  EXPECT_EQ(gibs.Height(), 32) << "the gibs canvas only ever grows";
  EXPECT_EQ(At(gibs, 0, 0), Of(kPlayer));
  EXPECT_EQ(At(gibs, 39, 9), (BGR{70, 60, 50}));
  EXPECT_EQ(At(gibs, 0, 31), Of(kBackground));

  settings.SelectedAnimation = 2;  // beyond the catalogue
  EXPECT_FALSE(Run());
}

}  // namespace
}  // namespace vesmer

namespace vesmer {
namespace {

TEST_F(Compose, OnionSkinShowsThePreviousFrameFaintlyUnderThisOneAndThePointsPath) {
  // Frame 0 has the body (columns 0..19); frame 1 is empty. The weapon points move right by 10.
  model.Animations[0].Points = {{{24, 35}, {34, 35}, {44, 35}}};
  settings.ShowWeapon = true;
  state.CurrentFrame = 1;
  ASSERT_TRUE(Run());
  const BGR plain = At(preview, 15, 2);
  EXPECT_EQ(plain, Of(kBackground)) << "frame 1 has no body there";

  settings.OnionSkin = true;
  ASSERT_TRUE(Run());
  // Frame 0's body shows faintly over the background: between the two, nearer the background.
  const BGR ghost = At(preview, 15, 2), background = Of(kBackground);
  EXPECT_NE(ghost, background);
  EXPECT_LT(std::abs(ghost.r - background.r), std::abs(int(kBody.Red) - background.r) / 2);
  EXPECT_GT(std::abs(ghost.r - background.r), 0);
  // The path from frame 0's point to frame 1's and on to frame 2's, the current point in white.
  EXPECT_EQ(At(preview, 34, 35), (BGR{255, 255, 255}));
  EXPECT_EQ(At(preview, 29, 35), (BGR{0, 220, 255})) << "on the line between the first two points";
  EXPECT_EQ(At(preview, 24, 35), (BGR{0, 160, 255})) << "another frame's point";
  // Frame 0 has no previous frame: no ghost, the path still shows.
  state.CurrentFrame = 0;
  ASSERT_TRUE(Run());
  EXPECT_EQ(At(preview, 24, 35), (BGR{255, 255, 255}));
  // Off again, nothing of it remains.
  settings.OnionSkin = false;
  state.CurrentFrame = 1;
  ASSERT_TRUE(Run());
  EXPECT_EQ(At(preview, 15, 2), plain);
  EXPECT_NE(At(preview, 29, 35), (BGR{0, 220, 255}));
}

}  // namespace
}  // namespace vesmer
