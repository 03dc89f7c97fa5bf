#include "platform/AtomicFileWriter.h"

#include <cerrno>
#include <cstdio>
#include <random>
#include <system_error>

#include "platform/FileIO.h"
#include "platform/Paths.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace vesmer {

namespace {
std::string RandomSuffix() {
  static thread_local std::mt19937_64 rng{std::random_device{}()};
  static const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  std::string s = ".tmp";
  for (int i = 0; i < 8; ++i) s += digits[rng() % 36];
  return s;
}
}  // namespace

AtomicFileWriter::AtomicFileWriter(std::string_view path, std::string failureText)
    : target_(NativePath(path)), failureText_(std::move(failureText)) {
  std::error_code ec;
  // Write through a link to the file it names rather than replacing the link.
  if (fs::is_symlink(target_, ec)) {
    fs::path resolved = fs::canonical(target_, ec);
    if (!ec) target_ = resolved;
  }
  if (target_.empty() || fs::is_directory(target_, ec)) throw EWriteError(failureText_);
#ifndef _WIN32
  struct stat st {};
  existed_ = ::stat(target_.c_str(), &st) == 0;
  if (existed_) {
    mode_ = st.st_mode & 07777;
  } else {
    mode_t mask = ::umask(0);
    ::umask(mask);
    mode_ = 0666 & ~mask;
  }
  for (int attempt = 0; attempt < 16 && fd_ < 0; ++attempt) {
    temp_ = target_;
    temp_ += RandomSuffix();
    fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd_ < 0 && errno != EEXIST) break;
  }
  if (fd_ < 0) throw EWriteError(failureText_);
#else
  temp_ = target_;
  temp_ += RandomSuffix();
  file_ = _wfopen(temp_.c_str(), L"wb");
  if (!file_) throw EWriteError(failureText_);
#endif
  open_ = true;
}

AtomicFileWriter::~AtomicFileWriter() {
  if (!open_) return;
#ifndef _WIN32
  ::close(fd_);
#else
  std::fclose(static_cast<std::FILE*>(file_));
#endif
  std::error_code ec;
  fs::remove(temp_, ec);
}

void AtomicFileWriter::Fail() {
  if (open_) {
#ifndef _WIN32
    ::close(fd_);
#else
    std::fclose(static_cast<std::FILE*>(file_));
#endif
    open_ = false;
  }
  std::error_code ec;
  fs::remove(temp_, ec);
  throw EWriteError(failureText_);
}

void AtomicFileWriter::Write(const void* data, std::size_t size) {
  if (!open_) throw EWriteError(failureText_);
  const char* p = static_cast<const char*>(data);
#ifndef _WIN32
  while (size > 0) {
    ssize_t n = ::write(fd_, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) Fail();
    p += n;
    size -= static_cast<std::size_t>(n);
  }
#else
  if (size > 0 && std::fwrite(p, 1, size, static_cast<std::FILE*>(file_)) != size) Fail();
#endif
}

void AtomicFileWriter::Commit() {
  if (!open_) throw EWriteError(failureText_);
#ifndef _WIN32
  bool ok = ::fsync(fd_) == 0;
  // A new file gets the usual permissions; a replaced one keeps its own.
  if (ok) ok = ::fchmod(fd_, static_cast<mode_t>(mode_)) == 0;
  open_ = false;
  if (::close(fd_) != 0) ok = false;
  if (!ok) {
    open_ = false;
    std::error_code ec;
    fs::remove(temp_, ec);
    throw EWriteError(failureText_);
  }
  if (::rename(temp_.c_str(), target_.c_str()) != 0) {
    std::error_code ec;
    fs::remove(temp_, ec);
    throw EWriteError(failureText_);
  }
#else
  auto* f = static_cast<std::FILE*>(file_);
  bool ok = std::fflush(f) == 0;
  open_ = false;
  if (std::fclose(f) != 0) ok = false;
  std::error_code ec;
  if (ok) fs::rename(temp_, target_, ec);
  if (!ok || ec) {
    fs::remove(temp_, ec);
    throw EWriteError(failureText_);
  }
#endif
}

}  // namespace vesmer
