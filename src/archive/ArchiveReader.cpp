/*
 * Reads a QVPAK archive held whole in memory: the record table first, then the stream of one entry
 * at a time. The table reader checks the header, the bounds of every resource and that no two
 * share bytes, so its entries can be handed to the inflater together with the same file bytes.
 * Inflated data goes to the caller's sink piece by piece and is not gathered here. Format errors
 * are thrown as EArchiveFormat, and a separate helper turns an entry's name into a file name.
 */
#include "archive/ArchiveReader.h"

#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstring>

#include "archive/WADSTRUCT.h"
#include "platform/Cp1251.h"

namespace vesmer {

namespace {
// Each byte is widened before its shift, since a plain int shifted by 24 could reach the sign bit.
// The bytes 10 02 00 00 (hex) give 0x210, which is 528, on any machine.
std::uint32_t GetLE32(const unsigned char* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

std::string Describe(const TArchiveEntry& e) { return "record " + std::to_string(e.Index) + " (" + e.Name + ")"; }

// The builder gives every resource bytes of its own. Records sharing a stream would let a small file
// stand for any number of copies of what it inflates to, so the first two that overlap (in the
// order of their offsets) are refused, by sorting: O(n log n) however the table lies.
void RefuseSharedBytes(const std::vector<TArchiveEntry>& entries) {
  std::vector<const TArchiveEntry*> byOffset;
  byOffset.reserve(entries.size());
  for (const TArchiveEntry& e : entries)
    if (!e.IsSection) byOffset.push_back(&e);
  // Equal offsets are ordered by table position, which fixes the pair named in the error.
  std::sort(byOffset.begin(), byOffset.end(), [](const TArchiveEntry* a, const TArchiveEntry* b) {
    return a->Offset != b->Offset ? a->Offset < b->Offset : a->Index < b->Index;
  });
  const auto end = [](const TArchiveEntry* e) { return std::uint64_t(e->Offset) + e->Length; };
  const TArchiveEntry* reach = nullptr;  // of those seen, the one that ends last
  for (const TArchiveEntry* e : byOffset) {
    // Ranges may touch but not overlap. After 50 bytes at offset 100, which end at 150, a stream
    // at 150 passes, while one of 30 bytes at 140 shares min(150, 170) - 140 = 10 bytes.
    if (reach && e->Offset < end(reach)) {
      const TArchiveEntry* first = reach->Index < e->Index ? reach : e;
      const TArchiveEntry* second = first == reach ? e : reach;
      const std::uint64_t shared = std::min(end(reach), end(e)) - e->Offset;
      throw EArchiveFormat("records " + std::to_string(first->Index) + " (" + first->Name + ") and " +
                           std::to_string(second->Index) + " (" + second->Name + ") share " + std::to_string(shared) +
                           " byte(s) from offset " + std::to_string(e->Offset));
    }
    if (!reach || end(e) > end(reach)) reach = e;
  }
}
}  // namespace

std::vector<TArchiveEntry> ReadArchiveTable(std::string_view file) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(file.data());
  if (file.size() < kArchiveHeaderSize)
    throw EArchiveFormat("not a QVPAK archive: the file is shorter than the 8-byte header");
  if (file.substr(0, kArchiveMagic.size()) != kArchiveMagic)
    throw EArchiveFormat("not a QVPAK archive: the file does not begin with QVPAK");
  if (bytes[5] != kArchiveVersion)
    throw EArchiveFormat("unsupported QVPAK version " + std::to_string(bytes[5]) + " (only 1 is known)");
  const std::size_t count = std::size_t(bytes[6]) | std::size_t(bytes[7]) << 8;
  // The two-byte count allows at most 65535 records. Checking the table's end against the file
  // size first keeps every record read below inside the file, and no memory is reserved for
  // records that are not there.
  const std::uint64_t dataStart = kArchiveHeaderSize + std::uint64_t(kArchiveRecordSize) * count;
  if (dataStart > file.size())
    throw EArchiveFormat("the record table runs past the end of the file: " + std::to_string(count) + " records need " +
                         std::to_string(dataStart) + " bytes, the file has " + std::to_string(file.size()));
  std::vector<TArchiveEntry> entries;
  entries.reserve(count);
  std::string section;
  for (std::size_t i = 0; i < count; ++i) {
    const unsigned char* rec = bytes + kArchiveHeaderSize + kArchiveRecordSize * i;
    TArchiveEntry e;
    e.Index = i;
    char name[kEntryNameSize];
    std::memcpy(name, rec, kEntryNameSize);
    e.Name = Cp1251ToUtf8(EntryNameText(name));
    e.Offset = GetLE32(rec + 16);
    e.Length = GetLE32(rec + 20);
    // A zero length is what marks a section, and its offset is not checked. Its name is given to
    // the resources after it until the next section; resources before the first section have an
    // empty one.
    e.IsSection = e.Length == 0;
    if (e.IsSection) {
      section = e.Name;
    } else {
      e.Section = section;
      if (e.Offset > INT32_MAX || e.Length > INT32_MAX)
        throw EArchiveFormat(Describe(e) + ": negative offset or length");
      // The sum is made in 64 bits so that it cannot wrap. A resource may end exactly at the end
      // of the file but may not begin inside the header or the table.
      if (e.Offset < dataStart || std::uint64_t(e.Offset) + e.Length > file.size())
        throw EArchiveFormat(Describe(e) + ": its " + std::to_string(e.Length) + " bytes at offset " +
                             std::to_string(e.Offset) + " lie outside the data area (" + std::to_string(dataStart) +
                             " to " + std::to_string(file.size()) + ")");
    }
    entries.push_back(std::move(e));
  }
  RefuseSharedBytes(entries);
  return entries;
}

std::uint64_t InflateEntry(std::string_view file, const TArchiveEntry& entry,
                           const std::function<void(std::string_view)>& sink) {
  if (entry.IsSection) return 0;
  // Checked again because the caller may pass other bytes than those the table was read from.
  if (std::uint64_t(entry.Offset) + entry.Length > file.size())
    throw EArchiveFormat(Describe(entry) + ": lies past the end of the file");
  z_stream z{};
  if (inflateInit(&z) != Z_OK) throw EArchiveFormat(Describe(entry) + ": the decompressor cannot start");
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(file.data() + entry.Offset));
  z.avail_in = entry.Length;  // at most INT32_MAX, checked when the table was read
  unsigned char out[64 * 1024];
  std::uint64_t total = 0;
  int ret = Z_OK;
  try {
    while (ret != Z_STREAM_END) {
      // Every pass offers the whole buffer again, so a stream of 150,000 bytes takes at least
      // three passes. The view given to the sink is overwritten by the next pass, so the sink must
      // use or copy it before returning.
      z.next_out = out;
      z.avail_out = sizeof out;
      ret = inflate(&z, Z_NO_FLUSH);
      if (ret == Z_DATA_ERROR) {
        std::string why = z.msg && std::strcmp(z.msg, "incorrect data check") == 0
                              ? "the check value is wrong"
                              : std::string("the stream does not inflate (") + (z.msg ? z.msg : "bad data") + ")";
        throw EArchiveFormat(Describe(entry) + ": " + why);
      }
      if (ret == Z_NEED_DICT) throw EArchiveFormat(Describe(entry) + ": the stream needs a preset dictionary");
      if (ret == Z_MEM_ERROR) throw std::bad_alloc();
      // Output is delivered before the remaining codes are judged, so the sink may already hold
      // part of the data when an exception leaves this function.
      std::size_t made = sizeof out - z.avail_out;
      if (made > 0) {
        total += made;
        sink(std::string_view(reinterpret_cast<const char*>(out), made));
      }
      // The output buffer was empty before the call, so a lack of progress can only mean that the
      // input ran out.
      if (ret == Z_BUF_ERROR) throw EArchiveFormat(Describe(entry) + ": the stream ends before it is complete");
      if (ret != Z_OK && ret != Z_STREAM_END) throw EArchiveFormat(Describe(entry) + ": the stream does not inflate");
    }
    if (z.avail_in != 0)
      throw EArchiveFormat(Describe(entry) + ": " + std::to_string(z.avail_in) +
                           " stored bytes follow the end of its stream");
  } catch (...) {
    // Reached for exceptions from the sink as well; without this call zlib's state would leak.
    inflateEnd(&z);
    throw;
  }
  inflateEnd(&z);
  return total;
}

std::string SafeEntryFileName(std::string_view name) {
  std::string out;
  out.reserve(name.size());
  for (char c : name) {
    auto u = static_cast<unsigned char>(c);
    // Bytes above 127 are kept, so UTF-8 letters stay whole. Both "a/b" and "a:b" become "a_b":
    // the result need not be unique.
    bool bad = u < 32 || u == 127 || std::strchr("/\\:*?\"<>|", c) != nullptr;
    out += bad ? '_' : c;
  }
  // Each replacement removes two dots, so the search ends. The name "..." becomes "__." here and
  // "___" below.
  for (std::size_t at; (at = out.find("..")) != std::string::npos;) out.replace(at, 2, "__");
  if (out.empty() || out == ".") out.assign(1, '_');
  // Windows drops trailing dots and blanks, which could make two names one or a name "..".
  while (!out.empty() && (out.back() == '.' || out.back() == ' ')) out.back() = '_';
  return out;
}

}  // namespace vesmer
