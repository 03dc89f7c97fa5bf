// The background-picture loader: which names go where, what BMP and JPEG files come out as, and
// that every refusal names its reason and leaves the caller's canvas as it was.
#include <gtest/gtest.h>

#ifdef VESMER_BITMAP_READER
#include <QImage>
#endif
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

extern "C" {
#include <jerror.h>
}

#include "background/Background.h"
#include "background/JpegFiles.h"
#ifdef VESMER_BITMAP_READER
#include "background/QtBitmap.h"
#endif
#include "raster/TGA.h"
#include "support/CanvasPixels.h"
#ifdef VESMER_PILLOW_PYTHON
#include "support/Pillow.h"
#endif
#include "support/TempDir.h"
#include "support/TgaHeader.h"

namespace vesmer {
namespace {

// libjpeg's refusal: its number as the editor always said it, then libjpeg's own words for it.
::testing::AssertionResult SaysJpegError(const std::string& message, int code) {
  const std::string number = "JPEG error #" + std::to_string(code) + ": ";
  if (message.rfind(number, 0) == 0 && message.size() > number.size()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "\"" << message << "\" is not \"" << number << "...\"";
}

using testing::BGR;
using testing::EncodeJpeg;
using testing::JpegOptions;

// Four flat quarters, each side a multiple of 16 so that no 8 x 8 block (nor a 4:2:0 chroma
// block) straddles two colours, plus a partial block at the right and bottom edges.
constexpr int kWidth = 42, kHeight = 37;
const BGR kQuarters[4] = {{30, 40, 200}, {40, 190, 50}, {210, 60, 20}, {90, 220, 230}};  // b, g, r
int Quarter(int x, int y) { return (x >= 16 ? 1 : 0) + (y >= 16 ? 2 : 0); }

std::vector<std::uint8_t> Samples(J_COLOR_SPACE space) {
  std::vector<std::uint8_t> s;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const BGR& p = kQuarters[Quarter(x, y)];
      if (space == JCS_RGB) {
        s.insert(s.end(), {std::uint8_t(p.r), std::uint8_t(p.g), std::uint8_t(p.b)});
      } else if (space == JCS_GRAYSCALE) {
        s.push_back(std::uint8_t(p.g));
      } else {
        // Adobe CMYK holds 255 - ink; with no black ink, the stored C, M, Y are the colour itself.
        s.insert(s.end(), {std::uint8_t(p.r), std::uint8_t(p.g), std::uint8_t(p.b), 255});
      }
    }
  return s;
}

std::string Jpeg(const JpegOptions& options = {}) {
  return EncodeJpeg(kWidth, kHeight, Samples(options.space), options);
}

// A small canvas the loader must not touch when it refuses.
Canvas Sentinel() {
  Canvas c(3, 2, 0x123456);
  c.ScanLine(1)[4] = 0xAB;
  return c;
}
void ExpectSentinel(const Canvas& c) {
  ASSERT_EQ(c.Width(), 3);
  ASSERT_EQ(c.Height(), 2);
  EXPECT_EQ(c.BrushColour, 0x123456u);
  const Canvas s = Sentinel();
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(c.Bits()), 18),
            std::string(reinterpret_cast<const char*>(s.Bits()), 18));
}

// The JPEG with an EXIF block saying the orientation, as a camera writes it: APP1 with "Exif", a
// TIFF header, one IFD of one entry: Orientation (0x0112), SHORT, 1 value.
std::string WithOrientation(const std::string& plain, int orientation, bool bigEndian = false) {
  std::string tiff;
  auto put = [&](unsigned value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
      const int shift = 8 * (bigEndian ? bytes - 1 - i : i);
      tiff += static_cast<char>((value >> shift) & 0xFF);
    }
  };
  tiff += bigEndian ? "MM" : "II";
  put(42, 2);
  put(8, 4);  // the IFD right after the header
  put(1, 2);  // one entry
  put(0x0112, 2);
  put(3, 2);
  put(1, 4);
  put(static_cast<unsigned>(orientation), 2);
  put(0, 2);  // the value field's unused half
  put(0, 4);  // no next IFD
  const std::string payload = std::string("Exif\0\0", 6) + tiff;
  const std::size_t length = payload.size() + 2;
  return plain.substr(0, 2) + "\xFF\xE1" + char(length >> 8) + char(length & 0xFF) + payload + plain.substr(2);
}

class BackgroundPicture : public ::testing::Test {
 protected:
  testing::TempDir dir;
  Canvas canvas = Sentinel();

  std::string Put(const std::string& name, const std::string& bytes) {
    testing::WriteFile(dir.file(name), bytes);
    return dir.file(name);
  }
  // The load's message, or "" on success.
  std::string Load(const std::string& path) { return LoadBackgroundPicture(path, canvas).value_or(""); }
};

