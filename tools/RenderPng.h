#pragma once
// A minimal PNG writer for the render command: 8-bit RGB, no interlace, zlib through Qt Core.
#include <string>

#include "image/Canvas.h"

namespace vesmer::cli {

// The canvas as PNG bytes, each canvas pixel zoom x zoom screen pixels (nearest neighbour).
std::string EncodePng(const Canvas& canvas, int zoom);

}  // namespace vesmer::cli
