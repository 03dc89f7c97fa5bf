// Any bytes as a picture to convert (the TGA kinds the converter reads itself: no Qt here): the
// reader must neither crash nor allocate past its bound; what it reads, written in the game's form,
// must load with the game's own reader pixel for pixel; a mask it takes grey as alpha comes out white.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "background/Convert.h"
#include "raster/GameTga.h"
#include "raster/TGA.h"

namespace {
bool SamePixels(const vesmer::TTGAFile& a, const vesmer::TTGAFile& b) {
  if (a.Width != b.Width || a.Height != b.Height) return false;
  for (int y = 0; y < a.Height; ++y)
    for (int x = 0; x < a.Width; ++x) {
      const vesmer::TGAPixel &p = a.Row(y)[x], &q = b.Row(y)[x];
      if (p.Alpha != q.Alpha || p.Blue != q.Blue || p.Green != q.Green || p.Red != q.Red) return false;
    }
  return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using vesmer::fuzz::Check;
  vesmer::fuzz::Quiet();
  vesmer::TTGAFile picture;
  std::string format;
  const bool read = !vesmer::DecodePicture(data, size, vesmer::PictureRole::Picture, picture, &format);
  Check(read == picture.Loaded);
  if (!read) {
    Check(picture.Width == 0 && picture.Height == 0);
    return 0;
  }
  Check(format == "TGA");
  Check(std::size_t(picture.Width) * picture.Height <= vesmer::TTGAFile::kMaxPixels);
  Check(picture.Width > 0 && picture.Height > 0);

  // Small pictures go through a file in the game's form and back.
  if (std::size_t(picture.Width) * picture.Height <= 1 << 16) {
    const std::string path = (vesmer::fuzz::Folder() / "converted.tga").string();
    vesmer::WriteGameTga(picture, path);
    vesmer::TTGAFile back;
    Check(back.LoadFromFile(path));
    Check(SamePixels(picture, back));
  }

  vesmer::TTGAFile mask;
  bool grey = false;
  Check(!vesmer::DecodePicture(data, size, vesmer::PictureRole::Mask, mask, nullptr, &grey));
  if (!grey) {
    Check(SamePixels(picture, mask));
    return 0;
  }
  for (int y = 0; y < mask.Height; ++y)
    for (int x = 0; x < mask.Width; ++x) {
      const vesmer::TGAPixel& m = mask.Row(y)[x];
      const vesmer::TGAPixel& p = picture.Row(y)[x];
      Check(m.Red == 255 && m.Green == 255 && m.Blue == 255 && m.Alpha == p.Red);
    }
  return 0;
}
