#include "background/TgaDecode.h"

#include <algorithm>
#include <new>
#include <vector>

namespace vesmer {

namespace {

std::uint16_t Little16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

// A 5-bit channel widened as the usual readers widen it (Pillow's, against which this is tested).
std::uint8_t Widen5(unsigned v) { return static_cast<std::uint8_t>(v * 255 / 31); }

// One stored pixel value (or colour-map entry) of `bytes` bytes as the picture's pixel.
enum class Kind { Colour, Grey, Index };
struct PixelForm {
  Kind kind = Kind::Colour;
  unsigned bytes = 0;
  bool alphaBit = false;  // a 16-bit value's top bit is alpha
};

TGAPixel ColourOf(const std::uint8_t* p, const PixelForm& form) {
  switch (form.bytes) {
    case 2: {
      const unsigned v = Little16(p);
      const std::uint8_t alpha = !form.alphaBit || (v & 0x8000) ? 255 : 0;
      return TGAPixel{alpha, Widen5(v & 31), Widen5((v >> 5) & 31), Widen5((v >> 10) & 31)};
    }
    case 3: return TGAPixel{255, p[0], p[1], p[2]};
    default: return TGAPixel{p[3], p[0], p[1], p[2]};
  }
}

struct Decoder {
  const std::uint8_t* data = nullptr;
  std::size_t size = 0;
  std::size_t at = 0;
  PixelForm form;
  std::vector<TGAPixel> map;
  std::uint16_t mapFirst = 0;

