// Any bytes as a TGA file: the reader must neither crash nor allocate past its bound, and whatever
// it loads must draw within the canvas bound.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "raster/Canvas.h"
#include "raster/TGA.h"

namespace {
std::int32_t Word(const std::uint8_t* data, std::size_t size, std::size_t at) {
  std::uint32_t v = 0;
  for (std::size_t i = 0; i < 4; ++i) v = v << 8 | (at + i < size ? data[at + i] : 0);
  return static_cast<std::int32_t>(v);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vesmer::fuzz::Quiet();
  const std::string path = vesmer::fuzz::WriteTemp("picture.tga", {reinterpret_cast<const char*>(data), size});
  vesmer::TTGAFile t;
  const bool loaded = t.LoadFromFile(path);
  if (loaded != t.Loaded) std::abort();
  if (!loaded) return 0;
  if (std::size_t(t.Width) * t.Height > vesmer::TTGAFile::kMaxPixels) std::abort();
  if (t.Width > 0 && t.Height > 0) {
    // The corners are there (the sanitizer checks the reads).
    volatile std::uint8_t sum = t.Row(0)[0].Alpha + t.Row(t.Height - 1)[t.Width - 1].Red;
    (void)sum;
  }

  // Draw with positions and a rectangle taken from the file's own tail, bounded as the fixed-size
  // preview is, and once unbounded when the picture is small.
  const std::int32_t x = Word(data, size, size >= 4 ? size - 4 : 0);
  const std::int32_t y = Word(data, size, size >= 8 ? size - 8 : 0);
  const vesmer::TTGAFile::TRect rect{Word(data, size, 18), Word(data, size, 22), Word(data, size, 26),
                                     Word(data, size, 30)};
  vesmer::Canvas canvas(64, 64, vesmer::kFuchsia);
  t.DrawRectWithin(canvas, x % 512, y % 512, rect, 256, 256);
  t.DrawTintedRectWithin(canvas, x, y, static_cast<vesmer::TColor>(x), rect, 256, 256);
  if (canvas.Width() > 256 || canvas.Height() > 256) std::abort();
  if (std::size_t(t.Width) * t.Height <= 4096) {
    vesmer::Canvas free(8, 8, vesmer::kFuchsia);
    t.Draw(free, x % 4096, y % 4096);
    t.DrawTinted(free, -(x % 64), -(y % 64), 0xFFFFFF);
    if (free.Width() > vesmer::Canvas::kMaxSide || free.Height() > vesmer::Canvas::kMaxSide) std::abort();
  }
  return 0;
}
