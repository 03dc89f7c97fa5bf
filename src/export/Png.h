#pragma once
// PNG output through libpng: 8-bit RGB, no interlace, the strongest compression. Used by render,
// the export and the window.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "raster/Canvas.h"

namespace vesmer {

// The canvas as PNG bytes, each canvas pixel zoom x zoom screen pixels (nearest neighbour);
// nullopt when libpng fails.
std::optional<std::string> EncodePng(const Canvas& canvas, int zoom);

// A picture handed over a row at a time, so that one wider than a canvas may be (a strip of
// frames) never needs to be held whole: row(y, rgb) fills width x 3 bytes, red, green, blue, for
// row y; it is called once per row, top first, and must not throw. nullopt when libpng fails.
using PngRowSource = std::function<void(std::uint32_t y, std::uint8_t* rgb)>;
std::optional<std::string> EncodePng(std::uint32_t width, std::uint32_t height, const PngRowSource& row);

}  // namespace vesmer
