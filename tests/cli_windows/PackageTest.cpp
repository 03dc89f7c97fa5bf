// vesmer-cli-windows.zip (scripts/package-windows) unpacked by Python's zipfile: the program runs from
// it on its own, finding the catalogue and the weapon sprites beside it, and draws as Linux's does.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/RunMeasured.h"
#include "support/RunTool.h"
#include "support/TempDir.h"

using namespace vesmer::testing;

TEST(Package, TheZipRunsOnItsOwn) {
  TempDir dir;
  const std::string zip = dir.file("vesmer-cli-windows.zip");
  const ToolResult packed = RunTool(VESMER_SOURCE_DIR "/scripts/package-windows", {zip});
  ASSERT_EQ(packed.status, 0) << packed.err;
  const ToolResult unpacked =
      RunTool("python3",
              {"-c", "import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])", zip, dir.file("")});
  ASSERT_EQ(unpacked.status, 0) << unpacked.err;
  const std::string folder = dir.file("vesmer-cli");
  EXPECT_TRUE(std::filesystem::is_regular_file(folder + "/README.txt"));

  // Run as a user runs it from the folder: Windows names, no catalogue named.
  const std::string wine = VESMER_SOURCE_DIR "/scripts/wine";
  const std::string out = dir.file("out.txt");
  EXPECT_EQ(RunMeasured({wine, "vesmer-cli.exe", "check", "demo\\demo.txt"}, out, out, folder).status, 0);
  EXPECT_EQ(ReadFile(out), "OK\n");
  ASSERT_EQ(RunMeasured({wine, "vesmer-cli.exe", "render", "demo\\demo.txt", "--animation", "Walk", "--weapon",
                         "shotgun", "--out", "walk.png"},
                        out, out, folder)
                .status,
            0)
      << ReadFile(out);
  EXPECT_EQ(ReadFile(out), "");  // the weapon sprite was found
  ASSERT_EQ(RunMeasured({VESMER_LINUX_CLI, "render", "demo/demo.txt", "--catalogue", "vesmer.ini", "--animation",
                         "Walk", "--weapon", "shotgun", "--out", "linux.png"},
                        out, out, folder)
                .status,
            0)
      << ReadFile(out);
  EXPECT_TRUE(ReadFile(folder + "/walk.png") == ReadFile(folder + "/linux.png"));
}
