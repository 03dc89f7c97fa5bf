// Saves through the atomic writer: what it refuses, what a replaced file keeps, and what is on the
// disk when the saving process dies or runs out of room part way.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/AtomicFileWriter.h"
#include "platform/FileIO.h"
#include "platform/SaveSupport.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using namespace vesmer::testing;
using vesmer::AtomicFileWriter;
using vesmer::EWriteError;
using vesmer::OutputFolder;
using vesmer::UnableToWrite;
using vesmer::WriteFileAtomic;

namespace {

unsigned ModeOf(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : ~0u;
}

// A listening socket's name in the file system, as a server leaves one.
void MakeSocket(const std::string& path) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  ASSERT_LT(path.size(), sizeof addr.sun_path);
  path.copy(addr.sun_path, path.size());
  EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  ::close(fd);
}

}  // namespace

TEST(Save, RefusesWhatTheUserCannotWriteAndSaysWhy) {
  struct Case {
    const char* what;
    const char* target;                         // inside the test folder
    std::function<void(const TempDir&)> setUp;  // makes the obstacle
    const char* reason;
  };
  const std::vector<Case> cases = {
      {"a read-only file", "m.txt", [](const TempDir& d) { fs::permissions(d.file("m.txt"), fs::perms(0444)); },
       "Permission denied"},
      {"a file in a read-only folder", "ro/m.txt",
       [](const TempDir& d) {
         WriteFile(d.file("ro/m.txt"), "old");
         fs::permissions(d.file("ro"), fs::perms(0555));
       },
       "Permission denied"},
      {"a new file in a read-only folder", "ro/new.txt",
       [](const TempDir& d) {
         fs::create_directory(d.file("ro"));
         fs::permissions(d.file("ro"), fs::perms(0555));
       },
       "Permission denied"},
      {"a link to a read-only file", "link.txt",
       [](const TempDir& d) {
         fs::permissions(d.file("m.txt"), fs::perms(0444));
         fs::create_symlink("m.txt", d.file("link.txt"));
       },
       "Permission denied"},
      {"a missing folder", "none/m.txt", nullptr, "No such file or directory"},
      {"a folder in the file's place", "adir", [](const TempDir& d) { fs::create_directory(d.file("adir")); },
       "it is a folder, not a regular file"},
      {"a FIFO", "o.gif", [](const TempDir& d) { ASSERT_EQ(::mkfifo(d.file("o.gif").c_str(), 0644), 0); },
       "it is a FIFO, not a regular file"},
      {"a link to a FIFO", "link.gif",
       [](const TempDir& d) {
         ASSERT_EQ(::mkfifo(d.file("o.gif").c_str(), 0644), 0);
         fs::create_symlink("o.gif", d.file("link.gif"));
       },
       "it is a FIFO, not a regular file"},
      {"a socket", "s.wad", [](const TempDir& d) { MakeSocket(d.file("s.wad")); },
       "it is a socket, not a regular file"},
      {"a file in a folder's place", "m.txt/x.txt", nullptr, "Not a directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    WriteFile(dir.file("m.txt"), "old");
    if (c.setUp) c.setUp(dir);
    const std::string target = dir.file(c.target);
    const bool existed = fs::exists(target);
    const fs::file_type kind = fs::status(target).type();
    const std::string before = fs::is_regular_file(target) ? ReadFile(target) : "";
    const unsigned mode = ModeOf(target);
    std::vector<std::string> entries = Entries(dir.path());
    std::vector<std::string> inner = fs::is_directory(dir.file("ro")) ? Entries(dir.file("ro")) : entries;

    EXPECT_EQ(SaveError([&] { WriteFileAtomic(target, "new", UnableToWrite(target)); }),
              UnableToWrite(target) + ": " + c.reason);
    EXPECT_EQ(fs::exists(target), existed);
    EXPECT_EQ(fs::status(target).type(), kind);
    if (fs::is_regular_file(target)) {
      EXPECT_EQ(ReadFile(target), before);
      EXPECT_EQ(ModeOf(target), mode);
    }
    EXPECT_EQ(ReadFile(dir.file("m.txt")), "old");
    EXPECT_EQ(Entries(dir.path()), entries);  // no temporary file left
    if (fs::is_directory(dir.file("ro"))) {
      EXPECT_EQ(Entries(dir.file("ro")), inner);
      fs::permissions(dir.file("ro"), fs::perms(0755));  // so the folder can be removed
    }
  }
}

// A header known only at the end is written over its place; the file goes on where it ended.
TEST(Save, WriteAtReplacesBytesWrittenAndLaterWritesGoOnAtTheEnd) {
  TempDir dir;
  const std::string target = dir.file("a.wad");
  const std::string body = Pattern(300 * 1024, 6);
  AtomicFileWriter out(target, UnableToWrite(target));
  out.Write(std::string(8, '\0'));
  out.Write(body);
  out.WriteAt(0, "HEAD");
  out.WriteAt(6, "ER");
  out.Write("tail");
  out.WriteAt(8 + 100000, "mid");
  out.Commit();
  std::string want = std::string("HEAD\0\0ER", 8) + body + "tail";
  want.replace(8 + 100000, 3, "mid");
  EXPECT_TRUE(ReadAll(target) == want);
}

TEST(Save, AFileTurnedReadOnlyDuringTheSaveIsNotReplaced) {
  TempDir dir;
  const std::string target = dir.file("m.wad");
  WriteFile(target, "old");
  AtomicFileWriter out(target, UnableToWrite(target));
  out.Write("new");
  fs::permissions(target, fs::perms(0444));
  EXPECT_EQ(SaveError([&] { out.Commit(); }), UnableToWrite(target) + ": Permission denied");
  EXPECT_EQ(ReadFile(target), "old");
  EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"m.wad"});
}

