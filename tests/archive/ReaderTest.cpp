// Reading archives back: the table, inflating entries, and refusing files that are not archives.
#include <gtest/gtest.h>

#include <functional>

#include "archive/ArchiveReader.h"
#include "archive/ArchiveTestSupport.h"
#include "archive/CraftedArchives.h"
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
  // The true flag places FRONT ahead of the first section although it is added last. The table
  // reads FRONT, TEXT, MODEL, Разное, PAIN, while the data starts with MODEL, then PAIN.
  b.AddResource(dir.file("front"), "front", true);
  b.SaveTo(dir.file("a.wad"));
  return ReadFile(dir.file("a.wad"));
}

void Put32(std::string& s, std::size_t at, std::uint32_t v) {
  // Overwrites four existing bytes, lowest first, so an offset or length changes in place:
  // 0x80000000 becomes 00 00 00 80.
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
    // Other exception types are not caught and fail the test, so a case passes on a format refusal
    // and nothing else.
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
  // MODEL's bytes open the data area at 8 + 120 = 128 though FRONT precedes it in the table, so
  // data has to be found by offset and not by table order.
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
  // A header with a count of 0 is a valid, empty archive. The length 8 is given because the string
  // would otherwise end at its first zero byte.
  EXPECT_TRUE(ReadArchiveTable(std::string("QVPAK\x01\x00\x00", 8)).empty());
}

TEST(ReadArchive, RefusesWhatIsNotAValidArchive) {
  TempDir dir;
  const std::string good = Sample(dir);
  const std::size_t model = 8 + 24 * 2;  // the MODEL record
  // A 24-byte record holds 16 bytes of name, then the offset at 16 and the length at 20.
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
      {"a stream grown into the next", [&](std::string& s) { Put32(s, model + 20, modelLength + 4); },
       "records 2 (MODEL) and 4 (PAIN) share 4 byte(s) from offset "},
  };
  // These cases are refused while the table is read. Setting byte 7, the high byte of the count,
  // turns 5 records into 261, whose table would need 6272 bytes.
  for (const Case& c : tableCases) {
    std::string bad = good;
    c.damage(bad);
    EXPECT_NE(ErrorOf([&] { ReadArchiveTable(bad); }).find(c.says), std::string::npos)
        << c.what << ": " << ErrorOf([&] { ReadArchiveTable(bad); });
  }
  // These cases leave the table acceptable, so the damage shows when the entry is inflated. The
  // stream's last byte belongs to zlib's closing check value, its first to the zlib header.
  Case streamCases[] = {
      {"check value", [&](std::string& s) { s[modelOffset + modelLength - 1] ^= 1; }, "the check value is wrong"},
      {"zlib header", [&](std::string& s) { s[modelOffset] = 0x79; }, "the stream does not inflate"},
      {"deflate data", [&](std::string& s) { s[modelOffset + 2] = static_cast<char>(0xFF); }, "does not inflate"},
      {"stream cut", [&](std::string& s) { Put32(s, model + 20, modelLength - 3); }, "ends before it is complete"},
      // Moved to the end of the file, so that the bytes after it belong to no other record.
      {"bytes after the stream",
       [&](std::string& s) {
         // The size is read before the copy is appended, so the record points at the copy's first
         // byte. The length then covers the stream and four bytes of junk.
         Put32(s, model + 16, static_cast<std::uint32_t>(s.size()));
         Put32(s, model + 20, modelLength + 4);
         s += s.substr(modelOffset, modelLength) + "junk";
       },
       "4 stored bytes follow the end of its stream"},
  };
  for (const Case& c : streamCases) {
    std::string bad = good;
    c.damage(bad);
    // Read outside ErrorOf, so a refusal here escapes and fails the test: the table must be
    // accepted first.
    auto entries = ReadArchiveTable(bad);
    std::string said = ErrorOf([&] { InflateAll(bad, entries[2]); });
    EXPECT_NE(said.find(c.says), std::string::npos) << c.what << ": " << said;
    EXPECT_NE(said.find("record 2 (MODEL)"), std::string::npos) << said;
  }
}

