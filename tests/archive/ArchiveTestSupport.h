#pragma once
// Helpers for the archive tests: archive bytes taken apart by hand (independently of the core's
// reader), zlib directly, small TGA and WAV files.
#include <zlib.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "support/TempDir.h"
#include "support/TgaHeader.h"

namespace vesmer::testing {

struct RawRecord {
  std::string Name;  // all 16 bytes, padding included
  std::uint32_t Offset;
  std::uint32_t Length;
};

inline std::uint32_t LE32(const std::string& s, std::size_t at) {
  auto b = [&](std::size_t i) { return std::uint32_t(static_cast<unsigned char>(s[at + i])); };
  return b(0) | b(1) << 8 | b(2) << 16 | b(3) << 24;
}

// The table of an archive written by the builder; the header must be well-formed.
inline std::vector<RawRecord> RawTable(const std::string& file) {
  std::vector<RawRecord> out;
  if (file.size() < 8) return out;
  std::size_t count = static_cast<unsigned char>(file[6]) | static_cast<unsigned char>(file[7]) << 8;
  for (std::size_t i = 0; i < count && 8 + 24 * (i + 1) <= file.size(); ++i)
    out.push_back({file.substr(8 + 24 * i, 16), LE32(file, 8 + 24 * i + 16), LE32(file, 8 + 24 * i + 20)});
  return out;
}

inline std::string Padded(const std::string& name) { return name + std::string(16 - name.size(), '\0'); }

// zlib's one-call compressor at level 9: deflateInit(9) with the defaults and one Z_FINISH.
inline std::string Compress2(const std::string& data) {
  uLongf size = compressBound(static_cast<uLong>(data.size()));
  std::string out(size, '\0');
  compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(data.data()),
            static_cast<uLong>(data.size()), 9);
  out.resize(size);
  return out;
}

inline std::string Inflate(const std::string& stream, std::size_t expected) {
  std::string out(expected + 1, '\0');
  uLongf size = static_cast<uLongf>(out.size());
  if (uncompress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(stream.data()),
                 static_cast<uLong>(stream.size())) != Z_OK)
    return "<does not inflate>";
  out.resize(size);
  return out;
}

// Bytes that hardly compress: zlib's stream of them is about as long.
inline std::string Noise(std::size_t size, unsigned seed = 1) {
  std::mt19937_64 rng(seed);
  std::string out(size, '\0');
  for (std::size_t i = 0; i < size; i += 8) {
    const std::uint64_t r = rng();
    for (std::size_t b = 0; b < 8 && i + b < size; ++b) out[i + b] = static_cast<char>(r >> (8 * b));
  }
  return out;
}

// Builds with Python's zlib the archive of a list of records and compares it with an archive byte
// for byte. The arguments after the archive are the records in table order: a section's name alone,
// or NAME=SOURCE for a resource, whose stream is zlib.compress(SOURCE's bytes, 9). Prints "same", or
// where the two first differ and exits 1.
inline const char* kZlibReferenceArchive = R"(
import struct, sys, zlib
got = open(sys.argv[1], 'rb').read()
records = [a.split('=', 1) for a in sys.argv[2:]]
table, streams = b'', []
offset = 8 + 24 * len(records)
for record in records:
    # The entry-name rule: blanks trimmed, cut to 16 bytes, ASCII upper-cased, zero-filled.
    name = record[0].encode('cp1251').strip(bytes(range(33)))[:16].upper().ljust(16, b'\0')
    if len(record) == 1:
        table += name + struct.pack('<ii', 0, 0)
        continue
    stream = zlib.compress(open(record[1], 'rb').read(), 9)
    table += name + struct.pack('<ii', offset, len(stream))
    offset += len(stream)
    streams.append(stream)
want = b'QVPAK\x01' + struct.pack('<H', len(records)) + table + b''.join(streams)
if got != want:
    at = next((i for i, (a, b) in enumerate(zip(got, want)) if a != b), min(len(got), len(want)))
    sys.exit('differ from byte %d: %d bytes, %d expected' % (at, len(got), len(want)))
print('same')
)";

// A 32-bit type-2 TGA (descriptor 8) of the given size; the pixels are a pattern seeded by seed.
inline std::string Tga(int width, int height, int seed = 1) {
  std::string f = vesmer::testing::TgaHeader32(width, height);
  f.reserve(18 + std::size_t(width) * height * 4);
  for (int i = 0; i < width * height; ++i) {
    f += static_cast<char>((i * seed) & 0xFF);
    f += static_cast<char>(seed);
    f += static_cast<char>(i >> 6);
    f += static_cast<char>((i % 64) < 32 ? 0 : 255);
  }
  return f;
}

// A WAV-like file: a RIFF header and size bytes of a tone.
inline std::string Wav(std::size_t size, int seed = 1) {
  std::string f = "RIFF....WAVEfmt ";
  for (std::size_t i = 0; f.size() < size; ++i) f += static_cast<char>((i * seed / 7) & 0xFF);
  return f;
}

}  // namespace vesmer::testing
