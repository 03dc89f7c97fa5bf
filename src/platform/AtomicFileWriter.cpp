#include "platform/AtomicFileWriter.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <limits>
#include <random>
#include <system_error>
#include <utility>

#include "platform/FileIO.h"
#include "platform/Paths.h"

#ifndef _WIN32
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#include <windows.h>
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

#ifndef _WIN32
// The name a temporary file was to replace, or "" when name is not of the writer's pattern.
std::string TargetOfTemporary(std::string_view name) {
  if (name.size() <= kTempInfix.size() + 8) return {};
  const std::size_t at = name.size() - 8 - kTempInfix.size();
  if (name.substr(at, kTempInfix.size()) != kTempInfix) return {};
  for (char c : name.substr(at + kTempInfix.size()))
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'))) return {};
  return std::string(name.substr(0, at));
}
#endif

bool IsTemporaryOf(const std::string& name, const std::string& target) {
  if (name.size() != target.size() + kTempInfix.size() + 8 || name.compare(0, target.size(), target) != 0 ||
      name.compare(target.size(), kTempInfix.size(), kTempInfix) != 0)
    return false;
  for (std::size_t i = target.size() + kTempInfix.size(); i < name.size(); ++i)
    if (!((name[i] >= '0' && name[i] <= '9') || (name[i] >= 'a' && name[i] <= 'z'))) return false;
  return true;
}

std::string Reason(int err) { return std::generic_category().message(err); }

// Names from elsewhere (an archive's) are made into one component by the caller; anything else here
// would reach outside the folder.
bool IsOneComponent(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
         name.find('\0') == std::string_view::npos
#ifdef _WIN32
         && name.find('\\') == std::string_view::npos && name.find(':') == std::string_view::npos
#endif
      ;
}

#ifndef _WIN32
// A folder descriptor that can make, rename and look up entries but needs no read permission on the
// folder (Linux); elsewhere an ordinary read-only one.
#ifdef O_PATH
constexpr int kFolderFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;
#else
constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
#endif

const char* KindOf(mode_t mode) {
  if (S_ISREG(mode)) return "a file";
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISLNK(mode)) return "a symbolic link";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  return "a special file";
}

bool NoWriteBit(const struct stat& st) { return (st.st_mode & 0222) == 0; }

// "" when a file may be made in the folder, else why not. The write bits are checked as well as
// access(), since root passes access().
std::string FolderRefusal(int dir) {
  struct stat st {};
  if (::fstat(dir, &st) != 0) return Reason(errno);
  if (NoWriteBit(st)) return Reason(EACCES);
  if (::faccessat(dir, ".", W_OK, 0) != 0) return Reason(errno);
  return {};
}

// "" when name in dir may be replaced, else why not. A rename would replace a FIFO, a device or a
// socket by a regular file, so only regular files (or, when following, links to one) pass.
std::string TargetRefusal(int dir, const std::string& name, bool followLinks, struct stat& st, bool& exists) {
  exists = ::fstatat(dir, name.c_str(), &st, followLinks ? 0 : AT_SYMLINK_NOFOLLOW) == 0;
  if (exists) {
    if (!S_ISREG(st.st_mode)) return std::string("it is ") + KindOf(st.st_mode) + ", not a regular file";
    if (NoWriteBit(st)) return Reason(EACCES);
    if (::faccessat(dir, name.c_str(), W_OK, 0) != 0) return Reason(errno);
  } else if (errno != ENOENT) {
    return Reason(errno);
  }
  return FolderRefusal(dir);
}

// Calls found(name) for every name in the folder dir.
template <typename Found>
void ListFolder(int dir, Found found) {
  const int listed = ::openat(dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listed < 0) return;
  DIR* d = ::fdopendir(listed);
  if (!d) {
    ::close(listed);
    return;
  }
  while (const dirent* e = ::readdir(d)) found(e->d_name);
  ::closedir(d);
}

