// Reading archives back: the table, inflating entries, and refusing files that are not archives.
#include <gtest/gtest.h>

#include <functional>

#include "archive/ArchiveReader.h"
#include "archive/ArchiveTestSupport.h"
#include "archive/WADEDITOR.h"

using namespace vesmer;
using namespace vesmer::testing;

namespace {
// FRONT (before any section), TEXT, MODEL, SOUNDS, PAIN.
std::string Sample(TempDir& dir) {
  WriteFile(dir.file("model"), "[Model]\nname=x\n");
  WriteFile(dir.file("pain"), Wav(5000));
  WriteFile(dir.file("front"), "first");
  TWADEditor_1 b;
  b.AddSection("TEXT");
  b.AddResource(dir.file("model"), "model", false);
  b.AddSection("Разное");  // stored as Windows-1251, read back as UTF-8
  b.AddResource(dir.file("pain"), "pain", false);
  b.AddResource(dir.file("front"), "front", true);
  b.SaveTo(dir.file("a.wad"));
  return ReadFile(dir.file("a.wad"));
}

void Put32(std::string& s, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>(v >> (8 * i));
}

std::string InflateAll(const std::string& file, const TArchiveEntry& e) {
  std::string out;
  InflateEntry(file, e, [&](std::string_view piece) { out.append(piece); });
  return out;
}

std::string ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const EArchiveFormat& e) {
    return e.what();
  }
  return "<no error>";
}
}  // namespace

TEST(ReadArchive, GivesTheTableAndTheInflatedResources) {
  TempDir dir;
  const std::string file = Sample(dir);
  auto entries = ReadArchiveTable(file);
  ASSERT_EQ(entries.size(), 5u);
  EXPECT_EQ(entries[0].Name, "FRONT");
  EXPECT_FALSE(entries[0].IsSection);
  EXPECT_EQ(entries[0].Section, "");
  EXPECT_TRUE(entries[1].IsSection);
  EXPECT_EQ(entries[1].Name, "TEXT");
  EXPECT_EQ(entries[2].Section, "TEXT");
  EXPECT_EQ(entries[2].Offset, 8u + 24 * 5);
  EXPECT_EQ(RawTable(file)[3].Name, Padded("\xD0\xE0\xE7\xED\xEE\xE5"));
  EXPECT_EQ(entries[3].Name, "Разное");
  EXPECT_EQ(entries[4].Section, "Разное");
  EXPECT_EQ(entries[4].Index, 4u);
  EXPECT_EQ(InflateAll(file, entries[0]), "first");
  EXPECT_EQ(InflateAll(file, entries[2]), "[Model]\nname=x\n");
  EXPECT_EQ(InflateAll(file, entries[4]), Wav(5000));
  EXPECT_EQ(InflateEntry(file, entries[4], [](std::string_view) {}), 5000u);
  EXPECT_EQ(InflateAll(file, entries[1]), "");
  EXPECT_TRUE(ReadArchiveTable(std::string("QVPAK\x01\x00\x00", 8)).empty());
}

TEST(ReadArchive, RefusesWhatIsNotAValidArchive) {
  TempDir dir;
  const std::string good = Sample(dir);
  const std::size_t model = 8 + 24 * 2;  // the MODEL record
  const std::uint32_t modelOffset = LE32(good, model + 16), modelLength = LE32(good, model + 20);
  struct Case {
    const char* what;
    std::function<void(std::string&)> damage;
    const char* says;
  } tableCases[] = {
      {"too short", [](std::string& s) { s.resize(7); }, "shorter than the 8-byte header"},
      {"bad magic", [](std::string& s) { s[4] = 'X'; }, "does not begin with QVPAK"},
      {"other version", [](std::string& s) { s[5] = 2; }, "unsupported QVPAK version 2"},
      {"count past the end", [](std::string& s) { s[7] = 1; }, "the record table runs past the end of the file"},
      {"table cut", [](std::string& s) { s.resize(8 + 24 * 4); }, "record table runs past the end"},
      {"offset inside the table", [&](std::string& s) { Put32(s, model + 16, 20); }, "lie outside the data area"},
      {"entry past the end", [&](std::string& s) { Put32(s, model + 20, static_cast<std::uint32_t>(s.size())); },
       "record 2 (MODEL): its"},
      {"negative length", [&](std::string& s) { Put32(s, model + 20, 0x80000000u); }, "negative offset or length"},
      {"negative offset", [&](std::string& s) { Put32(s, model + 16, 0xFFFFFFF0u); }, "negative offset or length"},
  };
  for (const Case& c : tableCases) {
    std::string bad = good;
    c.damage(bad);
    EXPECT_NE(ErrorOf([&] { ReadArchiveTable(bad); }).find(c.says), std::string::npos)
        << c.what << ": " << ErrorOf([&] { ReadArchiveTable(bad); });
  }
  Case streamCases[] = {
      {"check value", [&](std::string& s) { s[modelOffset + modelLength - 1] ^= 1; }, "the check value is wrong"},
      {"zlib header", [&](std::string& s) { s[modelOffset] = 0x79; }, "the stream does not inflate"},
      {"deflate data", [&](std::string& s) { s[modelOffset + 2] = static_cast<char>(0xFF); }, "does not inflate"},
      {"stream cut", [&](std::string& s) { Put32(s, model + 20, modelLength - 3); }, "ends before it is complete"},
      {"bytes after the stream", [&](std::string& s) { Put32(s, model + 20, modelLength + 4); },
       "4 stored bytes follow the end of its stream"},
  };
  for (const Case& c : streamCases) {
    std::string bad = good;
    c.damage(bad);
    auto entries = ReadArchiveTable(bad);
    std::string said = ErrorOf([&] { InflateAll(bad, entries[2]); });
    EXPECT_NE(said.find(c.says), std::string::npos) << c.what << ": " << said;
    EXPECT_NE(said.find("record 2 (MODEL)"), std::string::npos) << said;
  }
}

TEST(SafeEntryFileName, KeepsEveryNameInsideItsFolder) {
  const std::pair<const char*, const char*> cases[] = {
      {"WALK", "WALK"},
      {"..", "__"},
      {".", "_"},
      {"", "_"},
      {"../../etc/passwd", "______etc_passwd"},
      {"A..B", "A__B"},
      {"/ABS", "_ABS"},
      {"C:\\WIN", "C__WIN"},
      {"A\x01\x1F\x7F" "B", "A___B"},
      {"A*?\"<>|B", "A______B"},
      {"NAME.", "NAME_"},
      {"Раз Ωμέγα 模型", "Раз Ωμέγα 模型"},
  };
  for (auto [given, safe] : cases) EXPECT_EQ(SafeEntryFileName(given), safe) << given;
}
