#include "platform/AtomicFileWriter.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <random>
#include <system_error>

#include "platform/FileIO.h"
#include "platform/Paths.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#include <io.h>
#endif

namespace fs = std::filesystem;

namespace vesmer {

namespace {
std::string RandomSuffix() {
  static thread_local std::mt19937_64 rng{std::random_device{}()};
  static const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  std::string s(kTempInfix);
  for (int i = 0; i < 8; ++i) s += digits[rng() % 36];
  return s;
}

// A save killed mid-write leaves its temporary file; a later save of the same file removes those
// older than this. A younger one may belong to a save still running in another process.
constexpr auto kStaleTemporaryAge = std::chrono::hours(1);

bool IsTemporaryOf(const std::string& name, const std::string& target) {
  if (name.size() != target.size() + kTempInfix.size() + 8 || name.compare(0, target.size(), target) != 0 ||
      name.compare(target.size(), kTempInfix.size(), kTempInfix) != 0)
    return false;
  for (std::size_t i = target.size() + kTempInfix.size(); i < name.size(); ++i)
    if (!((name[i] >= '0' && name[i] <= '9') || (name[i] >= 'a' && name[i] <= 'z'))) return false;
  return true;
}

void RemoveStaleTemporaries(const fs::path& target) {
  std::error_code ec;
  fs::path folder = target.parent_path();
  if (folder.empty()) folder = ".";
  const std::string name = target.filename().string();
  const auto now = fs::file_time_type::clock::now();
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (!IsTemporaryOf(it->path().filename().string(), name)) continue;
    std::error_code e;
    const auto written = fs::last_write_time(it->path(), e);
    if (!e && now - written > kStaleTemporaryAge && it->is_regular_file(e)) fs::remove(it->path(), e);
  }
}

std::string Reason(int err) { return std::generic_category().message(err); }

// The file a chain of links ends at, even one that does not exist yet: a save through a link
// writes the file it names rather than replacing the link.
fs::path FollowLinks(fs::path p) {
  std::error_code ec;
  for (int hops = 0; hops < 40 && fs::is_symlink(p, ec); ++hops) {
    fs::path next = fs::read_symlink(p, ec);
    if (ec) break;
    p = next.is_absolute() ? next : p.parent_path() / next;
  }
  return p;
}

#ifndef _WIN32
bool NoWriteBit(const struct stat& st) { return (st.st_mode & 0222) == 0; }

// 0 when the target may be replaced, else the errno that says why not. The write bits are checked
// as well as access(), since root passes access() and the rename would replace even a read-only
// file in a read-only folder.
int Unwritable(const fs::path& target, struct stat& st, bool& exists) {
  exists = ::stat(target.c_str(), &st) == 0;
  if (exists) {
    if (S_ISDIR(st.st_mode)) return EISDIR;
    if (NoWriteBit(st)) return EACCES;
    if (::access(target.c_str(), W_OK) != 0) return errno;
  } else if (errno != ENOENT) {
    return errno;
  }
  fs::path folder = target.parent_path();
  if (folder.empty()) folder = ".";
  struct stat dir {};
  if (::stat(folder.c_str(), &dir) != 0) return errno;
  if (!S_ISDIR(dir.st_mode)) return ENOTDIR;
  if (NoWriteBit(dir)) return EACCES;
  if (::access(folder.c_str(), W_OK) != 0) return errno;
  return 0;
}
#else
// 0 when the target may be replaced, else the errno that says why not. The read-only attribute
// shows as permissions without write bits; the rename would ignore it.
int Unwritable(const fs::path& target) {
  std::error_code ec;
  fs::file_status st = fs::status(target, ec);
  if (fs::is_directory(st)) return EISDIR;
  constexpr auto writeBits = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
  if (fs::exists(st) && (st.permissions() & writeBits) == fs::perms::none) return EACCES;
  return 0;
}
#endif
}  // namespace

