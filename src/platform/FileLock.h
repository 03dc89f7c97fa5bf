#pragma once
// An advisory lock on a file for the span of a read-modify-write of it: from before it is read to
// after the rename that replaces it. Other processes of ours that lock the same file wait their
// turn, so that two of them never both read the old file and the second rename undo the first.
#include <string>

namespace vesmer {

class FileLock {
 public:
  // Waits until this process holds the file at path (through links: the file they name). A path
  // with no regular file behind it is not locked: there is nothing to merge into yet, and the
  // write that follows reports what is wrong with it.
  explicit FileLock(const std::string& path);
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

#ifndef _WIN32
  bool Held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
#else
  // The lock belongs to the thread that took it.
  bool Held() const { return mutex_ != nullptr; }

 private:
  void* mutex_ = nullptr;  // HANDLE
#endif
};

}  // namespace vesmer
