// The model document: opening a description file and finding the pictures it names.
#include <gtest/gtest.h>

#include <filesystem>

#include "document/ModelDocument.h"
#include "model/ModelFixture.h"
#include "support/TgaHeader.h"

namespace vesmer {
namespace {

using namespace vesmer::testing;

std::string Tga(int w, int h) {
  std::string t = TgaHeader32(w, h);
  t.append(static_cast<std::size_t>(w) * h * 4, '\x7f');
  return t;
}

// Runs a test body with the process's current folder set to dir, as a relative name is taken.
struct InFolder {
  std::filesystem::path before = std::filesystem::current_path();
  explicit InFolder(const std::filesystem::path& dir) { std::filesystem::current_path(dir); }
  ~InFolder() { std::filesystem::current_path(before); }
};

TEST(ModelDocument, PicturesAreFoundByTheirNameThenInTheModelsFolderWithOneStepEach) {
  const EditorCatalogue cat = SmallCatalogue();
  TempDir dir;
  WriteFile(dir.file("models/hero/hero.txt"),
            "[Gibs]\r\nResource=gibs\r\nMask=N/A\r\n[WalkAnim]\r\nresource=walk\r\nmask=" + dir.file("elsewhere/m.tga") +
                "\r\n[DieAnim]\r\nresource=gone\r\n");
  WriteFile(dir.file("models/hero/gibs.tga"), Tga(8, 4));
  WriteFile(dir.file("models/hero/WALK.TGA"), Tga(128, 64));  // made on Windows: another letter case
  WriteFile(dir.file("elsewhere/m.tga"), Tga(128, 64));
  ModelDocument doc;
  doc.New(cat);
  RecordingProgress progress;
  doc.Open(dir.file("models/hero/hero.txt"), cat, progress);
  EXPECT_EQ(doc.Folder, dir.file("models/hero/"));
  progress.calls.clear();
  doc.LoadPictures(cat, progress);
  EXPECT_EQ(progress.calls, std::vector<std::string>(2 * 2 + 2, "step"));
  EXPECT_EQ(doc.GibsImage.Width, 8);
  EXPECT_FALSE(doc.GibsMaskImage.Loaded);
  EXPECT_EQ(doc.Stores.AnimationSheets[0].Width, 128);
  EXPECT_EQ(doc.Stores.AnimationMasks[0].Width, 128);
  EXPECT_FALSE(doc.Stores.AnimationSheets[1].Loaded);
}

TEST(ModelDocument, NotAvailableNeverNamesAFile) {
  const EditorCatalogue cat = SmallCatalogue();
  TempDir dir;
  // "N/A" with ".tga" added would be the file A.tga in a folder N, beside the process and the model.
  WriteFile(dir.file("N/A.tga"), Tga(4, 4));
  WriteFile(dir.file("model/N/A.tga"), Tga(4, 4));
  InFolder here(dir.path());
  ModelDocument doc;
  doc.New(cat);
  doc.Folder = dir.file("model/");
  ASSERT_EQ(doc.Model.GibsResource, "N/A");
  NullProgress progress;
  doc.LoadPictures(cat, progress);
  EXPECT_FALSE(doc.GibsImage.Loaded);
  TTGAFile store;
  ASSERT_TRUE(store.LoadFromFile(dir.file("model/N/A.tga")));
  EXPECT_FALSE(doc.LoadPicture(store, "N/A"));
  EXPECT_FALSE(store.Loaded);  // and what the store held is gone, as after any failed load
}

}  // namespace
}  // namespace vesmer