AtomicFileWriter::AtomicFileWriter(std::string_view path, std::string failureText)
    : target_(FollowLinks(NativePath(path))), failureText_(std::move(failureText)) {
  if (target_.empty()) Fail(Reason(ENOENT));
#ifndef _WIN32
  struct stat st {};
  bool exists = false;
  if (int err = Unwritable(target_, st, exists)) Fail(Reason(err));
  // A new file is created with the usual permissions (the umask's); a replacement starts private
  // and gets the old file's permissions in Commit.
  const mode_t mode = exists ? 0600 : 0666;
  for (int attempt = 0; attempt < 16 && fd_ < 0; ++attempt) {
    temp_ = target_;
    temp_ += RandomSuffix();
    fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd_ < 0 && errno != EEXIST) break;
  }
  if (fd_ < 0) {
    int err = errno;
    temp_.clear();  // not ours: never remove it
    Fail(Reason(err));
  }
#else
  if (int err = Unwritable(target_)) Fail(Reason(err));
  temp_ = target_;
  temp_ += RandomSuffix();
  file_ = _wfopen(temp_.c_str(), L"wb");
  if (!file_) {
    int err = errno;
    temp_.clear();
    Fail(Reason(err));
  }
#endif
  open_ = true;
}

AtomicFileWriter::~AtomicFileWriter() { CloseAndRemove(); }

void AtomicFileWriter::CloseAndRemove() {
  if (open_) {
#ifndef _WIN32
    ::close(fd_);
#else
    std::fclose(static_cast<std::FILE*>(file_));
#endif
    open_ = false;
  }
  if (!temp_.empty()) {
    std::error_code ec;
    fs::remove(temp_, ec);
    temp_.clear();
  }
}

void AtomicFileWriter::Fail(const std::string& reason) {
  failure_ = failureText_ + ": " + reason;
  CloseAndRemove();
  throw EWriteError(failure_);
}

void AtomicFileWriter::Write(const void* data, std::size_t size) {
  if (!open_) throw EWriteError(failure_.empty() ? failureText_ + ": " + Reason(EBADF) : failure_);
  const char* p = static_cast<const char*>(data);
#ifndef _WIN32
  while (size > 0) {
    ssize_t n = ::write(fd_, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) Fail(Reason(errno));
    if (n == 0) Fail(Reason(EIO));
    p += n;
    size -= static_cast<std::size_t>(n);
  }
#else
  errno = 0;
  if (size > 0 && std::fwrite(p, 1, size, static_cast<std::FILE*>(file_)) != size) Fail(Reason(errno ? errno : EIO));
#endif
}

void AtomicFileWriter::Commit() {
  if (!open_) throw EWriteError(failure_.empty() ? failureText_ + ": " + Reason(EBADF) : failure_);
#ifndef _WIN32
  // Checked again: the target or its folder may have been made read-only while the file was written.
  struct stat st {};
  bool exists = false;
  if (int err = Unwritable(target_, st, exists)) Fail(Reason(err));
  if (exists) {
    // The owner can only be kept by root (or to one's own groups); a failure leaves the saver's.
    [[maybe_unused]] int kept = ::fchown(fd_, st.st_uid, st.st_gid);
    // The permission bits of the replaced file; set-user and set-group bits are dropped, as the
    // system drops them when a file is written in place.
    if (::fchmod(fd_, st.st_mode & 0777) != 0) Fail(Reason(errno));
  }
  if (::fsync(fd_) != 0) Fail(Reason(errno));
  open_ = false;
  if (::close(fd_) != 0) Fail(Reason(errno));
  if (::rename(temp_.c_str(), target_.c_str()) != 0) Fail(Reason(errno));
  temp_.clear();
  // Makes the rename itself last through a power cut; the save has happened whatever this says.
  fs::path folder = target_.parent_path();
  if (folder.empty()) folder = ".";
  int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    [[maybe_unused]] int synced = ::fsync(dir);
    ::close(dir);
  }
  RemoveStaleTemporaries(target_);
#else
  auto* f = static_cast<std::FILE*>(file_);
  errno = 0;
  if (std::fflush(f) != 0 || _commit(_fileno(f)) != 0) Fail(Reason(errno ? errno : EIO));
  open_ = false;
  if (std::fclose(f) != 0) Fail(Reason(errno ? errno : EIO));
  if (int err = Unwritable(target_)) Fail(Reason(err));
  std::error_code ec;
  fs::rename(temp_, target_, ec);
  if (ec) Fail(ec.message());
  temp_.clear();
  RemoveStaleTemporaries(target_);
#endif
}

}  // namespace vesmer
