#pragma once
#include <cstdint>

namespace vesmer {

// Red + 256 x green + 65536 x blue, the window system's colour word.
using TColor = std::uint32_t;
constexpr TColor RGBColour(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return TColor(r) | (TColor(g) << 8) | (TColor(b) << 16);
}
constexpr std::uint8_t RedOf(TColor c) { return c & 0xFF; }
constexpr std::uint8_t GreenOf(TColor c) { return (c >> 8) & 0xFF; }
constexpr std::uint8_t BlueOf(TColor c) { return (c >> 16) & 0xFF; }
// clFuchsia, the brush the canvases start with.
constexpr TColor kFuchsia = RGBColour(255, 0, 255);

}  // namespace vesmer