TEST(BackgroundNames, ExtensionDecidesTgaWhateverItsLetterCase) {
  struct Case {
    const char* path;
    const char* extension;
    bool tga;
  };
  const Case cases[] = {
      {"bg.tga", ".tga", true},
      {"bg.", ".", true},
      {"C:\\pics\\sky.tga", ".tga", true},
      {".tga", ".tga", true},
      {"bg.TGA", ".TGA", true},
      {"SKY.Tga", ".Tga", true},
      {"bg.tga.jpg", ".jpg", false},
      {"bg", "", false},
      {"pics.tga/bg", "", false},
      {"pics.tga\\bg", "", false},
      {"pics/bg.jpeg", ".jpeg", false},
      {"", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(PictureExtension(c.path), c.extension);
    EXPECT_EQ(IsTgaBackgroundName(c.path), c.tga);
  }
}

TEST_F(BackgroundPicture, NamesOutsideTheRulesAreRefusedWhateverTheFileHolds) {
  // Each file is a good JPEG: only the name decides.
  const std::string jpeg = Jpeg();
  struct Case {
    const char* name;
    const char* says;
  };
  const Case cases[] = {
      {"bg.png", "Unknown picture file extension (.png)"},
      {"bg", "Unknown picture file extension (.)"},
      {"bg.jpg.x", "Unknown picture file extension (.x)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Load(Put(c.name, jpeg)), c.says);
    ExpectSentinel(canvas);
  }
  // TGA names belong to the TGA store; "bg." is one, and the TGA reader takes it as it is.
  const std::string tga = testing::TgaHeader(2, 2, 1, 24, 32) + std::string(6, '\x07');
  for (const char* name : {"bg.", "bg.tga"}) {
    SCOPED_TRACE(name);
    const std::string path = Put(name, tga);
    EXPECT_NE(Load(path).find("TGA background"), std::string::npos);
    ExpectSentinel(canvas);
    TTGAFile store;
    ASSERT_TRUE(store.LoadFromFile(path));
    EXPECT_EQ(store.Width, 2);
    EXPECT_EQ(store.Row(0)[1].Red, 7);
  }
}

TEST_F(BackgroundPicture, JpegsDecodeAtFullSizeWithTheirColours) {
  struct Case {
    const char* name;
    JpegOptions options;
    bool grey;
  };
  const Case cases[] = {
      {"baseline.jpg", {}, false},
      {"progressive.JPEG", {JCS_RGB, 95, true, true}, false},
      {"grey.Jpg", {JCS_GRAYSCALE}, true},
      {"cmyk.jpeg", {JCS_CMYK}, false},
      {"cmyk-progressive.jpg", {JCS_CMYK, 95, true}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    canvas = Sentinel();
    ASSERT_EQ(Load(Put(c.name, Jpeg(c.options))), "");
    ASSERT_EQ(canvas.Width(), kWidth);
    ASSERT_EQ(canvas.Height(), kHeight);
    EXPECT_EQ(canvas.BrushColour, 0x123456u) << "the caller's brush stays";
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        BGR want = kQuarters[Quarter(x, y)];
        if (c.grey) want = {want.g, want.g, want.g};
        const BGR got = testing::At(canvas, x, y);
        // Within JPEG's loss; chroma smears a pixel or two across the colour edges.
        const bool edge = std::abs(x - 16) <= 2 || std::abs(y - 16) <= 2;
        const int tolerance = edge ? 255 : 6;
        ASSERT_LE(std::abs(got.b - want.b), tolerance) << x << "," << y << " " << got;
        ASSERT_LE(std::abs(got.g - want.g), tolerance) << x << "," << y << " " << got;
        ASSERT_LE(std::abs(got.r - want.r), tolerance) << x << "," << y << " " << got;
      }
  }
}

// A photo stored sideways with an EXIF orientation shows upright: every one of the eight, on a
// picture whose left half is red and right half blue, 16 x 8.
TEST_F(BackgroundPicture, AJpegsExifOrientationIsApplied) {
  std::vector<std::uint8_t> samples;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 16; ++x)
      samples.insert(samples.end(), {std::uint8_t(x < 8 ? 255 : 0), 0, std::uint8_t(x < 8 ? 0 : 255)});
  const std::string plain = testing::EncodeJpeg(16, 8, samples, {.quality = 100, .fullChroma = true});
  // Where the red half lands: the pixel shown red and the one shown blue, and the size.
  struct Case {
    int orientation;
    int width, height;
    int redX, redY, blueX, blueY;
  } cases[] = {{1, 16, 8, 2, 4, 13, 4}, {2, 16, 8, 13, 4, 2, 4}, {3, 16, 8, 13, 4, 2, 4}, {4, 16, 8, 2, 4, 13, 4},
               {5, 8, 16, 4, 2, 4, 13}, {6, 8, 16, 4, 2, 4, 13}, {7, 8, 16, 4, 13, 4, 2}, {8, 8, 16, 4, 13, 4, 2}};
  for (const bool bigEndian : {false, true})
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::Message() << "orientation " << c.orientation << (bigEndian ? ", big-endian" : ""));
      ASSERT_EQ(Load(Put("photo.jpg", WithOrientation(plain, c.orientation, bigEndian))), "");
      ASSERT_EQ(canvas.Width(), c.width);
      ASSERT_EQ(canvas.Height(), c.height);
      const std::uint8_t* red = canvas.ScanLine(c.redY) + c.redX * 3;
      const std::uint8_t* blue = canvas.ScanLine(c.blueY) + c.blueX * 3;
      EXPECT_GT(red[2], 200);  // bytes are blue, green, red
      EXPECT_LT(red[0], 50);
      EXPECT_GT(blue[0], 200);
      EXPECT_LT(blue[2], 50);
    }
}

