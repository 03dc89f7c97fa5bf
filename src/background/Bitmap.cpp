// BMP backgrounds through Qt's image reader, converted to the canvas's blue, green, red rows.
#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <new>
#include <numeric>

#include "background/Decoders.h"
#include "background/QtBitmap.h"

namespace vesmer::picture_detail {

namespace {
constexpr const char* kInvalid = "Bitmap image is not valid";
constexpr const char* kIncomplete = "Bitmap image data incomplete: the file ends before the pixels its header declares";

std::uint32_t Little(const std::uint8_t* p, int bytes) {
  std::uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | p[i];
  return v;
}

}  // namespace

// Whether the file holds the pixel data its headers declare for a width x height picture. Rows
// stored as they are take their bits rounded up to 4 bytes each, from the offset the file header
// gives. Run-length coded ones (RLE8, RLE4) can skip pixels, so their length says little; they
// must hold at least the 2 bytes per 255 pixels of every row that the longest runs take. Whatever
// the headers do not say plainly (other codings, a header cut short) is left to Qt's reader.
bool HoldsItsPixels(const std::uint8_t* data, std::size_t size, std::uint64_t width, std::uint64_t height) {
  if (size < 14 + 16) return true;
  const std::uint32_t headerSize = Little(data + 14, 4);
  std::uint32_t depth = 0, coding = 0;
  if (headerSize == 12) {  // the OS/2 header: 16-bit sizes, never compressed
    depth = Little(data + 24, 2);
  } else if (headerSize >= 16 && size >= 14 + 20) {
    depth = Little(data + 28, 2);
    if (headerSize >= 20 && size >= 14 + 20) coding = Little(data + 30, 4);
  } else {
    return true;
  }
  // The pixels start at the file header's offset; one pointing into the headers is taken as
  // pointing just past them.
  const std::uint64_t start = std::max<std::uint64_t>(Little(data + 10, 4), 14 + std::uint64_t(headerSize));
  std::uint64_t needed;
  if (coding == 0 || coding == 3 || coding == 6) {  // plain rows, with bit fields or not
    if (depth == 0) return true;
    needed = (width * depth + 31) / 32 * 4 * height;
  } else if (coding == 1 || coding == 2) {
    needed = (width + 254) / 255 * 2 * height;
  } else {
    return true;
  }
  return start + needed <= size;
}

namespace {
// What turns the 8-bit values Qt's reader gives a 16-bit bitmap's channels into the values other
// readers give: Qt widens a channel of 5 or 6 bits by shifting it up (31 of 5 bits becomes 248),
// others repeat its high bits below it (31 becomes 255), so that white stays white. One table per channel
// (blue, green, red); nullopt for a bitmap of another depth, whose channels come out whole.
using Widening = std::array<std::array<std::uint8_t, 256>, 3>;
std::optional<Widening> SixteenBitWidening(const std::uint8_t* data, std::size_t size) {
  if (size < 14 + 40 || Little(data + 14, 4) < 40 || Little(data + 28, 2) != 16) return std::nullopt;
  const std::uint32_t coding = Little(data + 30, 4);
  std::uint32_t masks[3];  // blue, green, red
  if (coding == 0) {
    masks[0] = 0x001F, masks[1] = 0x03E0, masks[2] = 0x7C00;  // 5 bits each, the format's default
  } else if ((coding == 3 || coding == 6) && size >= 14 + 40 + 12) {
    masks[2] = Little(data + 54, 4), masks[1] = Little(data + 58, 4), masks[0] = Little(data + 62, 4);
  } else {
    return std::nullopt;
  }
  Widening widening;
  for (int c = 0; c < 3; ++c) {
    std::uint32_t m = masks[c] & 0xFFFF;
    while (m && !(m & 1)) m >>= 1;
    const int bits = std::popcount(m);
    std::iota(widening[c].begin(), widening[c].end(), 0);
    // The 5- and 6-bit channels of the common layouts (565, 555), in whole runs; ImageMagick, the
    // reader held up to, widens narrower ones as Qt does, and Qt gives a wider mask's values whole.
    if ((bits != 5 && bits != 6) || (m & (m + 1)) != 0) continue;
    for (int value = 0; value < 256; ++value) {
      const int raw = value >> (8 - bits);
      int wide = 0;
      for (int shift = 8 - bits; shift > -bits; shift -= bits) wide |= shift >= 0 ? raw << shift : raw >> -shift;
      widening[c][std::size_t(value)] = static_cast<std::uint8_t>(wide);
    }
  }
  return widening;
}
}  // namespace

std::optional<std::string> LoadBmp(const std::uint8_t* data, std::size_t size, Canvas& out) {
  const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, "bmp");
  reader.setAutoDetectImageFormat(false);  // read as a bitmap whatever the bytes look like
  // The size comes from the header alone: a picture above the bound is refused before Qt
  // allocates anything for it.
  // A top-down bitmap (top row stored first) holds its height negative, and Qt's reader reports it
  // so; the picture is as tall either way.
  const QSize claimed = reader.size();
  const std::int64_t width = claimed.width(), height = std::abs(std::int64_t(claimed.height()));
  if (width <= 0 || height <= 0) return kInvalid;
  if (!Fits(std::uint64_t(width), std::uint64_t(height)))
    return TooLargeMessage(std::uint64_t(width), std::uint64_t(height));
  if (!HoldsItsPixels(data, size, std::uint64_t(width), std::uint64_t(height))) return kIncomplete;
  const QSize header{int(width), int(height)};
  // Qt's own bound (256 MiB by default) would refuse some pictures within ours.
  reader.setAllocationLimit(int((TTGAFile::kMaxPixels * 4 >> 20) + 1));
  QImage image = reader.read();
  if (image.isNull() || image.size() != header) return kInvalid;
  // One 32-bit form for every bitmap format (indexed, 16-bit, bit fields); the alpha a 32-bit
  // bitmap may carry is dropped, as Windows draws them.
  if (image.format() != QImage::Format_RGB32) image = image.convertToFormat(QImage::Format_RGB32);
  if (image.isNull()) return "Not enough memory for the bitmap";

  Canvas picture;
  try {
    picture = Canvas::Unfilled(image.width(), image.height(), out.BrushColour);  // every pixel is written below
  } catch (const std::bad_alloc&) {
    return "Not enough memory for the bitmap";
  }
  const std::optional<Widening> widening = SixteenBitWidening(data, size);
  for (int y = 0; y < image.height(); ++y) {
    const auto* src = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    std::uint8_t* dst = picture.ScanLine(y);
    for (int x = 0; x < image.width(); ++x, dst += 3) {
      dst[0] = static_cast<std::uint8_t>(qBlue(src[x]));
      dst[1] = static_cast<std::uint8_t>(qGreen(src[x]));
      dst[2] = static_cast<std::uint8_t>(qRed(src[x]));
    }
    if (widening) {
      std::uint8_t* row = picture.ScanLine(y);
      for (int i = 0; i < image.width() * 3; ++i) row[i] = (*widening)[std::size_t(i % 3)][row[i]];
    }
  }
  out = std::move(picture);
  return std::nullopt;
}

}  // namespace vesmer::picture_detail

namespace vesmer {

std::optional<std::string> LoadQtBitmap(const std::uint8_t* data, std::size_t size, Canvas& out) {
  return picture_detail::LoadBmp(data, size, out);
}

}  // namespace vesmer
