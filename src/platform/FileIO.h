#pragma once
// Whole-file reads and all-or-nothing writes. Paths are UTF-8 (see platform/Paths.h).
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/AtomicFileWriter.h"

namespace vesmer {

// A write that did not complete. The text is what the user is shown.
class EWriteError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A file that is there but cannot be read. The text is what the user is shown.
class EReadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline std::string UnableToRead(std::string_view path) { return "Unable to read " + std::string(path); }

// The file's bytes, or nullopt when nothing is at path (a dangling link included). Something that is
// there but cannot be read as a file (no permission, a folder, a FIFO or device) throws EReadError
// "Unable to read <path>: <reason>", so that a caller never takes it for a file without content.
// Files above maxBytes are read as their first maxBytes bytes.
std::optional<std::string> ReadFileIfPresent(std::string_view path, std::size_t maxBytes = std::size_t(1) << 30);

// The file's bytes, or nullopt when it does not exist or cannot be read. Files above maxBytes
// are read as their first maxBytes bytes, so hostile input cannot exhaust memory.
std::optional<std::string> ReadWholeFile(std::string_view path, std::size_t maxBytes = std::size_t(1) << 30);

// Writes data to a temporary file beside the target, then renames it over the target, so a failure
// never leaves a half-written file. On failure nothing changes and EWriteError is thrown with
// failureText, ": " and the reason the system gave (AtomicFileWriter.h); durability as there.
void WriteFileAtomic(std::string_view path, std::string_view data, const std::string& failureText,
                     Durability durability = Durability::Synced);

}  // namespace vesmer
