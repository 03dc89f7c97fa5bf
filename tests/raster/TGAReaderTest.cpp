// The TGA reader: what it accepts, how it lays out the pixels, what it refuses and with which text.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/Messages.h"
#include "raster/TGA.h"
#include "raster/TgaFiles.h"
#include "support/HeldFile.h"
#include "support/TempDir.h"

namespace vesmer {
namespace {

using testing::Bytes;
using testing::Px;
using testing::Tga32;
using testing::TgaHeader;

// Compares all four channels, so a wrong alpha fails a case just as a wrong colour does.
bool Same(const TGAPixel& a, const TGAPixel& b) {
  return a.Alpha == b.Alpha && a.Blue == b.Blue && a.Green == b.Green && a.Red == b.Red;
}

// Gives each test its own folder and its own list of the messages shown while it runs. The tests
// check that list as closely as the pixels, because some failures must show one message and others
// none.
class TGAReader : public ::testing::Test {
 protected:
  testing::TempDir dir;
  std::vector<std::string> messages;
  // Declared after messages on purpose: members are destroyed in reverse order, so the sink, whose
  // lambda writes through this, goes before the list it fills.
  ScopedMessageSink sink{[this](const std::string& text) { messages.push_back(text); }};

  // Returns the full path, so a call can be passed straight to a load. The table tests reuse one
  // name for all their cases and rely on the new bytes replacing the old. A name may carry
  // folders, as in "Sheets/Walk.TGA".
  std::string Put(const std::string& name, const std::string& bytes) {
    testing::WriteFile(dir.file(name), bytes);
    return dir.file(name);
  }
};

// Pixels are stored in the file as blue, green, red and then alpha, so the bytes 10, 20, 30, 40
// are expected as Px(30, 20, 10, 40). A 24-bit pixel has no alpha byte and gets 255.
TEST_F(TGAReader, PixelBytesAndRowOrder) {
  struct Case {
    const char* what;
    std::string file;
    int width, height;
    // Top row first, with pixel (x, y) at y * width + x. In the 2 x 2 cases the file holds pixels
    // 1, 2, 3, 4 and the expected order is 3, 4, 1, 2: rows swap, columns do not.
    std::vector<TGAPixel> topDown;  // expected
  };
  const std::vector<Case> cases = {
      {"32-bit, descriptor 8", TgaHeader(2, 1, 1, 32, 8) + Bytes({10, 20, 30, 40}), 1, 1, {Px(30, 20, 10, 40)}},
      {"24-bit, descriptor 32", TgaHeader(2, 1, 1, 24, 32) + Bytes({10, 20, 30}), 1, 1, {Px(30, 20, 10, 255)}},
      {"32-bit: the file's first row is the bottom row",
       TgaHeader(2, 2, 2, 32, 8) + Bytes({1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4}),
       2,
       2,
       {Px(3, 3, 3, 3), Px(4, 4, 4, 4), Px(1, 1, 1, 1), Px(2, 2, 2, 2)}},
      {"24-bit: the file's first row is the bottom row",
       TgaHeader(2, 2, 2, 24, 32) + Bytes({1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4}),
       2,
       2,
       {Px(3, 3, 3), Px(4, 4, 4), Px(1, 1, 1), Px(2, 2, 2)}},
      {"an image ID of 5 bytes is skipped",
       TgaHeader(2, 1, 1, 32, 8, 5) + "IDIDI" + Bytes({10, 20, 30, 40}),
       1,
       1,
       {Px(30, 20, 10, 40)}},
      {"a declared colour map is read as pixels",
       TgaHeader(2, 1, 1, 32, 8, 0, 1) + Bytes({7, 8, 9, 10, 1, 2, 3, 4}),
       1,
       1,
       {Px(9, 8, 7, 10)}},
      {"bytes after the pixels are ignored",
       TgaHeader(2, 1, 1, 24, 32) + Bytes({10, 20, 30, 99, 99}),
       1,
       1,
       {Px(30, 20, 10, 255)}},
      {"width 0 loads as an empty picture", TgaHeader(2, 0, 4, 32, 8), 0, 4, {}},
      {"height 0 loads as an empty picture", TgaHeader(2, 4, 0, 24, 32), 4, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TTGAFile t;
    ASSERT_TRUE(t.LoadFromFile(Put("p.tga", c.file)));
    EXPECT_TRUE(t.Loaded);
    // The size is asserted before the loop because Row(y)[x] below is indexed by the expected
    // size; a smaller picture would be read out of bounds.
    ASSERT_EQ(t.Width, c.width);
    ASSERT_EQ(t.Height, c.height);
    // With a width or height of 0 the inner body never runs, so Row is not called on an empty
    // picture.
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x)
        EXPECT_TRUE(Same(t.Row(y)[x], c.topDown[static_cast<std::size_t>(y) * c.width + x])) << x << "," << y;
  }
  EXPECT_TRUE(messages.empty());
}

// The cases also fix the order of the checks: type, depth, descriptor, picture bound, then file
// length. A file with several faults shows only the message of the first one.
TEST_F(TGAReader, RefusedFilesShowTheirMessage) {
  struct Case {
    const char* what;
    std::string file;
    const char* message;
    // 0 x 0 when the file is refused for its type or a cut-off header, even if it declares 3 x 2;
    // from the depth check on, the declared size stays.
    int width, height;  // what Width and Height say afterwards
  };
  // Four bytes are too few for every case that uses them (3 x 2 at 32 bits needs 24), so an
  // expected message other than the short one shows that its check comes before the length check.
  const std::string px = Bytes({1, 2, 3, 4});
  // 8192 x 8192 is exactly 2^26, so it passes the bound and fails on length instead, while 8193
  // rows fail the bound. 65535 x 65535 is 4,294,836,225, more than a signed 32-bit product can
  // hold. In the short cases, 2 x 1 at 24 bits needs 6 bytes and gets 5.
  const std::vector<Case> cases = {
      {"run-length encoded (type 10)", TgaHeader(10, 3, 2, 32, 8) + px, TTGAFile::kTypeMessage, 0, 0},
      {"colour-mapped (type 1)", TgaHeader(1, 3, 2, 8, 0) + px, TTGAFile::kTypeMessage, 0, 0},
      {"empty file", "", TTGAFile::kTypeMessage, 0, 0},
      {"three bytes, type 2", Bytes({0, 0, 2}), TTGAFile::kTypeMessage, 0, 0},
      {"17 of the header's 18 bytes", TgaHeader(2, 3, 2, 32, 8).substr(0, 17), TTGAFile::kTypeMessage, 0, 0},
      {"16-bit", TgaHeader(2, 3, 2, 16, 0) + px, TTGAFile::kDepthMessage, 3, 2},
      {"8-bit", TgaHeader(2, 5, 7, 8, 0) + px, TTGAFile::kDepthMessage, 5, 7},
      {"24-bit with descriptor 0", TgaHeader(2, 3, 2, 24, 0) + px, TTGAFile::kDescriptorMessage, 3, 2},
      {"32-bit with descriptor 40 (top-left origin)", TgaHeader(2, 3, 2, 32, 40) + px, TTGAFile::kDescriptorMessage, 3,
       2},
      {"32-bit with descriptor 32", TgaHeader(2, 3, 2, 32, 32) + px, TTGAFile::kDescriptorMessage, 3, 2},
      {"24-bit with descriptor 8", TgaHeader(2, 3, 2, 24, 8) + px, TTGAFile::kDescriptorMessage, 3, 2},
      // 2^26 pixels is the bound: one row more is refused before anything is allocated.
      {"above the picture bound", TgaHeader(2, 8192, 8193, 32, 8) + px, TTGAFile::kSizeMessage, 8192, 8193},
      {"the largest header", TgaHeader(2, 65535, 65535, 24, 32) + px, TTGAFile::kSizeMessage, 65535, 65535},
      // The store is sized from the header: a file must hold every pixel its header declares.
      {"32-bit pixels ending in a row", TgaHeader(2, 2, 2, 32, 8) + Bytes({1, 1, 1, 1, 2, 2}), TTGAFile::kShortMessage,
       2, 2},
      {"24-bit pixels one byte short", TgaHeader(2, 2, 1, 24, 32) + Bytes({5, 6, 7, 9, 9}), TTGAFile::kShortMessage, 2,
       1},
      {"no pixel data at all", TgaHeader(2, 3, 1, 24, 32), TTGAFile::kShortMessage, 3, 1},
      {"an ID longer than the file", TgaHeader(2, 1, 1, 32, 8, 200) + "short", TTGAFile::kShortMessage, 1, 1},
      {"the ID counts: pixels one byte short after it", TgaHeader(2, 1, 1, 32, 8, 3) + "IDI" + Bytes({1, 2, 3}),
       TTGAFile::kShortMessage, 1, 1},
      {"an 18-byte file claiming 8192 x 8192", TgaHeader(2, 8192, 8192, 32, 8), TTGAFile::kShortMessage, 8192, 8192},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    messages.clear();
    TTGAFile t;
    t.Allocate(9, 9);  // a picture held before is gone whatever happens
    EXPECT_FALSE(t.LoadFromFile(Put("bad.tga", c.file)));
    EXPECT_FALSE(t.Loaded);
    EXPECT_EQ(t.Width, c.width);
    EXPECT_EQ(t.Height, c.height);
    // Comparing the whole list demands exactly one message, so a second one for the same file
    // fails too.
    EXPECT_EQ(messages, std::vector<std::string>{c.message});
    // Checking the header alone refuses the file in the same words.
    messages.clear();
    TTGAFile::Header header;
    // The short files are in the table as well, so ReadHeader has to weigh the file's length
    // against the declared size, not just look at the header's fields.
    EXPECT_FALSE(TTGAFile::ReadHeader(dir.file("bad.tga"), header));
    EXPECT_EQ(messages, std::vector<std::string>{c.message});
  }
  // The table compares against the constants themselves and would pass with any wording; these
  // lines pin the text.
  EXPECT_STREQ(TTGAFile::kTypeMessage, "Only True-Color (type 2) images supported!");
  EXPECT_STREQ(TTGAFile::kDepthMessage, "Only 32 or 24 pixel depth supported!");
  EXPECT_STREQ(TTGAFile::kDescriptorMessage, "Wrong image descriptor");
}

// One store goes through all the steps, so what a load leaves behind is part of what the next step
// checks.
TEST_F(TGAReader, NamesAndMissingFiles) {
  const std::string one = Tga32(1, 1, {Px(1, 2, 3)});
  Put("run.tga", one);
  TTGAFile t;
  EXPECT_TRUE(t.LoadFromFile(dir.file("run"))) << "\".tga\" is added to a name without a dot";

  // A dot in a folder name counts: nothing is appended, and there is no file "run".
  Put("my.models/run.tga", one);
  EXPECT_FALSE(t.LoadFromFile(dir.file("my.models/run")));
  EXPECT_FALSE(t.Loaded);
  EXPECT_EQ(t.Width, 0) << "the store was emptied before the existence test";

  // Windows-made models name files regardless of letter case.
  Put("Sheets/Walk.TGA", one);
  EXPECT_TRUE(t.LoadFromFile(dir.file("sheets/walk")));
  // A backslash separates folders here on every platform, and the letter case may differ in the
  // folder, the name and the extension.
  EXPECT_TRUE(t.LoadFromFile(dir.file("sheets\\WALK.tga")));

  // A failed depth check leaves the header's size; a later missing file does not change it.
  Put("deep.tga", TgaHeader(2, 7, 3, 16, 0));
  EXPECT_FALSE(t.LoadFromFile(dir.file("deep.tga")));
  EXPECT_FALSE(t.LoadFromFile(dir.file("absent.tga")));
  // Compare LoadingReplacesThePicture, where the store still holds a picture and the same kind of
  // failure takes it to 0 x 0.
  EXPECT_EQ(t.Width, 7);
  EXPECT_EQ(t.Height, 3);

  // Missing files, folders of that name and "N/A" are not there; none of them shows a message.
  messages.clear();
  std::filesystem::create_directories(dir.path() / "folder.tga");
  EXPECT_FALSE(t.LoadFromFile(dir.file("folder.tga")));
  EXPECT_FALSE(t.LoadFromFile("N/A"));
  EXPECT_FALSE(t.LoadFromFile(""));
  // The depth message from deep.tga was cleared before these three loads, so the list speaks for
  // them alone.
  EXPECT_TRUE(messages.empty());
}

// Keeps ReadHeader and LoadFromFile in step: both get the same path and must agree on acceptance
// and size.
TEST_F(TGAReader, TheHeaderAloneAcceptsWhatALoadAccepts) {
  struct Case {
    const char* what;
    std::string file;
    int width, height;
  };
  const std::vector<Case> cases = {
      {"32-bit", Tga32(2, 1, {Px(1, 2, 3), Px(4, 5, 6)}), 2, 1},
      {"24-bit, top row first", TgaHeader(2, 1, 2, 24, 32) + Bytes({1, 2, 3, 4, 5, 6}), 1, 2},
      {"with an image ID", TgaHeader(2, 1, 1, 32, 8, 3) + "IDI" + Bytes({1, 2, 3, 4}), 1, 1},
      {"bytes beyond the pixels", Tga32(1, 1, {Px(1, 2, 3)}) + "trailer", 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = Put("good.tga", c.file);
    TTGAFile t;
    ASSERT_TRUE(t.LoadFromFile(path));
    TTGAFile::Header header;
    ASSERT_TRUE(TTGAFile::ReadHeader(path, header));
    EXPECT_EQ(header.Width, t.Width);
    EXPECT_EQ(header.Height, t.Height);
    EXPECT_EQ(header.Width, c.width);
    EXPECT_EQ(header.Height, c.height);
  }
  // Found as a load finds it (".tga" added, any letter case); nothing there is no message.
  Put("Sheets/Walk.TGA", Tga32(1, 1, {Px(1, 2, 3)}));
  TTGAFile::Header header;
  EXPECT_TRUE(TTGAFile::ReadHeader(dir.file("sheets/walk"), header));
  EXPECT_FALSE(TTGAFile::ReadHeader(dir.file("absent"), header));
  EXPECT_FALSE(TTGAFile::ReadHeader("N/A", header));
  // The successful read above left a width of 1, so 0 shows that failed lookups reset the caller's
  // header.
  EXPECT_EQ(header.Width, 0);
  EXPECT_TRUE(messages.empty());
}

// With ".tga" added, "N/A" would name the file A.tga in a folder N, which exists here. The name is
// relative, so the test has to run from inside the temporary folder.
TEST_F(TGAReader, NAIsNoFileEvenWhereAFolderNHoldsA) {
  Put("N/A.tga", Tga32(1, 1, {Px(1, 2, 3)}));
  Put("x.tga", Tga32(1, 1, {Px(1, 2, 3)}));
  // The current folder belongs to the whole process. The checks up to its restoration use EXPECT,
  // since a failing ASSERT would return early and leave later tests in this folder.
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  TTGAFile t;
  // Shows that relative names are found from here, and gives the store a picture to lose in the
  // next step.
  EXPECT_TRUE(t.LoadFromFile("x"));
  EXPECT_FALSE(t.LoadFromFile("N/A"));
  EXPECT_FALSE(t.Loaded) << "the picture before is gone, as for a missing file";
  // Reaches N/A.tga through the matching that ignores letter case.
  EXPECT_TRUE(t.LoadFromFile("n/a.tga")) << "only the text N/A itself names no file";
  std::filesystem::current_path(previous);
}

TEST_F(TGAReader, LoadingReplacesThePicture) {
  TTGAFile t;
  // The two pictures differ in both width and height, so a size left over from the first would
  // show.
  ASSERT_TRUE(t.LoadFromFile(Put("a.tga", Tga32(2, 1, {Px(1, 1, 1), Px(2, 2, 2)}))));
  ASSERT_TRUE(t.LoadFromFile(Put("b.tga", Tga32(1, 3, {Px(7, 7, 7), Px(8, 8, 8), Px(9, 9, 9)}))));
  EXPECT_EQ(t.Width, 1);
  EXPECT_EQ(t.Height, 3);
  // Row 2 is the third pixel given to Tga32, so that helper takes its pixels top row first, unlike
  // the raw bytes in PixelBytesAndRowOrder.
  EXPECT_EQ(t.Row(2)[0].Red, 9);
  // A missing file empties a loaded store, silently.
  EXPECT_FALSE(t.LoadFromFile(dir.file("gone.tga")));
  EXPECT_FALSE(t.Loaded);
  EXPECT_EQ(t.Width, 0);
  EXPECT_EQ(t.Height, 0);
  EXPECT_TRUE(messages.empty());

  // Moving keeps the pixels; stores live in growing lists.
  std::vector<TTGAFile> stores(1);
  ASSERT_TRUE(stores[0].LoadFromFile(dir.file("b.tga")));
  // Growing from 1 to 40 elements makes the vector relocate the first store; its rows must still
  // lead to the same pixels.
  stores.resize(40);
  EXPECT_EQ(stores[0].Row(1)[0].Red, 8);
}

TEST_F(TGAReader, AllocateGivesZeroedPixels) {
  TTGAFile t;
  // Allocate marks the store as loaded without any file, which other tests use to set up a picture
  // that a failing load must drop.
  t.Allocate(3, 2);
  EXPECT_TRUE(t.Loaded);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_TRUE(Same(t.Row(y)[x], TGAPixel{0, 0, 0, 0}));
  t.Clear();
  EXPECT_FALSE(t.Loaded);
  EXPECT_EQ(t.Width, 0);
}

// An existing file the system will not open is an error for the caller, with the system's reason.
TEST_F(TGAReader, UnopenableFileThrows) {
  std::string path;
#ifdef _WIN32
  path = Put("locked.tga", Tga32(1, 1, {Px(1, 2, 3)}));
  // Lives until the end of the test, so the file is still held when the load below tries to open
  // it.
  const testing::HeldFile held(path);
  ASSERT_TRUE(held.Held());
#else
  // Removing all permissions stops an ordinary owner from reading the file, but not root, hence
  // the two ways.
  if (::geteuid() != 0) {
    path = Put("locked.tga", Tga32(1, 1, {Px(1, 2, 3)}));
    ::chmod(path.c_str(), 0);
  } else {
    // Root reads any ordinary file; a write-only kernel setting refuses even root. The ".." keeps
    // ".tga" from being appended.
    path = "/proc/sys/vm/../vm/compact_memory";
    // The setting depends on the kernel and the environment, so root without it skips the test
    // rather than failing it.
    if (!std::filesystem::is_regular_file(path)) GTEST_SKIP() << "no file here that refuses to open";
  }
#endif
  TTGAFile t;
  t.Allocate(2, 2);
  // A try block instead of EXPECT_THROW lets the handler inspect the text. An exception of another
  // type is not caught here and fails the test through the framework.
  try {
    t.LoadFromFile(path);
    ADD_FAILURE() << "no exception";
  } catch (const EFOpenError& e) {
    EXPECT_NE(std::string(e.what()).find("Permission denied"), std::string::npos) << e.what();
  }
  // The picture from Allocate is gone although the load ended in an exception, so callers that
  // catch it find an empty store, not the old picture.
  EXPECT_FALSE(t.Loaded);
  EXPECT_TRUE(messages.empty());
}

}  // namespace
}  // namespace vesmer
