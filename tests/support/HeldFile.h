#pragma once
// Windows: a file held open by another program that shares it with no one, as an image editor may
// hold a picture; opening it meanwhile fails ("Permission denied"). Where Linux tests take a file's
// permissions away, Windows tests hold it so (an administrator, like root, reads past permissions).
#ifdef _WIN32
#include <windows.h>

#include <string>

#include "support/TempDir.h"

namespace vesmer::testing {

class HeldFile {
 public:
  explicit HeldFile(const std::string& utf8)
      : handle_(CreateFileW(Utf8Path(utf8).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                            nullptr)) {}
  ~HeldFile() {
    if (Held()) CloseHandle(handle_);
  }
  HeldFile(const HeldFile&) = delete;
  HeldFile& operator=(const HeldFile&) = delete;
  bool Held() const { return handle_ != INVALID_HANDLE_VALUE; }

 private:
  HANDLE handle_;
};

}  // namespace vesmer::testing
#endif
