// BMP backgrounds through the module beside the program, loaded at the first bitmap asked for: the
// module brings Qt's picture library, which no other command needs to start.
#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

#include "CliCommon.h"
#include "background/Background.h"
#include "platform/Paths.h"

namespace vesmer::cli {

namespace {
#if defined(_WIN32) && !defined(VESMER_BMP_MODULE)
// Built without Qt, as the cross build is (Debian has no Qt for Windows): there is no module.
std::optional<std::string> ModuleBitmap(const std::uint8_t*, std::size_t, Canvas&) {
  return std::string(
      "This Windows build of vesmer-cli reads no BMP pictures (their reader, the module vesmer_bmp, needs Qt); "
      "use a JPEG or TGA background");
}
#else
using Entry = const char* (*)(const std::uint8_t* data, std::size_t size, Canvas* out);

// The module's own file name, as the build names it.
#ifndef VESMER_BMP_MODULE
#ifdef _WIN32
#define VESMER_BMP_MODULE "vesmer_bmp.dll"
#else
#define VESMER_BMP_MODULE "libvesmer_bmp.so"
#endif
#endif

// Beside the program (a build), else where an installation puts it: <prefix>/lib/vesmer.
Entry FindModule(std::string& problem) {
  for (const char* place : {"", "../lib/vesmer/"}) {
    const std::string path = ExecutableFolder() + place + VESMER_BMP_MODULE;
#ifdef _WIN32
    if (HMODULE module = ::LoadLibraryW(NativePath(path).c_str()))
      if (auto entry =
              reinterpret_cast<Entry>(reinterpret_cast<void (*)()>(::GetProcAddress(module, "VesmerLoadBitmap"))))
        return entry;
    if (problem.empty()) problem = "Cannot load library " + path;
#else
    // Kept loaded for the rest of the run: the entry is called for every bitmap.
    if (void* module = ::dlopen(NativePath(path).c_str(), RTLD_NOW | RTLD_LOCAL)) {
      if (auto entry = reinterpret_cast<Entry>(::dlsym(module, "VesmerLoadBitmap"))) return entry;
      if (problem.empty()) problem = "Cannot resolve symbol \"VesmerLoadBitmap\" in " + path;
    } else if (problem.empty()) {
      const char* why = ::dlerror();
      problem = "Cannot load library " + path + (why ? std::string(": ") + why : std::string());
    }
#endif
  }
  return nullptr;
}

std::optional<std::string> ModuleBitmap(const std::uint8_t* data, std::size_t size, Canvas& out) {
  static std::string problem;
  static const Entry entry = FindModule(problem);
  if (!entry)
    return "BMP pictures are read by the module vesmer_bmp beside vesmer-cli, which could not be loaded (" + problem +
           ")";
  if (const char* error = entry(data, size, &out)) return std::string(error);
  return std::nullopt;
}
#endif
}  // namespace

void UseBitmapModule() { SetBitmapDecoder(&ModuleBitmap); }

}  // namespace vesmer::cli
