// Any bytes as a description file or catalogue: parsing, reading and a merge-write must neither
// crash nor lose the keys that were there.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/IniFile.h"
#include "platform/IntText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  vesmer::IniFile ini = vesmer::IniFile::Parse(text);
  const std::string before = ini.ReadString("Model", "Name", "N/A");
  const std::int32_t count = ini.ReadInteger("General", "Animations", 0);
  (void)vesmer::ParseIntegerText(text.substr(0, 64));

  ini.WriteString("Sound", "pain1", text.substr(0, 16));
  ini.WriteInteger("Gibs", "Count", count);
  vesmer::IniFile again = vesmer::IniFile::Parse(ini.Serialize());
  // Untouched keys survive the write, and what was written reads back.
  if (again.ReadString("Model", "Name", "N/A") != before) std::abort();
  if (again.ReadInteger("Gibs", "Count", count + 1) != count) std::abort();
  return 0;
}