  // The picture's pixel for the stored value at p; nullopt for a colour index outside the map.
  std::optional<TGAPixel> Pixel(const std::uint8_t* p) const {
    switch (form.kind) {
      case Kind::Grey: return TGAPixel{form.bytes == 2 ? p[1] : std::uint8_t(255), p[0], p[0], p[0]};
      case Kind::Index: {
        const unsigned index = form.bytes == 2 ? Little16(p) : p[0];
        if (index < mapFirst || index - mapFirst >= map.size()) return std::nullopt;
        return map[index - mapFirst];
      }
      case Kind::Colour: break;
    }
    return ColourOf(p, form);
  }
};

std::string TgaMessage(const std::string& what) { return "TGA picture " + what; }

}  // namespace

bool QtReadsTgaKind(const std::uint8_t* data, std::size_t size) {
  if (size < 18) return false;
  const std::uint8_t depth = data[16], descriptor = data[17];
  if (data[0] != 0 || data[1] != 0 || data[2] != 2 || (descriptor & 0xD0) != 0) return false;
  if (!(depth == 24 && (descriptor & 0x0F) == 0) && !(depth == 32 && (descriptor & 0x0F) == 8)) return false;
  // Nor one too large or cut short: those are refused here, with the same words as every other kind.
  const std::size_t pixels = std::size_t(Little16(data + 12)) * Little16(data + 14);
  return pixels > 0 && pixels <= TTGAFile::kMaxPixels && size - 18 >= pixels * (depth / 8);
}

std::optional<std::string> DecodeTga(const std::uint8_t* data, std::size_t size, TTGAFile& picture) {
  picture.Clear();
  if (size < 18) return TgaMessage("file too short for its header");
  Decoder d;
  d.data = data;
  d.size = size;
  const std::uint8_t idLength = data[0], mapType = data[1], type = data[2];
  const std::uint16_t mapLength = Little16(data + 5);
  const std::uint8_t mapDepth = data[7];
  const std::size_t width = Little16(data + 12), height = Little16(data + 14);
  const std::uint8_t depth = data[16], descriptor = data[17];
  d.mapFirst = Little16(data + 3);
  if (mapType > 1) return TgaMessage("with colour-map type " + std::to_string(mapType) + " is not a TGA file");
  const bool rle = type >= 9 && type <= 11;
  const int base = rle ? type - 8 : type;
  switch (base) {
    case 1:
      if (mapType != 1) return TgaMessage("of colour-map type 1 without a colour map");
      if (depth != 8 && depth != 16)
        return TgaMessage("colour-mapped with " + std::to_string(depth) + "-bit indices is not supported");
      d.form = {Kind::Index, depth / 8u};
      break;
    case 2:
      if (depth != 15 && depth != 16 && depth != 24 && depth != 32)
        return TgaMessage("of " + std::to_string(depth) + " bits per pixel is not supported");
      d.form = {Kind::Colour, (depth + 7) / 8u, depth == 16 && (descriptor & 0x0F) == 1};
      break;
    case 3:
      if (depth != 8 && depth != 16)
        return TgaMessage("in grey of " + std::to_string(depth) + " bits per pixel is not supported");
      d.form = {Kind::Grey, depth / 8u};
      break;
    default: return TgaMessage("of image type " + std::to_string(type) + " is not supported");
  }
  if (width == 0 || height == 0)
    return TgaMessage("has no pixels (" + std::to_string(width) + " x " + std::to_string(height) + ")");
  if (width * height > TTGAFile::kMaxPixels) return TTGAFile::kSizeMessage;

  d.at = 18 + std::size_t(idLength);
  if (mapType == 1) {
    if (mapDepth != 15 && mapDepth != 16 && mapDepth != 24 && mapDepth != 32)
      return TgaMessage("with a colour map of " + std::to_string(mapDepth) + "-bit entries is not supported");
    const PixelForm entry{Kind::Colour, (mapDepth + 7) / 8u};
    const std::size_t mapBytes = std::size_t(mapLength) * entry.bytes;
    if (d.at > size || size - d.at < mapBytes) return TTGAFile::kShortMessage;
    // True-colour and grey pictures may carry a map too; their pixels follow it.
    if (base == 1) {
      d.map.reserve(mapLength);
      for (std::size_t i = 0; i < mapLength; ++i) d.map.push_back(ColourOf(data + d.at + i * entry.bytes, entry));
    }
    d.at += mapBytes;
  }
  // The file must hold the pixels before they are allocated: every packet of a run-length coded
  // picture holds at most 128 pixels in at least one byte and one value.
  const std::size_t pixels = width * height, bytes = d.form.bytes;
  const std::size_t least = rle ? (pixels + 127) / 128 * (1 + bytes) : pixels * bytes;
  if (d.at > size || size - d.at < least) return TTGAFile::kShortMessage;

  try {
    picture.Allocate(static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height));
  } catch (const std::bad_alloc&) {
    picture.Clear();
    return "Not enough memory for a " + std::to_string(width) + " x " + std::to_string(height) + " picture";
  }
  // Stored rows run bottom to top unless the descriptor says top to bottom, and right to left when
  // it says so.
  const bool topDown = descriptor & 0x20, rightToLeft = descriptor & 0x10;
  std::size_t done = 0, column = 0;
  TGAPixel* row = nullptr;
  auto put = [&](const TGAPixel& p) {
    if (column == 0) {
      const std::size_t stored = done / width;
      row = picture.Row(static_cast<int>(topDown ? stored : height - 1 - stored));
    }
    row[rightToLeft ? width - 1 - column : column] = p;
    ++done;
    if (++column == width) column = 0;
  };
  auto badIndex = [&](const std::uint8_t* p) {
    picture.Clear();
    return TgaMessage("names colour " + std::to_string(bytes == 2 ? Little16(p) : p[0]) + ", which its colour map (" +
                      std::to_string(d.mapFirst) + " to " + std::to_string(d.mapFirst + d.map.size()) +
                      ", not included) does not hold");
  };
  if (!rle) {
    for (const std::uint8_t* p = data + d.at; done < pixels; p += bytes) {
      const std::optional<TGAPixel> pixel = d.Pixel(p);
      if (!pixel) return badIndex(p);
      put(*pixel);
    }
    return std::nullopt;
  }
  // A packet may run on into the next row, as many writers let it; one past the last pixel is cut.
  while (done < pixels) {
    if (d.at >= size) {
      picture.Clear();
      return TTGAFile::kShortMessage;
    }
    const std::uint8_t head = data[d.at++];
    const std::size_t count = std::min<std::size_t>((head & 0x7F) + 1u, pixels - done);
    const std::size_t values = head & 0x80 ? 1 : (head & 0x7F) + 1u;
    if (size - d.at < values * bytes) {
      picture.Clear();
      return TTGAFile::kShortMessage;
    }
    if (head & 0x80) {
      const std::optional<TGAPixel> pixel = d.Pixel(data + d.at);
      if (!pixel) return badIndex(data + d.at);
      for (std::size_t i = 0; i < count; ++i) put(*pixel);
    } else {
      for (std::size_t i = 0; i < count; ++i) {
        const std::optional<TGAPixel> pixel = d.Pixel(data + d.at + i * bytes);
        if (!pixel) return badIndex(data + d.at + i * bytes);
        put(*pixel);
      }
    }
    d.at += values * bytes;
  }
  return std::nullopt;
}

}  // namespace vesmer
