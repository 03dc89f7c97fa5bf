#pragma once
// A TGA reader for the kinds paint programs write and the game's own reader refuses: run-length
// coded, colour-mapped, greyscale, 15/16-bit, 32-bit without declared alpha bits, an image ID, a
// colour map before true-colour pixels, either origin. What the converter reads TGA files with where
// Qt's reader does not take them. Qt-free.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "raster/TGA.h"

namespace vesmer {

// Reads a TGA file's bytes into picture (row 0 the top as displayed), each pixel as the file means
// it: alpha from a 32-bit pixel's fourth byte, a 16-bit pixel's top bit when the header declares one
// alpha bit, a grey picture's second byte; every other picture opaque. Channels of 5 bits widen as
// x * 255 / 31. On failure returns the message and leaves picture empty. Pictures above
// TTGAFile::kMaxPixels, and files shorter than their pixels, are refused before anything is
// allocated.
std::optional<std::string> DecodeTga(const std::uint8_t* data, std::size_t size, TTGAFile& picture);

// Whether Qt's TGA reader takes the file: uncompressed 24-bit, or 32-bit with 8 alpha bits, left to
// right, with neither an image ID nor a colour map, within the size bound and not cut short. Asking
// it about another file only makes it print a warning.
bool QtReadsTgaKind(const std::uint8_t* data, std::size_t size);

}  // namespace vesmer
