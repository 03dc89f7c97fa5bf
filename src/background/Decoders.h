#pragma once
// What the picture readers share inside the library: the size bound and the BMP reader.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>

#include "background/Background.h"
#include "raster/Canvas.h"
#include "raster/TGA.h"

namespace vesmer::picture_detail {

// The bound every background obeys: the TGA reader's pixel limit, and the canvas's side.
constexpr bool Fits(std::uint64_t width, std::uint64_t height) {
  return width <= std::uint64_t(Canvas::kMaxSide) && height <= std::uint64_t(Canvas::kMaxSide) &&
         width * height <= TTGAFile::kMaxPixels;
}
std::string TooLargeMessage(std::uint64_t width, std::uint64_t height);

// A picture file's bytes, up to the size no picture within the bound needs (512 MiB).
struct FileBytes {
  std::unique_ptr<std::uint8_t[]> data;  // not initialised first: the read fills it
  std::size_t size = 0;
};
// The file's bytes into bytes; the message (naming the file) otherwise.
std::optional<std::string> ReadPictureFile(const std::string& name, FileBytes& bytes);

// Whether a bitmap's bytes hold the pixel data its headers declare for a width x height picture, so
// that Qt's reader, which allocates from the header, never costs much more than the file's size.
bool HoldsItsPixels(const std::uint8_t* data, std::size_t size, std::uint64_t width, std::uint64_t height);

// LoadJpeg, or, without readRest, a decode that ends after the shown part's rows: restUnread then
// says whether rows (and checks) were left.
std::optional<std::string> LoadJpegPart(const std::uint8_t* data, std::size_t size, Canvas& out, std::stop_token stop,
                                        ShownPart shown, bool readRest, bool& restUnread);

// A Windows bitmap through Qt's reader; same rules as LoadJpeg.
std::optional<std::string> LoadBmp(const std::uint8_t* data, std::size_t size, Canvas& out);

}  // namespace vesmer::picture_detail
