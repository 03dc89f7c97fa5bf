// Any bytes as a few small pictures (few colours or many), the order they show in and a zoom: the
// GIF written must read back with giflib's own reader as one frame per show, of the zoomed size,
// with its delay, and every picture whose colours fit a table exactly as it was. A picture with more
// colours comes back reduced, each pixel to one of at most 256 colours.
#include <gif_lib.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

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
  Check(file->SWidth == width * zoom && file->SHeight == height * zoom);
  Check(file->ImageCount == static_cast<int>(shows.size()));
  for (int i = 0; i < file->ImageCount; ++i) {
    const SavedImage& image = file->SavedImages[i];
    Check(image.ImageDesc.Width == width * zoom && image.ImageDesc.Height == height * zoom);
    const ColorMapObject* table = image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : file->SColorMap;
    Check(table != nullptr);
    GraphicsControlBlock control{};
    Check(DGifSavedExtensionToGCB(file, i, &control) == GIF_OK);
    Check(control.DelayTime == shows[static_cast<std::size_t>(i)].Centiseconds);
    const int picture = shows[static_cast<std::size_t>(i)].Picture;
    if (reduced.count(picture)) continue;
    const vesmer::Canvas& c = canvases[static_cast<std::size_t>(picture)];
    for (int y = 0; y < height * zoom; ++y)
      for (int x = 0; x < width * zoom; ++x) {
        const int index = image.RasterBits[y * width * zoom + x];
        Check(index < table->ColorCount);
        const GifColorType got = table->Colors[index];
        const std::uint8_t* want = c.ScanLine(y / zoom) + (x / zoom) * 3;  // blue, green, red
        Check(got.Blue == want[0] && got.Green == want[1] && got.Red == want[2]);
      }
  }
  DGifCloseFile(file, &error);
  return 0;
}