// Removes temp, a temporary file in dir, if it is a file (never through a link) and stale.
void RemoveIfStale(int dir, const char* temp) {
  const auto age = std::chrono::duration_cast<std::chrono::seconds>(kStaleTemporaryAge).count();
  struct stat st {};
  if (::fstatat(dir, temp, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
      std::time(nullptr) - st.st_mtime > age)
    ::unlinkat(dir, temp, 0);
}

void RemoveStaleTemporaries(int dir, const std::string& name) {
  ListFolder(dir, [&](const char* entry) {
    if (IsTemporaryOf(entry, name)) RemoveIfStale(dir, entry);
  });
}
#else
const char* KindOf(fs::file_type type) {
  switch (type) {
    case fs::file_type::regular: return "a file";
    case fs::file_type::directory: return "a folder";
    case fs::file_type::symlink: return "a symbolic link";
    case fs::file_type::fifo: return "a FIFO";
    case fs::file_type::character: return "a character device";
    case fs::file_type::block: return "a block device";
    case fs::file_type::socket: return "a socket";
    default: return "a special file";
  }
}

// A Windows error as the C runtime reports it, so that a file another program holds is "Permission
// denied" here as where it is read; the system's own text where the runtime has no number for it.
std::string WindowsReason(DWORD err) {
  if (err == ERROR_SHARING_VIOLATION || err == ERROR_LOCK_VIOLATION) return Reason(EACCES);
  const std::error_condition c = std::system_category().default_error_condition(static_cast<int>(err));
  return c.category() == std::generic_category() ? c.message() : std::system_category().message(static_cast<int>(err));
}

// Writes size bytes from p at the file's position, or at *offset; 0, or the Windows error.
DWORD WriteWhole(HANDLE file, const char* p, std::size_t size, const std::uint64_t* offset) {
  std::uint64_t at = offset ? *offset : 0;
  while (size > 0) {
    // WriteFile takes a 32-bit count.
    const DWORD piece = static_cast<DWORD>(std::min<std::size_t>(size, std::size_t(1) << 30));
    OVERLAPPED where{};
    where.Offset = static_cast<DWORD>(at);
    where.OffsetHigh = static_cast<DWORD>(at >> 32);
    DWORD n = 0;
    if (!WriteFile(file, p, piece, &n, offset ? &where : nullptr)) return GetLastError();
    if (n == 0) return ERROR_WRITE_FAULT;
    p += n;
    at += n;
    size -= n;
  }
  return 0;
}

// "" when the target may be replaced, else why not. The read-only attribute shows as permissions
// without write bits; the rename would ignore it.
std::string TargetRefusal(const fs::path& target, bool followLinks) {
  std::error_code ec;
  fs::file_status st = followLinks ? fs::status(target, ec) : fs::symlink_status(target, ec);
  if (!fs::exists(st)) return {};
  if (!fs::is_regular_file(st)) return std::string("it is ") + KindOf(st.type()) + ", not a regular file";
  constexpr auto writeBits = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
  if ((st.permissions() & writeBits) == fs::perms::none) return Reason(EACCES);
  return {};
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
    if (!e && now - written > kStaleTemporaryAge && fs::is_regular_file(fs::symlink_status(it->path(), e)))
      fs::remove(it->path(), e);
  }
}
#endif
}  // namespace

// ---- OutputFolder ----

OutputFolder::OutputFolder(std::string_view path, const std::string& failureText) {
#ifndef _WIN32
  const fs::path p = NativePath(path);
  fd_ = ::open(p.c_str(), kFolderFlags);
  if (fd_ < 0) {
    const int err = errno;
    struct stat st {};
    if (err == ENOTDIR && ::stat(p.c_str(), &st) == 0 && !S_ISDIR(st.st_mode))
      throw EWriteError(failureText + ": it is " + KindOf(st.st_mode) + ", not a folder");
    throw EWriteError(failureText + ": " + Reason(err));
  }
#else
  path_ = NativePath(path);
  std::error_code ec;
  const fs::file_status st = fs::status(path_, ec);
  if (!fs::exists(st)) throw EWriteError(failureText + ": " + Reason(ENOENT));
  if (!fs::is_directory(st)) throw EWriteError(failureText + ": it is " + KindOf(st.type()) + ", not a folder");
#endif
}

