#pragma once
// What the targets share: a folder of their own for the files the path-taking readers need, and a
// quiet message sink. The names are the target's own; nothing in an input ever names a file.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/Messages.h"

namespace vesmer::fuzz {

// A folder per process (parallel runs and -fork children do not share files), removed at exit.
inline const std::filesystem::path& Folder() {
  struct Owned {
    std::filesystem::path path;
    Owned() {
      path = std::filesystem::temp_directory_path() / ("vesmer-fuzz-" + std::to_string(::getpid()));
      std::filesystem::create_directories(path);
    }
    ~Owned() {
      std::error_code ec;
      std::filesystem::remove_all(path, ec);
    }
  };
  static const Owned owned;
  return owned.path;
}

// Writes bytes to name inside the folder and returns its path.
inline std::string WriteTemp(const std::string& name, std::string_view bytes) {
  const std::filesystem::path path = Folder() / name;
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return path.string();
}

// The readers report bad files through the message sink; a run of millions of inputs stays silent.
inline void Quiet() {
  static ScopedMessageSink quiet([](const std::string&) {});
}

// An input taken byte by byte; past its end every byte reads as 0.
struct ByteReader {
  const std::uint8_t* data;
  std::size_t size;
  std::uint8_t Next() {
    if (size == 0) return 0;
    --size;
    return *data++;
  }
};

// A finding: the target's check did not hold.
inline void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace vesmer::fuzz
