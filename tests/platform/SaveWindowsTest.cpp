// Saves through the atomic writer on Windows: what it refuses (read-only files, files another
// program holds), what a replaced file keeps (its attributes), and what is on the disk when the
// saving process is killed part way.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/AtomicFileWriter.h"
#include "platform/FileIO.h"
#include "platform/Paths.h"
#include "platform/SaveSupport.h"
#include "support/HeldFile.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using namespace vesmer::testing;
using vesmer::AtomicFileWriter;
using vesmer::UnableToWrite;
using vesmer::WriteFileAtomic;

namespace {

DWORD AttributesOf(const std::string& path) { return GetFileAttributesW(Utf8Path(path).c_str()); }
void SetAttributes(const std::string& path, DWORD attributes) {
  ASSERT_TRUE(SetFileAttributesW(Utf8Path(path).c_str(), attributes)) << path;
}

// A file open in another program that lets others read and write it but not replace it, as a game
// holds the archive it reads.
class OpenElsewhere {
 public:
  explicit OpenElsewhere(const std::string& path)
      : handle_(CreateFileW(Utf8Path(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)) {}
  ~OpenElsewhere() {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
  }
  bool Open() const { return handle_ != INVALID_HANDLE_VALUE; }

 private:
  HANDLE handle_;
};

}  // namespace

TEST(Save, RefusesWhatTheUserCannotWriteAndSaysWhy) {
  struct Case {
    const char* what;
    const char* target;  // inside the test folder, beside m.txt
    std::function<void(const TempDir&, std::vector<std::function<void()>>&)> setUp;  // may leave something held
    const char* reason;
  };
  const std::vector<Case> cases = {
      {"a read-only file", "m.txt",
       [](const TempDir& d, auto&) { SetAttributes(d.file("m.txt"), FILE_ATTRIBUTE_READONLY); }, "Permission denied"},
      {"a read-only hidden file", "m.txt",
       [](const TempDir& d, auto&) { SetAttributes(d.file("m.txt"), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN); },
       "Permission denied"},
      {"a file another program holds unshared", "m.txt",
       [](const TempDir& d, auto& release) {
         auto held = std::make_shared<HeldFile>(d.file("m.txt"));
         ASSERT_TRUE(held->Held());
         release.push_back([held]() mutable { held.reset(); });
       },
       "Permission denied"},
      {"a file another program reads and will not let go", "m.txt",
       [](const TempDir& d, auto& release) {
         auto open = std::make_shared<OpenElsewhere>(d.file("m.txt"));
         ASSERT_TRUE(open->Open());
         release.push_back([open]() mutable { open.reset(); });
       },
       "Permission denied"},
      {"a missing folder", "none/m.txt", nullptr, "No such file or directory"},
      {"a folder in the file's place", "adir", [](const TempDir& d, auto&) { fs::create_directory(d.file("adir")); },
       "it is a folder, not a regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    WriteFile(dir.file("m.txt"), "old");
    std::vector<std::function<void()>> release;
    if (c.setUp) c.setUp(dir, release);
    const std::string target = dir.file(c.target);
    const DWORD attributes = AttributesOf(target);
    const std::vector<std::string> entries = Entries(dir.path());

    EXPECT_EQ(SaveError([&] { WriteFileAtomic(target, "new", UnableToWrite(target)); }),
              UnableToWrite(target) + ": " + c.reason);
    EXPECT_EQ(AttributesOf(target), attributes);
    EXPECT_EQ(Entries(dir.path()), entries);  // no temporary file left
    for (auto& r : release) r();
    EXPECT_EQ(ReadFile(dir.file("m.txt")), "old");
    SetAttributes(dir.file("m.txt"), FILE_ATTRIBUTE_NORMAL);  // so the folder can be removed
  }
}

TEST(Save, AFileTurnedReadOnlyDuringTheSaveIsNotReplaced) {
  TempDir dir;
  const std::string target = dir.file("m.wad");
  WriteFile(target, "old");
  AtomicFileWriter out(target, UnableToWrite(target));
  out.Write("new");
  SetAttributes(target, FILE_ATTRIBUTE_READONLY);
  EXPECT_EQ(SaveError([&] { out.Commit(); }), UnableToWrite(target) + ": Permission denied");
  EXPECT_EQ(ReadFile(target), "old");
  EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"m.wad"});
  SetAttributes(target, FILE_ATTRIBUTE_NORMAL);
}

