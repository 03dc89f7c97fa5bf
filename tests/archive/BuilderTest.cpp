// The archive builder: the byte layout, entry names, error codes, limits and the all-or-nothing save.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/resource.h>
#endif

#include <csignal>
#include <filesystem>

#include "archive/ArchiveTestSupport.h"
#include "archive/WADEDITOR.h"
#include "platform/FileIO.h"

using namespace vesmer;
using namespace vesmer::testing;
namespace fs = std::filesystem;

namespace {
// Each test gets a fresh folder, builds an archive from small source files written there, saves it
// and compares the raw bytes with streams made separately by zlib. dir stands before out because
// members are initialised in declaration order and out's path comes from dir.
struct Builder : ::testing::Test {
  TempDir dir;
  std::string out = dir.file("out.wad");

  // Returns the path, so a call can stand directly as an AddResource argument. A name used again
  // must replace the earlier file: the piecewise test writes "in" anew for each input.
  std::string Source(const std::string& name, const std::string& bytes) {
    WriteFile(dir.file(name), bytes);
    return dir.file(name);
  }
  std::vector<std::string> Names(const TWADEditor_1& b) {
    std::vector<std::string> names;
    for (const TArchiveRec& r : b.Table()) names.push_back(EntryNameText(r.Name));
    return names;
  }
};
}  // namespace

TEST_F(Builder, WritesHeaderTableAndDataAreaWithAbsoluteOffsets) {
  const std::string model = "[Model]\nname=Test model with some text to compress\n";
  const std::string stream = Compress2(model);
  TWADEditor_1 b;
  b.AddSection("TEXT");
  ASSERT_TRUE(b.AddResource(Source("m.txt", model), "MODEL", false));
  b.AddSection("SOUNDS");
  // Only the resource's stream counts here: the two sections add table records and no data.
  EXPECT_EQ(b.DataSize(), static_cast<std::int32_t>(stream.size()));
  EXPECT_EQ(b.Table()[1].Offset, 0);  // a position in the data area until saved
  b.SaveTo(out);

  const std::string file = ReadFile(out);
  // 80 is the 8-byte header plus three 24-byte records. This has to be an ASSERT, since the
  // substr(80) calls below throw on a shorter file.
  ASSERT_EQ(file.size(), 80 + stream.size());
  // The length 8 is passed because the literal ends in a zero byte, which a plain C string would
  // lose. Bytes 6 and 7 hold the record count, low byte first: 3 is 03 00.
  EXPECT_EQ(file.substr(0, 8), std::string("QVPAK\x01\x03\x00", 8));
  auto table = RawTable(file);
  ASSERT_EQ(table.size(), 3u);
  EXPECT_EQ(table[0].Name, Padded("TEXT"));
  EXPECT_EQ(table[0].Offset, 0u);
  EXPECT_EQ(table[0].Length, 0u);
  EXPECT_EQ(table[1].Name, Padded("MODEL"));
  EXPECT_EQ(table[1].Offset, 80u);
  EXPECT_EQ(table[1].Length, stream.size());
  EXPECT_EQ(table[2].Name, Padded("SOUNDS"));
  EXPECT_EQ(table[2].Offset, 0u);
  EXPECT_EQ(table[2].Length, 0u);
  // The stream is byte for byte zlib's own at level 9, starting 78 DA.
  EXPECT_EQ(file.substr(80), stream);
  EXPECT_EQ(file.substr(80, 2), "\x78\xDA");
}

