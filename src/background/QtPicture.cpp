// The converter's readers of PNG, BMP, JPEG and the common TGA kinds: Qt's image readers (TGA
// through the qt6-image-formats-plugins package), into a store with alpha.
#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <cstdlib>
#include <cstring>
#include <new>

#include "background/Decoders.h"
#include "background/QtBitmap.h"

namespace vesmer {

std::optional<std::string> LoadQtPicture(const std::uint8_t* data, std::size_t size, const char* format,
                                         TTGAFile& picture) {
  picture.Clear();
  const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, format);
  reader.setAutoDetectImageFormat(false);  // the caller knows the format from the bytes
  reader.setAutoTransform(true);           // a JPEG's EXIF orientation, as the background reader does
  const std::string name = QByteArray(format).toUpper().toStdString();
  // The size from the header alone: a picture above the bound is refused before Qt allocates.
  const QSize claimed = reader.size();
  const std::int64_t width = claimed.width(), height = std::abs(std::int64_t(claimed.height()));
  if (width <= 0 || height <= 0) {
    const QString why = reader.errorString();
    return name + " picture is not valid" + (why.isEmpty() ? std::string() : " (" + why.toStdString() + ")");
  }
  if (width > 0xFFFF || height > 0xFFFF || std::uint64_t(width) * std::uint64_t(height) > TTGAFile::kMaxPixels)
    return "Picture too large (" + std::to_string(width) + " x " + std::to_string(height) +
           "): a TGA holds at most 65535 pixels a side, and at most " + std::to_string(TTGAFile::kMaxPixels) +
           " pixels are supported";
  if (std::strcmp(format, "bmp") == 0 &&
      !picture_detail::HoldsItsPixels(data, size, std::uint64_t(width), std::uint64_t(height)))
    return "Bitmap image data incomplete: the file ends before the pixels its header declares";
  // Room for the largest picture within the bound in 64 bits a pixel (a 16-bit PNG), in MiB.
  reader.setAllocationLimit(int((TTGAFile::kMaxPixels * 8 >> 20) + 1));
  QImage image = reader.read();
  if (image.isNull()) {
    const QString why = reader.errorString();
    return name + " picture could not be read" + (why.isEmpty() ? std::string() : ": " + why.toStdString());
  }
  // Straight (not premultiplied) alpha, whatever the file held.
  if (image.format() != QImage::Format_ARGB32) image = image.convertToFormat(QImage::Format_ARGB32);
  if (image.isNull() || image.width() > 0xFFFF || image.height() > 0xFFFF) return "Not enough memory for the picture";
  picture.Allocate(static_cast<std::uint16_t>(image.width()), static_cast<std::uint16_t>(image.height()));
  for (int y = 0; y < image.height(); ++y) {
    const auto* src = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    TGAPixel* dst = picture.Row(y);
    for (int x = 0; x < image.width(); ++x)
      dst[x] = TGAPixel{static_cast<std::uint8_t>(qAlpha(src[x])), static_cast<std::uint8_t>(qBlue(src[x])),
                        static_cast<std::uint8_t>(qGreen(src[x])), static_cast<std::uint8_t>(qRed(src[x]))};
  }
  return std::nullopt;
}

}  // namespace vesmer
