#pragma once
// Placeholder of the TGA pixel store: the interface the catalogue and the model need.
// The reader itself lands with the image layer.
#include <cstdint>
#include <string>
#include <vector>

#include "image/Canvas.h"
#include "platform/Colour.h"

namespace vesmer {

struct TGAPixel {
  std::uint8_t Alpha, Blue, Green, Red;
};

class TTGAFile {
 public:
  TTGAFile() = default;
  virtual ~TTGAFile() = default;
  TTGAFile(TTGAFile&&) noexcept = default;
  TTGAFile& operator=(TTGAFile&&) noexcept = default;

  std::uint16_t Width = 0;
  std::uint16_t Height = 0;
  bool Loaded = false;

  void Clear();
  void Allocate(std::uint16_t width, std::uint16_t height);
  bool LoadFromFile(const std::string& name);

  // Drawing onto a canvas with alpha; the rectangle's edges are inclusive and it is clipped to
  // the picture. Nothing happens while Loaded is false.
  struct TRect {
    std::int32_t Left, Top, Right, Bottom;
  };
  void DrawRect(Canvas& target, std::int32_t x, std::int32_t y, const TRect& rect) const;
  void DrawTintedRect(Canvas& target, std::int32_t x, std::int32_t y, TColor colour, const TRect& rect) const;
  void Draw(Canvas& target, std::int32_t x, std::int32_t y) const;
  void DrawTinted(Canvas& target, std::int32_t x, std::int32_t y, TColor colour) const;

  TGAPixel* Row(int y) { return pixels_.data() + static_cast<std::size_t>(y) * Width; }
  const TGAPixel* Row(int y) const { return pixels_.data() + static_cast<std::size_t>(y) * Width; }

 private:
  std::vector<TGAPixel> pixels_;
};

}  // namespace vesmer
