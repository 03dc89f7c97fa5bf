#include "export/Png.h"

#include <png.h>

#include <vector>

namespace vesmer {

namespace {
void Append(png_structp png, png_bytep data, png_size_t size) {
  auto* out = static_cast<std::string*>(png_get_io_ptr(png));
  out->append(reinterpret_cast<const char*>(data), size);
}
void NoFlush(png_structp) {}
// libpng reports errors by calling this, which must not return: it jumps back to EncodePng.
[[noreturn]] void Fail(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void Quiet(png_structp, png_const_charp) {}
}  // namespace

std::optional<std::string> EncodePng(std::uint32_t width, std::uint32_t height, const PngRowSource& row) {
  // Everything with a destructor is made before libpng runs: a longjmp past it would skip it.
  std::vector<std::uint8_t> line(static_cast<std::size_t>(width) * 3);
  std::string out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, Fail, Quiet);
  if (!png) return std::nullopt;
  png_infop info = png_create_info_struct(png);
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return std::nullopt;
  }
  png_set_write_fn(png, &out, Append, NoFlush);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, 9);
  // Row by row, as png_write_png writes a whole picture (the same bytes), with one row held.
  png_write_info(png, info);
  for (std::uint32_t y = 0; y < height; ++y) {
    row(y, line.data());
    png_write_row(png, line.data());
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out;
}

std::optional<std::string> EncodePng(const Canvas& canvas, int zoom) {
  const auto z = static_cast<std::uint32_t>(zoom);
  const auto width = static_cast<std::uint32_t>(canvas.Width()) * z;
  const auto height = static_cast<std::uint32_t>(canvas.Height()) * z;
  return EncodePng(width, height, [&](std::uint32_t y, std::uint8_t* p) {
    const std::uint8_t* src = canvas.ScanLine(static_cast<int>(y / z));
    for (int x = 0; x < canvas.Width(); ++x, src += 3)
      for (std::uint32_t k = 0; k < z; ++k) {
        *p++ = src[2];
        *p++ = src[1];
        *p++ = src[0];
      }
  });
}

}  // namespace vesmer