// Noise, so that every pixel of the part kept depends on its own samples and its neighbours': each
// side several blocks of 16 and a partial one, so that the part ends inside a block and an edge.
std::string NoiseJpeg(const JpegOptions& options, int width = 203, int height = 141) {
  std::vector<std::uint8_t> samples(std::size_t(width) * height * testing::Components(options.space));
  std::uint32_t state = 12345;
  for (std::uint8_t& v : samples) {
    state = state * 1664525u + 1013904223u;
    v = std::uint8_t(state >> 24);
  }
  return EncodeJpeg(width, height, samples, options);
}

// Only the shown part is kept, and it holds the very pixels the whole decode has there: in every
// kind of file, every orientation, and parts that end inside a block, take whole rows or all.
TEST_F(BackgroundPicture, AJpegsShownPartHasTheWholeDecodesPixels) {
  struct Kind {
    const char* name;
    JpegOptions options;
  };
  const Kind kinds[] = {
      {"4:2:0", {}},        {"4:4:4", {.fullChroma = true}},        {"grey", {JCS_GRAYSCALE}},
      {"cmyk", {JCS_CMYK}}, {"progressive", {.progressive = true}}, {"progressive cmyk", {JCS_CMYK, 95, true}},
  };
  const ShownPart parts[] = {{64, 64}, {1, 1}, {250, 10}, {9, 250}, {70, 33}, {141, 141}, {250, 250}};
  for (const Kind& kind : kinds) {
    const std::string plain = NoiseJpeg(kind.options);
    for (int orientation = 1; orientation <= 8; ++orientation) {
      const std::string bytes = WithOrientation(plain, orientation);
      const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
      Canvas whole;
      ASSERT_EQ(LoadJpeg(data, bytes.size(), whole), std::nullopt);
      for (const ShownPart& part : parts) {
        SCOPED_TRACE(::testing::Message()
                     << kind.name << ", orientation " << orientation << ", " << part.Width << " x " << part.Height);
        Canvas want;
        want.AssignTopLeft(whole, part.Width, part.Height);
        Canvas got(3, 2, 0x123456);
        ASSERT_EQ(LoadJpeg(data, bytes.size(), got, {}, part), std::nullopt);
        ASSERT_EQ(got.Width(), want.Width());
        ASSERT_EQ(got.Height(), want.Height());
        EXPECT_EQ(got.BrushColour, 0x123456u);
        for (int y = 0; y < want.Height(); ++y)
          ASSERT_EQ(std::memcmp(got.ScanLine(y), want.ScanLine(y), std::size_t(want.Width()) * 3), 0) << "row " << y;
      }
    }
  }
}

#ifdef VESMER_PILLOW_PYTHON  // a program of the host: the Windows build's JPEGs are judged beside Linux's
// Pillow, reading the same files and turning them upright, has the same pixels in the shown corner.
TEST_F(BackgroundPicture, AJpegsShownPartIsWhatPillowShows) {
  std::vector<std::string> files;
  for (int orientation = 1; orientation <= 8; ++orientation)
    files.push_back(Put("o" + std::to_string(orientation) + ".jpg", WithOrientation(NoiseJpeg({}), orientation)));
  const std::vector<testing::Rgba> pillow = testing::PillowDecode(files);
  for (int orientation = 1; orientation <= 8; ++orientation) {
    SCOPED_TRACE(::testing::Message() << "orientation " << orientation);
    const testing::Rgba& theirs = pillow[std::size_t(orientation - 1)];
    ASSERT_EQ(LoadBackgroundPicture(files[std::size_t(orientation - 1)], canvas, {}, {64, 64}), std::nullopt);
    ASSERT_EQ(canvas.Width(), 64);
    ASSERT_EQ(canvas.Height(), 64);
    ASSERT_GE(theirs.width, 64);
    int differing = 0;
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) {
        const std::uint8_t* p = &theirs.bytes[(std::size_t(y) * theirs.width + x) * 4];
        differing += testing::At(canvas, x, y) != testing::BGR{p[2], p[1], p[0]};
      }
    EXPECT_EQ(differing, 0);
  }
}
#endif

// The rows past the shown part are still read: a file damaged there is refused as a whole decode
// refuses it, with the same words, and the canvas stays as it was; or, loaded in two steps, when
// the rest is checked.
TEST_F(BackgroundPicture, AJpegDamagedBeyondItsShownPartIsRefusedAllTheSame) {
  for (const bool progressive : {false, true}) {
    const std::string good = NoiseJpeg({.progressive = progressive}, 203, 400);
    std::string corrupt = good;
    corrupt.replace(good.size() * 9 / 10, 2, "\xFF\xD9");
    const std::string cases[] = {good.substr(0, good.size() * 9 / 10), corrupt};
    for (const std::string& bytes : cases) {
      SCOPED_TRACE(::testing::Message() << (progressive ? "progressive, " : "") << bytes.size() << " bytes");
      const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
      Canvas whole;
      const std::optional<std::string> refusal = LoadJpeg(data, bytes.size(), whole);
      ASSERT_NE(refusal, std::nullopt);
      for (const ShownPart part : {ShownPart{64, 64}, ShownPart{203, 1}}) {
        canvas = Sentinel();
        EXPECT_EQ(LoadJpeg(data, bytes.size(), canvas, {}, part), refusal);
        ExpectSentinel(canvas);
      }
      // In two steps the shown part comes first, and the refusal when the rest has been read; a
      // progressive file's scans are all read before its first row, so it is refused at once.
      canvas = Sentinel();
      BackgroundLoad load;
      const std::optional<std::string> first = load.Start(Put("late.jpg", bytes), canvas, {64, 64});
      if (progressive) {
        EXPECT_EQ(first, refusal);
        ExpectSentinel(canvas);
      } else {
        EXPECT_EQ(first, std::nullopt);
        EXPECT_EQ(canvas.Width(), 64);
        EXPECT_EQ(load.Finish(), refusal);
      }
    }
    // A sound file: the same corner as a whole load's, and no refusal after it.
    Canvas whole, part;
    ASSERT_EQ(LoadBackgroundPicture(Put("good.jpg", good), whole, {}, {64, 64}), std::nullopt);
    BackgroundLoad load;
    ASSERT_EQ(load.Start(Put("good.jpg", good), part, {64, 64}), std::nullopt);
    EXPECT_EQ(load.Finish(), std::nullopt);
    ASSERT_EQ(part.Width(), 64);
    ASSERT_EQ(part.Height(), 64);
    for (int y = 0; y < 64; ++y) EXPECT_EQ(std::memcmp(part.ScanLine(y), whole.ScanLine(y), 64 * 3), 0) << y;
  }
}

