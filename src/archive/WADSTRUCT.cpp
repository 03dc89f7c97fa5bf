/*
 * Turns names, the header and records into the exact bytes an archive holds. Numbers are written
 * byte by byte at fixed positions, so the host's byte order has no effect on the result.
 */
#include "archive/WADSTRUCT.h"

#include <cstring>

namespace vesmer {

namespace {
// Where char is signed, a Windows-1251 letter of 128 or above would be negative and trimmed as a
// blank without the cast.
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

void PutLE32(unsigned char* out, std::int32_t value) {
  auto v = static_cast<std::uint32_t>(value);
  for (int i = 0; i < 4; ++i) out[i] = static_cast<unsigned char>(v >> (8 * i));
}
}  // namespace

std::array<char, kEntryNameSize> MakeEntryName(std::string_view name) {
  while (!name.empty() && IsBlank(name.front())) name.remove_prefix(1);
  while (!name.empty() && IsBlank(name.back())) name.remove_suffix(1);
  // The cut follows the trim, so a blank that lands in 16th place stays.
  if (name.size() > kEntryNameSize) name = name.substr(0, kEntryNameSize);
  std::array<char, kEntryNameSize> out{};
  for (std::size_t i = 0; i < name.size(); ++i) {
    char c = name[i];
    out[i] = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  }
  return out;
}

std::string EntryNameText(const char (&name)[kEntryNameSize]) {
  std::size_t n = 0;
  while (n < kEntryNameSize && name[n] != '\0') ++n;
  return std::string(name, n);
}

void EncodeHeader(std::uint16_t recordCount, unsigned char out[kArchiveHeaderSize]) {
  std::memcpy(out, kArchiveMagic.data(), kArchiveMagic.size());
  out[5] = kArchiveVersion;
  out[6] = static_cast<unsigned char>(recordCount & 0xFF);
  // A count of 300 is stored as 44, then 1.
  out[7] = static_cast<unsigned char>(recordCount >> 8);
}

void EncodeRecord(const TArchiveRec& rec, unsigned char out[kArchiveRecordSize]) {
  std::memcpy(out, rec.Name, kEntryNameSize);
  PutLE32(out + 16, rec.Offset);
  PutLE32(out + 20, rec.Length);
}

}  // namespace vesmer
