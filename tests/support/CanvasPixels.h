/*
 * Brings a canvas pixel and a TColor to one struct of ints, so that tests compare them with == and
 * failures print decimal channels.
 */
#pragma once
// Reading canvas pixels in tests, with readable failure output.
#include <cstdint>
#include <ostream>

#include "raster/Canvas.h"

namespace vesmer::testing {

struct BGR {
  int b, g, r;
  friend bool operator==(const BGR&, const BGR&) = default;
};
inline std::ostream& operator<<(std::ostream& os, const BGR& p) {
  return os << "(r " << p.r << ", g " << p.g << ", b " << p.b << ")";
}

inline BGR At(const Canvas& c, int x, int y) {
  // Three bytes a pixel: x = 2 starts at byte 6.
  const std::uint8_t* p = c.ScanLine(y) + 3 * x;
  return {p[0], p[1], p[2]};
}
inline BGR Of(TColor c) { return {BlueOf(c), GreenOf(c), RedOf(c)}; }

}  // namespace vesmer::testing