TEST_F(BackgroundPicture, DamagedJpegsFailWithLibjpegsCode) {
  const std::string good = Jpeg();
  const std::size_t scan = testing::FindSegment(good, 0xDA);
  ASSERT_NE(scan, std::string::npos);
  const std::size_t data = scan + 2 + (std::uint8_t(good[scan + 2]) << 8 | std::uint8_t(good[scan + 3]));

  // Entropy data cut short by a marker: libjpeg would fill the rest with grey and warn.
  std::string corrupt = good;
  corrupt.replace(data + (good.size() - data) / 3, 2, "\xFF\xD9");
  // Bytes between the last scan and the end marker: the picture is whole, the file is not.
  std::string junk = good;
  junk.insert(good.size() - 2, std::string(100, '\x12'));  // more than the decoder reads ahead
  struct Case {
    const char* name;
    std::string bytes;
    int code;
  };
  const Case cases[] = {
      {"truncated", good.substr(0, good.size() / 2), JWRN_JPEG_EOF},
      {"junk before the end", junk, JWRN_EXTRANEOUS_DATA},
      {"corrupt scan", corrupt, JWRN_HIT_MARKER},
      {"not a JPEG", "BM" + good.substr(2), JERR_NO_SOI},
      {"empty", "", JERR_INPUT_EMPTY},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    canvas = Sentinel();
    EXPECT_TRUE(SaysJpegError(Load(Put("bg.jpg", c.bytes)), c.code));
    ExpectSentinel(canvas);
  }
  EXPECT_EQ(Load(Put("bg.jpg", "")), "JPEG error #" + std::to_string(JERR_INPUT_EMPTY) + ": Empty input file");
}