// What the target is may change while the file is written: the commit looks again.
TEST(Save, ASpecialFileMadeInTheTargetsPlaceDuringTheSaveIsNotReplaced) {
  TempDir dir;
  const std::string target = dir.file("walk.gif");
  AtomicFileWriter out(target, UnableToWrite(target));
  out.Write("new");
  ASSERT_EQ(::mkfifo(target.c_str(), 0644), 0);
  EXPECT_EQ(SaveError([&] { out.Commit(); }), UnableToWrite(target) + ": it is a FIFO, not a regular file");
  EXPECT_EQ(fs::status(target).type(), fs::file_type::fifo);
  EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"walk.gif"});
}

TEST(Save, AReplacedFileKeepsItsPermissionsOwnerAndLinks) {
  TempDir dir;
  const std::string target = dir.file("m.txt");
  // Set-user and set-group bits go, as with any write to the file.
  const std::vector<std::pair<unsigned, unsigned>> modes = {{0600, 0600}, {0640, 0640}, {0664, 0664}, {0604, 0604},
                                                            {0755, 0755}, {0200, 0200}, {06755, 0755}};
  for (auto [before, after] : modes) {
    SCOPED_TRACE(before);
    WriteFile(target, "old");
    ASSERT_EQ(::chmod(target.c_str(), before), 0);
    WriteFileAtomic(target, "new", UnableToWrite(target));
    EXPECT_EQ(ModeOf(target), after);
    ASSERT_EQ(::chmod(target.c_str(), 0600), 0);  // a write-only file is readable to root alone
    EXPECT_EQ(ReadFile(target), "new");
  }

  // A new file gets what the umask leaves of rw-rw-rw-.
  for (auto [mask, mode] : std::vector<std::pair<mode_t, unsigned>>{{022, 0644}, {077, 0600}, {002, 0664}}) {
    const std::string fresh = dir.file("fresh" + std::to_string(mask) + ".txt");
    mode_t old = ::umask(mask);
    WriteFileAtomic(fresh, "new", UnableToWrite(fresh));
    ::umask(old);
    EXPECT_EQ(ModeOf(fresh), mode) << "umask " << mask;
  }

  if (::geteuid() == 0) {  // only root can give a file away, and only root can keep its owner
    ASSERT_EQ(::chown(target.c_str(), 4321, 4322), 0);
    WriteFileAtomic(target, "again", UnableToWrite(target));
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 4321u);
    EXPECT_EQ(st.st_gid, 4322u);
  }

  // Through a link, the file it names is written and the link stays, even where that file is new.
  fs::create_directory(dir.file("real"));
  WriteFile(dir.file("real/m.txt"), "old");
  fs::create_symlink("real/m.txt", dir.file("link.txt"));
  fs::create_symlink("real/later.txt", dir.file("dangling.txt"));
  for (const char* link : {"link.txt", "dangling.txt"}) {
    WriteFileAtomic(dir.file(link), link, UnableToWrite(dir.file(link)));
    EXPECT_TRUE(fs::is_symlink(dir.file(link)));
    EXPECT_EQ(ReadFile(dir.file(link)), link);
  }
  EXPECT_EQ(Entries(dir.file("real")), (std::vector<std::string>{"later.txt", "m.txt"}));
}