// The builder gives every resource bytes of its own; records that share bytes would let a small file
// inflate one stream again and again (a bomb that no stream's own ratio shows).
TEST(ReadArchive, RefusesResourcesThatShareBytes) {
  struct Case {
    const char* what;
    std::vector<CraftedRecord> records;  // offsets from the start of the data area
    const char* says;                    // "" when accepted; else the text after the two records
    int first, second;                   // the records named
  };
  // Overlaps go by offset, not by neighbours in the table: A at 30 to 40 and B at 35 to 50 clash
  // with three records between them. Of two overlaps the lower is reported, C and D at 9 rather
  // than A and B at 45.
  const std::vector<Case> cases = {
      {"the same bytes twice", {{"TEXT"}, {"A", 0, 10}, {"B", 0, 10}}, "share 10 byte(s) from offset ", 1, 2},
      {"a tail and a head", {{"TEXT"}, {"A", 0, 10}, {"B", 5, 10}}, "share 5 byte(s) from offset ", 1, 2},
      {"one inside another", {{"A", 0, 20}, {"TEXT"}, {"B", 5, 5}}, "share 5 byte(s) from offset ", 0, 2},
      {"far apart in the table, the later one first in the file",
       {{"A", 30, 10}, {"C", 0, 10}, {"S"}, {"D", 12, 8}, {"B", 35, 15}},
       "share 5 byte(s) from offset ",
       0,
       4},
      {"the lowest offset's overlap is named",
       {{"A", 40, 10}, {"B", 45, 2}, {"C", 0, 10}, {"D", 9, 2}},
       "share 1 byte(s) from offset ",
       2,
       3},
      {"side by side", {{"TEXT"}, {"A", 0, 10}, {"B", 10, 10}, {"C", 20, 1}}, "", 0, 0},
      {"out of order, apart", {{"A", 20, 5}, {"B", 0, 20}, {"C", 25, 25}}, "", 0, 0},
      {"sections only", {{"TEXT"}, {"SOUNDS"}, {"TEXT"}}, "", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Fifty filler bytes are enough for the furthest record to end exactly at the end of the file.
    // They need not be real streams, since reading the table inflates nothing.
    const std::string file = CraftArchive(c.records, std::string(50, 'x'));
    const std::string said = ErrorOf([&] { ReadArchiveTable(file); });
    if (*c.says == '\0') {
      EXPECT_EQ(said, "<no error>");
      continue;
    }
    // The shared bytes start where the later-starting record does.
    const auto& a = c.records[static_cast<std::size_t>(c.first)];
    const auto& b = c.records[static_cast<std::size_t>(c.second)];
    // The message counts from the start of the file: for A at 0 and B at 5 in a table of three
    // records, 8 + 72 + 5 = 85.
    const std::size_t shared = 8 + 24 * c.records.size() + std::max(a.Offset, b.Offset);
    EXPECT_EQ(said, "records " + std::to_string(c.first) + " (" + a.Name + ") and " + std::to_string(c.second) + " (" +
                        b.Name + ") " + c.says + std::to_string(shared));
  }

  // The most records there can be, all on one stream: refused from the table alone.
  std::vector<CraftedRecord> many(0xFFFF, CraftedRecord{"R", 0, 1000});
  // 0xFFFF is the most a two-byte count can hold. The table takes 8 + 24 * 65535 = 1572848 bytes,
  // which is where the shared data starts.
  EXPECT_EQ(ErrorOf([&] { ReadArchiveTable(CraftArchive(many, std::string(1000, 'x'))); }),
            "records 0 (R) and 1 (R) share 1000 byte(s) from offset " + std::to_string(8 + 24 * 0xFFFF));
}

TEST(SafeEntryFileName, KeepsEveryNameInsideItsFolder) {
  // Each replaced character becomes one underscore, so the two "../" of the path give six. An
  // empty name becomes "_", since a file needs a name, and letters beyond ASCII stay. The
  // control-character literal is split because B would otherwise be read as part of the hex
  // escape.
  const std::pair<const char*, const char*> cases[] = {
      {"WALK", "WALK"},
      {"..", "__"},
      {".", "_"},
      {"", "_"},
      {"../../etc/passwd", "______etc_passwd"},
      {"A..B", "A__B"},
      {"/ABS", "_ABS"},
      {"C:\\WIN", "C__WIN"},
      {"A\x01\x1F\x7F"
       "B",
       "A___B"},
      {"A*?\"<>|B", "A______B"},
      {"NAME.", "NAME_"},
      {"Раз Ωμέγα 模型", "Раз Ωμέγα 模型"},
  };
  for (auto [given, safe] : cases) EXPECT_EQ(SafeEntryFileName(given), safe) << given;
}