TEST_F(Builder, AnEmptySourceIsTheEightByteStreamAndAnEmptyBuilderTheBareHeader) {
  // Even no input gives a complete zlib stream, ending in the Adler-32 checksum of nothing, which
  // is 1. An empty resource therefore has a length of 8 in the table, while a section has 0.
  EXPECT_EQ(CompressResource(""), std::string("\x78\xDA\x03\x00\x00\x00\x00\x01", 8));
  TWADEditor_1 empty;
  empty.SaveTo(out);
  EXPECT_EQ(ReadFile(out), std::string("QVPAK\x01\x00\x00", 8));

  TWADEditor_1 b;
  ASSERT_TRUE(b.AddResource(Source("empty", ""), "E", false));
  b.SaveTo(out);
  // The offset 0x20 is 32, the header's 8 bytes plus one 24-byte record, and the length is 8. The
  // literal is broken before the E because a hex escape takes every hex digit after it: \x00E
  // would be read as one character.
  EXPECT_EQ(ReadFile(out), std::string("QVPAK\x01\x01\x00"
                                       "E\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0"
                                       "\x20\0\0\0\x08\0\0\0"
                                       "\x78\xDA\x03\x00\x00\x00\x00\x01",
                                       8 + 24 + 8));
}

TEST_F(Builder, CompressesLargeAndVariedInputExactlyAsZlibDoes) {
  std::string data = Tga(640, 64, 7) + Wav(300000, 3);
  EXPECT_EQ(CompressResource(data), Compress2(data));
  // Reading the stream back is a check of its own: it shows that the bytes hold the input, not
  // just that two compressions agree.
  EXPECT_EQ(Inflate(CompressResource(data), data.size()), data);
}

// The stream comes in pieces of kPieceSize (the last one shorter) and is zlib's one-call stream of
// the whole input, whatever its size against a piece; one compressor serves input after input, one
// given up half way included.
TEST_F(Builder, APiecewiseStreamIsZlibsOwnStreamOfTheWholeInput) {
  constexpr std::size_t kPiece = TResourceCompressor::kPieceSize;
  // The sizes sit just below, at and just above one piece, where a buffer boundary is most easily
  // missed. The run of zeros covers the opposite case: more than three pieces of input that shrink
  // to very little output.
  const std::string inputs[] = {"",
                                "x",
                                Noise(kPiece - 1, 1),
                                Noise(kPiece, 2),
                                Noise(kPiece + 1, 3),
                                std::string(3 * kPiece + 5, '\0'),
                                Tga(640, 64, 7) + Noise(5 * kPiece + 17, 4) + Wav(300000, 3)};
  TResourceCompressor compressor;
  for (const std::string& input : inputs) {
    SCOPED_TRACE(input.size());
    std::vector<std::string> pieces;
    // The piece arrives as a view, so it is copied into a string of its own to outlast the
    // callback.
    const auto keep = [&](std::string_view piece) { pieces.emplace_back(piece); };
    ASSERT_EQ(compressor.CompressFile(Source("in", input), keep), kQvpakOk);
    // An empty input must deliver a piece too. Without this ASSERT, back() below would be called
    // on an empty vector.
    ASSERT_FALSE(pieces.empty());
    for (std::size_t i = 0; i + 1 < pieces.size(); ++i) EXPECT_EQ(pieces[i].size(), kPiece) << i;
    EXPECT_LE(pieces.back().size(), kPiece);
    std::string stream;
    for (const std::string& piece : pieces) stream += piece;
    EXPECT_EQ(stream, Compress2(input));
    // keep appends to the same vector, so the file's pieces must go before the run from memory
    // starts.
    pieces.clear();
    compressor.CompressBytes(input, keep);
    std::string again;
    for (const std::string& piece : pieces) again += piece;
    EXPECT_EQ(again, stream);
    EXPECT_EQ(CompressResource(input), stream);
    // A stream given up at its first piece leaves the next one whole.
    if (stream.size() > kPiece) {
      // Only a stream longer than one piece is certain to be unfinished when its first piece
      // arrives. The proof that the compressor recovered is the next round of the loop, which uses
      // the same object and expects zlib's exact stream again.
      EXPECT_THROW(compressor.CompressBytes(input, [](std::string_view) { throw std::runtime_error("enough"); }),
                   std::runtime_error);
    }
  }
  EXPECT_EQ(compressor.CompressFile(dir.file("missing"), [](std::string_view) {}), kQvpakCantOpen);
}

