#include "platform/FileLock.h"

#include "platform/Paths.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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
// Not on Windows yet: there it would be LockFileEx on a handle opened with FILE_SHARE_DELETE, so that
// the rename can still replace the file.
FileLock::FileLock(const std::string&) {}
FileLock::~FileLock() = default;
#endif

}  // namespace vesmer
