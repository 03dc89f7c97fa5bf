#pragma once
// What the picture readers share inside the library: the size bound and the BMP reader.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "raster/Canvas.h"
#include "raster/TGA.h"

namespace vesmer::picture_detail {

// The bound every background obeys: the TGA reader's pixel limit, and the canvas's side.
constexpr bool Fits(std::uint64_t width, std::uint64_t height) {
  return width <= std::uint64_t(Canvas::kMaxSide) && height <= std::uint64_t(Canvas::kMaxSide) &&
         width * height <= TTGAFile::kMaxPixels;
}
std::string TooLargeMessage(std::uint64_t width, std::uint64_t height);

// A Windows bitmap through Qt's reader; same rules as LoadJpeg.
std::optional<std::string> LoadBmp(const std::uint8_t* data, std::size_t size, Canvas& out);

}  // namespace vesmer::picture_detail