OutputFolder::OutputFolder(const OutputFolder& parent, std::string_view name, const std::string& failureText,
                           bool* created) {
  if (created) *created = false;
  if (!IsOneComponent(name)) throw EWriteError(failureText + ": not a single file name");
  const std::string n(name);
#ifndef _WIN32
  struct stat st {};
  bool made = false;
  if (::fstatat(parent.fd_, n.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno != ENOENT) throw EWriteError(failureText + ": " + Reason(errno));
    if (std::string why = FolderRefusal(parent.fd_); !why.empty()) throw EWriteError(failureText + ": " + why);
    if (::mkdirat(parent.fd_, n.c_str(), 0777) != 0) throw EWriteError(failureText + ": " + Reason(errno));
    made = true;
    if (::fstatat(parent.fd_, n.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
      throw EWriteError(failureText + ": " + Reason(errno));
  }
  if (!S_ISDIR(st.st_mode)) throw EWriteError(failureText + ": it is " + KindOf(st.st_mode) + ", not a folder");
  // O_NOFOLLOW: a link put there since the look is refused too.
  fd_ = ::openat(parent.fd_, n.c_str(), kFolderFlags | O_NOFOLLOW);
  if (fd_ < 0) {
    const int err = errno;
    if (made) ::unlinkat(parent.fd_, n.c_str(), AT_REMOVEDIR);
    throw EWriteError(failureText + ": " + Reason(err));
  }
  if (created) *created = made;
#else
  path_ = parent.path_ / NativePath(name);
  std::error_code ec;
  fs::file_status st = fs::symlink_status(path_, ec);
  bool made = false;
  if (!fs::exists(st)) {
    made = fs::create_directory(path_, ec);
    if (ec) throw EWriteError(failureText + ": " + ec.message());
    st = fs::symlink_status(path_, ec);
  }
  if (!fs::is_directory(st)) throw EWriteError(failureText + ": it is " + KindOf(st.type()) + ", not a folder");
  if (created) *created = made;
#endif
}

OutputFolder::~OutputFolder() {
#ifndef _WIN32
  if (fd_ >= 0) ::close(fd_);
#endif
}

OutputFolder::OutputFolder(OutputFolder&& other) noexcept {
#ifndef _WIN32
  fd_ = std::exchange(other.fd_, -1);
  temporaries_ = std::move(other.temporaries_);
#else
  path_ = std::move(other.path_);
#endif
}

OutputFolder& OutputFolder::operator=(OutputFolder&& other) noexcept {
  if (this != &other) {
#ifndef _WIN32
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    temporaries_ = std::move(other.temporaries_);
#else
    path_ = std::move(other.path_);
#endif
  }
  return *this;
}

bool OutputFolder::RemoveIfEmpty(std::string_view name) const noexcept {
  if (!IsOneComponent(name)) return false;
#ifndef _WIN32
  return ::unlinkat(fd_, std::string(name).c_str(), AT_REMOVEDIR) == 0;
#else
  std::error_code ec;
  const fs::path p = path_ / NativePath(name);
  return fs::is_directory(fs::symlink_status(p, ec)) && fs::remove(p, ec);
#endif
}

void OutputFolder::RemoveStaleTemporariesOf(const std::string& name) {
#ifndef _WIN32
  if (!temporaries_) {
    temporaries_.emplace();
    ListFolder(fd_, [&](const char* entry) {
      if (std::string target = TargetOfTemporary(entry); !target.empty()) (*temporaries_)[target].push_back(entry);
    });
  }
  const auto found = temporaries_->find(name);
  if (found == temporaries_->end()) return;
  for (const std::string& temp : found->second) RemoveIfStale(fd_, temp.c_str());
  temporaries_->erase(found);
#else
  RemoveStaleTemporaries(path_ / NativePath(name));  // a commit here does it by itself
#endif
}

// ---- AtomicFileWriter ----

AtomicFileWriter::AtomicFileWriter(std::string_view path, std::string failureText, Durability durability)
    : failureText_(std::move(failureText)), durability_(durability) {
  // A save through a link writes the file it names rather than replacing the link.
  const fs::path target = NativePath(LinkTarget(path));
  if (target.empty()) Fail(Reason(ENOENT));
#ifndef _WIN32
  fs::path folder = target.parent_path();
  if (folder.empty()) folder = ".";
  // "dir/" names the folder itself: refused below as a folder.
  name_ = target.filename().string();
  if (name_.empty()) name_ = ".";
  dir_ = ::open(folder.c_str(), kFolderFlags);
  if (dir_ < 0) Fail(Reason(errno));
#else
  target_ = target;
#endif
  Open();
}

AtomicFileWriter::AtomicFileWriter(OutputFolder& folder, std::string_view name, std::string failureText)
    : failureText_(std::move(failureText)), followLinks_(false), folder_(&folder) {
  if (!IsOneComponent(name)) Fail("not a single file name");
#ifndef _WIN32
  name_ = name;
  dir_ = ::fcntl(folder.fd_, F_DUPFD_CLOEXEC, 0);
  if (dir_ < 0) Fail(Reason(errno));
#else
  target_ = folder.path_ / NativePath(name);
#endif
  Open();
}

void AtomicFileWriter::Open() {
#ifndef _WIN32
  struct stat st {};
  bool exists = false;
  if (std::string why = TargetRefusal(dir_, name_, followLinks_, st, exists); !why.empty()) Fail(why);
  // A new file is created with the usual permissions (the umask's); a replacement starts private
  // and gets the old file's permissions in Commit.
  const mode_t mode = exists ? 0600 : 0666;
  for (int attempt = 0; attempt < 16 && fd_ < 0; ++attempt) {
    const std::string temp = name_ + RandomSuffix();
    fd_ = ::openat(dir_, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd_ >= 0) tempName_ = temp;  // only a file this call made is ever removed
    if (fd_ < 0 && errno != EEXIST) break;
  }
  if (fd_ < 0) Fail(Reason(errno));
#else
  if (std::string why = TargetRefusal(target_, followLinks_); !why.empty()) Fail(why);
  DWORD err = ERROR_FILE_EXISTS;
  for (int attempt = 0; attempt < 16 && err == ERROR_FILE_EXISTS; ++attempt) {
    fs::path temp = target_;
    temp += RandomSuffix();
    // CREATE_NEW: never an existing file; only a file this call made is ever removed.
    const HANDLE file =
        CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      file_ = file;
      temp_ = std::move(temp);
      break;
    }
    err = GetLastError();
  }
  if (!file_) Fail(WindowsReason(err));
#endif
  open_ = true;
}

AtomicFileWriter::~AtomicFileWriter() { CloseAndRemove(); }

void AtomicFileWriter::CloseAndRemove() {
#ifndef _WIN32
  if (open_) {
    ::close(fd_);
    fd_ = -1;
    open_ = false;
  }
  if (!tempName_.empty()) {
    ::unlinkat(dir_, tempName_.c_str(), 0);
    tempName_.clear();
  }
  // Nothing else is done with the folder once the file is given up.
  if (dir_ >= 0) {
    ::close(dir_);
    dir_ = -1;
  }
#else
  if (open_) {
    CloseHandle(file_);
    file_ = nullptr;
    open_ = false;
  }
  if (!temp_.empty()) {
    DeleteFileW(temp_.c_str());
    temp_.clear();
  }
#endif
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
  if (const DWORD err = WriteWhole(file_, p, size, nullptr)) Fail(WindowsReason(err));
#endif
}

void AtomicFileWriter::WriteAt(std::uint64_t offset, std::string_view data) {
  if (!open_) throw EWriteError(failure_.empty() ? failureText_ + ": " + Reason(EBADF) : failure_);
  const char* p = data.data();
  std::size_t size = data.size();
#ifndef _WIN32
  if (offset > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max())) Fail(Reason(EOVERFLOW));
  auto at = static_cast<off_t>(offset);
  while (size > 0) {
    ssize_t n = ::pwrite(fd_, p, size, at);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) Fail(Reason(errno));
    if (n == 0) Fail(Reason(EIO));
    p += n;
    at += n;
    size -= static_cast<std::size_t>(n);
  }
