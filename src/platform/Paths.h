#pragma once
// Path helpers over UTF-8 strings: a path that names a file on this machine is the system's own text
// (UTF-8 on Linux, converted to the wide form on Windows) and never passes through Windows-1251.
// Names read from model files may be Windows-style, so "\" and "/" are folder separators on every
// platform (":" too on Windows).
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

// UTF-8 path -> a path the file system takes: on Linux the same bytes with "\" made "/", on Windows
// the wide form.
std::filesystem::path NativePath(std::string_view utf8);
// Native path -> UTF-8. On Linux the bytes as they are, so NativePath gives the same path back; on
// Windows nullopt when the name does not convert (a lone surrogate). Linux always gives a value.
std::optional<std::string> FromNativePath(const std::filesystem::path& p);

// The one resolver for existence tests and loads: the exact name first, then, on a case-sensitive
// file system, a match of each component regardless of letter case (FoldedUtf8: the letters
// Windows-1251 has; other characters match exactly). Finds regular files only; "N/A" and "" never
// resolve.
std::optional<std::filesystem::path> ResolveFile(std::string_view utf8);
inline bool FileExists(std::string_view utf8) { return ResolveFile(utf8).has_value(); }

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

// The file a chain of symbolic links at path ends at (path itself when it is no link), even one that
// does not exist yet: a link relative to its own folder is taken from there (the result then has no
// "." or ".." in it). Only the last component is followed: a path that is no link stays as it is.
std::string LinkTarget(std::string_view path);

// path made absolute against the current folder, without following links or touching the disk
// otherwise ("" stays ""); a path already absolute stays as it is.
std::string AbsolutePath(std::string_view path);

// The folder of the running executable, with its trailing separator, as UTF-8 ("" if unknown).
std::string ExecutableFolder();

}  // namespace vesmer
