#pragma once
// Path helpers over CP1251 byte strings. Names read from model files may be Windows-style, so "\"
// and "/" are folder separators on every platform (":" too on Windows).
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vesmer {

// The text that names no file wherever a file name is expected.
inline constexpr std::string_view kNoFile = "N/A";

bool IsFolderSeparator(char c);
// Everything up to and including the last separator; "" when there is none.
std::string FolderPart(std::string_view path);
// The text after the last separator; the whole text when there is none.
std::string FileNamePart(std::string_view path);

// CP1251 name -> a path the file system takes (UTF-8 on Linux, wide on Windows), separators normalised.
std::filesystem::path NativePath(std::string_view cp1251);
// Native path -> CP1251; nullopt when it holds a character CP1251 cannot hold.
std::optional<std::string> FromNativePath(const std::filesystem::path& p);

// The one resolver for existence tests and loads: the exact name first, then, on a case-sensitive
// file system, a match of each component regardless of letter case. Finds regular files only;
// "N/A" and "" never resolve.
std::optional<std::filesystem::path> ResolveFile(std::string_view cp1251);
inline bool FileExists(std::string_view cp1251) { return ResolveFile(cp1251).has_value(); }

// While one lives on this thread, the resolver keeps the folder listings it reads, for operations
// that look up many names in the same folders (start-up, loading a model). A file that appears
// meanwhile under another letter case may then be missed.
class ScopedResolverCache {
 public:
  ScopedResolverCache();
  ~ScopedResolverCache();
  ScopedResolverCache(const ScopedResolverCache&) = delete;
  ScopedResolverCache& operator=(const ScopedResolverCache&) = delete;
};

// The folder of the running executable, with its trailing separator, as CP1251 ("" if unknown).
std::string ExecutableFolder();

}  // namespace vesmer
