#pragma once
// TTGAFile: one picture read from an uncompressed true-colour TGA file (24 or 32 bits per pixel),
// held as rows of 4-byte pixels with alpha, and drawn onto 24-bit canvases.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include "image/Canvas.h"
#include "platform/Colour.h"

namespace vesmer {

struct TGAPixel {
  std::uint8_t Alpha, Blue, Green, Red;
};
static_assert(sizeof(TGAPixel) == 4, "a pixel is read and written as one 32-bit word");

// A file that exists but cannot be opened; the text is the system's own reason.
class EFOpenError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TTGAFile {
 public:
  // The largest picture the reader accepts. No sprite sheet (65535 x 64 at most in practice) or
  // background comes near it; a header asking for more is refused before anything is allocated.
  static constexpr std::size_t kMaxPixels = std::size_t(1) << 26;

  // The three format messages, and the one for a picture above kMaxPixels.
  static constexpr const char* kTypeMessage = "Only True-Color (type 2) images supported!";
  static constexpr const char* kDepthMessage = "Only 32 or 24 pixel depth supported!";
  static constexpr const char* kDescriptorMessage = "Wrong image descriptor";
  static constexpr const char* kSizeMessage = "Image too large: at most 67108864 pixels supported!";

  TTGAFile() = default;
  virtual ~TTGAFile() = default;
  TTGAFile(TTGAFile&&) noexcept = default;
  TTGAFile& operator=(TTGAFile&&) noexcept = default;

  std::uint16_t Width = 0;
  std::uint16_t Height = 0;
  bool Loaded = false;

  void Clear();
  // Height rows of Width zeroed pixels; Clear first when a picture is held.
  void Allocate(std::uint16_t width, std::uint16_t height);
  // Replaces the picture by the file's. A name without any "." gets ".tga". False when the file is
  // missing or not a supported TGA (the latter with a message); throws EFOpenError when the file
  // exists but cannot be opened. A file that ends inside the pixel data still loads.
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

  // As DrawRect and DrawTintedRect, with the target's growth stopped at maxWidth x maxHeight (never
  // past Canvas::kMaxSide); what lies beyond is not drawn. The pixels inside the bound come out as
  // with unbounded growth, so a caller that crops afterwards can skip the large canvas.
  void DrawRectWithin(Canvas& target, std::int32_t x, std::int32_t y, const TRect& rect, int maxWidth,
                      int maxHeight) const;
  void DrawTintedRectWithin(Canvas& target, std::int32_t x, std::int32_t y, TColor colour, const TRect& rect,
                            int maxWidth, int maxHeight) const;
  TRect Bounds() const { return {0, 0, std::int32_t(Width) - 1, std::int32_t(Height) - 1}; }

  // The rows: row 0 is the top row as displayed; each holds Width pixels.
  TGAPixel* Row(int y) { return pixels_.get() + static_cast<std::size_t>(y) * Width; }
  const TGAPixel* Row(int y) const { return pixels_.get() + static_cast<std::size_t>(y) * Width; }

 private:
  bool LoadResolved(const std::string& name);
  void Blit(Canvas& target, std::int64_t x, std::int64_t y, const TRect& rect, const TColor* tint, int maxWidth,
            int maxHeight) const;

  struct PixelsFree {
    void operator()(TGAPixel* p) const;
  };
  // Width x Height pixels, row after row; null while nothing is held.
  std::unique_ptr<TGAPixel[], PixelsFree> pixels_;
};

}  // namespace vesmer
