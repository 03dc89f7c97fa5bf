#include "image/Canvas.h"

#include <algorithm>
#include <cstring>

namespace vesmer {

namespace {
int ClampSide(int side) { return std::clamp(side, 0, Canvas::kMaxSide); }

// Writes count pixels of colour as blue, green, red bytes.
void FillPixels(std::uint8_t* p, std::size_t count, TColor colour) {
  if (count == 0) return;
  const std::uint8_t bgr[3] = {BlueOf(colour), GreenOf(colour), RedOf(colour)};
  std::memcpy(p, bgr, 3);
  // Double the filled run until it covers the span: few calls, each a plain copy.
  std::size_t done = 1;
  while (done < count) {
    std::size_t n = std::min(done, count - done);
    std::memcpy(p + done * 3, p, n * 3);
    done += n;
  }
}
}  // namespace

Canvas::Canvas(int width, int height, TColor brush) : BrushColour(brush) {
  width_ = ClampSide(width);
  height_ = ClampSide(height);
  data_.resize(static_cast<std::size_t>(width_) * height_ * 3);
  Fill();
}

void Canvas::SetSize(int width, int height) {
  width = ClampSide(width);
  height = ClampSide(height);
  if (width == width_ && height == height_) return;
  const std::size_t newStride = static_cast<std::size_t>(width) * 3;
  if (width == width_) {
    // Same rows, more or fewer of them: the kept rows stay where they are.
    data_.resize(newStride * height);
    if (height > height_)
      FillPixels(data_.data() + newStride * height_, static_cast<std::size_t>(width) * (height - height_),
                 BrushColour);
    height_ = height;
    return;
  }
  std::vector<std::uint8_t> next(newStride * height);
  const int keepRows = std::min(height, height_);
  const int keepCols = std::min(width, width_);
  for (int y = 0; y < height; ++y) {
    std::uint8_t* row = next.data() + newStride * y;
    int from = 0;
    if (y < keepRows) {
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
  if (width_ == 0 || height_ == 0) return;
  FillPixels(data_.data(), static_cast<std::size_t>(width_), BrushColour);
  for (int y = 1; y < height_; ++y) std::memcpy(ScanLine(y), ScanLine(0), static_cast<std::size_t>(Stride()));
}

}  // namespace vesmer
