#pragma once
// The on-disk records of a QVPAK archive (*.wad), the game's resource container.
//
// Layout, all integers little-endian, three areas back to back and nothing else:
//   header        8 bytes   "QVPAK", version byte 1, 16-bit record count
//   record table  24 bytes per record, no padding
//   data area     every resource's zlib stream back to back, from 8 + 24 x count to the end
// A record whose Length is 0 is a section (Offset 0); every other record is a resource belonging to
// the nearest section before it, with Offset absolute from byte 0 of the file.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vesmer {

#pragma pack(push, 1)
struct TArchiveHeader {
  char Magic[5];  // "QVPAK", no terminator
  std::uint8_t Version;
  std::uint16_t RecordCount;
};

struct TArchiveRec {
  char Name[16];  // entry name, zero-filled; a 16-byte name has no terminator
  std::int32_t Offset;
  std::int32_t Length;
};
#pragma pack(pop)

static_assert(sizeof(TArchiveHeader) == 8);
static_assert(sizeof(TArchiveRec) == 24);

inline constexpr std::string_view kArchiveMagic = "QVPAK";
inline constexpr std::uint8_t kArchiveVersion = 1;
inline constexpr std::size_t kArchiveHeaderSize = sizeof(TArchiveHeader);
inline constexpr std::size_t kArchiveRecordSize = sizeof(TArchiveRec);
inline constexpr std::size_t kEntryNameSize = sizeof(TArchiveRec::Name);
// The count is 16 bits wide; offsets and lengths are signed 32-bit values that are never negative,
// so the whole file must stay below 2 GiB for every offset to fit.
inline constexpr std::size_t kMaxArchiveRecords = 0xFFFF;
inline constexpr std::int64_t kMaxArchiveFileSize = 0x7FFFFFFF;

// The entry-name rule over the stored (Windows-1251) bytes, for section and resource names alike:
// ASCII a to z upper-cased (every other
// byte, Windows-1251 letters included, kept), bytes of value 32 or less trimmed at both ends, cut to
// 16 bytes, zero-filled.
std::array<char, kEntryNameSize> MakeEntryName(std::string_view name);

// The stored name as text: the bytes up to the first zero, at most 16.
std::string EntryNameText(const char (&name)[kEntryNameSize]);

// Little-endian encoding of the header and of one record, independent of the host's byte order.
void EncodeHeader(std::uint16_t recordCount, unsigned char out[kArchiveHeaderSize]);
void EncodeRecord(const TArchiveRec& rec, unsigned char out[kArchiveRecordSize]);

}  // namespace vesmer