// TArchiveWriter writes, record by record, the very file the builder saves for the same adds.
TEST_F(Builder, TheStreamingWriterWritesTheFileTheBuilderSaves) {
  const std::string big = Noise(3 * TResourceCompressor::kPieceSize + 9, 5);
  TWADEditor_1 b;
  ASSERT_TRUE(b.AddSection("TEXT"));
  ASSERT_TRUE(b.AddResource(Source("m", "[Model]\n"), "MODEL", false));
  ASSERT_TRUE(b.AddSection("SOUNDS"));
  ASSERT_TRUE(b.AddResource(Source("big", big), "Big", false));
  ASSERT_TRUE(b.AddResource(Source("e", ""), "\xD0\x9E\xD0\xB9", false));  // "Ой"
  ASSERT_TRUE(b.AddSection("TEXTURES"));
  b.SaveTo(dir.file("saved.wad"));

  // The writer is told the number of records, here the six adds below, before the first one. The
  // table lies ahead of the data, so with six records the first stream starts at 8 + 24 * 6 = 152.
  TArchiveWriter w(out, 6);
  TResourceCompressor compressor;
  ASSERT_TRUE(w.AddSection("TEXT"));
  ASSERT_TRUE(w.AddCompressed(CompressResourceFile(dir.file("m")), "MODEL"));
  ASSERT_TRUE(w.AddSection("SOUNDS"));
  // Streamed in pieces, then ended with nothing more.
  ASSERT_EQ(compressor.CompressFile(dir.file("big"), [&](std::string_view piece) { w.Append(piece); }), kQvpakOk);
  // The empty result brings no bytes of its own: the record's stream is what Append has taken
  // since the previous add.
  ASSERT_TRUE(w.AddCompressed({}, "Big"));
  // Half streamed, half given at the end.
  const std::string empty = CompressResource("");
  // The 8-byte stream is split into 3 and 5 bytes, so the record's length must count both the
  // appended part and the part handed over at the end.
  w.Append(empty.substr(0, 3));
  ASSERT_TRUE(w.AddCompressed({kQvpakOk, empty.substr(3)}, "\xD0\x9E\xD0\xB9"));
  ASSERT_TRUE(w.AddSection("TEXTURES"));
  w.Commit();
  // Comparing inside EXPECT_TRUE keeps a failure from printing both binary files in full.
  EXPECT_TRUE(ReadFile(out) == ReadFile(dir.file("saved.wad")));
}

