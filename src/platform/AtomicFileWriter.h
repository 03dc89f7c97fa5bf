#pragma once
// A file written in pieces to a temporary file beside its target and renamed over the target only
// once complete, so an archive never needs to be assembled a second time in memory and a failure
// never leaves a half-written file.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vesmer {

// The text of a failed write of a file the editor writes (description files, archives, extracted
// resources, rendered pictures). The writer adds ": " and the reason the system gave.
inline std::string UnableToWrite(std::string_view path) { return "Unable to write to " + std::string(path); }

// The temporary file is the target's name followed by kTempInfix and eight characters of [0-9a-z];
// one may be left behind only when the process dies mid-write. A later successful save of the same
// target removes those left more than an hour ago.
inline constexpr std::string_view kTempInfix = ".tmp";

// A folder held open, so that what is made inside it lands there however the names on the way to it
// change, and nothing is ever made through a link: extraction writes a stranger's names below a
// folder the user chose, and a link planted there must not lead the files elsewhere.
class OutputFolder {
 public:
  // Opens the folder at path, following links: that path is the user's own. Every EWriteError
  // thrown here and below reads "<failureText>: <reason>".
  OutputFolder(std::string_view path, const std::string& failureText);
  // The folder called name (one file-name component) inside parent, made when missing; *created
  // tells whether it was. A link, or anything but a folder, in its place is refused ("it is a
  // symbolic link, not a folder"), as is a new folder in a read-only one.
  OutputFolder(const OutputFolder& parent, std::string_view name, const std::string& failureText,
               bool* created = nullptr);
  ~OutputFolder();
  OutputFolder(OutputFolder&& other) noexcept;
  OutputFolder& operator=(OutputFolder&& other) noexcept;
  OutputFolder(const OutputFolder&) = delete;
  OutputFolder& operator=(const OutputFolder&) = delete;

  // Removes the folder called name inside this one if it is empty (never a link); true when it went.
  bool RemoveIfEmpty(std::string_view name) const noexcept;

 private:
  friend class AtomicFileWriter;
  // Removes what killed saves of name left here over an hour ago. The folder is listed once, at the
  // first call, so that thousands of files written into it cost one listing, not one each.
  void RemoveStaleTemporariesOf(const std::string& name);

#ifndef _WIN32
  int fd_ = -1;
  // The names of the writer's pattern found here, by the name each was to replace.
  std::optional<std::unordered_map<std::string, std::vector<std::string>>> temporaries_;
#else
  std::filesystem::path path_;
#endif
};

// How hard Commit works for the file to outlast a power cut.
enum class Durability {
  // The data flushed to the disk before the rename, and the rename after it: a file that replaces
  // one is the old or the new after a crash, never an empty one. Every file by default.
  Synced,
  // The same when the target exists; a new file is renamed into place without the flushes. For
  // outputs made afresh (a rendered picture) that nobody loses anything by missing after a crash.
  SyncedWhenReplacing,
};

class AtomicFileWriter {
 public:
  // Creates the temporary file. A target without write permission (a read-only file, or one in a
  // read-only folder) is refused even where the system would let the rename replace it: for root,
  // or where only the folder's bits count. So is a target that is not a regular file (a folder, a
  // FIFO, a device, a socket: "it is a FIFO, not a regular file"), which the rename would replace
  // by one. A link is followed: a save through it writes the file it names.
  AtomicFileWriter(std::string_view path, std::string failureText, Durability durability = Durability::Synced);
  // The same for the file called name (one file-name component) inside folder, where a link in the
  // file's place is refused ("it is a symbolic link, not a regular file") rather than followed. The
  // folder must outlive the writer.
  AtomicFileWriter(OutputFolder& folder, std::string_view name, std::string failureText);
  // Removes the temporary file unless Commit succeeded.
  ~AtomicFileWriter();
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

  // Throws EWriteError; the temporary file is removed then.
  void Write(const void* data, std::size_t size);
  void Write(std::string_view data) { Write(data.data(), data.size()); }
  // Writes over bytes already written, from offset on (a header whose contents are known only at the
  // end, say); later Writes go on at the end. Throws EWriteError as Write does.
  void WriteAt(std::uint64_t offset, std::string_view data);
  // Checks the target again, flushes to the disk, gives the file the replaced file's permissions (a
  // new one the usual ones) and renames it over the target. Throws EWriteError; the target is then
  // left as it was.
  void Commit();

 private:
  void Open();  // the checks and the temporary file, once the target is known
  [[noreturn]] void Fail(const std::string& reason);
  void CloseAndRemove();

  std::string failureText_;
  std::string failure_;  // the first failure's full text, repeated by later calls
  bool followLinks_ = true;
  Durability durability_ = Durability::Synced;
  OutputFolder* folder_ = nullptr;  // the folder given, if one was
#ifndef _WIN32
  int dir_ = -1;          // the target's folder
  std::string name_;      // the target's name in it
  std::string tempName_;  // the temporary file's, while it is ours
  int fd_ = -1;
#else
  std::filesystem::path target_;
  std::filesystem::path temp_;  // while it is ours
  void* file_ = nullptr;        // the temporary file's HANDLE
#endif
  bool open_ = false;
};

}  // namespace vesmer
