// Whatever resources and sections the archive builder is given, the archive it saves reads back to
// them: the records in table order with their stored names and sections, and each resource's
// stream inflating to the very bytes of its file. The input is a list of items, each a control
// byte (bit 0: a section, bit 1: add at the front), a name length byte, the name, a 16-bit length
// and the content.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "archive/ArchiveReader.h"
#include "archive/WADEDITOR.h"
#include "platform/Cp1251.h"
#include "platform/FileIO.h"

namespace {
struct Expected {
  bool section;
  std::string name;     // as read back: UTF-8
  std::string content;  // a resource's bytes
};

// The stored name by the entry-name rule: blanks and control bytes trimmed, cut to 16 bytes, ASCII
// letters in capitals; read back up to its first zero byte.
std::string StoredName(std::string_view cp1251) {
  while (!cp1251.empty() && static_cast<unsigned char>(cp1251.front()) <= 32) cp1251.remove_prefix(1);
  while (!cp1251.empty() && static_cast<unsigned char>(cp1251.back()) <= 32) cp1251.remove_suffix(1);
  std::string out(cp1251.substr(0, 16));
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out.substr(0, out.find('\0'));
}

class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size) : p_(data), end_(data + size) {}
  bool Empty() const { return p_ == end_; }
  std::uint8_t Byte() { return p_ < end_ ? *p_++ : 0; }
  std::string Bytes(std::size_t n) {
    n = std::min<std::size_t>(n, std::size_t(end_ - p_));
    std::string s(reinterpret_cast<const char*>(p_), n);
    p_ += n;
    return s;
  }

 private:
  const std::uint8_t* p_;
  const std::uint8_t* end_;
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vesmer::fuzz::Quiet();
  Input in(data, size);
  vesmer::TWADEditor_1 builder;
  std::vector<Expected> table;
  for (int item = 0; !in.Empty() && item < 64; ++item) {
    const std::uint8_t control = in.Byte();
    const std::string name = in.Bytes(in.Byte());
    const std::size_t records = builder.Table().size();
    const std::optional<std::string> stored = vesmer::Utf8ToCp1251(name);
    if (control & 1) {
      const bool added = builder.AddSection(name);
      if (added != stored.has_value() || builder.Table().size() != records + added) std::abort();
      if (added) table.push_back({true, vesmer::Cp1251ToUtf8(StoredName(*stored)), ""});
      continue;
    }
    const std::size_t length = in.Byte() | std::size_t(in.Byte()) << 8;
    std::string content = in.Bytes(length);
    const bool front = control & 2;
    const bool added = builder.AddResource(vesmer::fuzz::WriteTemp("resource.bin", content), name, front);
    // A failed add (only the name can fail here) changes nothing.
    if (added != stored.has_value() || builder.Table().size() != records + added) std::abort();
    if (!added) continue;
    Expected e{false, vesmer::Cp1251ToUtf8(StoredName(*stored)), std::move(content)};
    if (front)
      table.insert(table.begin(), std::move(e));
    else
      table.push_back(std::move(e));
  }

  const std::string archive = (vesmer::fuzz::Folder() / "saved.wad").string();
  builder.SaveTo(archive);
  const std::optional<std::string> file = vesmer::ReadWholeFile(archive);
  if (!file) std::abort();
  const std::vector<vesmer::TArchiveEntry> entries = vesmer::ReadArchiveTable(*file);  // throws: a finding
  if (entries.size() != table.size()) std::abort();
  std::string section;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const vesmer::TArchiveEntry& e = entries[i];
    const Expected& want = table[i];
    if (e.Index != i || e.Name != want.name) std::abort();
    if (want.section) {
      if (!e.IsSection) std::abort();
      section = want.name;
      continue;
    }
    // A resource always has a length: an empty file still makes a zlib stream.
    if (e.IsSection || e.Section != section) std::abort();
    std::string inflated;
    vesmer::InflateEntry(*file, e, [&](std::string_view piece) { inflated.append(piece); });
    if (inflated != want.content) std::abort();
  }
  return 0;
}
