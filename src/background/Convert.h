#pragma once
// Pictures from paint programs turned into the one form the game reads (raster/GameTga.h): PNG, BMP
// and JPEG through Qt's readers (the picture decoder a program sets), TGA of every common kind
// through Qt's reader where it takes the kind and DecodeTga where it does not. Qt-free: the window
// sets Qt's readers (UseQtBitmapReader in background/QtBitmap.h), vesmer-cli the picture module's
// (UsePictureModule), a program without either converts TGA files only.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "raster/TGA.h"

namespace vesmer {

// What the picture is for. A mask's grey, where the file has no transparency, is its strength.
enum class PictureRole { Picture, Mask };

struct ConvertOptions {
  PictureRole Role = PictureRole::Picture;
  bool Replace = false;  // an existing out is replaced; otherwise the conversion is refused
};

// What a conversion read and wrote.
struct ConvertedPicture {
  std::string Format;  // "PNG", "BMP", "JPEG" or "TGA", as the file's bytes say
  int Width = 0, Height = 0;
  // A mask whose every pixel was opaque grey became white with its grey as alpha, so that the
  // player colour shows as strongly as the mask is light instead of painting its dark parts black.
  bool GreyTakenAsAlpha = false;
};

// Reads the picture at in and writes it to out as a 32-bit uncompressed bottom-left TGA with alpha
// (a picture without alpha comes out opaque), through a temporary file renamed over out. in and out
// may be the same file. Returns the message (naming no file: the caller does) and writes nothing on
// failure, including an out that exists when options.Replace is false. Paths are UTF-8.
std::optional<std::string> ConvertPictureFile(const std::string& in, const std::string& out,
                                              const ConvertOptions& options = {}, ConvertedPicture* done = nullptr);

// The same on a file's bytes, into picture (row 0 the top as displayed). format receives what the
// bytes are.
std::optional<std::string> DecodePicture(const std::uint8_t* data, std::size_t size, PictureRole role,
                                         TTGAFile& picture, std::string* format = nullptr,
                                         bool* greyTakenAsAlpha = nullptr);

// Where PNG, BMP, JPEG (and the TGA kinds Qt's reader takes) are decoded: format is "png", "bmp",
// "jpeg" or "tga"; fills picture, or returns the message leaving it empty. Sizes are bounded as
// DecodeTga bounds them.
using PictureDecoder = std::optional<std::string> (*)(const std::uint8_t* data, std::size_t size, const char* format,
                                                      TTGAFile& picture);
void SetPictureDecoder(PictureDecoder decoder);

// vesmer-cli: the picture decoder is the module beside the program (libvesmer_bmp.so, or
// <prefix>/lib/vesmer/libvesmer_bmp.so), loaded at the first picture that needs it, so that no other
// command loads Qt.
void UsePictureModule();

}  // namespace vesmer