// The replaced file's attributes stay, whatever the name the save is given (the file system's
// letter case aside); a new file has none of them.
TEST(Save, AReplacedFileKeepsItsAttributes) {
  TempDir dir;
  const std::string target = dir.file("Model.txt");
  constexpr DWORD kept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
  // (Wine keeps no not-indexed attribute to test.)
  for (DWORD attributes : {DWORD(FILE_ATTRIBUTE_NORMAL), DWORD(FILE_ATTRIBUTE_HIDDEN), DWORD(FILE_ATTRIBUTE_SYSTEM),
                           DWORD(FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE)}) {
    SCOPED_TRACE(attributes);
    WriteFile(target, "old");
    SetAttributes(target, attributes);
    ASSERT_EQ(AttributesOf(target) & kept, attributes & kept) << "the file system keeps no such attribute";
    for (const std::string& name : {target, dir.file("MODEL.TXT")}) {
      WriteFileAtomic(name, "new " + name, UnableToWrite(name));
      EXPECT_EQ(AttributesOf(target) & kept, attributes & kept);
      EXPECT_EQ(ReadFile(target), "new " + name);
    }
    EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"Model.txt"});
    SetAttributes(target, FILE_ATTRIBUTE_NORMAL);
  }
  const std::string fresh = dir.file("fresh.txt");
  WriteFileAtomic(fresh, "new", UnableToWrite(fresh));
  EXPECT_EQ(AttributesOf(fresh) & (kept | FILE_ATTRIBUTE_READONLY), 0u);
}

// UTF-8 names reach the system as UTF-16, in a folder no code page names.
TEST(Save, SavesUnderANameOfAnyScript) {
  TempDir dir;
  const std::string folder = dir.file("Ωμέγα 模型 Ґалка");
  fs::create_directories(Utf8Path(folder));
  const std::string target = folder + "\\модель 𝄞.txt";
  WriteFileAtomic(target, "old", UnableToWrite(target));
  WriteFileAtomic(target, "new", UnableToWrite(target));
  EXPECT_EQ(vesmer::ReadFileIfPresent(target), "new");
  EXPECT_EQ(Entries(Utf8Path(folder)), std::vector<std::string>{"модель 𝄞.txt"});
}

// Kills a process that saves over a file again and again at a hundred random moments. After each
// kill the target must be there and be exactly the file before or one that a save wrote; anything
// else in the folder must carry the writer's temporary name.
TEST(SaveUnderFaults, AKilledSaveLeavesTheOldFileOrTheNewOne) {
  TempDir dir;
  const std::string name = "model.wad";
  const std::string target = dir.file(name);
  const KillVersions versions;
  const std::string saver = vesmer::ExecutableFolder() + "killed_saver.exe";

  // The random delays span a few saves, however fast this machine's disk is.
  WriteFile(target, versions.old);
  auto start = std::chrono::steady_clock::now();
  SaveInPieces(target, versions.saved[0], 64 * 1024);
  const auto oneSave = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
  const long spanUs = std::clamp<long>(3 * oneSave.count(), 500, 30000);

  std::mt19937 rng(12345);
  std::uniform_int_distribution<long> delay(0, spanUs);
  int replaced = 0, strays = 0;
  const int kills = 100;
  for (int i = 0; i < kills; ++i) {
    for (const std::string& e : Entries(dir.path()))
      if (e != name) fs::remove(dir.path() / e);
    WriteFile(target, versions.old);

    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    ASSERT_TRUE(CreatePipe(&readEnd, &writeEnd, &inherit, 0));
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = writeEnd;
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION process{};
    std::wstring commandLine = L"killed_saver.exe";
    // Under Wine a process start can fail for a moment while the machine is busy (error 1359): that is
    // not what is tested, so it is tried again.
    bool started = false;
    for (int attempt = 0; attempt < 10 && !started; ++attempt) {
      started = CreateProcessW(Utf8Path(saver).c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                               dir.path().c_str(), &startup, &process);
      if (!started) Sleep(200);
    }
    CloseHandle(writeEnd);
    if (!started) CloseHandle(readEnd);
    ASSERT_TRUE(started) << saver << ": error " << GetLastError();
    // Timed from its first save on: a process takes long to start under Wine.
    char said = 0;
    DWORD got = 0;
    const bool ready = ::ReadFile(readEnd, &said, 1, &got, nullptr) && got == 1;
    CloseHandle(readEnd);
    const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(delay(rng));
    while (std::chrono::steady_clock::now() < until) {
    }
    TerminateProcess(process.hProcess, 9);
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 0;
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    ASSERT_TRUE(ready) << "the saving process did not start";
    ASSERT_EQ(status, 9u) << "the saving process stopped by itself";

    ASSERT_TRUE(fs::is_regular_file(target)) << "kill " << i;
    const std::string now = ReadAll(target);
    ASSERT_TRUE(now == versions.old || now == versions.saved[0] || now == versions.saved[1])
        << "kill " << i << ": a target of " << now.size() << " bytes that no save wrote";
    replaced += now != versions.old;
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