#else
  if (offset > static_cast<std::uint64_t>(INT64_MAX)) Fail(Reason(EOVERFLOW));
  if (const DWORD err = WriteWhole(file_, p, size, &offset)) Fail(WindowsReason(err));
  // Written at an offset, the file's position follows: later Writes go on at the end.
  if (!SetFilePointerEx(file_, LARGE_INTEGER{}, nullptr, FILE_END)) Fail(WindowsReason(GetLastError()));
#endif
}

void AtomicFileWriter::Commit() {
  if (!open_) throw EWriteError(failure_.empty() ? failureText_ + ": " + Reason(EBADF) : failure_);
#ifndef _WIN32
  // Checked again: the target or its folder may have been made read-only, or the target something
  // other than a file, while the file was written.
  struct stat st {};
  bool exists = false;
  if (std::string why = TargetRefusal(dir_, name_, followLinks_, st, exists); !why.empty()) Fail(why);
  if (exists) {
    // The owner can only be kept by root (or to one's own groups); a failure leaves the saver's.
    [[maybe_unused]] int kept = ::fchown(fd_, st.st_uid, st.st_gid);
    // The permission bits of the replaced file; set-user and set-group bits are dropped, as the
    // system drops them when a file is written in place.
    if (::fchmod(fd_, st.st_mode & 0777) != 0) Fail(Reason(errno));
  }
  const bool sync = durability_ == Durability::Synced || exists;
  if (sync && ::fsync(fd_) != 0) Fail(Reason(errno));
  open_ = false;
  const int closed = ::close(fd_);
  fd_ = -1;
  if (closed != 0) Fail(Reason(errno));
  if (::renameat(dir_, tempName_.c_str(), dir_, name_.c_str()) != 0) Fail(Reason(errno));
  tempName_.clear();
  // Makes the rename itself last through a power cut; the save has happened whatever this says.
  const int synced = sync ? ::openat(dir_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1;
  if (synced >= 0) {
    [[maybe_unused]] int ignored = ::fsync(synced);
    ::close(synced);
  }
  if (folder_)
    folder_->RemoveStaleTemporariesOf(name_);
  else
    RemoveStaleTemporaries(dir_, name_);
  ::close(dir_);
  dir_ = -1;
#else
  // A new file made afresh (Durability::SyncedWhenReplacing) goes without the flushes.
  const bool sync = durability_ == Durability::Synced || GetFileAttributesW(target_.c_str()) != INVALID_FILE_ATTRIBUTES;
  if (sync && !FlushFileBuffers(file_)) Fail(WindowsReason(GetLastError()));
  open_ = false;
  const bool closed = CloseHandle(file_);
  file_ = nullptr;
  if (!closed) Fail(WindowsReason(GetLastError()));
  // Checked again: the target may have been made read-only, or something other than a file, while
  // the file was written.
  if (std::string why = TargetRefusal(target_, followLinks_); !why.empty()) Fail(why);
  // The rename is MoveFileExW's, atomic on NTFS as under Wine. ReplaceFileW promises no such thing:
  // Wine's moves the old file aside first, so a save killed there leaves no file at all, and a failed
  // one a stray file. What it would keep of the old file is kept here: its attributes, and its name's
  // letter case.
  fs::path destination = target_;
  WIN32_FIND_DATAW found;
  const HANDLE search = FindFirstFileW(target_.c_str(), &found);
  if (search != INVALID_HANDLE_VALUE) {
    FindClose(search);
    destination = target_.parent_path() / found.cFileName;
    // Read-only never: such a target was refused.
    constexpr DWORD kept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    if ((found.dwFileAttributes & kept) &&
        !SetFileAttributesW(temp_.c_str(), FILE_ATTRIBUTE_ARCHIVE | (found.dwFileAttributes & kept)))
      Fail(WindowsReason(GetLastError()));
  }
  if (!MoveFileExW(temp_.c_str(), destination.c_str(), MOVEFILE_REPLACE_EXISTING | (sync ? MOVEFILE_WRITE_THROUGH : 0)))
    Fail(WindowsReason(GetLastError()));
  temp_.clear();
  RemoveStaleTemporaries(target_);
#endif
}

}  // namespace vesmer
