// The BMP reader as a module vesmer-cli loads when a bitmap is asked for.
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