// An add fails as the builder's does, with its code; the archive is then given up and its target
// left as it was. A write that fails is told by Commit only: the adds are checked to the end first.
TEST_F(Builder, TheStreamingWriterFailsAsTheBuilderDoesAndWritesNothing) {
  const std::string stream = Compress2("payload");
  struct Case {
    const char* what;
    std::int64_t limit;
    // Returns the result of the last add that ran. The && stops at the first refusal, so LastError
    // is read straight after the add that failed.
    std::function<bool(TArchiveWriter&)> adds;
    std::int32_t error;
  } cases[] = {
      {"a file that cannot be opened", kMaxArchiveFileSize,
       [](TArchiveWriter& w) {
         return w.AddSection("S") && w.AddCompressed({kQvpakCantOpen, {}}, "A");
       },
       kQvpakCantOpen},
      {"a name Windows-1251 cannot hold", kMaxArchiveFileSize,
       [&](TArchiveWriter& w) {
         return w.AddSection("S") && w.AddCompressed({kQvpakOk, stream}, "Ωmega");
       },
       kQvpakNameNotCp1251},
      {"a section name Windows-1251 cannot hold", kMaxArchiveFileSize,
       [](TArchiveWriter& w) { return w.AddSection("模型"); }, kQvpakNameNotCp1251},
      {"past the size limit by a streamed record", 8 + 24 + 10,
       [&](TArchiveWriter& w) {
         // The record needs 8 + 24 + 20 = 52 bytes against a limit of 42. The excess is reported
         // by the add that closes the record, not by Append.
         w.Append(Noise(20));
         return w.AddCompressed({}, "A");
       },
       kQvpakTooLarge},
      {"past the size limit by a section", 8 + 24 * 2 + static_cast<std::int64_t>(stream.size()) - 1,
       [&](TArchiveWriter& w) {
         // The first add leaves 23 bytes below the limit, and a section's record takes 24, so the
         // section fails by a single byte.
         return w.AddCompressed({kQvpakOk, stream}, "A") && w.AddSection("S");
       },
       kQvpakTooLarge},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile(out, "old");
    {
      // The inner block destroys the writer before the folder is listed, so any temporary file it
      // made must be gone by then.
      TArchiveWriter w(out, 2, c.limit);
      EXPECT_FALSE(c.adds(w));
      EXPECT_EQ(w.LastError(), c.error);
      // Committing after a refused add is a misuse of the writer, hence logic_error and not the
      // EWriteError of a failed write.
      EXPECT_THROW(w.Commit(), std::logic_error);
    }
    EXPECT_EQ(ReadFile(out), "old");
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(dir.path())) left.push_back(e.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"out.wad"});
  }

  // The target cannot be written: every add still works; Commit says why, and nothing is made.
  fs::create_directory(dir.file("folder.wad"));
  TArchiveWriter w(dir.file("folder.wad"), 2);
  EXPECT_TRUE(w.AddSection("S"));
  w.Append(stream);
  EXPECT_TRUE(w.AddCompressed({}, "A"));
  try {
    w.Commit();
    // Without this line a Commit that did not throw would skip the catch block, and the message
    // would go unchecked.
    ADD_FAILURE() << "committed";
  } catch (const EWriteError& e) {
    EXPECT_EQ(std::string(e.what()),
              "Unable to write to " + dir.file("folder.wad") + ": it is a folder, not a regular file");
  }
  EXPECT_TRUE(fs::is_directory(dir.file("folder.wad")));
}

// Bytes up to 32 are trimmed from both ends, a to z become capitals, and the result is cut to 16
// bytes or padded with zeros. Trimming comes before cutting: the other way round, the second case
// would lose two letters to its leading spaces and end as STAND_ANIM_SHE.
TEST(EntryName, FollowsTheNameRule) {
  struct Case {
    std::string given, stored;
  } cases[] = {
      {"pain1", Padded("PAIN1")},
      {"  Stand_Anim_Sheet_Long ", "STAND_ANIM_SHEET"},  // 16 bytes, no terminator
      {"    ", std::string(16, '\0')},
      {"", std::string(16, '\0')},
      {"\t\x01name\x1f\r\n", Padded("NAME")},
      {"in side", Padded("IN SIDE")},
      // Windows-1251 letters, and the no-break space 0xA0 (above 32), stay as they are.
      {"\xA0\xF8\xE0\xE3 walk\xC0\xA0", Padded("\xA0\xF8\xE0\xE3 WALK\xC0\xA0")},
      {"az{}~\x7F", Padded("AZ{}~\x7F")},
      {"abcdefghijklmnopq", "ABCDEFGHIJKLMNOP"},
  };
  for (const Case& c : cases) {
    auto name = MakeEntryName(c.given);
    // The size is passed explicitly because a full 16-byte name has no terminator to stop at.
    EXPECT_EQ(std::string(name.data(), name.size()), c.stored) << c.given;
  }
}

TEST_F(Builder, StoresUtf8NamesAsWindows1251BytesCutAtSixteenOfThem) {
  TWADEditor_1 b;
  ASSERT_TRUE(b.AddSection("Текстуры"));
  // The name is converted first and cut afterwards, so 16 letters remain and the last two are
  // dropped. Cutting the UTF-8 text at 16 bytes would stop inside the ninth character. The
  // Cyrillic letters keep their case, as only a to z are raised.
  ASSERT_TRUE(b.AddResource(Source("a", "a"), "Ґалка_ходьба_маска", false));  // 18 letters, 35 UTF-8 bytes
  ASSERT_TRUE(b.AddResource(Source("b", "b"), "\xC2\x98", false));            // U+0098: the byte 0x98
  b.SaveTo(dir.file("n.wad"));
  auto table = RawTable(ReadFile(dir.file("n.wad")));
  ASSERT_EQ(table.size(), 3u);
  EXPECT_EQ(table[0].Name, Padded("\xD2\xE5\xEA\xF1\xF2\xF3\xF0\xFB"));
  EXPECT_EQ(table[1].Name, "\xA5\xE0\xEB\xEA\xE0_\xF5\xEE\xE4\xFC\xE1\xE0_\xEC\xE0\xF1");
  EXPECT_EQ(table[2].Name, Padded("\x98"));
}

