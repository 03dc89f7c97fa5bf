#include "raster/Canvas.h"

#include <algorithm>
#include <cstring>

namespace vesmer {

namespace {
int ClampSide(int side) { return std::clamp(side, 0, Canvas::kMaxSide); }

// Writes count pixels of colour as blue, green, red bytes.
void FillPixels(std::uint8_t* p, std::size_t count, TColor colour) {
  if (count == 0) return;
  // Sixteen pixels (48 bytes, a whole number of 8-byte words) are written directly; the filled run
  // is then doubled until it covers the span: few calls, each a plain copy.
  const std::uint8_t bgr[3] = {BlueOf(colour), GreenOf(colour), RedOf(colour)};
  std::uint8_t first[48];
  for (int i = 0; i < 48; ++i) first[i] = bgr[i % 3];
  std::size_t done = std::min<std::size_t>(count, 16);
  std::memcpy(p, first, done * 3);
  while (done < count) {
    std::size_t n = std::min(done, count - done);
    std::memcpy(p + done * 3, p, n * 3);
    done += n;
  }
}
}  // namespace

namespace {
PictureMemory<std::uint8_t> Pixels(std::size_t bytes) {
  return PictureMemory<std::uint8_t>(static_cast<std::uint8_t*>(AllocatePictureMemory(bytes)));
}
}  // namespace

Canvas Canvas::Unfilled(int width, int height, TColor brush) {
  Canvas c;
  c.BrushColour = brush;
  c.width_ = ClampSide(width);
  c.height_ = ClampSide(height);
  c.data_ = Pixels(c.Bytes());
  return c;
}

Canvas::Canvas(int width, int height, TColor brush) : Canvas(Unfilled(width, height, brush)) { Fill(); }

Canvas::Canvas(const Canvas& other) : Canvas(Unfilled(other.width_, other.height_, other.BrushColour)) {
  if (Bytes() > 0) std::memcpy(data_.get(), other.data_.get(), Bytes());
}

Canvas& Canvas::operator=(const Canvas& other) {
  if (this == &other) return *this;
  // The same size reuses the rows already held: a redraw copies its background picture each time.
  if (other.width_ != width_ || other.height_ != height_ || !data_) {
    *this = Unfilled(other.width_, other.height_, other.BrushColour);
  }
  BrushColour = other.BrushColour;
  if (Bytes() > 0) std::memcpy(data_.get(), other.data_.get(), Bytes());
  return *this;
}

void Canvas::AssignTopLeft(const Canvas& source, int width, int height) {
  width = std::min(ClampSide(width), source.width_);
  height = std::min(ClampSide(height), source.height_);
  if (width != width_ || height != height_ || !data_) {
    data_ = Pixels(static_cast<std::size_t>(width) * height * 3);
    width_ = width;
    height_ = height;
  }
  const std::size_t bytes = static_cast<std::size_t>(width) * 3;
  for (int y = 0; y < height && bytes > 0; ++y) std::memcpy(ScanLine(y), source.ScanLine(y), bytes);
}

void Canvas::SetSize(int width, int height) {
  width = ClampSide(width);
  height = ClampSide(height);
  if (width == width_ && height == height_) return;
  const std::size_t newStride = static_cast<std::size_t>(width) * 3;
  if (width == width_ && height < height_) {
    // Fewer of the same rows: the kept rows stay where they are.
    height_ = height;
    return;
  }
  PictureMemory<std::uint8_t> next = Pixels(newStride * height);
  const int keepRows = std::min(height, height_);
  const int keepCols = std::min(width, width_);
  for (int y = 0; y < height; ++y) {
    std::uint8_t* row = next.get() + newStride * y;
    int from = 0;
    if (y < keepRows && keepCols > 0) {
      std::memcpy(row, ScanLine(y), static_cast<std::size_t>(keepCols) * 3);
      from = keepCols;
    }
    FillPixels(row + static_cast<std::size_t>(from) * 3, static_cast<std::size_t>(width - from), BrushColour);
  }
  data_.swap(next);
  width_ = width;
  height_ = height;
}

void Canvas::Fill() {
  // The rows are contiguous, so the whole canvas is one run of pixels.
  if (data_) FillPixels(data_.get(), static_cast<std::size_t>(width_) * height_, BrushColour);
}

}  // namespace vesmer
