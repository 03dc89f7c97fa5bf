#include "image/TGA.h"

namespace vesmer {

void TTGAFile::Clear() {
  pixels_.clear();
  pixels_.shrink_to_fit();
  Width = Height = 0;
  Loaded = false;
}

void TTGAFile::Allocate(std::uint16_t width, std::uint16_t height) {
  if (Loaded) Clear();
  Width = width;
  Height = height;
  pixels_.assign(static_cast<std::size_t>(width) * height, TGAPixel{0, 0, 0, 0});
  Loaded = true;
}

bool TTGAFile::LoadFromFile(const std::string&) {
  if (Loaded) Clear();
  return false;
}

}  // namespace vesmer
