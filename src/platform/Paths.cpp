#include "platform/Paths.h"

#include <algorithm>
#include <system_error>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/Cp1251.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace vesmer {

bool IsFolderSeparator(char c) {
#ifdef _WIN32
  return c == '\\' || c == '/' || c == ':';
#else
  return c == '\\' || c == '/';
#endif
}

namespace {
std::size_t LastSeparator(std::string_view path) {
  // i stands one past the character tested, so the unsigned counter stops at 0 without wrapping
  // and an empty path skips the loop.
  for (std::size_t i = path.size(); i > 0; --i)
    if (IsFolderSeparator(path[i - 1])) return i - 1;
  return std::string_view::npos;
}

// Folder listings kept while a ScopedResolverCache lives: folded UTF-8 name -> entry name. Windows
// looks names up regardless of case itself and keeps none.
using Listing = std::vector<std::pair<std::string, fs::path>>;
struct ListingCache {
  int depth = 0;
#ifndef _WIN32
  std::unordered_map<std::string, Listing> folders;
#endif
};
thread_local ListingCache cache;

#ifndef _WIN32
const Listing* CachedListing(const fs::path& folder) {
  if (cache.depth == 0) return nullptr;
  auto [it, fresh] = cache.folders.try_emplace(folder.native());
  if (fresh) {
    std::error_code ec;
    for (fs::directory_iterator e(folder, ec), end; !ec && e != end; e.increment(ec)) {
      fs::path name = e->path().filename();
      it->second.emplace_back(FoldedUtf8(name.native()), std::move(name));
    }
  }
  return &it->second;
}
#endif

bool IsRegularFile(const fs::path& p) {
  std::error_code ec;
  return fs::is_regular_file(p, ec);
}

#ifdef _WIN32
// The path of a file that exists with each name in it spelt as it is on disk (the letter case, a
// long name for a short one), its separators and the rest as given.
fs::path SpeltAsOnDisk(const fs::path& path) {
  const std::wstring& text = path.native();
  std::size_t at = path.root_path().native().size();
  std::wstring spelt = text.substr(0, at);
  while (at < text.size()) {
    const std::size_t end = std::min(text.find_first_of(L"\\/", at), text.size());
    std::wstring part = text.substr(at, end - at);
    if (!part.empty() && part != L"." && part != L"..") {
      WIN32_FIND_DATAW found;
      // No wildcard can be in the name of a file that exists.
      const HANDLE search = FindFirstFileW((spelt + part).c_str(), &found);
      if (search != INVALID_HANDLE_VALUE) {
        FindClose(search);
        part = found.cFileName;
      }
    }
    spelt += part;
    if (end < text.size()) spelt += text[end];
    at = end + 1;
  }
  return fs::path(spelt);
}
#endif
}  // namespace

// The separator stays with the folder, so this and FileNamePart joined give the path back:
// "a/b.tga" splits into "a/" and "b.tga".
std::string FolderPart(std::string_view path) {
  auto pos = LastSeparator(path);
  return pos == std::string_view::npos ? std::string() : std::string(path.substr(0, pos + 1));
}

std::string FileNamePart(std::string_view path) {
  auto pos = LastSeparator(path);
  return std::string(pos == std::string_view::npos ? path : path.substr(pos + 1));
}

fs::path NativePath(std::string_view utf8) {
#ifdef _WIN32
  return fs::path(std::u8string(utf8.begin(), utf8.end()));
#else
  std::string bytes(utf8);
  for (char& c : bytes)
    if (c == '\\') c = '/';
  return fs::path(std::move(bytes));
#endif
}

std::optional<std::string> FromNativePath(const fs::path& p) {
#ifdef _WIN32
  try {
    auto u8 = p.u8string();
    return std::string(reinterpret_cast<const char*>(u8.data()), u8.size());
  } catch (const std::exception&) {
    return std::nullopt;
  }
#else
  return p.native();
#endif
}

