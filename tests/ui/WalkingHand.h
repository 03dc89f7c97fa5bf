#pragma once
// An 8-frame Walk sheet whose hand the tracking can follow: a 7 x 7 hand of four colours on a clear
// sheet, so that it matches only where it is, 2 right and 1 down a frame from 20:30, hidden in frame 5.
#include <array>
#include <string>

#include "model/Model.h"
#include "ui/WindowFixture.h"

namespace vesmer::testing {

inline TPoint Hand(int f) { return {20 + 2 * f, 30 + f}; }
inline constexpr int kHidden = 5;

inline std::string WalkSheet() {
  return MakeTGA(8 * 64, 64, [](int x, int y) -> std::array<unsigned char, 4> {
    const int f = x / 64;
    const TPoint h = Hand(f);
    const int dx = x % 64 - h.X, dy = y - h.Y;
    if (f == kHidden || dx < -3 || dx > 3 || dy < -3 || dy > 3) return {0, 0, 0, 0};
    return {static_cast<unsigned char>(dx < 0 ? 200 : 40), static_cast<unsigned char>(dy < 0 ? 180 : 60),
            static_cast<unsigned char>(dx * dx + dy * dy < 3 ? 250 : 90), 255};
  });
}

}  // namespace vesmer::testing
