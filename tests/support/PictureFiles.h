/*
 * Decodes whole PNG and GIF files held in memory into plain RGB bytes that tests can compare pixel
 * by pixel. Each reader adds a test failure when the bytes are not its format and returns an empty
 * result, so a caller checks sizes or the frame count before reading pixels. Both also check
 * properties of the file itself while decoding, so a test can fail here before it compares
 * anything.
 */
#pragma once
// PNG and GIF files read back with libpng's and giflib's own readers (DGifSlurp), for the tests of
// what render and export write. A test using it links PNG::PNG and GIF::GIF.
#include <gif_lib.h>
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace vesmer::testing {

// A picture's pixels as red, green, blue bytes, row after row.
struct Rgb {
  int width = 0, height = 0;
  std::vector<std::uint8_t> bytes;
  std::vector<std::uint8_t> At(int x, int y) const {
    // No bounds check: x and y must lie inside the picture. In a picture 4 wide, pixel (1, 2)
    // starts at byte (2 * 4 + 1) * 3 = 27.
    const auto* p = bytes.data() + (static_cast<std::size_t>(y) * width + x) * 3;
    return {p[0], p[1], p[2]};
  }
};

inline Rgb ReadPng(const std::string& file) {
  Rgb out;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) {
    ADD_FAILURE() << "not a PNG: " << image.message;
    return out;
  }
  // Checked before the next line overwrites it: once RGB is requested, libpng converts other
  // layouts, and an alpha channel or palette in the file would go unnoticed.
  EXPECT_EQ(image.format, PNG_FORMAT_RGB) << "8-bit RGB without alpha";
  image.format = PNG_FORMAT_RGB;
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  // The size follows from image.format, so the format has to be set first. The stride of 0 below
  // packs the rows without gaps, as At expects.
  out.bytes.resize(PNG_IMAGE_SIZE(image));
  EXPECT_TRUE(png_image_finish_read(&image, nullptr, out.bytes.data(), 0, nullptr)) << image.message;
  return out;
}

struct GifFrame {
  Rgb pixels;
  int delay = 0;
  bool localTable = false;
};
struct Gif {
  int width = 0, height = 0;
  bool globalTable = false;
  bool loopsForever = false;
  std::vector<GifFrame> frames;
};

// Decodes with giflib's reader (DGifSlurp), every frame through the table it names.
inline Gif ReadGif(const std::string& file) {
  struct Source {
    const std::string* bytes;
    std::size_t at = 0;
  } source{&file};
  int error = 0;
  GifFileType* gif = DGifOpen(
      &source,
      [](GifFileType* g, GifByteType* buffer, int wanted) {
        auto* s = static_cast<Source*>(g->UserData);
        // Near the end fewer bytes are left than wanted; the short count tells giflib that the
        // data ran out. at never passes the size, so the subtraction cannot wrap.
        const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(wanted), s->bytes->size() - s->at);
        std::memcpy(buffer, s->bytes->data() + s->at, n);
        s->at += n;
        return static_cast<int>(n);
      },
      &error);
  Gif out;
  if (!gif) {
    ADD_FAILURE() << "not a GIF: " << GifErrorString(error);
    return out;
  }
  EXPECT_EQ(DGifSlurp(gif), GIF_OK) << GifErrorString(gif->Error);
  out.width = gif->SWidth, out.height = gif->SHeight;
  out.globalTable = gif->SColorMap != nullptr;
  for (int i = 0; i < gif->ImageCount; ++i) {
    const SavedImage& image = gif->SavedImages[i];
    EXPECT_EQ(image.ImageDesc.Left, 0);
    EXPECT_EQ(image.ImageDesc.Top, 0);
    EXPECT_EQ(image.ImageDesc.Width, gif->SWidth) << "every frame covers the screen";
    EXPECT_EQ(image.ImageDesc.Height, gif->SHeight);
    // A frame's own table takes precedence over the global one.
    const ColorMapObject* table = image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif->SColorMap;
    GifFrame frame;
    frame.localTable = image.ImageDesc.ColorMap != nullptr;
    frame.pixels.width = image.ImageDesc.Width, frame.pixels.height = image.ImageDesc.Height;
    for (int p = 0; p < image.ImageDesc.Width * image.ImageDesc.Height; ++p) {
      const GifColorType c = table->Colors[image.RasterBits[p]];
      frame.pixels.bytes.insert(frame.pixels.bytes.end(), {c.Red, c.Green, c.Blue});
    }
    GraphicsControlBlock control{};
    // Fails for a frame without a graphics control block, the source of its delay in hundredths of
    // a second.
    EXPECT_EQ(DGifSavedExtensionToGCB(gif, i, &control), GIF_OK);
    frame.delay = control.DelayTime;
    out.frames.push_back(std::move(frame));
    // The loop: the NETSCAPE2.0 block, then its sub-block 1 with a count of 0 (forever), ahead of
    // the first frame.
    for (int e = 0; i == 0 && e + 1 < image.ExtensionBlockCount; ++e) {
      const ExtensionBlock& b = image.ExtensionBlocks[e];
      const ExtensionBlock& next = image.ExtensionBlocks[e + 1];
      if (b.Function == APPLICATION_EXT_FUNC_CODE && b.ByteCount == 11 && std::memcmp(b.Bytes, "NETSCAPE2.0", 11) == 0)
        out.loopsForever = next.Function == CONTINUE_EXT_FUNC_CODE && next.ByteCount == 3 && next.Bytes[0] == 1 &&
                           next.Bytes[1] == 0 && next.Bytes[2] == 0;
    }
  }
  // Frees the saved images and colour tables, so everything kept has been copied into out by now.
  DGifCloseFile(gif, &error);
  return out;
}

}  // namespace vesmer::testing
