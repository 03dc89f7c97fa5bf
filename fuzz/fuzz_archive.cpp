// Any bytes as an archive for list and extract: reading the table and inflating every entry must
// either succeed or refuse the file with EArchiveFormat, never read outside the bytes or crash. An
// accepted table gives every resource bytes of its own.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <utility>
#include <vector>

#include "archive/ArchiveReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view file(reinterpret_cast<const char*>(data), size);
  try {
    const std::vector<vesmer::TArchiveEntry> entries = vesmer::ReadArchiveTable(file);
    // Sorted by start, spans that do not overlap each end where the next begins or before.
    std::vector<std::pair<std::uint64_t, std::uint64_t>> spans;
    for (const vesmer::TArchiveEntry& e : entries)
      if (!e.IsSection) spans.emplace_back(e.Offset, std::uint64_t(e.Offset) + e.Length);
    std::sort(spans.begin(), spans.end());
    for (std::size_t i = 1; i < spans.size(); ++i)
      if (spans[i - 1].second > spans[i].first) std::abort();
    for (const vesmer::TArchiveEntry& e : entries) {
      if (!e.IsSection && std::uint64_t(e.Offset) + e.Length > size) std::abort();
      for (const std::string& name : {e.Name, e.Section}) {
        const std::string safe = vesmer::SafeEntryFileName(name);
        if (safe.empty() || safe.find_first_of("/\\") != std::string::npos || safe.find("..") != std::string::npos)
          std::abort();
      }
      try {
        std::uint64_t seen = 0;
        const std::uint64_t total =
            vesmer::InflateEntry(file, e, [&](std::string_view piece) { seen += piece.size(); });
        if (total != seen) std::abort();
      } catch (const vesmer::EArchiveFormat&) {
      }
    }
  } catch (const vesmer::EArchiveFormat&) {
  }
  return 0;
}
