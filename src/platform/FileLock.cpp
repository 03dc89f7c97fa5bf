#include "platform/FileLock.h"

#include "platform/Paths.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#else
#include <windows.h>

#include <cstdint>
#include <cwchar>
#include <filesystem>
#include <iterator>
#endif

namespace vesmer {

#ifndef _WIN32
FileLock::FileLock(const std::string& path) {
  const std::string native = NativePath(path).string();
  // The holder before us replaces the file by a rename and then lets go: the lock we then get is on
  // the file that was, so it is taken again on the one now at path.
  for (int attempt = 0; attempt < 64; ++attempt) {
    const int fd = ::open(native.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return;
    struct stat held {};
    if (::fstat(fd, &held) != 0 || !S_ISREG(held.st_mode)) {
      ::close(fd);
      return;
    }
    int locked;
    while ((locked = ::flock(fd, LOCK_EX)) != 0 && errno == EINTR) {
    }
    struct stat now {};
    if (locked == 0 && ::fstat(fd, &held) == 0 && ::stat(native.c_str(), &now) == 0 && now.st_dev == held.st_dev &&
        now.st_ino == held.st_ino) {
      fd_ = fd;
      return;
    }
    ::close(fd);
    if (locked != 0) return;  // a file system without locks: go on as before
  }
}

FileLock::~FileLock() {
  if (fd_ >= 0) ::close(fd_);  // closing lets go of the lock
}
#else
// Windows renames no file over one held open, so the lock is not on the file itself but a mutex named
// after it: after its whole path (long names for short ones), in capitals, hashed into a short name
// without a backslash, as a mutex's must be. Nothing opens the file for it: another process's rename
// may refuse an open at that moment. The name stays when the file is replaced, so the next holder
// needs no second look.
FileLock::FileLock(const std::string& path) {
  const std::filesystem::path native = NativePath(LinkTarget(path));  // as the save finds it
  const DWORD attributes = GetFileAttributesW(native.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return;
  auto ask = [](auto call) {
    std::wstring text(MAX_PATH, L'\0');
    DWORD n = call(text);
    if (n >= text.size()) {
      text.resize(n);
      n = call(text);
    }
    text.resize(n < text.size() ? n : 0);
    return text;
  };
  std::wstring whole = ask([&](std::wstring& to) {
    return GetFullPathNameW(native.c_str(), static_cast<DWORD>(to.size()), to.data(), nullptr);
  });
  if (whole.empty()) return;
  if (std::wstring longer = ask([&](std::wstring& to) {
        return GetLongPathNameW(whole.c_str(), to.data(), static_cast<DWORD>(to.size()));
      });
      !longer.empty())
    whole = std::move(longer);
  CharUpperBuffW(whole.data(), static_cast<DWORD>(whole.size()));
  std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
  for (wchar_t c : whole) hash = (hash ^ static_cast<std::uint16_t>(c)) * 1099511628211ull;
  wchar_t name[48];
  std::swprintf(name, std::size(name), L"Local\\vesmer-file-%016llx", static_cast<unsigned long long>(hash));
  const HANDLE mutex = CreateMutexW(nullptr, FALSE, name);
  if (!mutex) return;  // as a file system without locks: go on as before
  // Abandoned: its holder died, and the file is as the rename left it.
  const DWORD waited = WaitForSingleObject(mutex, INFINITE);
  if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED) {
    CloseHandle(mutex);
    return;
  }
  mutex_ = mutex;
}

FileLock::~FileLock() {
  if (mutex_) {
    ReleaseMutex(mutex_);
    CloseHandle(mutex_);
  }
}
#endif

}  // namespace vesmer
