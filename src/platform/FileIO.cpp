#include "platform/FileIO.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <system_error>

#include "platform/Paths.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace vesmer {

std::optional<std::string> ReadWholeFile(std::string_view cp1251Path, std::size_t maxBytes) {
  fs::path p = NativePath(cp1251Path);
  std::error_code ec;
  if (!fs::is_regular_file(p, ec)) return std::nullopt;
  std::ifstream in(p, std::ios::binary);
  if (!in) return std::nullopt;
  std::uintmax_t size = fs::file_size(p, ec);
  std::string data;
  if (!ec) data.resize(static_cast<std::size_t>(std::min<std::uintmax_t>(size, maxBytes)));
  in.read(data.data(), static_cast<std::streamsize>(data.size()));
  data.resize(static_cast<std::size_t>(in.gcount()));
  if (in.bad()) return std::nullopt;
  return data;
}

namespace {
std::string RandomSuffix() {
  static thread_local std::mt19937_64 rng{std::random_device{}()};
  static const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  std::string s = ".tmp";
  for (int i = 0; i < 8; ++i) s += digits[rng() % 36];
  return s;
}
}  // namespace

void WriteFileAtomic(std::string_view cp1251Path, std::string_view data, const std::string& failureText) {
  fs::path target = NativePath(cp1251Path);
  std::error_code ec;
  // Write through a link to the file it names rather than replacing the link.
  if (fs::is_symlink(target, ec)) {
    fs::path resolved = fs::canonical(target, ec);
    if (!ec) target = resolved;
  }
  if (fs::is_directory(target, ec)) throw EWriteError(failureText);
  fs::path folder = target.parent_path();
  fs::path temp;
#ifndef _WIN32
  int fd = -1;
  mode_t mode = 0666;
  struct stat st {};
  bool existed = ::stat(target.c_str(), &st) == 0;
  if (existed) mode = st.st_mode & 07777;
  for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
    temp = target;
    temp += RandomSuffix();
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) throw EWriteError(failureText);
  bool ok = true;
  const char* p = data.data();
  std::size_t left = data.size();
  while (ok && left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) ok = false;
    else { p += n; left -= static_cast<std::size_t>(n); }
  }
  if (ok && ::fsync(fd) != 0) ok = false;
  // A new file gets the usual permissions; a replaced one keeps its own.
  if (ok) {
    if (!existed) { mode_t mask = ::umask(0); ::umask(mask); mode = 0666 & ~mask; }
    ok = ::fchmod(fd, mode) == 0 || existed == false;
  }
  if (::close(fd) != 0) ok = false;
  if (ok && ::rename(temp.c_str(), target.c_str()) != 0) ok = false;
  if (!ok) {
    ::unlink(temp.c_str());
    throw EWriteError(failureText);
  }
#else
  temp = target;
  temp += RandomSuffix();
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (out) out.write(data.data(), static_cast<std::streamsize>(data.size()));
    out.flush();
    if (!out) {
      out.close();
      fs::remove(temp, ec);
      throw EWriteError(failureText);
    }
  }
  fs::rename(temp, target, ec);
  if (ec) {
    fs::remove(temp, ec);
    throw EWriteError(failureText);
  }
#endif
  (void)folder;
}

}  // namespace vesmer
