#pragma once
// A file written in pieces to a temporary file beside its target and renamed over the target only
// once complete, so an archive never needs to be assembled a second time in memory and a failure
// never leaves a half-written file.
#include <filesystem>
#include <string>
#include <string_view>

namespace vesmer {

// The text of a failed write of a file the editor writes (description files, archives, extracted
// resources, rendered pictures).
inline std::string UnableToWrite(std::string_view path) { return "Unable to write to " + std::string(path); }

class AtomicFileWriter {
 public:
  // Creates the temporary file. Throws EWriteError(failureText).
  AtomicFileWriter(std::string_view path, std::string failureText);
  // Removes the temporary file unless Commit succeeded.
  ~AtomicFileWriter();
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

  // Throws EWriteError(failureText); the temporary file is removed then.
  void Write(const void* data, std::size_t size);
  void Write(std::string_view data) { Write(data.data(), data.size()); }
  // Flushes, closes and renames over the target. Throws EWriteError(failureText).
  void Commit();

 private:
  [[noreturn]] void Fail();

  std::filesystem::path target_;
  std::filesystem::path temp_;
  std::string failureText_;
  bool existed_ = false;
  unsigned mode_ = 0;
#ifdef _WIN32
  void* file_ = nullptr;  // std::FILE*
#else
  int fd_ = -1;
#endif
  bool open_ = false;
};

}  // namespace vesmer
