// Conversion of paint programs' pictures into the game's TGA form.
#include "background/Convert.h"

#include <cstring>
#include <exception>
#include <filesystem>
#include <new>
#include <system_error>

#include "background/Decoders.h"
#include "background/TgaDecode.h"
#include "platform/FileIO.h"
#include "platform/Paths.h"
#include "raster/GameTga.h"

namespace vesmer {

namespace {

PictureDecoder pictureDecoder = nullptr;

// What the bytes are: PNG, JPEG and BMP by their signatures, anything else is read as a TGA, which
// has none. No valid TGA starts like one of those: its second byte, the colour-map type, is 0 or 1.
const char* FormatOf(const std::uint8_t* data, std::size_t size) {
  static constexpr std::uint8_t kPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (size >= sizeof kPng && std::memcmp(data, kPng, sizeof kPng) == 0) return "png";
  if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) return "jpeg";
  if (size >= 2 && data[0] == 'B' && data[1] == 'M') return "bmp";
  return "tga";
}

// Whether bytes that are none of the others could be a TGA: a header whose colour-map type and image
// type are ones TGA files have.
bool CouldBeTga(const std::uint8_t* data, std::size_t size) {
  if (size < 18 || data[1] > 1) return false;
  const std::uint8_t type = data[2];
  return type <= 3 || (type >= 9 && type <= 11) || type == 32 || type == 33;
}

std::string Upper(const char* format) {
  std::string s(format);
  for (char& c : s) c = static_cast<char>(c - 'a' + 'A');
  return s;
}

// A mask drawn in grey on an opaque ground means its grey as strength: white where the player
// colour shows fully, black where it does not show. Any transparency, or any colour, and the
// picture is taken as it is.
bool TakeGreyAsAlpha(TTGAFile& picture) {
  for (int y = 0; y < picture.Height; ++y) {
    const TGAPixel* row = static_cast<const TTGAFile&>(picture).Row(y);
    for (int x = 0; x < picture.Width; ++x)
      if (row[x].Alpha != 255 || row[x].Red != row[x].Green || row[x].Green != row[x].Blue) return false;
  }
  for (int y = 0; y < picture.Height; ++y) {
    TGAPixel* row = picture.Row(y);
    for (int x = 0; x < picture.Width; ++x) row[x] = TGAPixel{row[x].Red, 255, 255, 255};
  }
  return true;
}

}  // namespace

void SetPictureDecoder(PictureDecoder decoder) { pictureDecoder = decoder; }

std::optional<std::string> DecodePicture(const std::uint8_t* data, std::size_t size, PictureRole role,
                                         TTGAFile& picture, std::string* format, bool* greyTakenAsAlpha) {
  picture.Clear();
  const char* kind = FormatOf(data, size);
  if (format) *format = Upper(kind);
  if (greyTakenAsAlpha) *greyTakenAsAlpha = false;
  const bool tga = std::strcmp(kind, "tga") == 0;
  if (tga && !CouldBeTga(data, size)) return "Not a picture the converter reads (PNG, BMP, JPEG or TGA)";
  std::optional<std::string> error;
  if (tga && !QtReadsTgaKind(data, size)) {
    error = DecodeTga(data, size, picture);
  } else if (!pictureDecoder) {
    error = tga ? DecodeTga(data, size, picture)
                : std::optional<std::string>(Upper(kind) +
                                             " pictures are read through Qt, which this program has not "
                                             "loaded");
  } else {
    error = pictureDecoder(data, size, kind, picture);
    // Without Qt's TGA plugin its kinds are read here too.
    if (error && tga) error = DecodeTga(data, size, picture);
  }
  if (error) {
    picture.Clear();
    return error;
  }
  if (role == PictureRole::Mask) {
    const bool grey = TakeGreyAsAlpha(picture);
    if (greyTakenAsAlpha) *greyTakenAsAlpha = grey;
  }
  return std::nullopt;
}

std::optional<std::string> ConvertPictureFile(const std::string& in, const std::string& out,
                                              const ConvertOptions& options, ConvertedPicture* done) {
  std::error_code ec;
  if (!options.Replace &&
      std::filesystem::symlink_status(NativePath(out), ec).type() != std::filesystem::file_type::not_found)
    return out + " already exists";
  picture_detail::FileBytes bytes;
  if (auto error = picture_detail::ReadPictureFile(in, bytes)) return error;
  TTGAFile picture;
  ConvertedPicture read;
  try {
    if (auto error =
            DecodePicture(bytes.data.get(), bytes.size, options.Role, picture, &read.Format, &read.GreyTakenAsAlpha))
      return error;
  } catch (const std::bad_alloc&) {
    return "Not enough memory for the picture";
  }
  bytes = {};  // the file's bytes are not needed while the picture is written
  read.Width = picture.Width;
  read.Height = picture.Height;
  try {
    WriteGameTga(picture, out);
  } catch (const EWriteError& e) {
    return std::string(e.what());
  }
  if (done) *done = std::move(read);
  return std::nullopt;
}

}  // namespace vesmer
