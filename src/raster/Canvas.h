#pragma once
// A 24-bit off-screen bitmap: rows of blue, green, red bytes, and a brush colour. The window shows
// it without a copy (a QImage over Bits() in Format_BGR888 with Stride()).
#include <cstdint>

#include "raster/PictureMemory.h"

#include "platform/Colour.h"

namespace vesmer {

class Canvas {
 public:
  // No side grows past this; drawing beyond it is clipped.
  static constexpr int kMaxSide = 16384;

  Canvas() = default;
  Canvas(int width, int height, TColor brush);
  Canvas(const Canvas& other);
  Canvas& operator=(const Canvas& other);
  Canvas(Canvas&&) noexcept = default;
  Canvas& operator=(Canvas&&) noexcept = default;

  // A canvas whose pixels are not set, for a decoder that writes every one of them: a large picture
  // is then touched once instead of three times.
  static Canvas Unfilled(int width, int height, TColor brush);

  int Width() const { return width_; }
  int Height() const { return height_; }
  int Stride() const { return width_ * 3; }
  std::uint8_t* ScanLine(int y) { return data_.get() + static_cast<std::size_t>(y) * Stride(); }
  const std::uint8_t* ScanLine(int y) const { return data_.get() + static_cast<std::size_t>(y) * Stride(); }
  const std::uint8_t* Bits() const { return data_.get(); }

  TColor BrushColour = kFuchsia;

  // Keeps the top-left pixels; new area takes the brush colour. Sizes clamp to 0..kMaxSide.
  void SetSize(int width, int height);
  // Fills the whole canvas with the brush colour.
  void Fill();
  // Becomes the top-left width x height pixels of source (fewer where source is smaller); the brush
  // stays. Only the pixels kept are read: a large picture under a small view costs the view's size.
  void AssignTopLeft(const Canvas& source, int width, int height);

 private:
  int width_ = 0;
  int height_ = 0;
  std::size_t Bytes() const { return static_cast<std::size_t>(width_) * height_ * 3; }

  PictureMemory<std::uint8_t> data_;
};

}  // namespace vesmer
