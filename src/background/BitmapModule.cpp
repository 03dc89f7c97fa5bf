// The picture module: the BMP reader, and the converter's readers, as a module vesmer-cli loads when a
// bitmap or a picture to convert is asked for.
#include <new>

#include "background/QtBitmap.h"

#if defined(_WIN32)
#define VESMER_EXPORT __declspec(dllexport)
#else
#define VESMER_EXPORT __attribute__((visibility("default")))
#endif

extern "C" VESMER_EXPORT const char* VesmerLoadBitmap(const std::uint8_t* data, std::size_t size, vesmer::Canvas* out) {
  thread_local std::string message;
  try {
    const std::optional<std::string> error = vesmer::LoadQtBitmap(data, size, *out);
    if (!error) return nullptr;
    message = *error;
  } catch (const std::bad_alloc&) {
    message = "Not enough memory for the bitmap";
  }
  return message.c_str();
}

extern "C" VESMER_EXPORT const char* VesmerDecodePicture(const std::uint8_t* data, std::size_t size, const char* format,
                                                         vesmer::TTGAFile* picture) {
  thread_local std::string message;
  try {
    const std::optional<std::string> error = vesmer::LoadQtPicture(data, size, format, *picture);
    if (!error) return nullptr;
    message = *error;
  } catch (const std::bad_alloc&) {
    picture->Clear();
    message = "Not enough memory for the picture";
  }
  return message.c_str();
}
