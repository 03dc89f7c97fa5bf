// BMP backgrounds through Qt's image reader, converted to the canvas's blue, green, red rows.
#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <algorithm>
#include <cstdlib>
#include <new>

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
  for (int y = 0; y < image.height(); ++y) {
    const auto* src = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    std::uint8_t* dst = picture.ScanLine(y);
    for (int x = 0; x < image.width(); ++x, dst += 3) {
      dst[0] = static_cast<std::uint8_t>(qBlue(src[x]));
      dst[1] = static_cast<std::uint8_t>(qGreen(src[x]));
      dst[2] = static_cast<std::uint8_t>(qRed(src[x]));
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
