// A model's files copied along when it is saved into another folder.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "document/CarryFiles.h"
#include "platform/FileIO.h"
#include "support/TempDir.h"

namespace vesmer {
namespace {

using namespace vesmer::testing;

TEST(CarryFiles, EachFileLandsUnderItsOwnNameAndOneAlreadyThereIsKept) {
  TempDir dir;
  WriteFile(dir.file("old/stand.tga"), "sheet");
  WriteFile(dir.file("sounds/pain1.wav"), "pain");
  WriteFile(dir.file("old/gibs.tga"), "new gibs");
  WriteFile(dir.file("new/gibs.tga"), "the user's own gibs");
  // The sources come from two folders and land side by side under their bare names. The target
  // folder is given with its closing slash.
  CopyFilesInto({dir.file("old/stand.tga"), dir.file("sounds/pain1.wav"), dir.file("old/gibs.tga")}, dir.file("new/"));
  EXPECT_EQ(ReadFile(dir.file("new/stand.tga")), "sheet");
  EXPECT_EQ(ReadFile(dir.file("new/pain1.wav")), "pain");
  EXPECT_EQ(ReadFile(dir.file("new/gibs.tga")), "the user's own gibs");
  EXPECT_EQ(ReadFile(dir.file("old/stand.tga")), "sheet");  // copied, not moved
}

TEST(CarryFiles, AFailedCopyNamesItsTargetAndKeepsTheCopiesBeforeIt) {
  TempDir dir;
  WriteFile(dir.file("old/a.tga"), "a");
  WriteFile(dir.file("old/c.tga"), "c");
  std::filesystem::create_directories(dir.file("new"));
  const std::vector<std::string> sources = {dir.file("old/a.tga"), dir.file("old/gone.tga"), dir.file("old/c.tga")};
  try {
    CopyFilesInto(sources, dir.file("new/"));
    FAIL() << "a missing source was copied";
  } catch (const EWriteError& e) {
    EXPECT_EQ(std::string(e.what()).rfind("Unable to write to " + dir.file("new/gone.tga") + ": ", 0), 0u) << e.what();
  }
  EXPECT_EQ(ReadFile(dir.file("new/a.tga")), "a");
  EXPECT_FALSE(std::filesystem::exists(dir.file("new/c.tga")));  // nothing after the failure

#ifndef _WIN32  // a read-only folder still takes new files on Windows
  // A folder that does not take files: the first copy fails.
  if (geteuid() != 0) {  // root writes anywhere
    ASSERT_EQ(chmod(dir.file("new").c_str(), 0555), 0);
    EXPECT_THROW(CopyFilesInto({dir.file("old/c.tga")}, dir.file("new/")), EWriteError);
    chmod(dir.file("new").c_str(), 0755);
  }
#endif
  EXPECT_THROW(CopyFilesInto({dir.file("old/c.tga")}, dir.file("no-such-folder/")), EWriteError);
}

}  // namespace
}  // namespace vesmer
