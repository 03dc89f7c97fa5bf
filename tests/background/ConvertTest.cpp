// The converter: pictures of every common kind, written by Pillow, come out in the one TGA form the
// game reads, pixel for pixel as Pillow decodes them; masks in grey take their grey as alpha; broken
// files are refused and nothing is written.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "background/Convert.h"
#include "background/QtBitmap.h"
#include "platform/Messages.h"
#include "raster/TGA.h"
#include "support/Pillow.h"
#include "support/TempDir.h"
#include "support/TgaHeader.h"

namespace vesmer {
namespace {

using testing::PillowDecode;
using testing::PixelsOf;
using testing::Rgba;

// The window's readers, as the window registers them.
const bool kQtReaders = (UseQtBitmapReader(), true);

class Convert : public ::testing::Test {
 protected:
  testing::TempDir dir;
  std::vector<std::string> said;
  ScopedMessageSink sink{[this](const std::string& text) { said.push_back(text); }};

  std::string In(const std::string& name) const { return dir.file(name); }
  std::string Out(const std::string& name) const { return dir.file("out/" + name + ".tga"); }

  // The converted file as the game's own reader takes it: it must take it, saying nothing.
  Rgba ReadBack(const std::string& file) {
    TTGAFile picture;
    EXPECT_TRUE(picture.LoadFromFile(file)) << file;
    EXPECT_TRUE(said.empty()) << said.front();
    return PixelsOf(picture);
  }

  void SetUp() override { std::filesystem::create_directories(dir.path() / "out"); }
};

TEST_F(Convert, EveryCommonKindComesOutAsTheGameReadsIt) {
  ASSERT_TRUE(kQtReaders);
  ASSERT_TRUE(testing::WritePictures(dir.path().string()));
  const struct {
    const char* file;
    const char* format;
  } kinds[] = {
      {"rgba.png", "PNG"},
      {"rgb.png", "PNG"},
      {"grey.png", "PNG"},
      {"grey-alpha.png", "PNG"},
      {"rgb24.bmp", "BMP"},
      {"photo.jpg", "JPEG"},
      {"photo-turned.jpg", "JPEG"},
      {"bottom-left-24.tga", "TGA"},
      {"top-left-24.tga", "TGA"},
      {"bottom-left-32.tga", "TGA"},
      {"top-left-32.tga", "TGA"},
      {"rle-24.tga", "TGA"},
      {"rle-32.tga", "TGA"},
      {"16-bit.tga", "TGA"},
      {"16-bit-alpha-bit.tga", "TGA"},
      {"grey.tga", "TGA"},
      {"grey-rle.tga", "TGA"},
      {"grey-alpha.tga", "TGA"},
      {"colour-mapped.tga", "TGA"},
      {"colour-mapped-rle.tga", "TGA"},
      {"image-id.tga", "TGA"},
      {"right-to-left-24.tga", "TGA"},
      {"32-bit-no-alpha-bits.tga", "TGA"},
  };
  std::vector<std::string> files;
  for (const auto& kind : kinds) files.insert(files.end(), {In(kind.file), Out(kind.file)});
  std::vector<ConvertedPicture> done(std::size(kinds));
  for (std::size_t i = 0; i < std::size(kinds); ++i) {
    const std::optional<std::string> error = ConvertPictureFile(In(kinds[i].file), Out(kinds[i].file), {}, &done[i]);
    EXPECT_FALSE(error) << kinds[i].file << ": " << *error;
  }
  const std::vector<Rgba> pillow = PillowDecode(files);  // each file, then what it was converted to
  for (std::size_t i = 0; i < std::size(kinds); ++i) {
    SCOPED_TRACE(kinds[i].file);
    said.clear();
    const Rgba& expected = pillow[2 * i];
    EXPECT_EQ(done[i].Format, kinds[i].format);
    EXPECT_EQ(done[i].Width, expected.width);
    EXPECT_EQ(done[i].Height, expected.height);
    // What the game reads, and what Pillow reads of the same file.
    const Rgba read = ReadBack(Out(kinds[i].file));
    EXPECT_EQ(read, pillow[2 * i + 1]);
    // Two JPEG decoders may round the colour transform differently; every other kind is exact.
    const int tolerance = std::string(kinds[i].format) == "JPEG" ? 3 : 0;
    EXPECT_LE(testing::LargestDifference(read, expected), tolerance);
    const std::string header = testing::ReadFile(Out(kinds[i].file)).substr(0, 18);
    EXPECT_EQ(header, testing::TgaHeader32(expected.width, expected.height)) << "32-bit, bottom-left, no image ID";
  }
}

// As a mask a picture drawn in opaque grey becomes white with its grey as alpha: the player colour
// then shows as strongly as the mask is light. Transparency or colour, and it stays as it is.
TEST_F(Convert, AMaskDrawnInOpaqueGreyTakesItsGreyAsAlpha) {
  ASSERT_TRUE(testing::WritePictures(dir.path().string()));
  const struct {
    const char* file;
    PictureRole role;
    bool greyAsAlpha;
  } cases[] = {
      {"grey.png", PictureRole::Mask, true},
      {"grey.tga", PictureRole::Mask, true},
      {"grey-rle.tga", PictureRole::Mask, true},
      {"rgb-grey.png", PictureRole::Mask, true},          // grey saved as colour
      {"rgba-opaque-grey.png", PictureRole::Mask, true},  // an alpha channel that is opaque everywhere
      {"grey-alpha.png", PictureRole::Mask, false},       // its own transparency says where
      {"rgb.png", PictureRole::Mask, false},              // colour: taken as it is
      {"grey.png", PictureRole::Picture, false},          // not a mask
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.file) + (c.role == PictureRole::Mask ? " as a mask" : " as a picture"));
    said.clear();
    ConvertOptions options;
    options.Role = c.role;
    options.Replace = true;
    ConvertedPicture done;
    ASSERT_FALSE(ConvertPictureFile(In(c.file), Out(c.file), options, &done));
    EXPECT_EQ(done.GreyTakenAsAlpha, c.greyAsAlpha);
    Rgba expected = PillowDecode(In(c.file));
    if (c.greyAsAlpha)
      for (std::size_t i = 0; i < expected.bytes.size(); i += 4)
        expected.bytes[i + 3] = expected.bytes[i],
                           expected.bytes[i] = expected.bytes[i + 1] = expected.bytes[i + 2] = 255;
    EXPECT_EQ(ReadBack(Out(c.file)), expected);
  }
}

