// One redraw of a typical preview, beside QPainter composing the same layers, and beside a memcpy
// of the layers' source bytes: a 40 x 20 weapon sprite, frame 3 (64 x 64) of a 640-wide sheet, the
// frame's mask tinted in the player colour, on a 64 x 64 canvas with the fixed size on.
// QPainter draws on ARGB32 premultiplied images with SourceOver; its mask is tinted once in advance,
// which only helps it. "ns/px" divides the time by the pixels the layers draw (800 + 2 x 4096).
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <chrono>
#include <cmath>
#include <cstring>
#include <vector>

#include "preview/Compose.h"

using namespace vesmer;

namespace {

constexpr int kFrame = 3;
constexpr double kDrawnPixels = 40 * 20 + 2 * 64 * 64;
const TColor kBackground = RGBColour(96, 128, 160);
const TColor kPlayer = RGBColour(220, 40, 40);

// Opacity of a soft-edged ellipse: opaque inside, a two-pixel blended rim, clear outside.
int Alpha(double x, double y, double cx, double cy, double rx, double ry) {
  const double d = std::sqrt((x - cx) * (x - cx) / (rx * rx) + (y - cy) * (y - cy) / (ry * ry));
  const double edge = (1.0 - d) * std::min(rx, ry) / 2.0;
  return edge >= 1.0 ? 255 : edge <= 0.0 ? 0 : int(edge * 255);
}

struct Scene {
  EditorCatalogue catalogue;
  TModel model;
  AnimationStores stores;
  TTGAFile gibsImage, gibsMask, backgroundImage;
  Canvas backgroundPicture;
  PreviewSettings settings;

  QImage qtWeapon, qtSheet, qtMask;

  Scene() {
    catalogue.AnimationKinds = {{"Walk", "Walk", 0, true}};
    catalogue.Suffixes = {""};
    catalogue.WeaponKinds.resize(1);
    catalogue.WeaponKinds[0].GripX = 10;
    catalogue.WeaponKinds[0].GripY = 5;
    catalogue.WeaponKinds[0].Sprites.resize(1);
    model.Animations.resize(1);
    model.Animations[0].Frames = 10;
    model.Animations[0].Points = {std::vector<TPoint>(10, TPoint{34, 36})};

    TTGAFile& weapon = catalogue.WeaponKinds[0].Sprites[0];
    weapon.Allocate(40, 20);
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 40; ++x) {
        // A barrel and a grip, hard-edged with a blended outline.
        const bool solid = (y >= 4 && y < 10) || (x >= 6 && x < 14 && y >= 10 && y < 18);
        const bool rim = (y == 3 || y == 10) || (x == 5 || x == 14);
        weapon.Row(y)[x] = TGAPixel{std::uint8_t(solid ? 255 : rim ? 96 : 0), 60, 60, std::uint8_t(40 + x)};
      }
    stores.AnimationSheets.resize(1);
    stores.AnimationMasks.resize(1);
    TTGAFile& sheet = stores.AnimationSheets[0];
    TTGAFile& mask = stores.AnimationMasks[0];
    sheet.Allocate(640, 64);
    mask.Allocate(640, 64);
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 640; ++x) {
        const int fx = x % 64;
        const int body = std::max(Alpha(fx, y, 32, 38, 14, 22), Alpha(fx, y, 32, 12, 9, 9));
        sheet.Row(y)[x] = TGAPixel{std::uint8_t(body), std::uint8_t(90 + fx), std::uint8_t(120 + y), 200};
        mask.Row(y)[x] = TGAPixel{std::uint8_t(std::min(body, Alpha(fx, y, 32, 36, 12, 10))), 230, 230, 230};
      }
    settings.BackgroundColour = kBackground;
    settings.PlayerColour = kPlayer;
    settings.SelectedAnimation = 0;
    settings.SelectedWeapon = 0;

    qtWeapon = ToQImage(weapon, 0);
    qtSheet = ToQImage(sheet, 0);
    qtMask = ToQImage(mask, kPlayer);
  }

  // The store as premultiplied ARGB; with a tint, the tinted colour (Qt has no per-draw tint).
  static QImage ToQImage(const TTGAFile& t, TColor tint) {
    QImage img(t.Width, t.Height, QImage::Format_ARGB32);
    for (int y = 0; y < t.Height; ++y)
      for (int x = 0; x < t.Width; ++x) {
        const TGAPixel p = t.Row(y)[x];
        int r = p.Red, g = p.Green, b = p.Blue;
        if (tint) r = r * RedOf(tint) / 255, g = g * GreenOf(tint) / 255, b = b * BlueOf(tint) / 255;
        img.setPixel(x, y, qRgba(r, g, b, p.Alpha));
      }
    return img.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  }
};

Scene& TheScene() {
  static Scene s;
  return s;
}

// Nanoseconds per drawn pixel, from the loop's own wall time.
class PerPixel {
 public:
  explicit PerPixel(benchmark::State& state) : state_(state), start_(std::chrono::steady_clock::now()) {}
  ~PerPixel() {
    const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start_).count();
    state_.counters["ns_per_px"] = ns / double(state_.iterations()) / kDrawnPixels;
  }

 private:
  benchmark::State& state_;
  std::chrono::steady_clock::time_point start_;
};

