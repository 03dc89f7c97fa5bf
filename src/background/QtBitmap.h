#pragma once
// Qt's image readers as the decoder of BMP backgrounds and of the pictures the converter reads, for
// programs that link QtGui anyway.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "raster/Canvas.h"
#include "raster/TGA.h"

namespace vesmer {

// A Windows bitmap through Qt's reader, with the loader's rules for messages and out.
std::optional<std::string> LoadQtBitmap(const std::uint8_t* data, std::size_t size, Canvas& out);
// A PNG, BMP, JPEG or TGA ("png", "bmp", "jpeg", "tga") through Qt's readers, with straight alpha;
// the converter's picture decoder (background/Convert.h). A JPEG is turned upright by its EXIF
// orientation. Throws std::bad_alloc.
std::optional<std::string> LoadQtPicture(const std::uint8_t* data, std::size_t size, const char* format,
                                         TTGAFile& picture);
// Makes LoadBackgroundPicture read BMP pictures with LoadQtBitmap, and the converter its pictures
// with LoadQtPicture.
void UseQtBitmapReader();

// The module vesmer-cli loads: the same readers behind C names. Each returns nullptr on success,
// else the message (valid until the next call on the same thread).
extern "C" const char* VesmerLoadBitmap(const std::uint8_t* data, std::size_t size, Canvas* out);
extern "C" const char* VesmerDecodePicture(const std::uint8_t* data, std::size_t size, const char* format,
                                           TTGAFile* picture);

}  // namespace vesmer
