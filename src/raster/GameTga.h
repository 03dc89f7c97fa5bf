#pragma once
// The one TGA form the game reads as it is meant to be seen: 32 bits, uncompressed, bottom row
// first (descriptor 8), with alpha. The converter writes it; messages about a refused picture say
// how to get there.
#include <string>
#include <string_view>

#include "raster/TGA.h"

namespace vesmer {

// Writes picture (row 0 the top as displayed) to path in the game's form, through a temporary file
// renamed over the target. Throws EWriteError ("Unable to write to PATH: reason"); the target is
// then left as it was. An empty store writes nothing and throws std::invalid_argument.
void WriteGameTga(const TTGAFile& picture, const std::string& path);

// What turns the picture at path into the game's form: the vesmer-cli command line (paths quoted
// for a shell where they need it) and the file it writes, path's folder and stem with ".tga". A
// mask gets --mask; a TGA is converted in its own place (--force), another file beside itself, and
// then the model must name the new file.
struct TConversionHint {
  std::string Command;
  std::string Output;
  bool NewName = false;  // Output is another file than path
};
TConversionHint ConversionHintFor(std::string_view path, bool mask);

}  // namespace vesmer