TEST_F(BackgroundPicture, ScanFloodsAreCutShort) {
  // A valid progression of 694 scans on an 8 x 8 grey picture: every AC coefficient alone, each bit
  // in a scan of its own. Such files cost the decoder a pass over the picture per scan.
  std::vector<jpeg_scan_info> script;
  script.push_back({1, {0}, 0, 0, 0, 10});
  for (int al = 9; al >= 0; --al) script.push_back({1, {0}, 0, 0, al + 1, al});
  for (int k = 1; k < 64; ++k) {
    script.push_back({1, {0}, k, k, 0, 10});
    for (int al = 9; al >= 0; --al) script.push_back({1, {0}, k, k, al + 1, al});
  }
  ASSERT_GT(script.size(), 500u);
  jpeg_compress_struct cinfo;
  jpeg_error_mgr err;
  cinfo.err = jpeg_std_error(&err);
  jpeg_create_compress(&cinfo);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = cinfo.image_height = 8;
  cinfo.input_components = 1;
  cinfo.in_color_space = JCS_GRAYSCALE;
  jpeg_set_defaults(&cinfo);
  cinfo.scan_info = script.data();
  cinfo.num_scans = static_cast<int>(script.size());
  jpeg_start_compress(&cinfo, TRUE);
  std::uint8_t row[8] = {1, 50, 100, 150, 200, 250, 30, 90};
  for (int y = 0; y < 8; ++y) {
    JSAMPROW r = row;
    jpeg_write_scanlines(&cinfo, &r, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  const std::string file(reinterpret_cast<const char*>(buffer), size);
  std::free(buffer);

  EXPECT_EQ(Load(Put("flood.jpg", file)), "JPEG picture has more than 500 scans");
  ExpectSentinel(canvas);
}

TEST_F(BackgroundPicture, ScanWorkIsBoundedByThePicturesSize) {
  // Flat grey progressions: every scan after the DC one is a few bytes of empty-block runs, yet
  // costs the decoder a walk over every block of the picture. A 16384 x 4096 grey picture has 2^20
  // blocks, so 64 such scans are as much as the decoder may do.
  using testing::FinestProgression;
  const std::string tooMuch = "JPEG picture has too many scans for its size";
  struct Case {
    const char* name;
    int width, height, scans;
    std::string says;  // "" for accepted
  };
  const Case cases[] = {
      {"the reported flood", 16384, 4096, 500,
       tooMuch + " (500 scans of 16384 x 4096 pixels): the scans may cover at most 67108864 blocks of 8 x 8 "
                 "samples in all"},
      {"one scan past the bound", 16384, 4096, 65, tooMuch + " (65 scans of 16384 x 4096 pixels)"},
      {"at the bound", 16384, 4096, 64, ""},
      {"many scans of a small picture", 64, 64, 500, ""},
      {"more scans than any picture may have", 64, 64, 501, "JPEG picture has more than 500 scans"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    canvas = Sentinel();
    const std::string flood = testing::FlatProgressiveJpeg(c.width, c.height, 1, FinestProgression(c.scans));
    const std::string message = Load(Put("flood.jpg", flood));
    if (c.says.empty()) {
      ASSERT_EQ(message, "");
      ASSERT_EQ(canvas.Width(), c.width);
      ASSERT_EQ(canvas.Height(), c.height);
      EXPECT_EQ(testing::At(canvas, c.width - 1, c.height - 1), (BGR{128, 128, 128}));
    } else {
      EXPECT_EQ(message.substr(0, c.says.size()), c.says);
      ExpectSentinel(canvas);
    }
  }

  // The scans are counted before any is decoded: a file of too many is refused for that, even
  // where one of its first scans is bad enough to be refused for itself.
  std::vector<jpeg_scan_info> script = FinestProgression(-1);
  ASSERT_EQ(script.size(), 883u);
  script[2].Ah = 5, script[2].Al = 4;  // refines bits the first scans never sent
  EXPECT_EQ(Load(Put("bad.jpg", testing::FlatProgressiveJpeg(64, 64, 1, script))),
            "JPEG picture has more than 500 scans");
  script.resize(400);
  EXPECT_TRUE(SaysJpegError(Load(Put("bad.jpg", testing::FlatProgressiveJpeg(64, 64, 1, script))),
                            JWRN_BOGUS_PROGRESSION));
  ExpectSentinel(canvas);
}

TEST_F(BackgroundPicture, OrdinaryProgressionsOfLargePicturesAreDecoded) {
  // libjpeg's own progression, as ImageMagick and Pillow write progressive files: 10 scans in colour,
  // 6 in grey, 18 in CMYK; real entropy data between them, whose stuffed bytes are no markers.
  struct Case {
    const char* name;
    int width, height;
    JpegOptions options;
  };
  const Case cases[] = {
      {"colour 4:4:4", 2048, 2048, {JCS_RGB, 75, true, true}},
      {"colour 4:2:0", 4096, 1024, {JCS_RGB, 75, true, false}},
      {"grey", 16384, 256, {JCS_GRAYSCALE, 75, true, false}},
      {"cmyk", 1024, 1024, {JCS_CMYK, 75, true, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::uint8_t> samples(std::size_t(c.width) * c.height * testing::Components(c.options.space));
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<std::uint8_t>(i * 7 % 253);
    canvas = Sentinel();
    ASSERT_EQ(Load(Put("large.jpg", EncodeJpeg(c.width, c.height, samples, c.options))), "");
    EXPECT_EQ(canvas.Width(), c.width);
    EXPECT_EQ(canvas.Height(), c.height);
  }
}

#ifdef VESMER_BITMAP_READER
// The window's reader of bitmaps, as the window registers it. A build without QtGui (the Windows one)
// has none: bitmaps are then refused, as the cases without a reader show.
const bool kQtBitmaps = (UseQtBitmapReader(), true);
#endif

// A 32-bit bitmap as Windows writes one with an alpha mask (Qt saves only 24-bit ones): BITMAPV4
// header, bit fields, bottom row first.

// topDown: the rows stored top row first, which the file says with a negative height.
std::string Bmp32(int width, int height, const std::vector<std::uint32_t>& argbTopDown, bool topDown = false) {
  auto le = [](std::string& s, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) s += static_cast<char>(v >> (8 * i) & 0xFF);
  };
  std::string info;
  le(info, 108, 4);
  le(info, std::uint32_t(width), 4);
  le(info, std::uint32_t(topDown ? -height : height), 4);
  le(info, 1, 2);
  le(info, 32, 2);
  le(info, 3, 4);  // BI_BITFIELDS
  le(info, std::uint32_t(width * height * 4), 4);
  for (int i = 0; i < 4; ++i) le(info, i < 2 ? 2835 : 0, 4);
  for (std::uint32_t mask : {0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0xFF000000u}) le(info, mask, 4);
  le(info, 0x73524742, 4);  // sRGB
  info += std::string(48, '\0');
  std::string f = "BM";
  le(f, std::uint32_t(14 + info.size() + argbTopDown.size() * 4), 4);
  le(f, 0, 4);
  le(f, std::uint32_t(14 + info.size()), 4);
  f += info;
  for (int n = 0; n < height; ++n) {
    const int y = topDown ? n : height - 1 - n;
    for (int x = 0; x < width; ++x) le(f, argbTopDown[std::size_t(y) * width + x], 4);
  }
  return f;
}

#ifdef VESMER_BITMAP_READER
TEST_F(BackgroundPicture, BitmapsOf24And32Bits) {
  QImage image(5, 3, QImage::Format_RGB888);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) image.setPixel(x, y, qRgb(10 * x, 100 + y, 200 - x - y));
  ASSERT_TRUE(image.save(QString::fromStdString(dir.file("sky.bmp")), "BMP"));
  ASSERT_EQ(testing::ReadFile(dir.file("sky.bmp"))[28], 24) << "Qt wrote another depth";
  ASSERT_EQ(Load(dir.file("sky.bmp")), "");
  ASSERT_EQ(canvas.Width(), 5);
  ASSERT_EQ(canvas.Height(), 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x)
      ASSERT_EQ(testing::At(canvas, x, y), (BGR{200 - x - y, 100 + y, 10 * x})) << x << "," << y;

  // The alpha channel is dropped, colour kept, even where the pixel is clear.
  canvas = Sentinel();
  const std::vector<std::uint32_t> pixels = {0xFF102030, 0x00405060, 0x80708090, 0xFFA0B0C0, 0x01D0E0F0, 0xFF000000};
  // Stored bottom row first, and top row first (a negative height): the same picture.
  for (const bool topDown : {false, true}) {
    SCOPED_TRACE(topDown ? "top-down" : "bottom-up");
    canvas = Sentinel();
    ASSERT_EQ(Load(Put("alpha.BMP", Bmp32(3, 2, pixels, topDown))), "");
    ASSERT_EQ(canvas.Width(), 3);
    ASSERT_EQ(canvas.Height(), 2);
    for (int i = 0; i < 6; ++i)
      EXPECT_EQ(testing::At(canvas, i % 3, i / 3),
                testing::Of(RGBColour(std::uint8_t(pixels[i] >> 16), std::uint8_t(pixels[i] >> 8),
                                      std::uint8_t(pixels[i]))))
          << i;
  }
}

TEST_F(BackgroundPicture, BadBitmapsAreRefused) {
  const std::string good = Bmp32(3, 2, std::vector<std::uint32_t>(6, 0xFF336699));
  for (const std::string& bytes : {std::string("not a bitmap at all"), good.substr(0, 20), std::string(),
                                   testing::TgaHeader32(3, 2) + std::string(24, '\0')}) {
    SCOPED_TRACE(bytes.size());
    EXPECT_EQ(Load(Put("bad.bmp", bytes)), "Bitmap image is not valid");
    ExpectSentinel(canvas);
  }
}

// A bitmap with the 40-byte header: rows as stored (bottom row first unless height < 0), a palette
// of 4-byte entries and, for bit fields, the three masks after the header.
std::string Bmp(int width, int height, int bpp, const std::string& rows, const std::string& palette = {},
                int compression = 0, const std::string& masks = {}) {
  auto le = [](std::string& s, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) s += static_cast<char>(v >> (8 * i) & 0xFF);
  };
  std::string info;
  le(info, 40, 4);
  le(info, std::uint32_t(width), 4);
  le(info, std::uint32_t(height), 4);
  le(info, 1, 2);
  le(info, std::uint32_t(bpp), 2);
  le(info, std::uint32_t(compression), 4);
  le(info, std::uint32_t(rows.size()), 4);
  le(info, 2835, 4);
  le(info, 2835, 4);
  le(info, std::uint32_t(palette.size() / 4), 4);
  le(info, 0, 4);
  info += masks;
  const std::uint32_t offset = std::uint32_t(14 + info.size() + palette.size());
  std::string f = "BM";
  le(f, std::uint32_t(offset + rows.size()), 4);
  le(f, 0, 4);
  le(f, offset, 4);
  return f + info + palette + rows;
}

// 16-bit bitmaps widen each 5- or 6-bit channel to 8 bits by repeating its high bits, so that white
// stays 255, as ImageMagick reads them (Pillow 9 rounds down instead: v * 255 / 31, 32 for 4 where
// both others say 33). Every one of the 65536 values, in each common layout, against ImageMagick's
// own decode of the same file.
TEST_F(BackgroundPicture, SixteenBitBitmapsWidenTheirChannelsAsOtherReadersDo) {
#ifndef VESMER_IMAGEMAGICK
  GTEST_FAIL() << "ImageMagick's convert was not found when the tests were configured (scripts/setup installs it)";
#else
  auto mask = [](std::uint32_t r, std::uint32_t g, std::uint32_t b) {
    std::string m;
    for (std::uint32_t v : {r, g, b})
      for (int i = 0; i < 4; ++i) m += static_cast<char>(v >> (8 * i) & 0xFF);
    return m;
  };
  std::string rows;  // 256 x 256, the value y * 256 + x at (x, y)
  for (int y = 255; y >= 0; --y)
    for (int x = 0; x < 256; ++x) rows += static_cast<char>(x), rows += static_cast<char>(y);
  const struct {
    const char* layout;
    std::string bytes;
  } cases[] = {
      {"RGB 565 in bit fields", Bmp(256, 256, 16, rows, {}, 3, mask(0xF800, 0x07E0, 0x001F))},
      {"RGB 555, the default", Bmp(256, 256, 16, rows)},
      {"RGB 555 in bit fields", Bmp(256, 256, 16, rows, {}, 3, mask(0x7C00, 0x03E0, 0x001F))},
      // Channels of 4 bits are widened by shifting, by ImageMagick as by Qt.
      {"RGB 444 in bit fields", Bmp(256, 256, 16, rows, {}, 3, mask(0x0F00, 0x00F0, 0x000F))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.layout);
    const std::string file = Put("deep.bmp", c.bytes);
    const std::string command =
        std::string("'") + VESMER_IMAGEMAGICK + "' '" + file + "' -depth 8 'rgb:" + dir.file("deep.rgb") + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const std::string rgb = testing::ReadFile(dir.file("deep.rgb"));
    ASSERT_EQ(rgb.size(), 256u * 256u * 3u);
    ASSERT_EQ(Load(file), "");
    ASSERT_EQ(canvas.Width(), 256);
    ASSERT_EQ(canvas.Height(), 256);
    int differing = 0;
    for (int y = 0; y < 256; ++y)
      for (int x = 0; x < 256; ++x) {
        const std::size_t at = (std::size_t(y) * 256 + x) * 3;
        const testing::BGR want{std::uint8_t(rgb[at + 2]), std::uint8_t(rgb[at + 1]), std::uint8_t(rgb[at])};
        if (testing::At(canvas, x, y) != want && differing++ < 5)
          ADD_FAILURE() << "value " << y * 256 + x << ": " << testing::At(canvas, x, y) << ", ImageMagick " << want;
      }
    EXPECT_EQ(differing, 0);
  }
  ASSERT_EQ(Load(Put("white.bmp", Bmp(1, 1, 16, std::string("\xFF\xFF\0\0", 4), {}, 3, mask(0xF800, 0x07E0, 0x001F)))),
            "");
  EXPECT_EQ(testing::At(canvas, 0, 0), (testing::BGR{255, 255, 255})) << "white is white";
#endif
}

TEST_F(BackgroundPicture, BitmapsShorterThanThePixelsTheirHeaderDeclaresAreRefused) {
  const std::string incomplete = "Bitmap image data incomplete: the file ends before the pixels its header declares";
  const std::string palette = std::string("\x10\x20\x30\0\x40\x50\x60\0\x70\x80\x90\0\xA0\xB0\xC0\0", 16);
  auto rows = [](int count, int bytes) {  // count rows of bytes each, padded to 4 bytes
    std::string r;
    for (int y = 0; y < count; ++y) {
      for (int i = 0; i < bytes; ++i) r += static_cast<char>((y * 7 + i * 3) % 4);
      r.append(std::size_t(-bytes & 3), '\0');
    }
    return r;
  };
  // Every row of an uncompressed bitmap is padded to 4 bytes, whatever its depth.
  struct Case {
    const char* name;
    std::string bytes;
  };
  // A run, a line end, a skip, the end.
  const std::string rle = std::string("\x03\x01\x00\x00\x02\x02\x00\x02\x01\x00\x00\x01", 12);
  const Case cases[] = {
      {"1 bit", Bmp(9, 3, 1, rows(3, 2), palette.substr(0, 8))},
      {"4 bits", Bmp(5, 2, 4, rows(2, 3), palette)},
      {"8 bits", Bmp(6, 3, 8, rows(3, 6), palette)},
      {"16 bits, bit fields", Bmp(3, 2, 16, rows(2, 6), {}, 3, std::string("\x00\xF8\0\0\xE0\x07\0\0\x1F\0\0\0", 12))},
      {"24 bits", Bmp(5, 3, 24, rows(3, 15))},
      {"32 bits, top row first", Bmp(2, -3, 32, rows(3, 8))},
      {"32 bits, bit fields", Bmp32(3, 2, std::vector<std::uint32_t>(6, 0xFF336699))},
      {"RLE 8", Bmp(4, 2, 8, rle, palette, 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    canvas = Sentinel();
    ASSERT_EQ(Load(Put("whole.bmp", c.bytes)), "");
    EXPECT_GT(canvas.Width(), 1);
    if (std::string(c.name).starts_with("RLE")) continue;  // its end code may come anywhere
    const std::size_t offset = std::uint8_t(c.bytes[10]) | std::uint8_t(c.bytes[11]) << 8;
    for (const std::size_t keep : {c.bytes.size() - 1, offset + 1}) {
      SCOPED_TRACE(keep);
      canvas = Sentinel();
      EXPECT_EQ(Load(Put("cut.bmp", c.bytes.substr(0, keep))), incomplete);
      ExpectSentinel(canvas);
    }
  }

  // A header may claim any size within the bound, whatever follows it: refused before Qt allocates
  // the 256 MiB such a picture takes. Compressed pixels are bounded by the longest runs, 255 pixels
  // in 2 bytes: a file shorter than 2 bytes per 255 pixels of every row leaves pixels out.
  const std::string kilobyte(1024 - 54, '\x55');
  const std::string endOfBitmap("\x00\x01", 2);
  const std::string runs = [] {  // each row of 16384 pixels in runs of 255 (and one of 64), then its end
    std::string r;
    for (int y = 0; y < 4096; ++y) {
      for (int i = 0; i < 64; ++i) r += std::string("\xFF\x01", 2);
      r += std::string("\x40\x02\x00\x00", 4);
    }
    return r;
  }();
  const Case claims[] = {
      {"32 bits", Bmp(16384, 4096, 32, kilobyte)},
      {"1 bit", Bmp(16384, 4096, 1, kilobyte, palette.substr(0, 8))},
      {"RLE 8", Bmp(16384, 4096, 8, kilobyte + endOfBitmap, palette, 1)},
      {"RLE 4, half the rows", Bmp(16384, 4096, 4, runs.substr(0, runs.size() / 2) + endOfBitmap, palette, 2)},
  };
  for (const Case& c : claims) {
    SCOPED_TRACE(c.name);
    canvas = Sentinel();
    EXPECT_EQ(Load(Put("claim.bmp", c.bytes)), incomplete);
    ExpectSentinel(canvas);
  }
  // Runs that cover every pixel are enough.
  ASSERT_EQ(Load(Put("runs.bmp", Bmp(16384, 4096, 8, runs + endOfBitmap, palette, 1))), "");
  EXPECT_EQ(canvas.Width(), 16384);
  EXPECT_EQ(testing::At(canvas, 16383, 4095), (BGR{0x70, 0x80, 0x90}));
}
#endif

TEST_F(BackgroundPicture, AJpegDecodeStopsWhenAsked) {
  // The window asks when a later pick makes the picture useless; a bitmap's decode runs on.
  std::stop_source stop;
  stop.request_stop();
  EXPECT_EQ(LoadBackgroundPicture(Put("a.jpg", Jpeg()), canvas, stop.get_token()), "Picture decoding stopped");
  ExpectSentinel(canvas);
#ifdef VESMER_BITMAP_READER
  EXPECT_EQ(LoadBackgroundPicture(Put("a.bmp", Bmp32(3, 2, std::vector<std::uint32_t>(6, 0xFF336699))), canvas,
                                  stop.get_token()),
            std::nullopt);
  EXPECT_EQ(canvas.Width(), 3);
#endif
}

TEST_F(BackgroundPicture, WithoutABitmapReaderBitmapsAreRefusedAndJpegsStillRead) {
  SetBitmapDecoder(nullptr);
  EXPECT_EQ(Load(Put("a.bmp", Bmp32(3, 2, std::vector<std::uint32_t>(6, 0xFF336699)))),
            "This program was built without a reader for BMP pictures");
  ExpectSentinel(canvas);
  EXPECT_EQ(Load(Put("a.jpg", EncodeJpeg(4, 4, std::vector<std::uint8_t>(4 * 4 * 3, 128)))), "");
#ifdef VESMER_BITMAP_READER
  UseQtBitmapReader();
#endif
}

TEST_F(BackgroundPicture, PicturesOverTheBoundAreRefusedFromTheirHeader) {
  const std::string limits = "at most 16384 pixels a side and 67108864 pixels supported";
  struct Case {
    const char* name;
    int width, height;
    const char* says;  // "" for a size within the bound
  };
  const Case cases[] = {
      {"wide.jpg", 16385, 16, "Picture too large (16385 x 16)"},
      {"tall.jpg", 16, 16385, "Picture too large (16 x 16385)"},
      {"many.jpg", 8192, 8193, "Picture too large (8192 x 8193)"},
      {"huge.jpg", 65500, 65500, "Picture too large (65500 x 65500)"},
      // At both bounds: accepted, then the scan data (that of 16 x 16 pixels) runs out.
      {"edge.jpg", 16384, 4096, ""},
#ifdef VESMER_BITMAP_READER
      {"wide.bmp", 16385, 16, "Picture too large (16385 x 16)"},
      {"many.bmp", 9000, 9000, "Picture too large (9000 x 9000)"},
#endif
  };
  const std::string small = EncodeJpeg(16, 16, std::vector<std::uint8_t>(16 * 16 * 3, 128));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bytes;
    if (std::string(c.name).ends_with(".jpg")) {
      bytes = small;
      testing::SetJpegSize(bytes, c.width, c.height);
    } else {
      bytes = Bmp32(1, 1, {0xFF000000});  // the header claims the size; the pixels are missing
      for (int i = 0; i < 4; ++i) {
        bytes[18 + i] = static_cast<char>(c.width >> (8 * i));
        bytes[22 + i] = static_cast<char>(c.height >> (8 * i));
      }
    }
    const std::string message = Load(Put(c.name, bytes));
    if (*c.says)
      EXPECT_EQ(message, std::string(c.says) + ": " + limits);
    else
      EXPECT_TRUE(SaysJpegError(message, JWRN_HIT_MARKER));
    ExpectSentinel(canvas);
  }
  // A real picture as wide as a canvas can be.
  ASSERT_EQ(Load(Put("widest.jpg", EncodeJpeg(16384, 8, std::vector<std::uint8_t>(16384 * 8 * 3, 77)))), "");
  EXPECT_EQ(canvas.Width(), 16384);
  EXPECT_EQ(canvas.Height(), 8);
}

TEST_F(BackgroundPicture, FilesThatCannotBeOpenedAreNamed) {
  const std::string missing = dir.file("missing.jpg");
  EXPECT_EQ(Load(missing), "Cannot open file \"" + missing + "\". No such file or directory");
  ExpectSentinel(canvas);
  std::vector<std::string> folders = {"folder.jpg"};
#ifdef VESMER_BITMAP_READER
  folders.push_back("folder.bmp");
#endif
  for (const std::string& folder : folders) {
    std::filesystem::create_directories(dir.file(folder));
    EXPECT_NE(Load(dir.file(folder)).find("Cannot open file \"" + dir.file(folder) + "\""), std::string::npos);
    ExpectSentinel(canvas);
  }
  // Paths are UTF-8, and "\" separates folders as "/" does.
  Put("фон/небо.jpg", Jpeg());
  ASSERT_EQ(Load(dir.file("фон\\небо.jpg")), "");
  EXPECT_EQ(canvas.Width(), kWidth);
}

}  // namespace
}  // namespace vesmer
