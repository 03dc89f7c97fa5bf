#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/IniFile.h"
#include "support/CliProgram.h"
#include "support/RunTool.h"
#include "support/TempDir.h"

using namespace vesmer::testing;

namespace {
// The smallest catalogue the tests need: one animation and one weapon. A1Name is in a single-byte
// encoding and isn't valid UTF-8, so every command run with it also has to read such text.
const char* kCatalogue =
    "[General]\nAnimations=1\nWeapons=1\n[Animations]\nA1ID=Walk\nA1Name=\xD5\xEE\xE4\xFC\xE1\xE0\nA1ShowWeapon=1\n"
    "[Weapons]\nW1ID=pistol\n";

struct Cli : ::testing::Test {
  TempDir dir;
  // cat is built from dir, and members are initialised in the order they are declared, so dir must
  // stay above it.
  std::string cat = dir.file("vesmer.ini");
  void SetUp() override { WriteFile(cat, kCatalogue); }
};
}  // namespace

// The name goes in as six single bytes and must come out as six two-byte UTF-8 letters: CC becomes
// D0 9C and FC becomes D1 8C, as in Windows-1251.
TEST_F(Cli, ShowPrintsTheModelAsJsonInUtf8) {
  WriteFile(dir.file("m.txt"),
            "[Model]\nName=\xCC\xEE\xE4\xE5\xEB\xFC\nflag_point=3:4\n[Sound]\npain1=ouch\npainlevel1=2\n"
            "[WalkAnim]\nframes=2\npistol_points=1:2,3:4\n");
  ToolResult r = RunTool(VESMER_CLI, {"show", dir.file("m.txt"), "--catalogue", cat});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("\"Name\": \"\xD0\x9C\xD0\xBE\xD0\xB4\xD0\xB5\xD0\xBB\xD1\x8C\""), std::string::npos) << r.out;
  // The match includes line breaks and indentation, so a change in the JSON layout fails here even
  // when the values are right.
  EXPECT_NE(r.out.find("\"FlagPoint\": [\n        3,\n        4\n    ]"), std::string::npos) << r.out;
  // The count follows from the sounds given: only pain1 is set, so it is 1.
  EXPECT_NE(r.out.find("\"PainCount\": 1"), std::string::npos);
  EXPECT_NE(r.out.find("\"FileName\": \"ouch\""), std::string::npos);
  EXPECT_NE(r.out.find("\"ID\": \"Walk\""), std::string::npos);
  EXPECT_NE(r.out.find("\"pistol\""), std::string::npos);
}

TEST_F(Cli, NewAndResaveWriteAsTheEditorDoes) {
  ToolResult made = RunTool(VESMER_CLI, {"new", dir.file("new.txt"), "--catalogue", cat});
  ASSERT_EQ(made.status, 0) << made.err;
  vesmer::IniFile fresh = vesmer::IniFile::Load(dir.file("new.txt"));
  EXPECT_EQ(fresh.ReadString("Model", "name", ""), "Untitled");
  // A new model already has the catalogue's animation and weapon filled in, with a single point at
  // 0:0.
  EXPECT_EQ(fresh.ReadString("WalkAnim", "pistol_points", ""), "0:0");

  WriteFile(dir.file("m.txt"), "[Model]\nName=Src\n[WalkAnim]\nresource=C:\\m\\Walk.tga\n");
  // The target exists beforehand with a key the model doesn't have. Resave must merge into it:
  // name comes from the source, keep survives, and the resource path C:\m\Walk.tga is cut to Walk.
  WriteFile(dir.file("out.txt"), "[Model]\nkeep=yes\n");
  ToolResult r = RunTool(VESMER_CLI, {"resave", dir.file("m.txt"), dir.file("out.txt"), "--catalogue", cat});
  ASSERT_EQ(r.status, 0) << r.err;
  vesmer::IniFile out = vesmer::IniFile::Load(dir.file("out.txt"));
  EXPECT_EQ(out.ReadString("Model", "name", ""), "Src");
  EXPECT_EQ(out.ReadString("Model", "keep", ""), "yes");
  EXPECT_EQ(out.ReadString("WalkAnim", "resource", ""), "Walk");
}