// Kills a process that saves over a file again and again at a few hundred random moments. After
// each kill the target must be there and be exactly the file before or one that a save wrote;
// anything else in the folder must carry the writer's temporary name.
TEST(SaveUnderFaults, AKilledSaveLeavesTheOldFileOrTheNewOne) {
  TempDir dir;
  const std::string name = "model.wad";
  const std::string target = dir.file(name);
  const KillVersions kill;
  const std::string& old = kill.old;
  const std::string(&versions)[2] = kill.saved;

  // The random delays span a few saves, however fast this machine's disk is.
  WriteFile(target, old);
  auto start = std::chrono::steady_clock::now();
  SaveInPieces(target, versions[0], 64 * 1024);
  const auto oneSave = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
  const long spanUs = std::clamp<long>(3 * oneSave.count(), 500, 30000);

  std::mt19937 rng(12345);
  std::uniform_int_distribution<long> delay(0, spanUs);
  int replaced = 0, strays = 0;
  const int kills = 300;
  for (int i = 0; i < kills; ++i) {
    for (const std::string& e : Entries(dir.path()))
      if (e != name) fs::remove(dir.path() / e);
    WriteFile(target, old);

    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      try {
        SaveForever(target, kill);
      } catch (...) {
      }
      ::_exit(3);
    }
    std::this_thread::sleep_for(std::chrono::microseconds(delay(rng)));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the saving process stopped by itself: " << status;

    ASSERT_TRUE(fs::is_regular_file(target)) << "kill " << i;
    const std::string now = ReadAll(target);
    ASSERT_TRUE(now == old || now == versions[0] || now == versions[1])
        << "kill " << i << ": a target of " << now.size() << " bytes that no save wrote";
    replaced += now != old;
    for (const std::string& e : Entries(dir.path())) {
      if (e == name) continue;
      ASSERT_TRUE(IsTempOf(e, name)) << "kill " << i << " left " << e;
      ++strays;
    }
  }
  // The kills landed both before any save was done and in the middle of one.
  EXPECT_GT(replaced, 0);
  EXPECT_LT(replaced, kills);
  EXPECT_GT(strays, 0);
}

