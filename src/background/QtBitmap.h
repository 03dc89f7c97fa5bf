#pragma once
// Qt's image reader as the decoder of BMP backgrounds, for programs that link QtGui anyway.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "raster/Canvas.h"

namespace vesmer {

// A Windows bitmap through Qt's reader, with the loader's rules for messages and out.
std::optional<std::string> LoadQtBitmap(const std::uint8_t* data, std::size_t size, Canvas& out);
// Makes LoadBackgroundPicture read BMP pictures with LoadQtBitmap.
void UseQtBitmapReader();

// The module vesmer-cli loads: the same reader behind a C name. Returns nullptr on success, else the
// message (valid until the next call on the same thread).
extern "C" const char* VesmerLoadBitmap(const std::uint8_t* data, std::size_t size, Canvas* out);

}  // namespace vesmer
