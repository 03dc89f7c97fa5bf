// Any bytes as a JPEG background, through the in-memory decoder: it must neither crash, nor exit,
// nor allocate past its bound; a refusal leaves the canvas as it was, and a picture it accepts fits
// the bound. Its clipped frame's corner alone is refused with the same words, or holds the same
// pixels as the whole picture's corner.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "background/Background.h"
#include "raster/TGA.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vesmer::Canvas canvas(2, 2, 0x010203);
  canvas.ScanLine(1)[5] = 0x77;
  const auto error = vesmer::LoadJpeg(data, size, canvas);
  if (error) {
    const vesmer::Canvas untouched = [] {
      vesmer::Canvas c(2, 2, 0x010203);
      c.ScanLine(1)[5] = 0x77;
      return c;
    }();
    if (canvas.Width() != 2 || canvas.Height() != 2 || std::memcmp(canvas.Bits(), untouched.Bits(), 12) != 0)
      std::abort();
    vesmer::Canvas corner;
    if (vesmer::LoadJpeg(data, size, corner, {}, {64, 64}) != error) std::abort();
    return 0;
  }
  const std::size_t w = std::size_t(canvas.Width()), h = std::size_t(canvas.Height());
  if (w == 0 || h == 0 || w * h > vesmer::TTGAFile::kMaxPixels || canvas.BrushColour != 0x010203) std::abort();
  // The corners are there (the sanitizer checks the reads).
  volatile std::uint8_t sum = canvas.ScanLine(0)[0] + canvas.ScanLine(int(h) - 1)[3 * w - 1];
  (void)sum;
  vesmer::Canvas corner;
  if (vesmer::LoadJpeg(data, size, corner, {}, {64, 64})) std::abort();
  const int cw = std::min(canvas.Width(), 64), ch = std::min(canvas.Height(), 64);
  if (corner.Width() != cw || corner.Height() != ch) std::abort();
  for (int y = 0; y < ch; ++y)
    if (std::memcmp(corner.ScanLine(y), canvas.ScanLine(y), std::size_t(cw) * 3) != 0) std::abort();
  return 0;
}
