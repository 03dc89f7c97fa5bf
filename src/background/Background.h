#pragma once
// The background picture the user picks: TGA names go to a TTGAFile store (TTGAFile::LoadFromFile),
// BMP and JPEG files are read here onto a 24-bit canvas. Uses QtGui for BMP, libjpeg for JPEG.
#include <cstddef>
#include <cstdint>
#include <future>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>

#include "raster/Canvas.h"

namespace vesmer {

// The file name's extension: from the last "." of the part after the last "\" or "/", dot
// included; "" when the file name has no ".".
std::string_view PictureExtension(std::string_view path);

// True when the extension is exactly ".tga" (lower case) or "." (a name ending in a dot): the
// picture is then read with TTGAFile::LoadFromFile and the caller shows the TGA store, whether
// or not the load succeeded.
bool IsTgaBackgroundName(std::string_view path);

// How much of a picture its reader keeps: the top-left Width x Height pixels of it as it shows
// (upright), at least 1 x 1; the whole picture by default. A clipped frame shows only its 64 x 64
// corner of a background, and a 4096 x 4096 photo decodes to 48 MiB.
struct ShownPart {
  int Width = Canvas::kMaxSide;
  int Height = Canvas::kMaxSide;
};

// Reads a BMP (".bmp") or JPEG (".jpg", ".jpeg"; extension letter case aside) into out, replacing
// it (out's brush colour is kept). path is UTF-8. On failure returns the message for the user
// (UTF-8) and leaves out exactly as it was; nullopt on success. Any other extension, TGA names
// included, is refused. Safe on any thread once the bitmap decoder is set. When stop is requested
// meanwhile, a JPEG decode gives up soon after with a message of its own (a bitmap's runs to its
// end). out holds only the shown part, with the same pixels as that part of the whole picture; a
// JPEG is decoded only that far (the rest of the file is still read and checked, so that a damaged
// file is refused whatever part of it shows).
std::optional<std::string> LoadBackgroundPicture(const std::string& path, Canvas& out, std::stop_token stop = {},
                                                 ShownPart shown = {});

// LoadBackgroundPicture in two steps, for a program that can use the shown part while the rest of
// the file is checked: Start gives the shown part in out (or the refusal), and a JPEG's rows past it
// are then read on a thread of their own; Finish waits for them and gives the verdict
// LoadBackgroundPicture gives on the whole file (nullopt when it loads). Reading a 4096 x 4096
// photo's rows costs more than an export of its clipped corner. Destroying the load waits too.
class BackgroundLoad {
 public:
  std::optional<std::string> Start(const std::string& path, Canvas& out, ShownPart shown);
  std::optional<std::string> Finish();

 private:
  std::future<std::optional<std::string>> rest_;
};

// Where BMP pictures are decoded: Qt's reader, linked into the window (UseQtBitmapReader in
// background/QtBitmap.h), or loaded only when needed from a module beside the program (vesmer-cli, whose
// start-up would double if it linked QtGui). Without one, BMP pictures are refused with a message.
using BitmapDecoder = std::optional<std::string> (*)(const std::uint8_t* data, std::size_t size, Canvas& out);
void SetBitmapDecoder(BitmapDecoder decoder);

// The JPEG decoder on bytes in memory, with LoadBackgroundPicture's rules for messages, out, stop and
// the shown part.
std::optional<std::string> LoadJpeg(const std::uint8_t* data, std::size_t size, Canvas& out, std::stop_token stop = {},
                                    ShownPart shown = {});

}  // namespace vesmer
