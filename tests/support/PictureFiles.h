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
  Rgb pixels;  // the whole screen once this frame is drawn, as a viewer shows it
  int delay = 0;
  bool localTable = false;
  int left = 0, top = 0, width = 0, height = 0;  // the rectangle the frame itself holds
  int transparent = NO_TRANSPARENT_COLOR;
  int disposal = DISPOSAL_UNSPECIFIED;
};
struct Gif {
  int width = 0, height = 0;
  bool globalTable = false;
  bool loopsForever = false;
  std::vector<GifFrame> frames;
};

// Decodes with giflib's reader (DGifSlurp), every frame through the table it names, and composes
// the screen as a viewer does: a frame's rectangle over what the one before left, its transparent
// pixels showing what was there, then its disposal. A pixel shown before any frame drew it fails
// (viewers start from different screens), and so does a loop that shows anything else the second
// time round: the first frame is drawn over the last one's screen then.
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
  const std::size_t pixels = static_cast<std::size_t>(out.width) * out.height;
  Rgb screen{out.width, out.height, std::vector<std::uint8_t>(pixels * 3)};
  std::vector<bool> drawn(pixels, false);
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = 0; i < gif->ImageCount; ++i) {
      SCOPED_TRACE("frame " + std::to_string(i) + (pass ? " on the second loop" : ""));
      const SavedImage& image = gif->SavedImages[i];
      const GifImageDesc& d = image.ImageDesc;
      GraphicsControlBlock control{};
      EXPECT_EQ(DGifSavedExtensionToGCB(gif, i, &control), GIF_OK);
      const ColorMapObject* table = d.ColorMap ? d.ColorMap : gif->SColorMap;
      if (!table || d.Left < 0 || d.Top < 0 || d.Left + d.Width > out.width || d.Top + d.Height > out.height) {
        ADD_FAILURE() << "no colour table, or a frame beyond the screen";
        DGifCloseFile(gif, &error);
        return out;
      }
      const Rgb before = screen;
      const std::vector<bool> drawnBefore = drawn;
      for (int y = 0; y < d.Height; ++y)
        for (int x = 0; x < d.Width; ++x) {
          const int index = image.RasterBits[static_cast<std::size_t>(y) * d.Width + x];
          if (index == control.TransparentColor) continue;
          EXPECT_LT(index, table->ColorCount) << "an index past the table";
          const std::size_t at = static_cast<std::size_t>(d.Top + y) * out.width + d.Left + x;
          const GifColorType c = table->Colors[index % table->ColorCount];
          screen.bytes[at * 3] = c.Red, screen.bytes[at * 3 + 1] = c.Green, screen.bytes[at * 3 + 2] = c.Blue;
          drawn[at] = true;
        }
      EXPECT_EQ(std::count(drawn.begin(), drawn.end(), false), 0) << "pixels no frame has drawn yet";
      if (pass == 0) {
        GifFrame frame;
        frame.pixels = screen;
        frame.delay = control.DelayTime;
        frame.localTable = d.ColorMap != nullptr;
        frame.left = d.Left, frame.top = d.Top, frame.width = d.Width, frame.height = d.Height;
        frame.transparent = control.TransparentColor;
        frame.disposal = control.DisposalMode;
        out.frames.push_back(std::move(frame));
      } else {
        EXPECT_EQ(screen.bytes, out.frames[static_cast<std::size_t>(i)].pixels.bytes) << "the loop shows it otherwise";
      }
      if (control.DisposalMode == DISPOSE_PREVIOUS) screen = before, drawn = drawnBefore;
      // Viewers clear to the background colour or to nothing: either way the next frame must draw it.
      if (control.DisposalMode == DISPOSE_BACKGROUND)
        for (int y = 0; y < d.Height; ++y)
          for (int x = 0; x < d.Width; ++x) drawn[static_cast<std::size_t>(d.Top + y) * out.width + d.Left + x] = false;
    }
  }
  // The loop: the NETSCAPE2.0 block, then its sub-block 1 with a count of 0 (forever), ahead of
  // the first frame.
  for (int e = 0; gif->ImageCount > 0 && e + 1 < gif->SavedImages[0].ExtensionBlockCount; ++e) {
    const ExtensionBlock& b = gif->SavedImages[0].ExtensionBlocks[e];
    const ExtensionBlock& next = gif->SavedImages[0].ExtensionBlocks[e + 1];
    if (b.Function == APPLICATION_EXT_FUNC_CODE && b.ByteCount == 11 && std::memcmp(b.Bytes, "NETSCAPE2.0", 11) == 0)
      out.loopsForever = next.Function == CONTINUE_EXT_FUNC_CODE && next.ByteCount == 3 && next.Bytes[0] == 1 &&
                         next.Bytes[1] == 0 && next.Bytes[2] == 0;
  }
  DGifCloseFile(gif, &error);
  return out;
}

}  // namespace vesmer::testing
