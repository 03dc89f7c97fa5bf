#include <gtest/gtest.h>

#include <optional>

#include "platform/Paths.h"
#include "support/TempDir.h"

using namespace vesmer;
using vesmer::testing::TempDir;
using vesmer::testing::WriteFile;

TEST(Paths, FolderAndFileParts) {
  // Folder and file joined give the path back in each row. The cut falls after the last separator
  // of either kind, so a path without one is all file name.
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
  // Every name as it is on disk, the separators as given.
  EXPECT_EQ(found->string().substr(base.size()), "/Models/Walk.TGA");
}

TEST(Paths, Utf8NamesFoldTheLettersWindows1251HasInAFolderOfAnyScript) {
#ifdef _WIN32
  // The system's own lookup, which folds every letter it knows, Greek and accented ones too.
  constexpr bool kSystemFolds = true;
#else
  constexpr bool kSystemFolds = false;
#endif
  TempDir dir;
  // A folder Windows-1251 cannot name: the resolver takes it as it is.
  const std::string folder = dir.path().string() + "/Ωμέγα 模型 Café";
  const char* onDisk[] = {"Ґалка.TGA", "Їжак.wav",  "Ўзор.tga",   "Џем.tga",
                          "Ход.tga",   "Ωmega.tga", "Éclair.tga", "模型.tga"};
  for (const char* name : onDisk) WriteFile(folder + "/" + name, "x");
  struct Case {
    const char* lookup;
    const char* found;  // nullptr: not found
  } cases[] = {
      {"ґалка.tga", "Ґалка.TGA"},
      {"їжак.WAV", "Їжак.wav"},
      {"ЎЗОР.tga", "Ўзор.tga"},
      {"џем.TGA", "Џем.tga"},
      {"ХОД.tga", "Ход.tga"},
      {"模型.TGA", "模型.tga"},
      {"Ωmega.TGA", "Ωmega.tga"},
      // Letters Windows-1251 lacks compare exactly.
      {"ωmega.tga", kSystemFolds ? "Ωmega.tga" : nullptr},
      {"éclair.tga", kSystemFolds ? "Éclair.tga" : nullptr},
  };
  for (bool cached : {false, true}) {
    std::optional<ScopedResolverCache> listings;
    if (cached) listings.emplace();
    for (const Case& c : cases) {
      // The folder itself is looked up regardless of case too.
      auto found = ResolveFile(dir.path().string() + "/ΩΜΈΓΑ 模型 CAFé/" + c.lookup);
      EXPECT_EQ(found.has_value(), kSystemFolds && c.found) << "Greek capitals are not the small letters";
      found = ResolveFile(folder + "\\" + c.lookup);
      ASSERT_EQ(found.has_value(), c.found != nullptr) << c.lookup << (cached ? " (cached)" : "");
      if (c.found) {
        EXPECT_EQ(found->filename().string(), c.found) << c.lookup;
      }
    }
  }
  EXPECT_TRUE(FileExists(dir.path().string() + "/Ωμέγα 模型 CAFé/ход.TGA"));
}

TEST(Paths, NativePathsAreTheUtf8TextAndBack) {
#ifdef _WIN32
  // The wide form: UTF-16, a character beyond the first plane as a pair, separators as given.
  const std::string utf8 = "C:\\Ωμέγα/模型\\Ґалка 𝄞.tga";
  EXPECT_EQ(NativePath(utf8).native(), L"C:\\Ωμέγα/模型\\Ґалка \xD834\xDD1E.tga");
  EXPECT_EQ(FromNativePath(NativePath(utf8)), utf8);
  // A lone surrogate, which a Windows name may hold, has no UTF-8 form.
  EXPECT_EQ(FromNativePath(std::filesystem::path(std::wstring(L"C:\\a") + wchar_t(0xD800))), std::nullopt);
#else
  const std::string utf8 = "/tmp/Ωμέγα\\模型/Ґалка.tga";
  EXPECT_EQ(NativePath(utf8).native(), "/tmp/Ωμέγα/模型/Ґалка.tga");
  EXPECT_EQ(FromNativePath(NativePath("/tmp/Ωμέγα/模型/x")), "/tmp/Ωμέγα/模型/x");
  // Bytes that are not UTF-8 still name the same file after a round trip.
  EXPECT_EQ(FromNativePath(std::filesystem::path("/tmp/\xFF\xD5")), "/tmp/\xFF\xD5");
#endif
}

TEST(Paths, ExecutableFolderEndsWithASeparator) {
  std::string folder = ExecutableFolder();
  // Stops the test on an empty string, for which back() is undefined.
  ASSERT_FALSE(folder.empty());
  EXPECT_TRUE(IsFolderSeparator(folder.back()));
}
