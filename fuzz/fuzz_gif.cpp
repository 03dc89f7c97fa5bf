// Any bytes as a few small pictures (few colours or many), the order they show in and a zoom: the
// GIF written must read back with giflib's own reader as one frame per show, with its delay, and,
// composed as a viewer composes the frames, show every picture whose colours fit a table exactly as
// it was. A picture with more colours comes back reduced, each pixel to one of at most 256 colours,
// and the same each time it shows.
#include <gif_lib.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "export/Gif.h"

namespace {

using vesmer::fuzz::Check;
using Bytes = vesmer::fuzz::ByteReader;

struct Source {
  const std::string* bytes;
  std::size_t at = 0;
};

int ReadFrom(GifFileType* gif, GifByteType* buffer, int wanted) {
  auto* s = static_cast<Source*>(gif->UserData);
  const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(wanted), s->bytes->size() - s->at);
  std::memcpy(buffer, s->bytes->data() + s->at, n);
  s->at += n;
  return static_cast<int>(n);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vesmer::fuzz::Quiet();
  Bytes in{data, size};
  const int width = 1 + in.Next() % 24, height = 1 + in.Next() % 24;
  const int pictures = 1 + in.Next() % 4;
  const int zoom = 1 + in.Next() % 3;
  // Few colours (a palette of the first bytes) or as many as the bytes give.
  const bool paletted = in.Next() & 1;
  std::uint8_t palette[8][3];
  for (auto& c : palette)
    for (auto& b : c) b = in.Next();

  std::vector<vesmer::Canvas> canvases;
  for (int p = 0; p < pictures; ++p) {
    vesmer::Canvas c(width, height, 0);
    for (int y = 0; y < height; ++y) {
      std::uint8_t* row = c.ScanLine(y);
      for (int x = 0; x < width; ++x) {
        if (paletted) {
          std::memcpy(row + x * 3, palette[in.Next() % 8], 3);
        } else {
          for (int b = 0; b < 3; ++b) row[x * 3 + b] = in.Next();
        }
      }
    }
    canvases.push_back(std::move(c));
  }
  std::vector<vesmer::GifShow> shows(1 + in.Next() % 6);
  for (vesmer::GifShow& s : shows) {
    s.Picture = in.Next() % pictures;
    s.Centiseconds = 2 + in.Next() * 3;
  }

  const vesmer::GifEncoded gif = vesmer::EncodeGif(canvases, shows, zoom);
  Check(!gif.Bytes.empty());
  const std::set<int> reduced(gif.ReducedPictures.begin(), gif.ReducedPictures.end());
  for (int p = 0; p < pictures; ++p) {
    std::set<std::uint32_t> colours;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const std::uint8_t* px = canvases[static_cast<std::size_t>(p)].ScanLine(y) + x * 3;
        colours.insert(std::uint32_t(px[0]) << 16 | std::uint32_t(px[1]) << 8 | px[2]);
      }
    Check((colours.size() > 256) == (reduced.count(p) == 1));
  }

  Source source{&gif.Bytes};
  int error = 0;
  GifFileType* file = DGifOpen(&source, ReadFrom, &error);
  Check(file != nullptr);
  Check(DGifSlurp(file) == GIF_OK);
  const int screenWidth = width * zoom, screenHeight = height * zoom;
  Check(file->SWidth == screenWidth && file->SHeight == screenHeight);
  Check(file->ImageCount == static_cast<int>(shows.size()));
  // The screen as a viewer composes it: each frame's rectangle over what the one before left, its
  // transparent pixels showing through; the first frame draws every pixel.
  std::vector<int> screen(static_cast<std::size_t>(screenWidth) * screenHeight, -1);  // 0xRRGGBB, -1 not drawn
  std::vector<std::vector<int>> shown(static_cast<std::size_t>(pictures));            // each picture's screen
  for (int i = 0; i < file->ImageCount; ++i) {
    const SavedImage& image = file->SavedImages[i];
    const GifImageDesc& d = image.ImageDesc;
    Check(d.Left >= 0 && d.Top >= 0 && d.Width >= 1 && d.Height >= 1 && d.Left + d.Width <= screenWidth &&
          d.Top + d.Height <= screenHeight);
    const ColorMapObject* table = d.ColorMap ? d.ColorMap : file->SColorMap;
    Check(table != nullptr);
    GraphicsControlBlock control{};
    Check(DGifSavedExtensionToGCB(file, i, &control) == GIF_OK);
    Check(control.DelayTime == shows[static_cast<std::size_t>(i)].Centiseconds);
    Check(control.DisposalMode == DISPOSE_DO_NOT);
    for (int y = 0; y < d.Height; ++y)
      for (int x = 0; x < d.Width; ++x) {
        const int index = image.RasterBits[y * d.Width + x];
        if (index == control.TransparentColor) continue;
        Check(index < table->ColorCount);
        const GifColorType c = table->Colors[index];
        screen[static_cast<std::size_t>(d.Top + y) * screenWidth + d.Left + x] = c.Red << 16 | c.Green << 8 | c.Blue;
      }
    const int picture = shows[static_cast<std::size_t>(i)].Picture;
    std::vector<int>& before = shown[static_cast<std::size_t>(picture)];
    // A reduced picture shows the same each time, whatever came before it.
    Check(before.empty() || before == screen);
    before = screen;
    if (reduced.count(picture)) {
      std::set<int> colours(screen.begin(), screen.end());
      Check(colours.size() <= 256 && !colours.count(-1));
      continue;
    }
    const vesmer::Canvas& c = canvases[static_cast<std::size_t>(picture)];
    for (int y = 0; y < screenHeight; ++y)
      for (int x = 0; x < screenWidth; ++x) {
        const std::uint8_t* want = c.ScanLine(y / zoom) + (x / zoom) * 3;  // blue, green, red
        Check(screen[static_cast<std::size_t>(y) * screenWidth + x] == (want[2] << 16 | want[1] << 8 | want[0]));
      }
  }
  DGifCloseFile(file, &error);
  return 0;
}
