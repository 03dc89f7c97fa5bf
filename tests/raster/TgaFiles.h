#pragma once
// Small TGA files built byte by byte, for the reader's and the drawing tests.
#include <cstdint>
#include <string>
#include <vector>

#include "raster/TGA.h"
#include "support/TgaHeader.h"

namespace vesmer::testing {

inline std::string Bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s += static_cast<char>(v);
  return s;
}

// A 32-bit picture (descriptor 8) from pixels given top row first; the file stores the bottom row
// first, as the editor's files do.
inline std::string Tga32(int width, int height, const std::vector<TGAPixel>& topDown) {
  std::string f = TgaHeader(2, static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height), 32, 8);
  for (int y = height - 1; y >= 0; --y)
    for (int x = 0; x < width; ++x) {
      const TGAPixel& p = topDown[static_cast<std::size_t>(y) * width + x];
      f += static_cast<char>(p.Blue);
      f += static_cast<char>(p.Green);
      f += static_cast<char>(p.Red);
      f += static_cast<char>(p.Alpha);
    }
  return f;
}

// A store holding the given pixels (top row first), without going through a file.
inline TTGAFile Picture(int width, int height, const std::vector<TGAPixel>& topDown) {
  TTGAFile t;
  t.Allocate(static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) t.Row(y)[x] = topDown[static_cast<std::size_t>(y) * width + x];
  return t;
}

inline TTGAFile Solid(int width, int height, TGAPixel p) {
  return Picture(width, height, std::vector<TGAPixel>(static_cast<std::size_t>(width) * height, p));
}

// A pixel in the order people say colours: red, green, blue, then alpha.
constexpr TGAPixel Px(int r, int g, int b, int a = 255) {
  return TGAPixel{static_cast<std::uint8_t>(a), static_cast<std::uint8_t>(b), static_cast<std::uint8_t>(g),
                  static_cast<std::uint8_t>(r)};
}

}  // namespace vesmer::testing
