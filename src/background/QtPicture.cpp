// The converter's readers of PNG, BMP, JPEG and the common TGA kinds: Qt's image readers (TGA
// through the qt6-image-formats-plugins package), into a store with alpha.
#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>

#include "background/Decoders.h"
#include "background/QtBitmap.h"

namespace vesmer {

namespace {

// What Qt's readers say while this thread reads a picture ("libpng error: ..."): part of the message
// when the read fails, never a stray line of its own. Other threads' messages go where they went.
thread_local std::string* heard = nullptr;
QtMessageHandler passOn = nullptr;

void Hear(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (heard) {
    if (!heard->empty()) *heard += "; ";
    *heard += text.toStdString();
  } else if (passOn) {
    passOn(type, context, text);
  } else {
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
  }
}

struct Listening {
  std::string said;
  explicit Listening() {
    static std::once_flag once;
    std::call_once(once, [] { passOn = qInstallMessageHandler(Hear); });
    heard = &said;
  }
  ~Listening() { heard = nullptr; }
  Listening(const Listening&) = delete;
  Listening& operator=(const Listening&) = delete;
  std::string Why(const QImageReader& reader) const {
    std::string why = reader.errorString().toStdString();
    if (!said.empty()) why += (why.empty() ? "" : " (") + said + (why.empty() ? "" : ")");
    return why;
  }
};

}  // namespace

std::optional<std::string> LoadQtPicture(const std::uint8_t* data, std::size_t size, const char* format,
                                         TTGAFile& picture) {
  picture.Clear();
  const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  Listening listening;
  QImageReader reader(&buffer, format);
  reader.setAutoDetectImageFormat(false);  // the caller knows the format from the bytes
  reader.setAutoTransform(true);           // a JPEG's EXIF orientation, as the background reader does
  const std::string name = QByteArray(format).toUpper().toStdString();
  // The size from the header alone: a picture above the bound is refused before Qt allocates.
  const QSize claimed = reader.size();
  const std::int64_t width = claimed.width(), height = std::abs(std::int64_t(claimed.height()));
  if (width <= 0 || height <= 0) {
    const std::string why = listening.Why(reader);
    return name + " picture is not valid" + (why.empty() ? std::string() : " (" + why + ")");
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
    const std::string why = listening.Why(reader);
    return name + " picture could not be read" + (why.empty() ? std::string() : ": " + why);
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
