#pragma once
// What the save tests share: the folder's names, the writer's temporary names, patterned contents
// and saves in pieces. The Windows kill test's saving program uses it too.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/AtomicFileWriter.h"
#include "platform/FileIO.h"

namespace vesmer::testing {

inline std::vector<std::string> Entries(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The whole file in one read: the kill test reads hundreds of them.
inline std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string data(static_cast<std::size_t>(std::filesystem::file_size(path)), '\0');
  in.read(data.data(), static_cast<std::streamsize>(data.size()));
  data.resize(static_cast<std::size_t>(in.gcount()));
  return data;
}

// The writer's temporary name for target: the name, ".tmp", eight of [0-9a-z].
inline bool IsTempOf(const std::string& name, const std::string& target) {
  const std::string head = target + std::string(kTempInfix);
  if (name.size() != head.size() + 8 || name.compare(0, head.size(), head) != 0) return false;
  return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(head.size()), name.end(),
                     [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'); });
}

// Bytes that differ from every other seed's at almost every offset, so a mixture always shows.
inline std::string Pattern(std::size_t size, unsigned seed) {
  std::string s(size, '\0');
  std::uint32_t x = seed * 2654435761u + 1;
  for (char& c : s) {
    x = x * 1664525u + 1013904223u;
    c = static_cast<char>(x >> 24);
  }
  return s;
}

// Writes data through the writer in pieces, as an archive is written.
inline void SaveInPieces(const std::string& path, const std::string& data, std::size_t piece) {
  AtomicFileWriter out(path, UnableToWrite(path));
  for (std::size_t at = 0; at < data.size(); at += piece) out.Write(std::string_view(data).substr(at, piece));
  out.Commit();
}

// The save's error text, or "(saved)".
inline std::string SaveError(const std::function<void()>& save) {
  try {
    save();
  } catch (const EWriteError& e) {
    return e.what();
  }
  return "(saved)";
}

// The kill tests' file: an old version and the two that the killed process saves by turns.
struct KillVersions {
  std::string old = Pattern(640 * 1024 + 11, 1);
  std::string saved[2] = {Pattern(512 * 1024 + 3, 2), Pattern(576 * 1024 + 7, 3)};
};

// What the killed process does until it is killed: saves over the file again and again, in pieces of
// varied size, so that the kill also lands between and inside them.
[[noreturn]] inline void SaveForever(const std::string& target, const KillVersions& versions) {
  for (unsigned n = 0;; ++n) SaveInPieces(target, versions.saved[n % 2], 4096u << (n % 6));
}

}  // namespace vesmer::testing