void BM_Compose_Ours(benchmark::State& state) {
  Scene& s = TheScene();
  PreviewState preview;
  preview.CurrentFrame = kFrame;
  Canvas canvas(64, 64, kFuchsia), gibs(32, 32, kFuchsia);
  const PreviewPictures pictures{s.stores, s.gibsImage, s.gibsMask, s.backgroundImage, s.backgroundPicture};
  PerPixel perPixel(state);  // reports when the function returns
  for (auto _ : state) {
    ComposePreview(s.catalogue, s.model, pictures, s.settings, preview, canvas, gibs);
    benchmark::DoNotOptimize(canvas.Bits());
  }
}

// As above with a new player colour on every redraw: the mask's tinted shares are worked out again
// each time (the window changes the colour only when the user picks one).
void BM_Compose_Ours_NewColourEachTime(benchmark::State& state) {
  Scene& s = TheScene();
  PreviewState preview;
  preview.CurrentFrame = kFrame;
  Canvas canvas(64, 64, kFuchsia), gibs(32, 32, kFuchsia);
  const PreviewPictures pictures{s.stores, s.gibsImage, s.gibsMask, s.backgroundImage, s.backgroundPicture};
  PreviewSettings settings = s.settings;
  PerPixel perPixel(state);  // reports when the function returns
  for (auto _ : state) {
    settings.PlayerColour ^= 1;
    ComposePreview(s.catalogue, s.model, pictures, settings, preview, canvas, gibs);
    benchmark::DoNotOptimize(canvas.Bits());
  }
}

void BM_Compose_QPainter(benchmark::State& state) {
  Scene& s = TheScene();
  QImage canvas(64, 64, QImage::Format_ARGB32_Premultiplied), gibs(32, 32, QImage::Format_ARGB32_Premultiplied);
  const QColor bg(RedOf(kBackground), GreenOf(kBackground), BlueOf(kBackground));
  PerPixel perPixel(state);  // reports when the function returns
  for (auto _ : state) {
    canvas.fill(bg);
    gibs.fill(bg);
    QPainter p(&canvas);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.drawImage(QPoint(34 - 10, 36 - 5), s.qtWeapon);
    p.drawImage(QPoint(0, 0), s.qtSheet, QRect(kFrame * 64, 0, 64, 64));
    p.drawImage(QPoint(0, 0), s.qtMask, QRect(kFrame * 64, 0, 64, 64));
    p.end();
    benchmark::DoNotOptimize(canvas.constBits());
  }
}

// Copying the layers' source pixels once: what moving the bytes alone costs.
void BM_Memcpy_SameBytes(benchmark::State& state) {
  const std::size_t bytes = std::size_t(kDrawnPixels) * 4;
  std::vector<std::uint8_t> from(bytes, 7), to(bytes);
  PerPixel perPixel(state);  // reports when the function returns
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
}

// The same redraw over a 4096 x 4096 background: a decoded picture (BMP, JPEG) beside a TGA of the
// same size. Only the 64 x 64 pixels that show should be touched, so both should cost about what
// the redraw costs without a background.
struct LargeBackgrounds {
  Canvas picture = Canvas(4096, 4096, RGBColour(20, 140, 60));
  TTGAFile tga;
  LargeBackgrounds() {
    tga.Allocate(4096, 4096);
    for (int y = 0; y < 4096; ++y)
      for (int x = 0; x < 4096; ++x) tga.Row(y)[x] = TGAPixel{60, 140, 20, 255};
  }
};
LargeBackgrounds& TheBackgrounds() {
  static LargeBackgrounds b;
  return b;
}

void ComposeOver(benchmark::State& state, bool tga) {
  Scene& s = TheScene();
  LargeBackgrounds& b = TheBackgrounds();
  PreviewState preview;
  preview.CurrentFrame = kFrame;
  preview.BackgroundIsTGA = tga;
  PreviewSettings settings = s.settings;
  settings.BackgroundOn = true;
  settings.Clip = true;
  Canvas canvas(64, 64, kFuchsia), gibs(32, 32, kFuchsia);
  const PreviewPictures pictures{s.stores, s.gibsImage, s.gibsMask, b.tga, b.picture};
  for (auto _ : state) {
    ComposePreview(s.catalogue, s.model, pictures, settings, preview, canvas, gibs);
    benchmark::DoNotOptimize(canvas.Bits());
  }
}
void BM_Compose_OverLargePicture(benchmark::State& state) { ComposeOver(state, false); }
void BM_Compose_OverLargeTga(benchmark::State& state) { ComposeOver(state, true); }

BENCHMARK(BM_Compose_Ours);
BENCHMARK(BM_Compose_OverLargePicture);
BENCHMARK(BM_Compose_OverLargeTga);
BENCHMARK(BM_Compose_Ours_NewColourEachTime);
BENCHMARK(BM_Compose_QPainter);
BENCHMARK(BM_Memcpy_SameBytes);

}  // namespace

BENCHMARK_MAIN();
