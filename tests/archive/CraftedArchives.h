#pragma once
// Archives laid out by hand, for what the builder never writes: records that share bytes, streams
// that inflate to gigabytes.
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace vesmer::testing {

struct CraftedRecord {
  std::string Name;          // at most 16 bytes
  std::uint32_t Offset = 0;  // from the start of the data area; ignored for a section
  std::uint32_t Length = 0;  // 0: a section
};

// The header, the table and data; every resource's offset is moved past the table.
inline std::string CraftArchive(const std::vector<CraftedRecord>& records, const std::string& data) {
  auto le = [](std::string& s, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) s += static_cast<char>(v >> (8 * i));
  };
  std::string file = "QVPAK\x01";
  file += static_cast<char>(records.size() & 0xFF);
  file += static_cast<char>(records.size() >> 8);
  const auto dataStart = static_cast<std::uint32_t>(8 + 24 * records.size());
  for (const CraftedRecord& r : records) {
    file += r.Name + std::string(16 - r.Name.size(), '\0');
    le(file, r.Length ? dataStart + r.Offset : 0);
    le(file, r.Length);
  }
  return file + data;
}

// A zlib stream of mebibytes MiB of zero bytes: one deflated MiB (a self-contained, byte-aligned run
// of blocks) repeated, then an empty last block and the check value, so that gigabytes cost a few
// megabytes and no time to make.
inline std::string ZeroStream(std::uint64_t mebibytes) {
  const std::string zeros(1 << 20, '\0');
  z_stream z{};
  deflateInit2(&z, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
  std::string block(deflateBound(&z, static_cast<uLong>(zeros.size())) + 16, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.data()));
  z.avail_in = static_cast<uInt>(zeros.size());
  z.next_out = reinterpret_cast<Bytef*>(block.data());
  z.avail_out = static_cast<uInt>(block.size());
  deflate(&z, Z_FULL_FLUSH);
  block.resize(block.size() - z.avail_out);
  deflateEnd(&z);
  std::string stream = "\x78\xDA";
  stream.reserve(2 + block.size() * mebibytes + 6);
  for (std::uint64_t i = 0; i < mebibytes; ++i) stream += block;
  stream += std::string("\x03\x00", 2);  // the last block: fixed codes, nothing but its end
  // Adler-32 of n zero bytes: the sum stays 1, the sum of sums is n.
  const std::uint32_t adler = static_cast<std::uint32_t>(((mebibytes << 20) % 65521) << 16 | 1);
  for (int shift = 24; shift >= 0; shift -= 8) stream += static_cast<char>(adler >> shift);
  return stream;
}

}  // namespace vesmer::testing
