#pragma once
// Reading QVPAK archives (for listing and extracting them). The file comes from outside: every
// count, offset and length is checked against the file's size before it is used.
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vesmer {

// A file that is not a valid archive; the text says what is wrong and where.
class EArchiveFormat : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct TArchiveEntry {
  std::size_t Index = 0;   // position in the record table
  bool IsSection = false;  // a record of length 0
  std::string Name;        // UTF-8 (stored as Windows-1251), without its zero padding
  std::string Section;     // for a resource: the nearest section before it ("" when there is none)
  std::uint32_t Offset = 0;
  std::uint32_t Length = 0;
};

// Checks the header and the record table and returns the records in table order. Throws
// EArchiveFormat for a bad magic or version, a table running past the end of the file, a resource
// whose bytes lie outside the data area, or two resources that share bytes ("records 3 (A) and
// 4 (B) share 10 byte(s) from offset 200"). Takes O(n log n) in the records, whatever they hold.
std::vector<TArchiveEntry> ReadArchiveTable(std::string_view file);

// Inflates a resource's stream, handing the bytes out in pieces, and returns how many there were.
// Throws EArchiveFormat when the stream does not inflate, its check value is wrong, or it ends
// before or after the stored length. A section gives 0 bytes.
std::uint64_t InflateEntry(std::string_view file, const TArchiveEntry& entry,
                           const std::function<void(std::string_view)>& sink);

// A name (UTF-8) made safe as one file-name component: path separators, control bytes and the
// characters Windows forbids become "_", so do ".." and trailing dots and blanks; an empty name or
// "." is "_".
std::string SafeEntryFileName(std::string_view name);

}  // namespace vesmer
