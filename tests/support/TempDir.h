#pragma once
// A fresh folder for one test, removed afterwards, and small file helpers.
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace vesmer::testing {

// A UTF-8 name as a path. On Windows the path of a narrow string would read it in the ANSI code page,
// while path::string() gives UTF-8 back.
inline std::filesystem::path Utf8Path(const std::string& utf8) {
#ifdef _WIN32
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
#else
  return std::filesystem::path(utf8);
#endif
}

class TempDir {
 public:
  TempDir() {
    std::random_device rd;
    path_ = std::filesystem::temp_directory_path() / ("vesmer-test-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // The path of name inside the folder, as the UTF-8 text the core takes.
  std::string file(const std::string& name) const { return (path_ / Utf8Path(name)).string(); }

 private:
  std::filesystem::path path_;
};

inline void WriteFile(const std::string& path, const std::string& bytes) {
  std::filesystem::create_directories(Utf8Path(path).parent_path());
  std::ofstream(Utf8Path(path), std::ios::binary) << bytes;
}

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(Utf8Path(path), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace vesmer::testing