// A file-size limit stops the write part way, as a full disk does: the save fails with the reason,
// the old file stays and no part of the new one is left.
TEST(SaveUnderFaults, AFileSizeLimitFailsTheSaveAndKeepsTheOldFile) {
  const std::string data = Pattern(1024 * 1024, 4);
  struct Case {
    rlim_t limit;
    std::size_t piece;  // 0: all at once
    bool existing;
  };
  const std::vector<Case> cases = {
      {0, 0, true},
      {4096, 0, true},
      {300 * 1024, 64 * 1024, true},
      {data.size() - 1, 64 * 1024, true},
      {100 * 1024, 7000, false},
      {data.size() - 1, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("limit " + std::to_string(c.limit) + ", piece " + std::to_string(c.piece));
    TempDir dir;
    const std::string target = dir.file("big.wad");
    const std::string old = Pattern(2 * 1024 * 1024, 5);  // larger than the limit: only new bytes count
    if (c.existing) WriteFile(target, old);

    int pipeFd[2];
    ASSERT_EQ(::pipe(pipeFd), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(pipeFd[0]);
      ::signal(SIGXFSZ, SIG_IGN);
      struct rlimit lim {
        c.limit, c.limit
      };
      if (::setrlimit(RLIMIT_FSIZE, &lim) != 0) ::_exit(4);
      std::string message = "(saved)";
      try {
        if (c.piece == 0)
          WriteFileAtomic(target, data, UnableToWrite(target));
        else
          SaveInPieces(target, data, c.piece);
      } catch (const EWriteError& e) {
        message = e.what();
      }
      ssize_t n = ::write(pipeFd[1], message.data(), message.size());
      ::_exit(n == static_cast<ssize_t>(message.size()) ? 0 : 5);
    }
    ::close(pipeFd[1]);
    std::string message;
    char buf[512];
    for (ssize_t n; (n = ::read(pipeFd[0], buf, sizeof buf)) > 0;) message.append(buf, static_cast<std::size_t>(n));
    ::close(pipeFd[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

    EXPECT_EQ(message, UnableToWrite(target) + ": File too large");
    if (c.existing) {
      EXPECT_TRUE(ReadAll(target) == old) << "the old file changed";
      EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"big.wad"});
    } else {
      EXPECT_TRUE(Entries(dir.path()).empty());
    }
  }
}

// Below a folder held open, names are another's (an archive's): nothing is made through a link, and
// a link or anything else in the way is refused, naming what it is.
TEST(SaveInFolder, RefusesALinkWhereTheFileOrTheFolderGoes) {
  struct Case {
    const char* what;
    std::function<void(const TempDir&)> plant;  // in d/, beside v/secret
    const char* folder;                         // opened inside d/ ("": d/ itself)
    const char* file;
    const char* said;
  };
  const std::vector<Case> cases = {
      {"a link to a file", [](const TempDir& d) { fs::create_symlink("../v/secret", d.file("d/m")); }, "", "m",
       "Unable: it is a symbolic link, not a regular file"},
      {"a link to no file yet", [](const TempDir& d) { fs::create_symlink("../v/new", d.file("d/m")); }, "", "m",
       "Unable: it is a symbolic link, not a regular file"},
      {"a link to a folder", [](const TempDir& d) { fs::create_symlink("../v", d.file("d/s")); }, "s", "m",
       "Unable: it is a symbolic link, not a folder"},
      {"a link to no folder yet", [](const TempDir& d) { fs::create_symlink("../v/later", d.file("d/s")); }, "s", "m",
       "Unable: it is a symbolic link, not a folder"},
      {"a file where the folder goes", [](const TempDir& d) { WriteFile(d.file("d/s"), "x"); }, "s", "m",
       "Unable: it is a file, not a folder"},
      {"a FIFO where the file goes", [](const TempDir& d) { ASSERT_EQ(::mkfifo(d.file("d/m").c_str(), 0644), 0); }, "",
       "m", "Unable: it is a FIFO, not a regular file"},
      {"a new folder in a read-only one", [](const TempDir& d) { fs::permissions(d.file("d"), fs::perms(0555)); }, "s",
       "m", "Unable: Permission denied"},
      {"a name that is a path", nullptr, "", "../m", "Unable: not a single file name"},
      {"a folder name that is a path", nullptr, "..", "m", "Unable: not a single file name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    WriteFile(dir.file("v/secret"), "precious");
    fs::create_directory(dir.file("d"));
    if (c.plant) c.plant(dir);
    const auto outside = Entries(dir.file("v"));
    const auto inside = Entries(dir.file("d"));
    EXPECT_EQ(SaveError([&] {
                OutputFolder top(dir.file("d"), "Unable");
                std::optional<OutputFolder> sub;
                if (*c.folder) sub.emplace(top, c.folder, "Unable");
                AtomicFileWriter out(sub ? *sub : top, c.file, "Unable");
                out.Write("new");
                out.Commit();
              }),
              c.said);
    EXPECT_EQ(Entries(dir.file("v")), outside);
    EXPECT_EQ(ReadFile(dir.file("v/secret")), "precious");
    EXPECT_EQ(Entries(dir.file("d")), inside);
    fs::permissions(dir.file("d"), fs::perms(0755));
  }
}

TEST(SaveInFolder, WritesWhereTheFolderIsHoweverItsPathChanges) {
  TempDir dir;
  WriteFile(dir.file("v/secret"), "precious");
  fs::create_directory(dir.file("d"));
  OutputFolder top(dir.path().string(), "Unable");
  bool created = true;
  OutputFolder sub(top, "d", "Unable", &created);
  EXPECT_FALSE(created);
  OutputFolder text(sub, "TEXT", "Unable", &created);
  EXPECT_TRUE(created);
  OutputFolder again(sub, "TEXT", "Unable", &created);
  EXPECT_FALSE(created);

  // What killed saves left: removed by a save of the same name once over an hour old, as by path.
  for (const char* left : {"secret.tmpab12cd34", "secret.tmpzz00zz00", "other.tmpab12cd34", "other.tmpab12cd3"}) {
    WriteFile(dir.file("d/TEXT/") + left, "x");
    if (std::string(left) != "secret.tmpzz00zz00")
      fs::last_write_time(dir.file("d/TEXT/") + left, fs::file_time_type::clock::now() - std::chrono::hours(2));
  }

  // The folder is moved away and a link to v/ put in its place: the files still land in it.
  fs::rename(dir.file("d/TEXT"), dir.file("d/OLD"));
  fs::create_symlink("../v", dir.file("d/TEXT"));
  for (const char* name : {"secret", "other"}) {
    AtomicFileWriter out(text, name, "Unable");
    out.Write("extracted");
    out.Commit();
    EXPECT_EQ(ReadFile(dir.file("d/OLD/") + name), "extracted");
  }
  EXPECT_EQ(ReadFile(dir.file("v/secret")), "precious");
  EXPECT_EQ(Entries(dir.file("v")), std::vector<std::string>{"secret"});
  EXPECT_EQ(Entries(dir.file("d/OLD")),
            (std::vector<std::string>{"other", "other.tmpab12cd3", "secret", "secret.tmpzz00zz00"}));

  // Only an empty folder, and never a link, is removed.
  OutputFolder(sub, "EMPTY", "Unable");
  EXPECT_TRUE(sub.RemoveIfEmpty("EMPTY"));
  EXPECT_FALSE(sub.RemoveIfEmpty("OLD"));
  EXPECT_FALSE(sub.RemoveIfEmpty("TEXT"));
  EXPECT_EQ(Entries(dir.file("d")), (std::vector<std::string>{"OLD", "TEXT"}));
}