std::string Bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s += static_cast<char>(v);
  return s;
}

// Many writers let a packet run on into the next row (Pillow refuses such files, other readers take
// them): a run of four across a row of three, then two raw pixels.
TEST_F(Convert, RunLengthPacketsMayRunIntoTheNextRow) {
  testing::WriteFile(In("across.tga"),
                     testing::TgaHeader(10, 3, 2, 24, 0x20) + Bytes({0x83, 0, 0, 255, 0x01, 0, 255, 0, 255, 0, 0}));
  ASSERT_FALSE(ConvertPictureFile(In("across.tga"), Out("across")));
  const std::vector<std::uint8_t> expected = {255, 0, 0, 255, 255, 0,   0, 255, 255, 0, 0,   255,
                                              255, 0, 0, 255, 0,   255, 0, 255, 0,   0, 255, 255};
  EXPECT_EQ(ReadBack(Out("across")).bytes, expected);
}

TEST_F(Convert, BrokenFilesAreRefusedAndNothingIsWritten) {
  const std::string rle24 = testing::TgaHeader(10, 4, 4, 24, 0);
  const std::string mapped = Bytes({0, 1, 1, 0, 0, 2, 0, 24}) + testing::TgaHeader(1, 2, 1, 8, 0).substr(8);
  const struct {
    const char* what;
    std::string bytes;
    const char* says;
  } cases[] = {
      {"text", "hello, not a picture", "Not a picture the converter reads (PNG, BMP, JPEG or TGA)"},
      {"a run-length coded picture cut short", rle24 + Bytes({0x8F, 1, 2}), TTGAFile::kShortMessage},
      {"a header claiming 60000 x 60000 pixels in 20 bytes", testing::TgaHeader(2, 60000, 60000, 24, 0) + "xx",
       TTGAFile::kSizeMessage},
      {"a header claiming more pixels than the file holds", testing::TgaHeader(2, 100, 100, 16, 0) + "xx",
       TTGAFile::kShortMessage},
      {"a colour index past the colour map", mapped + Bytes({1, 2, 3, 4, 5, 6}) + Bytes({0, 2}), "names colour 2"},
      {"an image type that holds no picture", testing::TgaHeader(0, 4, 4, 24, 0), "image type 0"},
      {"a PNG cut after its header", "\x89PNG\r\n\x1a\n" + std::string(20, '\0'), "PNG picture"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testing::WriteFile(In("bad"), c.bytes);
    const std::optional<std::string> error = ConvertPictureFile(In("bad"), Out("bad"));
    ASSERT_TRUE(error);
    EXPECT_NE(error->find(c.says), std::string::npos) << *error;
    EXPECT_FALSE(std::filesystem::exists(Out("bad")));
  }
}

TEST_F(Convert, AnExistingFileIsReplacedOnlyWhenAsked) {
  ASSERT_TRUE(testing::WritePictures(dir.path().string()));
  testing::WriteFile(Out("rle-32.tga"), "mine");
  const std::optional<std::string> error = ConvertPictureFile(In("rle-32.tga"), Out("rle-32.tga"));
  ASSERT_TRUE(error);
  EXPECT_EQ(*error, Out("rle-32.tga") + " already exists");
  EXPECT_EQ(testing::ReadFile(Out("rle-32.tga")), "mine");

  // Asked, a picture is converted in its own place too.
  ConvertOptions replace;
  replace.Replace = true;
  const Rgba before = PillowDecode(In("rle-32.tga"));
  ASSERT_FALSE(ConvertPictureFile(In("rle-32.tga"), In("rle-32.tga"), replace));
  EXPECT_EQ(ReadBack(In("rle-32.tga")), before);
}

// A program without Qt's readers still converts TGA files, of Qt's kinds too; the others are
// refused saying why.
TEST_F(Convert, WithoutQtsReadersTgaFilesStillConvert) {
  ASSERT_TRUE(testing::WritePictures(dir.path().string()));
  SetPictureDecoder(nullptr);
  struct Restore {
    ~Restore() { UseQtBitmapReader(); }
  } restore;
  for (const char* file : {"bottom-left-32.tga", "top-left-24.tga", "rle-24.tga"}) {
    SCOPED_TRACE(file);
    ASSERT_FALSE(ConvertPictureFile(In(file), Out(file)));
    EXPECT_EQ(ReadBack(Out(file)), PillowDecode(In(file)));
  }
  const std::optional<std::string> error = ConvertPictureFile(In("rgba.png"), Out("rgba.png"));
  ASSERT_TRUE(error);
  EXPECT_EQ(*error, "PNG pictures are read through Qt, which this program has not loaded");
}

}  // namespace
}  // namespace vesmer