std::optional<fs::path> ResolveFile(std::string_view utf8) {
  if (utf8.empty() || utf8 == kNoFile) return std::nullopt;
  fs::path exact = NativePath(utf8);
#ifdef _WIN32
  // The file system already ignores letter case; the name found is given as it is on disk.
  if (IsRegularFile(exact)) return SpeltAsOnDisk(exact);
  return std::nullopt;
#else
  if (IsRegularFile(exact)) return exact;
  // Walk the components, taking a case-insensitive match where the exact one is missing.
  fs::path current = exact.has_root_path() ? exact.root_path() : fs::path(".");
  bool relative = !exact.has_root_path();
  fs::path built = relative ? fs::path() : exact.root_path();
  for (const auto& part : exact.relative_path()) {
    if (part.empty() || part == ".") continue;
    fs::path candidate = current / part;
    std::error_code ec;
    if (part == ".." || fs::exists(candidate, ec)) {
      current = candidate;
      built /= part;
      continue;
    }
    const std::string folded = FoldedUtf8(part.native());
    std::optional<fs::path> found;
    if (const Listing* listing = CachedListing(current)) {
      for (const auto& [name, entry] : *listing)
        if (name == folded) {
          found = entry;
          break;
        }
    } else {
      const std::size_t wantBytes = part.native().size();
      for (fs::directory_iterator it(current, ec), end; !ec && it != end; it.increment(ec)) {
        auto name = it->path().filename();
        // Folding keeps the UTF-8 length, so names of another length cannot match: skip them unread.
        if (name.native().size() != wantBytes) continue;
        if (FoldedUtf8(name.native()) == folded) {
          found = name;
          break;
        }
      }
    }
    if (!found) return std::nullopt;
    current /= *found;
    built /= *found;
  }
  if (IsRegularFile(current)) return built.empty() ? current : built;
  return std::nullopt;
#endif
}

ScopedResolverCache::ScopedResolverCache() { ++cache.depth; }
ScopedResolverCache::~ScopedResolverCache() {
#ifndef _WIN32
  if (--cache.depth == 0) cache.folders.clear();
#else
  --cache.depth;
#endif
}

std::string ExecutableFolder() {
  fs::path exe;
#ifdef _WIN32
  wchar_t buf[MAX_PATH * 4];
  DWORD n = GetModuleFileNameW(nullptr, buf, static_cast<DWORD>(std::size(buf)));
  if (n == 0) return {};
  exe = fs::path(std::wstring(buf, n));
#else
  std::error_code ec;
  exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
#endif
  auto folder = FromNativePath(exe.parent_path());
  if (!folder) return {};
  return *folder + static_cast<char>(fs::path::preferred_separator);
}

std::string LinkTarget(std::string_view path) {
  fs::path p = NativePath(path);
  std::error_code ec;
  bool followed = false;
  // The hop limit ends a loop of links such as a -> b -> a; the path reached by then is the
  // result.
  for (int hops = 0; hops < 40 && fs::is_symlink(p, ec); ++hops) {
    const fs::path next = fs::read_symlink(p, ec);
    if (ec) break;
    // A relative link counts from the folder it lies in, as that folder really is (itself perhaps
    // reached through links): only then may ".." be taken away by the text alone.
    fs::path folder = p.parent_path().empty() ? fs::path(".") : p.parent_path();
    // With "links" leading to "/data/x" and "links/cur" holding "../y.mdl", the target is
    // "/data/y.mdl"; shortening "links/../y.mdl" by text would give "y.mdl" instead.
    // weakly_canonical also accepts a folder whose last parts do not exist.
    const fs::path real = fs::weakly_canonical(folder, ec);
    p = (next.is_absolute() ? next : (ec ? folder : real) / next).lexically_normal();
    followed = true;
  }
  // The caller's own text goes back, not a converted copy, so its separators stay as they were.
  if (!followed) return std::string(path);
  return FromNativePath(p).value_or(std::string(path));
}

std::string AbsolutePath(std::string_view path) {
  if (path.empty()) return {};
  const fs::path native = NativePath(path);
  if (native.is_absolute()) return std::string(path);
  std::error_code ec;
  const fs::path whole = fs::absolute(native, ec);
  if (ec) return std::string(path);
  return FromNativePath(whole.lexically_normal()).value_or(std::string(path));
}

}  // namespace vesmer