TEST_F(Cli, FailuresAndUsageErrorsHaveTheirExitCodes) {
  const std::string missing = dir.file("missing.txt");
  // The parent folders don't exist, so opening the file for writing fails and the system's reason
  // must appear in the message.
  const std::string unwritable = dir.file("no/such/folder/out.txt");
  WriteFile(dir.file("m.txt"), "[Model]\n");
  ToolResult r1 = RunTool(VESMER_CLI, {"show", missing, "--catalogue", cat});
  EXPECT_EQ(r1.status, 1);
  EXPECT_NE(r1.err.find("missing.txt"), std::string::npos) << r1.err;
  ToolResult r2 = RunTool(VESMER_CLI, {"resave", dir.file("m.txt"), unwritable, "--catalogue", cat});
  EXPECT_EQ(r2.status, 1);
  EXPECT_NE(r2.err.find("Unable to write to " + unwritable + ": No such file or directory"), std::string::npos)
      << r2.err;
  // Too few arguments, too many and an unknown command are all usage errors. A catalogue that is
  // named but missing is a file failure instead, hence 1 in the last of these.
  EXPECT_EQ(RunTool(VESMER_CLI, {"show"}).status, 2);
  EXPECT_EQ(RunTool(VESMER_CLI, {"show", "a", "b"}).status, 2);
  EXPECT_EQ(RunTool(VESMER_CLI, {"frobnicate"}).status, 2);
  EXPECT_EQ(RunTool(VESMER_CLI, {"show", dir.file("m.txt"), "--catalogue", dir.file("none.ini")}).status, 1);
  ToolResult help = RunTool(VESMER_CLI, {"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("resave"), std::string::npos);
  EXPECT_EQ(RunTool(VESMER_CLI, {"--version"}).status, 0);
}

TEST_F(Cli, EveryCommandAnswersHelpAndTakesTheCatalogueOption) {
  for (const char* command : {"show", "resave", "new", "render", "export", "pack", "check", "list", "extract"}) {
    // No model or archive is given, so --help must be answered before the arguments are checked.
    ToolResult r = RunTool(VESMER_CLI, {command, "--help"});
    EXPECT_EQ(r.status, 0) << command << ": " << r.err;
    // rfind with position 0 can match only at the start, so this asks whether the output begins
    // with the usage line.
    EXPECT_EQ(r.out.rfind(std::string("Usage: vesmer-cli ") + command, 0), 0u) << r.out;
    EXPECT_NE(r.out.find("--catalogue"), std::string::npos) << command;
  }
  // list and extract accept it (and need none): the archive is what they complain about.
  ToolResult list = RunTool(VESMER_CLI, {"list", dir.file("none.wad"), "--catalogue", cat});
  EXPECT_EQ(list.status, 1);
  EXPECT_NE(list.err.find("no such archive"), std::string::npos) << list.err;
}

TEST_F(Cli, WithoutACatalogueCommandsSaySoAndCheckFails) {
  // A copy of the program in a folder with no catalogue, and none installed beside it.
  const std::string lone = dir.file("lone/vesmer-cli");
  std::filesystem::create_directories(dir.file("lone"));
  CopyProgram(lone);
  WriteFile(dir.file("m.txt"), "[Model]\nname=M\n");
  ToolResult check = RunTool(lone, {"check", dir.file("m.txt")});
  EXPECT_EQ(check.status, 1);
  EXPECT_NE(check.err.find("no catalogue"), std::string::npos) << check.err;
  EXPECT_NE(check.out.find("error: no catalogue"), std::string::npos) << check.out;
  EXPECT_EQ(check.out.find("OK"), std::string::npos) << check.out;
  ToolResult show = RunTool(lone, {"show", dir.file("m.txt")});
  EXPECT_EQ(show.status, 0);
  EXPECT_NE(show.err.find("no catalogue"), std::string::npos) << show.err;
}

TEST_F(Cli, RenderWritesPngOnlyToAPngName) {
  WriteFile(dir.file("m.txt"), "[Model]\nname=M\n");
  // Only the last ending counts, so frame.png.bak is refused like a name with no ending at all.
  // The name f.PNG below passes, as case doesn't matter.
  for (const char* out : {"frame.jpg", "frame.png.bak", "frame"}) {
    ToolResult r = RunTool(VESMER_CLI, {"render", dir.file("m.txt"), "--catalogue", cat, "--out", dir.file(out)});
    EXPECT_EQ(r.status, 2) << out;
    EXPECT_NE(r.err.find("PNG pictures only"), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(dir.file(out))) << out;
  }
  ToolResult ok = RunTool(VESMER_CLI, {"render", dir.file("m.txt"), "--catalogue", cat, "--out", dir.file("f.PNG")});
  EXPECT_EQ(ok.status, 0) << ok.err;
}

// Every command reads the catalogue first, and a command that draws a weapon its sprite: a sprite it
// cannot open is said and skipped (a command that draws none never opens it), a catalogue beyond its
// bounds (once a 24 GB allocation) stops the command with the reason.
TEST_F(Cli, TheCatalogueNeitherStopsOnAnUnopenableSpriteNorAllocatesWithoutBound) {
  WriteFile(dir.file("m.txt"), "[Model]\nName=M\n");
  const std::string locked = dir.file("Weapons/pistol.tga");
  const std::filesystem::path refusing = "/proc/sys/vm/compact_memory";  // write-only, even for root
  if (::geteuid() != 0) {
    WriteFile(locked, "");
    std::filesystem::permissions(locked, std::filesystem::perms::none);
  } else if (std::filesystem::is_regular_file(refusing)) {
    std::filesystem::create_directories(dir.file("Weapons"));
    std::filesystem::create_symlink(refusing, locked);
  }
  if (std::filesystem::exists(locked)) {
    ToolResult r = RunTool(VESMER_CLI, {"show", dir.file("m.txt"), "--catalogue", cat});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\"Name\": \"M\""), std::string::npos) << r.out;
    EXPECT_EQ(r.err, "");
    r = RunTool(VESMER_CLI, {"render", dir.file("m.txt"), "--catalogue", cat, "--out", dir.file("m.png")});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("Cannot open file"), std::string::npos) << r.err;
    EXPECT_TRUE(std::filesystem::exists(dir.file("m.png")));
  }

  WriteFile(dir.file("huge.ini"), "[General]\nAnimations=1\nWeapons=65535\nSuffixN=65535\n");
  for (const char* command : {"show", "pack"}) {
    SCOPED_TRACE(command);
    ToolResult r =
        command == std::string("show")
            ? RunTool(VESMER_CLI, {"show", dir.file("m.txt"), "--catalogue", dir.file("huge.ini")})
            : RunTool(VESMER_CLI, {"pack", dir.file("m.txt"), dir.file("m.wad"), "--catalogue", dir.file("huge.ini")});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("Weapons=65535 is more than the 1024 supported"), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty()) << r.out;
  }
}

