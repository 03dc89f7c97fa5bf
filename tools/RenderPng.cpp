#include "RenderPng.h"

#include <QByteArray>
#include <array>
#include <cstdint>

namespace vesmer::cli {

namespace {

std::uint32_t Crc32(const std::string& data, std::size_t from) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  std::uint32_t c = 0xFFFFFFFFu;
  for (std::size_t i = from; i < data.size(); ++i) c = table[(c ^ static_cast<std::uint8_t>(data[i])) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

void PutBE32(std::string& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFF);
}

void Chunk(std::string& out, const char* type, const std::string& payload) {
  PutBE32(out, static_cast<std::uint32_t>(payload.size()));
  const std::size_t start = out.size();
  out += type;
  out += payload;
  PutBE32(out, Crc32(out, start));
}

}  // namespace

std::string EncodePng(const Canvas& canvas, int zoom) {
  const std::size_t width = static_cast<std::size_t>(canvas.Width()) * zoom;
  const std::size_t height = static_cast<std::size_t>(canvas.Height()) * zoom;
  // Each row: filter type 0, then red, green, blue per pixel.
  QByteArray raw;
  raw.reserve(static_cast<qsizetype>((width * 3 + 1) * height));
  std::string row(width * 3 + 1, '\0');
  for (int y = 0; y < canvas.Height(); ++y) {
    const std::uint8_t* src = canvas.ScanLine(y);
    char* p = row.data() + 1;
    for (int x = 0; x < canvas.Width(); ++x, src += 3)
      for (int k = 0; k < zoom; ++k) {
        *p++ = static_cast<char>(src[2]);
        *p++ = static_cast<char>(src[1]);
        *p++ = static_cast<char>(src[0]);
      }
    for (int k = 0; k < zoom; ++k) raw.append(row.data(), static_cast<qsizetype>(row.size()));
  }
  // qCompress gives a zlib stream behind a 4-byte length of its own.
  const QByteArray compressed = qCompress(raw, 9);

  std::string out("\x89PNG\r\n\x1a\n", 8);
  std::string header;
  PutBE32(header, static_cast<std::uint32_t>(width));
  PutBE32(header, static_cast<std::uint32_t>(height));
  header += std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB, deflate, filter 0, no interlace
  Chunk(out, "IHDR", header);
  Chunk(out, "IDAT", std::string(compressed.constData() + 4, static_cast<std::size_t>(compressed.size() - 4)));
  Chunk(out, "IEND", "");
  return out;
}

}  // namespace vesmer::cli
