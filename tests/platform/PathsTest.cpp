#include <gtest/gtest.h>

#include "platform/Paths.h"
#include "support/TempDir.h"

using namespace vesmer;
using vesmer::testing::TempDir;
using vesmer::testing::WriteFile;

TEST(Paths, FolderAndFileParts) {
  struct Case {
    const char* path;
    const char* folder;
    const char* file;
  } cases[] = {
      {"C:\\models\\Walk.tga", "C:\\models\\", "Walk.tga"},
      {"/home/u/m/walk.tga", "/home/u/m/", "walk.tga"},
      {"mixed/sub\\x.txt", "mixed/sub\\", "x.txt"},
      {"plain", "", "plain"},
      {"", "", ""},
      {"dir/", "dir/", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FolderPart(c.path), c.folder) << c.path;
    EXPECT_EQ(FileNamePart(c.path), c.file) << c.path;
  }
}

TEST(Paths, ResolverFindsNamesRegardlessOfCaseAndSeparator) {
  TempDir dir;
  WriteFile(dir.file("Models/Walk.TGA"), "x");
  const std::string base = dir.path().string();
  EXPECT_TRUE(FileExists(base + "/Models/Walk.TGA"));
  EXPECT_TRUE(FileExists(base + "\\models\\walk.tga"));
  EXPECT_TRUE(FileExists(base + "/MODELS/walk.Tga"));
  EXPECT_FALSE(FileExists(base + "/Models/Walk"));
  EXPECT_FALSE(FileExists(base + "/Models"));  // folders are not files
  EXPECT_FALSE(FileExists(""));
  EXPECT_FALSE(FileExists("N/A"));
  auto found = ResolveFile(base + "/models/WALK.tga");
  ASSERT_TRUE(found);
  EXPECT_EQ(found->filename().string(), "Walk.TGA");
}

TEST(Paths, Cp1251NamesReachTheFileSystemAsUtf8) {
  TempDir dir;
  WriteFile((dir.path() / "\xD0\xA5\xD0\xBE\xD0\xB4.tga").string(), "x");  // "Ход.tga" in UTF-8
  EXPECT_TRUE(FileExists(dir.path().string() + "/\xD5\xEE\xE4.tga"));        // the same in CP1251
  EXPECT_TRUE(FileExists(dir.path().string() + "/\xF5\xEE\xE4.TGA"));        // lower-case Cyrillic
}

TEST(Paths, ExecutableFolderEndsWithASeparator) {
  std::string folder = ExecutableFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_TRUE(IsFolderSeparator(folder.back()));
}
