// Any bytes as a BMP background, through Qt's reader as the window and vesmer-cli use it: no crash,
// no allocation past the bound; a refusal leaves the canvas as it was, and a picture it accepts fits
// the bound and keeps the canvas's brush colour.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "background/QtBitmap.h"
#include "raster/TGA.h"

namespace {
vesmer::Canvas Before() {
  vesmer::Canvas c(2, 2, 0x010203);
  c.ScanLine(1)[5] = 0x77;
  return c;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const vesmer::Canvas untouched = Before();
  vesmer::Canvas canvas = Before();
  if (vesmer::LoadQtBitmap(data, size, canvas)) {
    if (canvas.Width() != 2 || canvas.Height() != 2 || std::memcmp(canvas.Bits(), untouched.Bits(), 12) != 0)
      std::abort();
    return 0;
  }
  const std::size_t w = std::size_t(canvas.Width()), h = std::size_t(canvas.Height());
  if (w == 0 || h == 0 || w > vesmer::Canvas::kMaxSide || h > vesmer::Canvas::kMaxSide ||
      w * h > vesmer::TTGAFile::kMaxPixels || canvas.BrushColour != 0x010203)
    std::abort();
  volatile std::uint8_t sum = canvas.ScanLine(0)[0] + canvas.ScanLine(int(h) - 1)[3 * w - 1];
  (void)sum;
  return 0;
}