// Zero, meaning no error, has an empty text. GetLastErrorStr gives these same texts, as the
// builder tests below show for a missing source.
TEST(ErrorText, GivesTheFixedTexts) {
  const std::pair<int, const char*> table[] = {
      {0, ""},
      {-1, "QVPAK file not found"},
      {-2, "Can't open QVPAK file"},
      {-3, "Resource not found"},
      {-4, "File is not QVPAK"},
      {-5, "QVPAK file is not loaded"},
      {-6, "Read resource error"},
      {-7, "Read QVPAK error"},
      {-8, "Too many QVPAK records (at most 65535)"},
      {-9, "QVPAK file would reach 2 GiB"},
  };
  for (auto [code, text] : table) EXPECT_EQ(QvpakErrorText(code), text) << code;
}

TEST_F(Builder, AFailedAddChangesNothingButTheErrorCode) {
  TWADEditor_1 b;
  b.AddSection("S");
  ASSERT_TRUE(b.AddResource(Source("a", "aaaa"), "A", false));
  // Taken after one successful add, so the comparisons below would notice a refused add that
  // removed or altered earlier data as well as one that left something behind.
  const auto table = b.Table().size();
  const auto size = b.DataSize();
  EXPECT_FALSE(b.AddResource(dir.file("missing"), "M", false));
  EXPECT_EQ(b.LastError(), kQvpakCantOpen);
  EXPECT_EQ(b.GetLastErrorStr(), "Can't open QVPAK file");
  EXPECT_FALSE(b.AddResource("N/A", "M", false));
  EXPECT_FALSE(b.AddResource(dir.path().string(), "M", false));  // a folder is no file
  // Names are stored as Windows-1251: one it cannot hold is refused.
  EXPECT_FALSE(b.AddResource(Source("g", "g"), "Ωmega", false));
  EXPECT_EQ(b.LastError(), kQvpakNameNotCp1251);
  EXPECT_FALSE(b.AddSection("模型"));
  EXPECT_EQ(b.LastError(), kQvpakNameNotCp1251);
  EXPECT_EQ(b.Table().size(), table);
  EXPECT_EQ(b.DataSize(), size);
  // A later add still works, and the code stays until Clear.
  EXPECT_TRUE(b.AddResource(Source("b", "bb"), "B", false));
  // A successful add does not reset the code, so a caller must judge an add by its return value
  // and read LastError only after a false.
  EXPECT_EQ(b.LastError(), kQvpakNameNotCp1251);
  b.Clear();
  EXPECT_EQ(b.LastError(), 0);
  EXPECT_TRUE(b.Table().empty());
  EXPECT_EQ(b.DataSize(), 0);
}

TEST_F(Builder, AFileThatReadsShortIsReadError) {
  // sysfs files claim 4096 bytes and deliver a few.
  const char* candidates[] = {"/sys/kernel/mm/transparent_hugepage/enabled", "/sys/devices/system/cpu/online",
                              "/sys/kernel/uevent_seqnum"};
  for (const char* path : candidates) {
    std::error_code ec;
    // A candidate serves only if it claims some bytes and a real read delivers fewer. The
    // error_code overloads let a missing path be passed over without an exception, and the last
    // file_size call is reached only for a file already found.
    if (!fs::is_regular_file(path, ec) || fs::file_size(path, ec) == 0 || ReadFile(path).size() >= fs::file_size(path))
      continue;
    TWADEditor_1 b;
    EXPECT_FALSE(b.AddResource(path, "X", false));
    EXPECT_EQ(b.LastError(), kQvpakReadError);
    EXPECT_EQ(b.GetLastErrorStr(), "Read QVPAK error");
    EXPECT_TRUE(b.Table().empty());
    return;
  }
  // Where no such file exists the test reports itself as skipped, not passed, since nothing was
  // checked.
  GTEST_SKIP() << "no file here reports more bytes than it delivers";
}

