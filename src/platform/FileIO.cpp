/*
 * Reads a file whole into a string and replaces one whole through AtomicFileWriter.
 * ReadFileIfPresent does the reading and keeps absence (nullopt) apart from failure (EReadError);
 * ReadWholeFile calls it and folds both into nullopt. WriteFileAtomic leaves the temporary file
 * and the rename to the writer.
 */
#include "platform/FileIO.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/AtomicFileWriter.h"
#include "platform/Paths.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace vesmer {

std::optional<std::string> ReadFileIfPresent(std::string_view path, std::size_t maxBytes) {
  const fs::path p = NativePath(path);
  std::error_code ec;
  const fs::file_status st = fs::status(p, ec);
  // Tested before ec, since a missing file may set ec as well and would then be thrown as an
  // error.
  if (st.type() == fs::file_type::not_found) return std::nullopt;
  auto fail = [&](const std::string& reason) -> EReadError { return EReadError(UnableToRead(path) + ": " + reason); };
  if (ec) throw fail(ec.message());
  if (fs::is_directory(st)) throw fail("it is a folder, not a file");
  if (!fs::is_regular_file(st)) throw fail("it is not a regular file");
#ifndef _WIN32
  // O_NONBLOCK: should a FIFO take the file's place after the test, opening it must not wait for a writer.
  const int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) throw fail(std::generic_category().message(errno));
  struct stat opened {};
  // Asks the descriptor, not the path, so the answer holds for the very file that is read below.
  if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
    ::close(fd);
    throw fail("it is not a regular file");
  }
  // The size is fixed here: with maxBytes 5, a 10-byte file gives 5 bytes, and bytes appended
  // later are not read.
  std::string data(static_cast<std::size_t>(std::min<std::uintmax_t>(std::uintmax_t(opened.st_size), maxBytes)), '\0');
  std::size_t got = 0;
  while (got < data.size()) {
    const ssize_t n = ::read(fd, data.data() + got, data.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // Kept before close, which may overwrite errno.
      const int err = errno;
      ::close(fd);
      throw fail(std::generic_category().message(err));
    }
    if (n == 0) break;  // shorter than it was a moment ago
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  // Cuts the unfilled zero bytes: a file that shrank from 100 bytes to 60 gives 60.
  data.resize(got);
  return data;
#else
  std::FILE* f = _wfopen(p.c_str(), L"rb");
  if (!f) throw fail(std::generic_category().message(errno));
  std::string data(static_cast<std::size_t>(std::min<std::uintmax_t>(fs::file_size(p, ec), maxBytes)), '\0');
  const std::size_t got = std::fread(data.data(), 1, data.size(), f);
  const bool bad = std::ferror(f) != 0;
  std::fclose(f);
  if (bad) throw fail(std::generic_category().message(EIO));
  data.resize(got);
  return data;
#endif
}

std::optional<std::string> ReadWholeFile(std::string_view path, std::size_t maxBytes) {
  try {
    return ReadFileIfPresent(path, maxBytes);
  } catch (const EReadError&) {
    return std::nullopt;  // as a file that is not there
  }
}

void WriteFileAtomic(std::string_view path, std::string_view data, const std::string& failureText,
                     Durability durability) {
  // Should Write or Commit throw, leaving this scope destroys the writer, which removes the
  // temporary file.
  AtomicFileWriter out(path, failureText, durability);
  out.Write(data);
  out.Commit();
}

}  // namespace vesmer