#ifndef VESMER_CLI_UNDER_WINE  // POSIX permissions and FIFOs; Windows's held files are the core's tests'
// A description file that is there but cannot be read fails every command that reads it, with the
// system's reason; it never reads as a blank model, and nothing is written.
TEST_F(Cli, AnUnreadableDescriptionFileIsAnErrorNeverABlankModel) {
  WriteFile(dir.file("m.txt"), "[Model]\nName=Secret\n[WalkAnim]\nframes=1\n");
  ASSERT_EQ(::chmod(dir.file("m.txt").c_str(), 0), 0);
  ASSERT_EQ(::chmod(dir.path().c_str(), 0777), 0);  // the outputs could be written
  // Root reads every file: the commands then run as nobody.
  const bool root = ::geteuid() == 0;
  auto run = [&](std::vector<std::string> args) {
    args.insert(args.end(), {"--catalogue", cat});
    if (!root) return RunTool(VESMER_CLI, args);
    args.insert(args.begin(), {"--reuid=65534", "--regid=65534", "--clear-groups", VESMER_CLI});
    return RunTool("/usr/bin/setpriv", args);
  };
  const std::string m = dir.file("m.txt");
  const std::vector<std::vector<std::string>> commands = {
      {"show", m},
      {"resave", m, dir.file("copy.txt")},
      {"render", m, "--out", dir.file("f.png")},
      {"export", m, "--animation", "Walk", "--out", dir.file("e.gif")},
      {"check", m},
      {"pack", m, dir.file("m.wad")},
      {"track", m, "--animation", "Walk", "--weapon", "pistol", "--frame", "0", "--out", dir.file("t.txt")},
  };
  for (const auto& command : commands) {
    const ToolResult r = run(command);
    EXPECT_EQ(r.status, 1) << command[0] << ": " << r.err;
    EXPECT_NE(r.err.find("Unable to read " + m + ": Permission denied"), std::string::npos)
        << command[0] << ": " << r.err;
  }
  for (const char* out : {"copy.txt", "f.png", "e.gif", "m.wad", "t.txt"})
    EXPECT_FALSE(std::filesystem::exists(dir.file(out))) << out;

  // A folder or a FIFO in the file's place is said for what it is.
  std::filesystem::create_directory(dir.file("folder.txt"));
  ASSERT_EQ(::mkfifo(dir.file("fifo.txt").c_str(), 0644), 0);
  const ToolResult folder = RunTool(VESMER_CLI, {"show", dir.file("folder.txt"), "--catalogue", cat});
  EXPECT_EQ(folder.status, 1);
  EXPECT_NE(folder.err.find("is a folder"), std::string::npos) << folder.err;
  const ToolResult fifo =
      RunTool(VESMER_CLI, {"resave", dir.file("fifo.txt"), dir.file("copy.txt"), "--catalogue", cat});
  EXPECT_EQ(fifo.status, 1);
  EXPECT_NE(fifo.err.find("is not a regular file"), std::string::npos) << fifo.err;
  EXPECT_FALSE(std::filesystem::exists(dir.file("copy.txt")));
}
#endif

