/*
 * Enlarges a canvas into a buffer of RGB rows, then has libpng compress it into a string held in
 * memory. libpng hands its output to Append piece by piece, and an error in it jumps back to the
 * setjmp, where the libpng structs are freed and the partial string is dropped.
 */
#include "RenderPng.h"

#include <png.h>

#include <cstdint>
#include <vector>

namespace vesmer::cli {

namespace {
void Append(png_structp png, png_bytep data, png_size_t size) {
  auto* out = static_cast<std::string*>(png_get_io_ptr(png));
  out->append(reinterpret_cast<const char*>(data), size);
}
// Given explicitly because libpng would otherwise install its own flush, which treats the io
// pointer as a FILE*; here it is a std::string*.
void NoFlush(png_structp) {}
// libpng reports errors by calling this, which must not return: it jumps back to EncodePng.
[[noreturn]] void Fail(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void Quiet(png_structp, png_const_charp) {}
}  // namespace

std::optional<std::string> EncodePng(const Canvas& canvas, int zoom) {
  const auto width = static_cast<png_uint_32>(canvas.Width()) * static_cast<png_uint_32>(zoom);
  const auto height = static_cast<png_uint_32>(canvas.Height()) * static_cast<png_uint_32>(zoom);
  // The rows are made before libpng runs: no C++ object is created between setjmp and longjmp.
  std::vector<std::uint8_t> rows(static_cast<std::size_t>(width) * 3 * height);
  std::vector<png_bytep> pointers(height);
  for (png_uint_32 y = 0; y < height; ++y) {
    const std::uint8_t* src = canvas.ScanLine(static_cast<int>(y / static_cast<png_uint_32>(zoom)));
    std::uint8_t* p = rows.data() + static_cast<std::size_t>(y) * width * 3;
    pointers[y] = p;
    for (int x = 0; x < canvas.Width(); ++x, src += 3)
      for (int k = 0; k < zoom; ++k) {
        *p++ = src[2];
        *p++ = src[1];
        *p++ = src[0];
      }
  }
  std::string out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, Fail, Quiet);
  if (!png) return std::nullopt;
  png_infop info = png_create_info_struct(png);
  // A null info skips the setjmp and shares its cleanup.
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return std::nullopt;
  }
  png_set_write_fn(png, &out, Append, NoFlush);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, 9);
  png_set_rows(png, info, pointers.data());
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

}  // namespace vesmer::cli
