// BMP backgrounds through Qt's image reader, converted to the canvas's blue, green, red rows.
#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <cstdlib>
#include <new>

#include "picture/Decoders.h"
#include "picture/QtBitmap.h"

namespace vesmer::picture_detail {

namespace {
constexpr const char* kInvalid = "Bitmap image is not valid";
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
