// The converter's readers in the picture module beside the program, loaded at the first picture that
// needs them: linking Qt's picture library into the command line would double every command's
// start-up.
#include <mutex>
#include <string>

#include "background/Convert.h"
#include "platform/Paths.h"

#ifndef _WIN32
#include <dlfcn.h>
#endif

#ifndef VESMER_PICTURE_MODULE
#define VESMER_PICTURE_MODULE "libvesmer_bmp.so"
#endif

namespace vesmer {

namespace {

using Entry = const char* (*)(const std::uint8_t* data, std::size_t size, const char* format, TTGAFile* picture);

struct Module {
  Entry entry = nullptr;
  std::string problem;  // why it could not be loaded
};

// Beside the program (a build), else where an installation puts it: <prefix>/lib/vesmer. Never
// unloaded: the stores it fills keep its code as their pixels' deleter.
const Module& Loaded() {
  static Module module;
  static std::once_flag once;
  std::call_once(once, [] {
#ifdef _WIN32
    module.problem = "there is no picture module in this build";
#else
    const std::string folder = ExecutableFolder();
    for (const std::string& place : {folder + VESMER_PICTURE_MODULE, folder + "../lib/vesmer/" VESMER_PICTURE_MODULE}) {
      void* handle = ::dlopen(place.c_str(), RTLD_NOW | RTLD_LOCAL);
      if (!handle) {
        if (module.problem.empty()) module.problem = ::dlerror();
        continue;
      }
      if (auto entry = reinterpret_cast<Entry>(::dlsym(handle, "VesmerDecodePicture"))) {
        module.entry = entry;
        return;
      }
      if (module.problem.empty()) module.problem = place + " has no picture reader";
    }
#endif
  });
  return module;
}

std::optional<std::string> ModulePicture(const std::uint8_t* data, std::size_t size, const char* format,
                                         TTGAFile& picture) {
  const Module& module = Loaded();
  if (!module.entry) {
    std::string name(format);
    for (char& c : name) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
#ifdef _WIN32
    // Windows builds load no module (the cross build has no Qt: Debian builds none for Windows).
    return "This Windows build of vesmer-cli converts no " + name +
           " pictures (their readers, the module vesmer_bmp, need Qt); it converts TGA pictures";
#else
    return name +
           " pictures are read by the module " VESMER_PICTURE_MODULE " beside vesmer-cli, which could not be loaded (" +
           module.problem + ")";
#endif
  }
  if (const char* error = module.entry(data, size, format, &picture)) return std::string(error);
  return std::nullopt;
}

}  // namespace

void UsePictureModule() { SetPictureDecoder(&ModulePicture); }

}  // namespace vesmer
