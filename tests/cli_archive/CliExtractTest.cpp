// vesmer-cli extract and list on archives a stranger made: links planted in the folder to unpack
// into, streams that inflate to gigabytes, and what a failed extract leaves behind.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <filesystem>
#include <functional>
#include <map>

#include "archive/ArchiveTestSupport.h"
#include "archive/CraftedArchives.h"
#include "archive/WADEDITOR.h"
#include "support/CliProgram.h"
#include "support/RunMeasured.h"
#include "support/RunTool.h"

using namespace vesmer;
using namespace vesmer::testing;
namespace fs = std::filesystem;

namespace {

// Everything below folder: a file's bytes, a link's target, or what else it is.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
  std::map<std::string, std::string> seen;
  if (!fs::exists(fs::symlink_status(folder))) return seen;
  for (auto it = fs::recursive_directory_iterator(folder); it != fs::recursive_directory_iterator(); ++it) {
    const std::string name = it->path().lexically_relative(folder).string();
    const fs::file_status st = it->symlink_status();
    if (fs::is_symlink(st))
      seen[name] = "-> " + fs::read_symlink(it->path()).string();
    else if (fs::is_regular_file(st))
      seen[name] = ReadFile(it->path().string());
    else if (fs::is_directory(st))
      seen[name] = "(folder)";
    else
      seen[name] = "(special)";
  }
  return seen;
}

// An archive of the given (section, name, content) resources, in order, sections as they change.
std::string Build(const TempDir& dir, const std::vector<std::array<std::string, 3>>& resources) {
  TWADEditor_1 b;
  std::string section;
  int n = 0;
  for (const auto& [sect, name, content] : resources) {
    if (sect != section) b.AddSection(section = sect);
    const std::string source = dir.file("source" + std::to_string(n++));
    WriteFile(source, content);
    b.AddResource(source, name, false);
  }
  const std::string wad = dir.file("a.wad");
  b.SaveTo(wad);
  return wad;
}

struct Measured {
  int status = -1;
  long residentKiB = 0;  // the peak resident set
  std::string out;
};

// Runs vesmer-cli with args, its peak memory measured by the system; stdout and stderr in a file.
Measured RunMeasured(const TempDir& dir, std::vector<std::string> args) {
  const std::string outFile = dir.file("measured.txt");
  args.insert(args.begin(), VESMER_CLI);
  const MeasuredRun run = vesmer::testing::RunMeasured(args, outFile, outFile);
  return {run.status, run.residentKiB, ReadFile(outFile)};
}

// vesmer-cli under a file-size limit, as on a full disk: a write past it fails with EFBIG.
ToolResult RunWithFileLimit(const std::vector<std::string>& args) {
  std::vector<std::string> all = {"-c", "trap '' XFSZ; ulimit -f 1024; exec \"$0\" \"$@\"", VESMER_CLI};
  all.insert(all.end(), args.begin(), args.end());
  return RunTool("sh", all);
}

}  // namespace