TEST_F(Builder, FindsASourceRegardlessOfLetterCase) {
  Source("walk.tga", "pixels");
  TWADEditor_1 b;
  EXPECT_TRUE(b.AddResource(dir.file("WALK.TGA"), "walk", false));
}

TEST_F(Builder, AtFrontPutsTheRecordFirstAndTheStreamLast) {
  TWADEditor_1 b;
  ASSERT_TRUE(b.AddResource(Source("a", "first file"), "A", false));
  ASSERT_TRUE(b.AddResource(Source("b", "second, longer file"), "B", false));
  // The new record goes to the head of the table, but its stream is appended to the data area, so
  // the streams of A and B stay where they were. Table order and data order therefore differ, and
  // a reader must go by the offsets.
  ASSERT_TRUE(b.AddResource(Source("c", "third"), "C", true));
  EXPECT_EQ(Names(b), (std::vector<std::string>{"C", "A", "B"}));
  b.SaveTo(out);
  const std::string file = ReadFile(out);
  auto t = RawTable(file);
  ASSERT_EQ(t.size(), 3u);
  const std::size_t base = 8 + 24 * 3;
  const std::size_t a = Compress2("first file").size(), bl = Compress2("second, longer file").size();
  EXPECT_EQ(t[1].Offset, base);
  EXPECT_EQ(t[2].Offset, base + a);
  EXPECT_EQ(t[0].Offset, base + a + bl);
  // The file ends exactly where the last stream does, with no padding or trailer.
  EXPECT_EQ(file.size(), t[0].Offset + t[0].Length);
  // The 100 is only an upper bound for the inflated size: "third" has 5 bytes.
  EXPECT_EQ(Inflate(file.substr(t[0].Offset, t[0].Length), 100), "third");
  EXPECT_EQ(Inflate(file.substr(t[1].Offset, t[1].Length), 100), "first file");
  EXPECT_EQ(Inflate(file.substr(t[2].Offset, t[2].Length), 100), "second, longer file");
}

TEST_F(Builder, SavingReplacesALongerFileAndCanBeRepeated) {
  // The old file is much longer than the new archive, so writing over it without shortening it
  // would leave a tail of x's, which the exact size below would reveal.
  WriteFile(out, std::string(10000, 'x'));
  TWADEditor_1 b;
  b.AddSection("TEXT");
  ASSERT_TRUE(b.AddResource(Source("a", "abc"), "A", false));
  b.SaveTo(out);
  const std::string first = ReadFile(out);
  EXPECT_EQ(first.size(), 8 + 48 + Compress2("abc").size());
  // A second save must not move the offsets again.
  b.SaveTo(dir.file("again.wad"));
  // Saving turns positions in the data area into file offsets by adding 8 + 24 * 2 = 56. Were the
  // shifted values kept in the builder, this save would add 56 twice and the files would differ.
  EXPECT_EQ(ReadFile(dir.file("again.wad")), first);
}

TEST_F(Builder, RefusesARecordPastTheCountTheHeaderCanHold) {
  TWADEditor_1 b;
  for (int i = 0; i < 65535; ++i) ASSERT_TRUE(b.AddSection("S"));
  EXPECT_FALSE(b.AddSection("S"));
  EXPECT_EQ(b.LastError(), kQvpakTooManyRecords);
  EXPECT_FALSE(b.AddResource(Source("a", "abc"), "A", false));
  EXPECT_EQ(b.Table().size(), 65535u);
  // Sections carry no data, and the refused resource must not leave its compressed bytes behind.
  EXPECT_EQ(b.DataSize(), 0);
  b.SaveTo(out);
  const std::string file = ReadFile(out);
  // The count is a 16-bit field, and 65535 fills it. One record more would wrap it to zero.
  EXPECT_EQ(file.substr(6, 2), "\xFF\xFF");
  EXPECT_EQ(file.size(), 8 + 24 * 65535u);
}

