#pragma once
// A file written in pieces to a temporary file beside its target and renamed over the target only
// once complete, so an archive never needs to be assembled a second time in memory and a failure
// never leaves a half-written file.
#include <filesystem>
#include <string>
#include <string_view>

namespace vesmer {

// The text of a failed write of a file the editor writes (description files, archives, extracted
// resources, rendered pictures). The writer adds ": " and the reason the system gave.
inline std::string UnableToWrite(std::string_view path) { return "Unable to write to " + std::string(path); }

// The temporary file is the target's name followed by kTempInfix and eight characters of [0-9a-z];
// one may be left behind only when the process dies mid-write. A later successful save of the same
// target removes those left more than an hour ago.
inline constexpr std::string_view kTempInfix = ".tmp";

class AtomicFileWriter {
 public:
  // Creates the temporary file. A target without write permission (a read-only file, or one in a
  // read-only folder) is refused even where the system would let the rename replace it: for root,
  // or where only the folder's bits count. Every EWriteError thrown here and below reads
  // "<failureText>: <reason>".
  AtomicFileWriter(std::string_view path, std::string failureText);
  // Removes the temporary file unless Commit succeeded.
  ~AtomicFileWriter();
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

  // Throws EWriteError; the temporary file is removed then.
  void Write(const void* data, std::size_t size);
  void Write(std::string_view data) { Write(data.data(), data.size()); }
  // Flushes to the disk, gives the file the replaced file's permissions (a new one the usual ones)
  // and renames it over the target. Throws EWriteError; the target is then left as it was.
  void Commit();

 private:
  [[noreturn]] void Fail(const std::string& reason);
  void CloseAndRemove();

  std::filesystem::path target_;
  std::filesystem::path temp_;
  std::string failureText_;
  std::string failure_;  // the first failure's full text, repeated by later calls
#ifdef _WIN32
  void* file_ = nullptr;  // std::FILE*
#else
  int fd_ = -1;
#endif
  bool open_ = false;
};

}  // namespace vesmer
