#pragma once
// Sheets made in memory for the tracking's tests and benchmark: a hand drawn in every frame at a
// known point, over a clear or a busy background.
#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "model/Model.h"
#include "raster/TGA.h"

namespace vesmer::testing {

enum class Backdrop {
  Clear,        // sprite art: nothing but the figure
  Noise,        // opaque noise, new in every frame
  StaticNoise,  // opaque noise, the same in every frame (the hand moves over it)
  ClearColour,  // clear, but each clear pixel keeps a colour of its own, new in every frame
};

// The hand: a disc of radius 4 whose colour runs across it, so that it matches itself in one place
// only, with a half-transparent rim.
inline bool HandPixel(int dx, int dy, TGAPixel& out) {
  const int d = dx * dx + dy * dy;
  if (d > 20) return false;
  out = TGAPixel{static_cast<std::uint8_t>(d > 12 ? 160 : 255), static_cast<std::uint8_t>(60 + 12 * (dy + 4)),
                 static_cast<std::uint8_t>(90 + 15 * (dx + 4)), static_cast<std::uint8_t>(230 - 9 * (dx + dy + 8))};
  return true;
}

// Draws the hand into frame `frame` around its frame-local point, clipped to the frame, its colour
// lightened by `lighter`.
inline void DrawHand(TTGAFile& sheet, int frame, TPoint at, int lighter = 0) {
  for (int dy = -4; dy <= 4; ++dy)
    for (int dx = -4; dx <= 4; ++dx) {
      const int x = at.X + dx, y = at.Y + dy;
      TGAPixel p;
      if (x < 0 || x >= kFrameSide || y < 0 || y >= kFrameSide || !HandPixel(dx, dy, p)) continue;
      for (std::uint8_t* c : {&p.Red, &p.Green, &p.Blue}) *c = static_cast<std::uint8_t>(std::min(*c + lighter, 255));
      sheet.Row(y)[frame * kFrameSide + x] = p;
    }
}

// A sheet of hands.size() frames, frame f's hand around hands[f] and lightened by f x `drift`;
// frames listed in `hidden` have none.
inline TTGAFile HandSheet(const std::vector<TPoint>& hands, Backdrop backdrop = Backdrop::Clear,
                          const std::vector<int>& hidden = {}, int drift = 0) {
  TTGAFile sheet;
  const int frames = static_cast<int>(hands.size());
  sheet.Allocate(static_cast<std::uint16_t>(frames * kFrameSide), kFrameSide);
  std::mt19937 random(7);
  std::vector<TGAPixel> still(kFrameSide * kFrameSide);
  for (TGAPixel& p : still) p = {255, std::uint8_t(random()), std::uint8_t(random()), std::uint8_t(random())};
  for (int f = 0; f < frames; ++f) {
    if (backdrop != Backdrop::Clear)
      for (int y = 0; y < kFrameSide; ++y)
        for (int x = 0; x < kFrameSide; ++x)
          sheet.Row(y)[f * kFrameSide + x] =
              backdrop == Backdrop::StaticNoise
                  ? still[static_cast<std::size_t>(y * kFrameSide + x)]
                  : TGAPixel{std::uint8_t(backdrop == Backdrop::ClearColour ? 0 : 255), std::uint8_t(random()),
                             std::uint8_t(random()), std::uint8_t(random())};
    bool skip = false;
    for (int h : hidden) skip = skip || h == f;
    if (!skip) DrawHand(sheet, f, hands[static_cast<std::size_t>(f)], f * drift);
  }
  return sheet;
}

// The hand's points along a path: from `first`, each frame moved by the next of `steps` (cycled).
inline std::vector<TPoint> Path(TPoint first, int frames, const std::vector<TPoint>& steps) {
  std::vector<TPoint> points{first};
  for (int f = 1; f < frames; ++f) {
    const TPoint s = steps[static_cast<std::size_t>(f - 1) % steps.size()];
    points.push_back({points.back().X + s.X, points.back().Y + s.Y});
  }
  return points;
}

}  // namespace vesmer::testing
