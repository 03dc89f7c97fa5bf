// Any bytes as an archive for list and extract: reading the table and inflating every entry must
// either succeed or refuse the file with EArchiveFormat, never read outside the bytes or crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "archive/ArchiveReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view file(reinterpret_cast<const char*>(data), size);
  try {
    for (const vesmer::TArchiveEntry& e : vesmer::ReadArchiveTable(file)) {
      if (!e.IsSection && std::uint64_t(e.Offset) + e.Length > size) std::abort();
      for (const std::string& name : {e.Name, e.Section}) {
        const std::string safe = vesmer::SafeEntryFileName(name);
        if (safe.empty() || safe.find_first_of("/\\") != std::string::npos || safe.find("..") != std::string::npos)
          std::abort();
      }
      try {
        std::uint64_t seen = 0;
        const std::uint64_t total = vesmer::InflateEntry(file, e, [&](std::string_view piece) { seen += piece.size(); });
        if (total != seen) std::abort();
      } catch (const vesmer::EArchiveFormat&) {
      }
    }
  } catch (const vesmer::EArchiveFormat&) {
  }
  return 0;
}
