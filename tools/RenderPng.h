#pragma once
// PNG output of the render command, through libpng: 8-bit RGB, no interlace.
#include <optional>
#include <string>

#include "image/Canvas.h"

namespace vesmer::cli {

// The canvas as PNG bytes, each canvas pixel zoom x zoom screen pixels (nearest neighbour);
// nullopt when libpng fails.
std::optional<std::string> EncodePng(const Canvas& canvas, int zoom);

}  // namespace vesmer::cli