TEST_F(Builder, RefusesAnAddThatWouldTakeTheFilePastItsLimit) {
  // The same check guards the format's 2 GiB; a small limit shows it without gigabytes.
  const std::string stream = Compress2("payload");
  // Room for exactly two records and two streams. The limit is inclusive, so P2 fits, and after it
  // even a section's 24 table bytes are too many.
  const std::int64_t limit = 8 + 24 * 2 + static_cast<std::int64_t>(stream.size()) * 2;
  TWADEditor_1 b(limit);
  ASSERT_TRUE(b.AddResource(Source("p", "payload"), "P1", false));
  ASSERT_TRUE(b.AddResource(Source("p", "payload"), "P2", false));  // exactly at the limit
  EXPECT_FALSE(b.AddSection("S"));
  EXPECT_EQ(b.LastError(), kQvpakTooLarge);
  EXPECT_FALSE(b.AddResource(Source("p", "payload"), "P3", false));
  EXPECT_EQ(b.GetLastErrorStr(), "QVPAK file would reach 2 GiB");
  EXPECT_EQ(b.Table().size(), 2u);
  EXPECT_EQ(b.DataSize(), static_cast<std::int32_t>(stream.size() * 2));
  // The default limit is the format's: the last offset and every length stay non-negative int32.
  EXPECT_EQ(kMaxArchiveFileSize, 0x7FFFFFFF);
  // The low 32 bits of 1 << 40 are all zero, so a limit narrowed to 32 bits would become 0 and
  // refuse the very first section.
  TWADEditor_1 capped(std::int64_t(1) << 40);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(capped.AddSection("S"));
}

TEST_F(Builder, AFailedSaveLeavesTheOldArchiveAndNoPartialFile) {
  const std::string old(1000, 'o');
  WriteFile(out, old);
  std::string big;
  // The unsigned product wraps modulo 2 to the 32nd, which scatters the digits so that the text
  // has few repeats to compress.
  for (int i = 0; i < 200000; ++i) big += std::to_string(i * 2654435761u);  // compresses poorly
  TWADEditor_1 b;
  ASSERT_TRUE(b.AddResource(Source("big", big), "BIG", false));
  // The stream must exceed the 64 KiB limit set below, or the save would succeed and the test
  // would show nothing.
  ASSERT_GT(b.DataSize(), 64 * 1024);

#ifndef _WIN32  // a file-size limit is a POSIX process's
  // A file-size limit makes the write fail part way through, as a full disk would.
  struct rlimit saved {};
  getrlimit(RLIMIT_FSIZE, &saved);
  // By default SIGXFSZ ends the process. Ignored, it lets the write return an error, which SaveTo
  // reports as "File too large".
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  // Only the soft limit is lowered. An ordinary process may raise that again up to the hard limit,
  // so it can be restored afterwards.
  small.rlim_cur = 64 * 1024;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  bool threw = false;
  try {
    b.SaveTo(out);
  } catch (const EWriteError& e) {
    threw = true;
    EXPECT_EQ(std::string(e.what()), "Unable to write to " + out + ": File too large");
  }
  // The limit applies to the whole process, so it is lifted before anything else is checked or
  // written.
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_TRUE(threw);
  EXPECT_EQ(ReadFile(out), old);
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(dir.path())) left.push_back(e.path().filename().string());
  // A directory iterator gives its entries in no fixed order, so they are sorted before the
  // comparison.
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"big", "out.wad"}));
#endif

  // A folder in the way is refused the same way.
  fs::create_directory(dir.file("folder.wad"));
  EXPECT_THROW(b.SaveTo(dir.file("folder.wad")), EWriteError);
  // Missing parent folders are not created: the save fails with the same exception type.
  EXPECT_THROW(b.SaveTo(dir.file("no/such/folder/x.wad")), EWriteError);
}