#ifndef VESMER_CLI_UNDER_WINE  // Wine shows a Linux link to the program as the file it names
// A model opened through a symbolic link has its pictures and sounds beside the file the link
// names: check finds them all and pack packs them.
TEST_F(Cli, AModelReachedThroughALinkIsPackedFromTheLinkedFilesFolder) {
  std::filesystem::create_directories(dir.file("links"));
  std::filesystem::copy(VESMER_SOURCE_DIR "/data/demo", dir.file("real"));
  std::filesystem::create_symlink("../real/demo.txt", dir.file("links/demo.txt"));
  const std::string bundled = VESMER_SOURCE_DIR "/data/vesmer.ini";
  const ToolResult check = RunTool(VESMER_CLI, {"check", dir.file("links/demo.txt"), "--catalogue", bundled});
  EXPECT_EQ(check.status, 0) << check.out << check.err;
  EXPECT_EQ(check.out, "OK\n");
  const ToolResult pack =
      RunTool(VESMER_CLI, {"pack", dir.file("links/demo.txt"), dir.file("demo.wad"), "--catalogue", bundled});
  EXPECT_EQ(pack.status, 0) << pack.err;
}
#endif

// resave into a new file keeps what the model's file holds beside the model, as a save in the
// window under a new name does.
TEST_F(Cli, ResaveIntoANewFileKeepsCommentsAndOtherSections) {
  WriteFile(dir.file("m.txt"), "; notes\n[Model]\nname=M\nmood=grim\n[Extra]\nkeep=1\n");
  ToolResult r = RunTool(VESMER_CLI, {"resave", dir.file("m.txt"), dir.file("copy.txt"), "--catalogue", cat});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string copy = ReadFile(dir.file("copy.txt"));
  for (const char* kept : {"; notes\n", "mood=grim\n", "[Extra]\nkeep=1\n"})
    EXPECT_NE(copy.find(kept), std::string::npos) << kept << " in\n" << copy;
}

#ifndef VESMER_CLI_UNDER_WINE
// The program starts without Qt: no Qt library among the ones it needs (its ELF's NEEDED entries).
TEST(CliProgram, NeedsNoQtLibrary) {
  const ToolResult r = RunTool("readelf", {"-d", VESMER_CLI});
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_NE(r.out.find("(NEEDED)"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("libQt"), std::string::npos) << r.out;
}
#else
// The .exe runs on its own, as the zip holds it: the only libraries it needs are Windows's (the C and
// C++ runtimes, winpthreads, zlib, libpng, giflib and libjpeg are in it), as its import table says.
TEST(CliProgram, NeedsOnlyWindowsOwnLibraries) {
  const ToolResult r = RunTool("x86_64-w64-mingw32-objdump", {"-p", VESMER_WINDOWS_CLI});
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<std::string> needed;
  const std::string tag = "DLL Name: ";
  for (std::size_t at = r.out.find(tag); at != std::string::npos; at = r.out.find(tag, at + 1)) {
    std::string name = r.out.substr(at + tag.size(), r.out.find('\n', at) - at - tag.size());
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    needed.push_back(name);
  }
  ASSERT_FALSE(needed.empty()) << r.out;
  const std::vector<std::string> windows = {"kernel32.dll", "msvcrt.dll", "shell32.dll", "user32.dll", "advapi32.dll"};
  for (const std::string& dll : needed)
    EXPECT_NE(std::find(windows.begin(), windows.end(), dll), windows.end()) << dll << " is not Windows's own";
}
#endif
