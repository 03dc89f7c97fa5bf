#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/IniFile.h"
#include "support/RunTool.h"
#include "support/TempDir.h"

using namespace vesmer::testing;

namespace {
const char* kCatalogue =
    "[General]\nAnimations=1\nWeapons=1\n[Animations]\nA1ID=Walk\nA1Name=\xD5\xEE\xE4\xFC\xE1\xE0\nA1ShowWeapon=1\n"
    "[Weapons]\nW1ID=pistol\n";

struct Cli : ::testing::Test {
  TempDir dir;
  std::string cat = dir.file("vesmer.ini");
  void SetUp() override { WriteFile(cat, kCatalogue); }
};
}  // namespace

TEST_F(Cli, ShowPrintsTheModelAsJsonInUtf8) {
  WriteFile(dir.file("m.txt"),
            "[Model]\nName=\xCC\xEE\xE4\xE5\xEB\xFC\nflag_point=3:4\n[Sound]\npain1=ouch\npainlevel1=2\n"
            "[WalkAnim]\nframes=2\npistol_points=1:2,3:4\n");
  ToolResult r = RunTool(VESMER_CLI, {"show", dir.file("m.txt"), "--catalogue", cat});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("\"Name\": \"\xD0\x9C\xD0\xBE\xD0\xB4\xD0\xB5\xD0\xBB\xD1\x8C\""), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\"FlagPoint\": [\n        3,\n        4\n    ]"), std::string::npos) << r.out;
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
  EXPECT_EQ(fresh.ReadString("WalkAnim", "pistol_points", ""), "0:0");

  WriteFile(dir.file("m.txt"), "[Model]\nName=Src\n[WalkAnim]\nresource=C:\\m\\Walk.tga\n");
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
  const std::string unwritable = dir.file("no/such/folder/out.txt");
  WriteFile(dir.file("m.txt"), "[Model]\n");
  ToolResult r1 = RunTool(VESMER_CLI, {"show", missing, "--catalogue", cat});
  EXPECT_EQ(r1.status, 1);
  EXPECT_NE(r1.err.find("missing.txt"), std::string::npos) << r1.err;
  ToolResult r2 = RunTool(VESMER_CLI, {"resave", dir.file("m.txt"), unwritable, "--catalogue", cat});
  EXPECT_EQ(r2.status, 1);
  EXPECT_NE(r2.err.find("Unable to write to " + unwritable + ": No such file or directory"), std::string::npos) << r2.err;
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
    ToolResult r = RunTool(VESMER_CLI, {command, "--help"});
    EXPECT_EQ(r.status, 0) << command << ": " << r.err;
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
  std::filesystem::copy_file(VESMER_CLI, lone);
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
  for (const char* out : {"frame.jpg", "frame.png.bak", "frame"}) {
    ToolResult r = RunTool(VESMER_CLI, {"render", dir.file("m.txt"), "--catalogue", cat, "--out", dir.file(out)});
    EXPECT_EQ(r.status, 2) << out;
    EXPECT_NE(r.err.find("PNG pictures only"), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(dir.file(out))) << out;
  }
  ToolResult ok = RunTool(VESMER_CLI, {"render", dir.file("m.txt"), "--catalogue", cat, "--out", dir.file("f.PNG")});
  EXPECT_EQ(ok.status, 0) << ok.err;
}

// Every command reads the catalogue first: a weapon sprite it cannot open is said and skipped, a
// catalogue beyond its bounds (once a 24 GB allocation) stops the command with the reason.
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
    EXPECT_NE(r.err.find("Cannot open file"), std::string::npos) << r.err;
  }

  WriteFile(dir.file("huge.ini"), "[General]\nAnimations=1\nWeapons=65535\nSuffixN=65535\n");
  for (const char* command : {"show", "pack"}) {
    SCOPED_TRACE(command);
    ToolResult r = command == std::string("show")
                       ? RunTool(VESMER_CLI, {"show", dir.file("m.txt"), "--catalogue", dir.file("huge.ini")})
                       : RunTool(VESMER_CLI, {"pack", dir.file("m.txt"), dir.file("m.wad"), "--catalogue",
                                              dir.file("huge.ini")});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("Weapons=65535 is more than the 1024 supported"), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty()) << r.out;
  }
}
