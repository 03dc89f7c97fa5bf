#pragma once
// TTGAFile: one picture read from an uncompressed true-colour TGA file (24 or 32 bits per pixel),
// held as rows of 4-byte pixels with alpha, and drawn onto 24-bit canvases.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Colour.h"
#include "raster/Canvas.h"

namespace vesmer {

struct TGAPixel {
  std::uint8_t Alpha, Blue, Green, Red;
};
static_assert(sizeof(TGAPixel) == 4, "a pixel is read and written as one 32-bit word");

namespace image_detail {
// One step of drawing a picture: the byte offset in the picture's shares (see TTGAFile), and the
// target byte offset from the rectangle's first target pixel.
struct DrawStep {
  std::uint32_t source, target;
};
// The steps for one rectangle of a picture on targets of one stride: blends of 32 bytes, copies of
// 32 bytes of opaque pixels, blends of 16 bytes, then single bytes, in that order.
struct DrawPlan {
  std::int64_t left = 0, top = 0, columns = 0, rows = 0;
  std::ptrdiff_t stride = 0;
  std::vector<DrawStep> steps;
  std::size_t blends = 0, copies = 0, halves = 0;
};
}  // namespace image_detail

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

  // The three format messages, the one for a picture above kMaxPixels, and the one for a file
  // shorter than the pixels its header declares.
  static constexpr const char* kTypeMessage = "Only True-Color (type 2) images supported!";
  static constexpr const char* kDepthMessage = "Only 32 or 24 pixel depth supported!";
  static constexpr const char* kDescriptorMessage = "Wrong image descriptor";
  static constexpr const char* kSizeMessage = "Image too large: at most 67108864 pixels supported!";
  static constexpr const char* kShortMessage =
      "Image data incomplete: the file ends before the pixels its header declares!";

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
  // Replaces the picture by the file's (UTF-8 path). A name without any "." gets ".tga". False when
  // the file is missing, the name is "N/A" (which names no file), or it is not a supported TGA (the
  // latter with a message); throws EFOpenError when the file exists but cannot be opened. A file
  // shorter than the image ID and pixels its header declares is refused before anything is
  // allocated, so a picture never costs much more memory than its file's size.
  bool LoadFromFile(const std::string& name);
  // What a load of name would accept, from the file's header and length alone (no pixel is read):
  // the same answer and the same message as LoadFromFile gives, and EFOpenError likewise. The size is
  // set only for a picture the reader takes.
  struct Header {
    std::uint16_t Width = 0;
    std::uint16_t Height = 0;
  };
  static bool ReadHeader(const std::string& name, Header& header);
  // The file a load of name opens: name, with ".tga" when the whole path holds no "." (folders
  // included, as the editor always did it); "" for "N/A", which names no file.
  static std::string FileNameOf(const std::string& name);
  // Whether a load of name would find a file (not whether it is a picture the reader takes).
  static bool FileExistsFor(const std::string& name);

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

  // Holds other's picture without copying it: the two share its pixels until either asks for a
  // writable row, which copies them first. Stores sharing pixels are used on one thread.
  void SharePixelsOf(const TTGAFile& other);

  // The rows: row 0 is the top row as displayed; each holds Width pixels. Asking for a writable row
  // drops what drawing has derived from the pixels (and first makes them this store's own when they
  // are shared); a pointer kept across a draw must be asked for again before writing through it.
  TGAPixel* Row(int y) {
    cache_.reset();
    if (pixels_.use_count() > 1) OwnPixels();
    return pixels_.get() + static_cast<std::size_t>(y) * Width;
  }
  const TGAPixel* Row(int y) const { return pixels_.get() + static_cast<std::size_t>(y) * Width; }

 private:
  bool LoadResolved(const std::string& name);
  void Blit(Canvas& target, std::int64_t x, std::int64_t y, const TRect& rect, const TColor* tint, int maxWidth,
            int maxHeight) const;

  struct PixelsFree {
    void operator()(TGAPixel* p) const;
  };
  // Width x Height pixels, row after row; null while nothing is held. Shared by the stores that
  // hold the same picture (SharePixelsOf).
  std::shared_ptr<TGAPixel[]> pixels_;
  void OwnPixels();

  // What drawing derives from the pixels, worked out tile by tile as draws reach them and dropped
  // whenever the pixels may change. With it a drawn byte costs one product for the target's share,
  // and a redraw of the same rectangle runs a list of steps worked out once, touching only the bytes
  // that change. The arrays are laid out in bands 64 columns wide (band after band, each row after
  // row), so that the tiles of a frame of a wide sheet lie together; only the prepared tiles hold
  // values, and only their memory is ever touched.
  struct DrawCache {
    // Per pixel, blue, green, red: the source's share of the result, for the plain draw or for one
    // tint colour; worked out again when a draw asks for the other.
    std::unique_ptr<std::uint8_t[]> shares;
    bool sharesTinted = false;
    TColor sharesColour = 0;
    // Per pixel 255 - alpha, the target's share; padded so that 16 bytes can be read from any pixel.
    std::unique_ptr<std::uint8_t[]> transparency;
    // Per tile of 64 x 64 pixels, band by band within each row of tiles: which of the two hold it.
    std::vector<std::uint8_t> ready;

    std::vector<image_detail::DrawPlan> plans;
    std::size_t planSteps = 0;
  };
  mutable std::unique_ptr<DrawCache> cache_;
  // The cache, with every tile the rectangle touches prepared for the tint.
  DrawCache& Prepared(const TColor* tint, std::int64_t left, std::int64_t top, std::int64_t columns,
                      std::int64_t rows) const;
};

}  // namespace vesmer