#ifndef VESMER_CLI_UNDER_WINE  // Wine shows Linux's links and FIFOs to the program as what they name
TEST(CliExtract, NeverWritesThroughALinkOrIntoALinkedFolderBelowTheFolder) {
  struct Case {
    const char* what;
    std::function<void(const std::string& into)> plant;  // what a stranger left in DIR
    const char* said;                                    // on stderr, after "DIR/"
    const char* writtenBefore;                           // the last line on stderr
  };
  const std::vector<Case> cases = {
      {"a link to a file outside in an entry's place",
       [](const std::string& d) {
         fs::create_directories(d + "/TEXT");
         fs::create_symlink("../../v/secret", d + "/TEXT/MODEL");
       },
       "Unable to write to DIR/TEXT/MODEL: it is a symbolic link, not a regular file", "no file written"},
      {"a link to a file that does not exist yet",
       [](const std::string& d) {
         fs::create_directories(d + "/TEXT");
         fs::create_symlink("../../v/new", d + "/TEXT/MODEL");
       },
       "Unable to write to DIR/TEXT/MODEL: it is a symbolic link, not a regular file", "no file written"},
      {"a link to a folder outside in a section's place",
       [](const std::string& d) {
         fs::create_directories(d);
         fs::create_symlink("../v", d + "/TEXT");
       },
       "Unable to create the folder DIR/TEXT: it is a symbolic link, not a folder", "no file written"},
      {"a link to a folder that does not exist yet",
       [](const std::string& d) {
         fs::create_directories(d);
         fs::create_symlink("../v/later", d + "/TEXT");
       },
       "Unable to create the folder DIR/TEXT: it is a symbolic link, not a folder", "no file written"},
      {"a FIFO in an entry's place",
       [](const std::string& d) {
         fs::create_directories(d + "/TEXT");
         ASSERT_EQ(::mkfifo((d + "/TEXT/MODEL").c_str(), 0644), 0);
       },
       "Unable to write to DIR/TEXT/MODEL: it is a FIFO, not a regular file", "no file written"},
      {"a link in a later entry's place",
       [](const std::string& d) {
         fs::create_directories(d + "/SOUNDS");
         fs::create_symlink("../../v/secret", d + "/SOUNDS/OUCH");
       },
       "Unable to write to DIR/SOUNDS/OUCH: it is a symbolic link, not a regular file",
       "1 file(s) written before the failure: DIR/TEXT/MODEL"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const std::string wad = Build(dir, {{"TEXT", "MODEL", "[Model]\r\nname=x\r\n"}, {"SOUNDS", "OUCH", Wav(3000)}});
    WriteFile(dir.file("v/secret"), "precious");
    const std::string into = dir.file("d");
    c.plant(into);
    const auto outside = Snapshot(dir.file("v"));
    const auto planted = Snapshot(into);

    ToolResult r = RunTool(VESMER_CLI, {"extract", wad, into});
    EXPECT_EQ(r.status, 1);
    std::string said = c.said, before = c.writtenBefore;
    said.replace(said.find("DIR"), 3, into);
    if (before.find("DIR") != std::string::npos) before.replace(before.find("DIR"), 3, into);
    EXPECT_EQ(r.err, "vesmer-cli: " + said + "\nvesmer-cli: " + before + "\n");
    EXPECT_EQ(Snapshot(dir.file("v")), outside);
    // What was planted is still there as it was; only files extracted before the failure were added.
    auto now = Snapshot(into);
    if (before != "no file written") {
      EXPECT_EQ(now["TEXT/MODEL"], "[Model]\r\nname=x\r\n");
      now.erase("TEXT/MODEL");
      now.erase("TEXT");
    }
    EXPECT_EQ(now, planted);
  }

  // The folder given is the user's own: a link there is followed.
  TempDir dir;
  const std::string wad = Build(dir, {{"TEXT", "MODEL", "text"}});
  fs::create_directory(dir.file("real"));
  fs::create_symlink("real", dir.file("mine"));
  ToolResult r = RunTool(VESMER_CLI, {"extract", wad, dir.file("mine")});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(ReadFile(dir.file("real/TEXT/MODEL")), "text");
}
#endif

// A write that fails part way (here a file-size limit, as a full disk) removes the file it could not
// finish and the folders this extract made and left empty, and says what was written.
TEST(CliExtract, AFailedExtractLeavesOnlyTheFilesItFinished) {
  const std::string huge = Wav(8 << 20, 5);  // past the limit, however the shell counts its blocks
  struct Case {
    const char* what;
    std::vector<std::array<std::string, 3>> resources;
    std::vector<std::string> ownFolders;  // made by the user before
    std::map<std::string, std::string> left;
    const char* writtenBefore;
  };
  const std::vector<Case> cases = {
      {"the first file fails in a new folder", {{"BIG", "HUGE", huge}, {"A", "X", "x"}}, {}, {}, "no file written"},
      {"a later file fails in a section of its own",
       {{"A", "X", "first"}, {"A", "Y", "second"}, {"BIG", "HUGE", huge}, {"C", "Z", "never"}},
       {},
       {{"A", "(folder)"}, {"A/X", "first"}, {"A/Y", "second"}},
       "2 file(s) written before the failure: DIR/A/X, DIR/A/Y"},
      {"the user's own folders stay",
       {{"A", "X", "first"}, {"BIG", "HUGE", huge}},
       {"", "BIG"},
       {{"A", "(folder)"}, {"A/X", "first"}, {"BIG", "(folder)"}},
       "1 file(s) written before the failure: DIR/A/X"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const std::string wad = Build(dir, c.resources);
    const std::string into = dir.file("new/d");
    for (const std::string& f : c.ownFolders) fs::create_directories(into + "/" + f);
    ToolResult r = RunWithFileLimit({"extract", wad, into});
    EXPECT_EQ(r.status, 1);
    std::string before = c.writtenBefore;
    for (std::size_t at; (at = before.find("DIR")) != std::string::npos;) before.replace(at, 3, into);
    EXPECT_EQ(r.err, "vesmer-cli: Unable to write to " + into + "/BIG/HUGE: " + kFileTooLarge +
                         "\nvesmer-cli: " + before + "\n");
    EXPECT_EQ(Snapshot(into), c.left);
    // A folder the extract made for nothing goes, up to the one the user had.
    EXPECT_EQ(fs::exists(into), !c.left.empty() || !c.ownFolders.empty());
    EXPECT_EQ(fs::exists(dir.file("new")), fs::exists(into));
  }
}

// The whole entry is never held at once: a 256 MiB file costs what a small one does, give or take
// the pieces in flight, and well under 64 MiB in all.
TEST(CliExtract, EachEntryIsStreamedToItsFileInBoundedMemory) {
  TempDir dir;
  const std::string big = dir.file("big.wad");
  const std::string stream = ZeroStream(256);
  WriteFile(big, CraftArchive({{"TEXT"}, {"BIG", 0, static_cast<std::uint32_t>(stream.size())}}, stream));
  const std::string small = dir.file("small.wad");
  const std::string tiny = ZeroStream(1);
  WriteFile(small, CraftArchive({{"TEXT"}, {"BIG", 0, static_cast<std::uint32_t>(tiny.size())}}, tiny));

  const Measured few = RunMeasured(dir, {"extract", small, dir.file("few")});
  ASSERT_EQ(few.status, 0) << few.out;
  const Measured many = RunMeasured(dir, {"extract", big, dir.file("many")});
  ASSERT_EQ(many.status, 0) << many.out;
  EXPECT_EQ(fs::file_size(dir.file("many/TEXT/BIG")), 256u << 20);
  EXPECT_LT(many.residentKiB, few.residentKiB + (32 << 10))
      << "a small archive's extract took " << few.residentKiB << " KiB";
  EXPECT_LT(many.residentKiB, 64 << 10);
}

// 1 GiB and a MiB of zeros from a 1 MB archive: past the bound (64 x the archive's size, at least
// 1 GiB), refused before anything is written; --force writes it.
TEST(CliExtract, WritesNoMoreThanTheBoundUnlessForced) {
  TempDir dir;
  const std::string stream = ZeroStream(1025);
  const std::string wad = dir.file("bomb.wad");
  WriteFile(wad, CraftArchive({{"TEXT"}, {"BIG", 0, static_cast<std::uint32_t>(stream.size())}}, stream));
  const std::string into = dir.file("d");
  ToolResult r = RunTool(VESMER_CLI, {"extract", wad, into});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "vesmer-cli: " + wad +
                       ": extracting would write more than 1073741824 bytes (64 x the archive's size, at least "
                       "1 GiB); nothing was written; --force goes past the bound\n");
  EXPECT_FALSE(fs::exists(into));

  ToolResult forced = RunTool(VESMER_CLI, {"extract", wad, into, "--force"});
  ASSERT_EQ(forced.status, 0) << forced.err;
  EXPECT_EQ(forced.out, into + "/TEXT/BIG (1074790400 bytes)\n1 file(s) written\n");
  EXPECT_EQ(fs::file_size(into + "/TEXT/BIG"), 1025ull << 20);
  fs::remove(into + "/TEXT/BIG");

  EXPECT_NE(RunTool(VESMER_CLI, {"extract", "--help"}).out.find("--force"), std::string::npos);
}

// list prints the table whatever the streams inflate to: past its budget of inflated bytes it no
// longer inflates, and says so; --sizes inflates every stream.
TEST(CliExtract, ListInflatesWithinABudget) {
  TempDir dir;
  const std::string big = ZeroStream(300), small = Compress2("small");
  const std::string wad = dir.file("a.wad");
  WriteFile(wad,
            CraftArchive({{"TEXT"},
                          {"FIRST", 0, static_cast<std::uint32_t>(small.size())},
                          {"BIG", static_cast<std::uint32_t>(small.size()), static_cast<std::uint32_t>(big.size())},
                          {"AFTER", static_cast<std::uint32_t>(small.size() + big.size()),
                           static_cast<std::uint32_t>(small.size())}},
                         small + big + small));
  ToolResult text = RunTool(VESMER_CLI, {"list", wad});
  ASSERT_EQ(text.status, 0) << text.err;
  std::vector<std::string> sizes;  // the last column of each resource's line
  for (std::size_t at = 0, end; (end = text.out.find('\n', at)) != std::string::npos; at = end + 1) {
    const std::string line = text.out.substr(at, end - at);
    if (line.find("resource") != std::string::npos) sizes.push_back(line.substr(line.rfind(' ') + 1));
  }
  EXPECT_EQ(sizes, (std::vector<std::string>{"5", "?", "?"})) << text.out;
  EXPECT_EQ(text.err,
            "vesmer-cli: note: 2 resource(s) not inflated: their sizes would take more than 268435456 "
            "inflated bytes to learn (--sizes inflates every stream)\n");

  ToolResult json = RunTool(VESMER_CLI, {"list", wad, "--json"});
  ASSERT_EQ(json.status, 0) << json.err;
  const QJsonArray records = QJsonDocument::fromJson(QByteArray::fromStdString(json.out)).array();
  ASSERT_EQ(records.size(), 4);
  EXPECT_EQ(records[1].toObject()["size"].toInteger(), 5);
  EXPECT_TRUE(records[2].toObject()["size"].isNull());
  EXPECT_TRUE(records[3].toObject()["size"].isNull());

  ToolResult all = RunTool(VESMER_CLI, {"list", wad, "--sizes", "--json"});
  ASSERT_EQ(all.status, 0) << all.err;
  EXPECT_EQ(all.err, "");
  const QJsonArray full = QJsonDocument::fromJson(QByteArray::fromStdString(all.out)).array();
  EXPECT_EQ(full[2].toObject()["size"].toInteger(), 300ll << 20);
  EXPECT_EQ(full[3].toObject()["size"].toInteger(), 5);
}
