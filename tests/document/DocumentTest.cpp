// The model document: opening a description file and finding the pictures it names.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "document/ModelDocument.h"
#include "model/ModelFixture.h"
#include "platform/FileIO.h"
#include "platform/Messages.h"
#include "support/HeldFile.h"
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
            "[Gibs]\r\nResource=gibs\r\nMask=N/A\r\n[WalkAnim]\r\nresource=walk\r\nmask=" +
                dir.file("elsewhere/m.tga") + "\r\n[DieAnim]\r\nresource=gone\r\n");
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
  // An animation's pictures wait until it is shown.
  EXPECT_TRUE(doc.WaitsForDecode(0));
  EXPECT_FALSE(doc.Stores.AnimationSheets[0].Loaded);
  EXPECT_FALSE(doc.WaitsForDecode(1)) << "its sheet is not there";
  doc.EnsureDecoded(0);
  EXPECT_FALSE(doc.WaitsForDecode(0));
  EXPECT_EQ(doc.Stores.AnimationSheets[0].Width, 128);
  EXPECT_EQ(doc.Stores.AnimationMasks[0].Width, 128);
  EXPECT_FALSE(doc.Stores.AnimationSheets[1].Loaded);
}

// The window asks whether a typed name is a picture before it reads it: the answer is where a load
// would find one.
TEST(ModelDocument, APictureExistsByItsNameOrInTheModelsFolderAsALoadFindsIt) {
  TempDir dir;
  WriteFile(dir.file("hero/walk.tga"), Tga(64, 64));
  WriteFile(dir.file("hero/DIE.TGA"), Tga(64, 64));
  WriteFile(dir.file("elsewhere/run.tga"), Tga(64, 64));
  WriteFile(dir.file("cwd/jump.tga"), Tga(64, 64));
  InFolder here(dir.path() / "cwd");
  ModelDocument doc;
  doc.Folder = dir.file("hero/");
  const struct {
    std::string name;
    bool there;
  } cases[] = {
      {dir.file("elsewhere/run.tga"), true},  // by its name
      {"walk.tga", true},                     // in the model's folder
      {"die.tga", true},                      // in another letter case
      {"jump.tga", true},                     // beside the process, as the name is taken
      {"gone.tga", false},
      {dir.file("hero"), false},  // a folder is no picture
      {"", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(doc.PictureExists(c.name), c.there) << c.name;
    TTGAFile store;
    EXPECT_EQ(doc.LoadPicture(store, c.name), c.there) << c.name;
  }
  doc.Folder.clear();  // before a model was opened: by the name alone
  EXPECT_FALSE(doc.PictureExists("walk.tga"));
  EXPECT_TRUE(doc.PictureExists("jump.tga"));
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

#ifndef _WIN32  // links need a privilege on Windows, which a user seldom has
// Opened through a symbolic link, a model finds its pictures beside the file the link names.
TEST(ModelDocument, OpenedThroughALinkItLooksBesideTheLinkedFile) {
  const EditorCatalogue cat = SmallCatalogue();
  TempDir dir;
  WriteFile(dir.file("real/hero.txt"), "[WalkAnim]\r\nresource=walk\r\n");
  WriteFile(dir.file("real/walk.tga"), Tga(128, 64));
  std::filesystem::create_directories(dir.file("links"));
  std::filesystem::create_symlink("../real/hero.txt", dir.file("links/hero.txt"));
  std::filesystem::create_symlink(dir.file("links/hero.txt"), dir.file("links/again.txt"));  // a chain
  for (const char* link : {"links/hero.txt", "links/again.txt"}) {
    ModelDocument doc;
    doc.New(cat);
    NullProgress progress;
    doc.Open(dir.file(link), cat, progress);
    EXPECT_TRUE(std::filesystem::equivalent(doc.Folder, dir.file("real"))) << link << ": " << doc.Folder;
    doc.LoadPictures(cat, progress);
    doc.EnsureDecoded(0);
    EXPECT_EQ(doc.Stores.AnimationSheets[0].Width, 128) << link;
  }
}
#endif

// Something in the file's place that cannot be read is an error, and the model stays as it was.
TEST(ModelDocument, AFileThatCannotBeReadLeavesTheModelAsItWas) {
  const EditorCatalogue cat = SmallCatalogue();
  TempDir dir;
  std::filesystem::create_directories(dir.file("folder.txt"));
  WriteFile(dir.file("secret.txt"), "[Model]\r\nname=Secret\r\n");
#ifdef _WIN32
  const HeldFile held(dir.file("secret.txt"));
  ASSERT_TRUE(held.Held());
  const bool readsAnyFile = false, fifos = false;
#else
  ASSERT_EQ(::mkfifo(dir.file("fifo.txt").c_str(), 0644), 0);
  ::chmod(dir.file("secret.txt").c_str(), 0);
  const bool readsAnyFile = ::geteuid() == 0, fifos = true;
#endif
  struct Case {
    const char* name;
    const char* reason;
  } cases[] = {{"folder.txt", "it is a folder, not a file"},
               {"fifo.txt", "it is not a regular file"},
               {"secret.txt", "Permission denied"}};
  for (const Case& c : cases) {
    if (std::string(c.name) == "secret.txt" && readsAnyFile) continue;  // root reads it all the same
    if (std::string(c.name) == "fifo.txt" && !fifos) continue;
    ModelDocument doc;
    doc.New(cat);
    doc.Model.Name = "Kept";
    doc.Folder = "before/";
    NullProgress progress;
    try {
      doc.Open(dir.file(c.name), cat, progress);
      ADD_FAILURE() << c.name << " was read";
    } catch (const EReadError& e) {
      EXPECT_EQ(std::string(e.what()), "Unable to read " + dir.file(c.name) + ": " + c.reason);
    }
    EXPECT_EQ(doc.Model.Name, "Kept") << c.name;
    EXPECT_EQ(doc.Folder, "before/") << c.name;
  }
  // A file that is not there still reads as a new one, as the open dialog may name it.
  ModelDocument doc;
  doc.New(cat);
  NullProgress progress;
  doc.Open(dir.file("new.txt"), cat, progress);
  EXPECT_EQ(doc.Model.Name, "N/A");
}

// What another writer did to the file since this document read or wrote it.
TEST(ModelDocument, ChangedOnDiskSeesOnlyAnotherWritersBytes) {
  const EditorCatalogue cat = SmallCatalogue();
  TempDir dir;
  const std::string path = dir.file("m.txt");
  WriteFile(path, "[Model]\r\nname=A\r\n");
  ModelDocument doc;
  doc.New(cat);
  NullProgress progress;
  doc.Open(path, cat, progress);
  EXPECT_FALSE(doc.ChangedOnDisk(path));
  WriteFile(path, "[Model]\r\nname=A\r\n");  // written again, the same bytes: no change
  EXPECT_FALSE(doc.ChangedOnDisk(path));
  WriteFile(path, "[Model]\r\nname=B\r\n");  // the same size, other bytes
  EXPECT_TRUE(doc.ChangedOnDisk(path));
  EXPECT_FALSE(doc.ChangedOnDisk(dir.file("other.txt")));  // another file is not this one
#ifndef _WIN32
  std::filesystem::create_symlink(path, dir.file("link.txt"));
  EXPECT_TRUE(doc.ChangedOnDisk(dir.file("link.txt")));  // the same file by another name
#endif
  doc.RememberOnDisk(path, std::string("[Model]\r\nname=B\r\n"));  // as a save of ours remembers it
  EXPECT_FALSE(doc.ChangedOnDisk(path));
  std::filesystem::remove(path);
  EXPECT_FALSE(doc.ChangedOnDisk(path));  // gone: the save makes it again

  // A file that was not there when it was opened, and is now.
  doc.Open(dir.file("fresh.txt"), cat, progress);
  EXPECT_FALSE(doc.ChangedOnDisk(dir.file("fresh.txt")));
  WriteFile(dir.file("fresh.txt"), "[Model]\r\n");
  EXPECT_TRUE(doc.ChangedOnDisk(dir.file("fresh.txt")));
  doc.New(cat);  // a new model belongs to no file
  EXPECT_FALSE(doc.ChangedOnDisk(dir.file("fresh.txt")));
}

TEST(ModelDocument, APictureNamedManyTimesIsDecodedOnceAndItsPixelsShared) {
  // One sheet serving as every picture of the model, by names that all find the same file, and one
  // refused file named twice.
  const EditorCatalogue cat = SmallCatalogue();
  TempDir dir;
  WriteFile(dir.file("m/model.txt"),
            "[Gibs]\r\nResource=all\r\nMask=ALL.TGA\r\n[WalkAnim]\r\nresource=" + dir.file("m/all.tga") +
                "\r\nmask=all\r\n[DieAnim]\r\nresource=bad\r\nmask=bad.tga\r\n");
  std::string sheet = TgaHeader32(128, 64);
  // Red is x in the bottom row (the file's first).
  for (int i = 0; i < 128 * 64; ++i) sheet += std::string{7, char(i >> 8), char(i), char(255)};
  WriteFile(dir.file("m/all.tga"), sheet);
  WriteFile(dir.file("m/bad.tga"), std::string(18, '\0') + "not a picture");
  ModelDocument doc;
  doc.New(cat);
  NullProgress progress;
  doc.Open(dir.file("m/model.txt"), cat, progress);
  std::vector<std::string> messages;
  {
    ScopedMessageSink sink([&](const std::string& m) { messages.push_back(m); });
    doc.LoadPictures(cat, progress);
    doc.EnsureDecoded(0);
    doc.EnsureDecoded(1);
  }
  ASSERT_EQ(messages.size(), 1u) << "the refusal said once, at open, and not again when shown";
  EXPECT_EQ(messages[0].substr(0, messages[0].find('\n')), TTGAFile::kTypeMessage);
  EXPECT_FALSE(doc.Stores.AnimationSheets[1].Loaded);
  EXPECT_FALSE(doc.Stores.AnimationMasks[1].Loaded);

  // Read only through const stores: a writable row would be a copy of its own.
  const ModelDocument& seen = doc;
  const TTGAFile* stores[] = {&seen.GibsImage, &seen.GibsMaskImage, &seen.Stores.AnimationSheets[0],
                              &seen.Stores.AnimationMasks[0]};
  for (const TTGAFile* store : stores) {
    ASSERT_TRUE(store->Loaded);
    EXPECT_EQ(store->Width, 128);
    EXPECT_EQ(store->Row(0), seen.GibsImage.Row(0)) << "one copy of the pixels";
  }
  // A store written to gets its own pixels; the others keep the file's.
  doc.Stores.AnimationMasks[0].Row(63)[5].Red = 99;
  const TTGAFile& mask = seen.Stores.AnimationMasks[0];
  EXPECT_NE(mask.Row(0), seen.GibsImage.Row(0));
  EXPECT_EQ(mask.Row(63)[5].Red, 99);
  EXPECT_EQ(mask.Row(63)[4].Red, 4);
  EXPECT_EQ(seen.GibsImage.Row(63)[5].Red, 5);
  EXPECT_EQ(seen.Stores.AnimationSheets[0].Row(63)[5].Red, 5);

  // The next load reads the files again: a changed picture is seen.
  std::string changed = sheet;
  changed[18 + 2] = 55;  // the bottom row's first red
  WriteFile(dir.file("m/all.tga"), changed);
  doc.LoadPictures(cat, progress);
  doc.EnsureDecoded(0);
  EXPECT_EQ(seen.Stores.AnimationSheets[0].Row(63)[0].Red, 55);
  EXPECT_EQ(seen.Stores.AnimationSheets[0].Row(63), seen.GibsImage.Row(63));
}

// Saved under a new name, a model keeps what its file holds beside the model: comments, keys and
// sections the editor does not know. Saved over another file, it merges into that one.
TEST(ModelDocument, ASaveUnderANewNameKeepsWhatTheModelDoesNotHold) {
  const EditorCatalogue cat = SmallCatalogue();
  TempDir dir;
  const std::string original = "; made by hand\n[Model]\nname=A\nmood=grim\n[Extra]\nkeep=1\n";
  WriteFile(dir.file("a.txt"), original);
  ModelDocument doc;
  doc.New(cat);
  NullProgress progress;
  doc.Open(dir.file("a.txt"), cat, progress);
  doc.Model.Name = "B";
  doc.Save(dir.file("b.txt"), cat);
  const std::string b = ReadFile(dir.file("b.txt"));
  for (const char* kept : {"; made by hand\n", "mood=grim\n", "[Extra]\nkeep=1\n", "name=B\n"})
    EXPECT_NE(b.find(kept), std::string::npos) << kept << " in\n" << b;
  EXPECT_EQ(ReadFile(dir.file("a.txt")), original);  // the file it came from is left as it was
  doc.Save(dir.file("c.txt"), cat);                  // from the file saved last
  EXPECT_NE(ReadFile(dir.file("c.txt")).find("[Extra]\nkeep=1\n"), std::string::npos);
  WriteFile(dir.file("other.txt"), "[Other]\nx=1\n");
  doc.Save(dir.file("other.txt"), cat);
  const std::string other = ReadFile(dir.file("other.txt"));
  EXPECT_NE(other.find("[Other]\nx=1\n"), std::string::npos);
  EXPECT_EQ(other.find("[Extra]"), std::string::npos);
  // A new model has no file to start from.
  doc.New(cat);
  doc.Save(dir.file("new.txt"), cat);
  EXPECT_EQ(ReadFile(dir.file("new.txt")).find("[Extra]"), std::string::npos);
}

// A picture the game's reader refuses is said once, with the reader's own words first, then which
// of the model's pictures it is and its file, then how to mend it.
TEST(ModelDocument, ARefusedPictureIsSaidWithWhatItIsItsFileAndTheFix) {
  const EditorCatalogue cat = SmallCatalogue();
  TempDir dir;
  WriteFile(dir.file("m/model.txt"),
            "[Gibs]\r\nResource=gibs\r\nMask=N/A\r\n[WalkAnim]\r\nresource=walk.png\r\nmask=walk_mask\r\n");
  WriteFile(dir.file("m/walk.png"), "\x89PNG\r\n\x1a\n" + std::string(40, '\0'));
  WriteFile(dir.file("m/walk_mask.tga"), TgaHeader(10, 4, 4, 24, 0) + std::string(8, '\0'));  // run-length coded
  WriteFile(dir.file("m/gibs.tga"), TgaHeader(2, 4, 4, 24, 0) + std::string(48, '\0'));       // bottom-left 24-bit
  ModelDocument doc;
  doc.New(cat);
  NullProgress progress;
  doc.Open(dir.file("m/model.txt"), cat, progress);
  std::vector<std::string> messages;
  ScopedMessageSink sink([&](const std::string& m) { messages.push_back(m); });
  doc.LoadPictures(cat, progress);
  const std::string m = dir.file("m/");
  const std::vector<std::string> expected = {
      std::string(TTGAFile::kDescriptorMessage) + "\nGibs picture: " + m +
          "gibs.tga\nSave it as a 32-bit uncompressed TGA, or convert it: vesmer-cli convert --force " + m +
          "gibs.tga " + m + "gibs.tga",
      std::string(TTGAFile::kTypeMessage) + "\nWalk sheet: " + m +
          "walk.png\nSave it as a 32-bit uncompressed TGA, or convert it: vesmer-cli convert " + m + "walk.png " + m +
          "walk.tga, then name " + m + "walk.tga in the model",
      std::string(TTGAFile::kTypeMessage) + "\nWalk mask: " + m +
          "walk_mask.tga\nSave it as a 32-bit uncompressed TGA, or convert it: vesmer-cli convert --mask --force " + m +
          "walk_mask.tga " + m + "walk_mask.tga",
  };
  EXPECT_EQ(messages, expected);

  // A store of the model's, or one loaded with a name the model holds, is named the same way.
  messages.clear();
  doc.LoadPicture(doc.Stores.AnimationMasks[0], "walk_mask");
  TTGAFile elsewhere;
  doc.LoadPicture(elsewhere, "walk.png");
  EXPECT_EQ(messages, (std::vector<std::string>{expected[2], expected[1]}));

  // Found from the current folder, the file is named whole: the command works from anywhere.
  messages.clear();
  InFolder in(dir.file("m"));
  doc.LoadPicture(elsewhere, "walk.png");
  std::string whole = expected[1];
#ifdef _WIN32
  // Made whole by the system, the name has its separator.
  for (std::size_t at; (at = whole.find("m/walk")) != std::string::npos;) whole[at + 1] = '\\';
#endif
  EXPECT_EQ(messages, std::vector<std::string>{whole});
}

// Opened by a name relative to the current folder, a model's folder is kept whole: its pictures are
// found wherever the program stands later, and a save elsewhere sees that they are not beside it.
TEST(ModelDocument, ARelativeNameGivesTheModelsWholeFolder) {
  const EditorCatalogue cat = SmallCatalogue();
  TempDir dir;
  WriteFile(dir.file("hero/hero.txt"), "[WalkAnim]\r\nresource=walk\r\n");
  WriteFile(dir.file("hero/walk.tga"), Tga(128, 64));
  std::filesystem::create_directories(dir.file("elsewhere"));
  ModelDocument doc;
  doc.New(cat);
  NullProgress progress;
  {
    InFolder in(dir.file("hero"));
    doc.Open("hero.txt", cat, progress);
  }
  EXPECT_TRUE(std::filesystem::path(doc.Folder).is_absolute()) << doc.Folder;
  // The folder itself ("."): Windows's equivalence test refuses a name ending in a separator.
  EXPECT_TRUE(std::filesystem::equivalent(doc.Folder + ".", dir.file("hero"))) << doc.Folder;
  InFolder away(dir.file("elsewhere"));
  doc.LoadPictures(cat, progress);
  doc.EnsureDecoded(0);
  EXPECT_EQ(doc.Stores.AnimationSheets[0].Width, 128);
}

// Decoded sheets and masks stay within the budget: the animation shown longest ago gives its pixels
// back first, and they are decoded again when it is shown again.
TEST(ModelDocument, DecodedPicturesStayWithinTheBudgetLeastRecentlyShownFirst) {
  EditorCatalogue cat = SmallCatalogue();
  const std::size_t kinds = cat.AnimationKinds.size();
  ASSERT_GE(kinds, 2u);
  TempDir dir;
  std::string text;
  for (std::size_t i = 0; i < kinds; ++i) {
    const std::string id = cat.AnimationKinds[i].ID;
    text += "[" + id + "Anim]\r\nresource=s" + std::to_string(i) + "\r\nmask=m" + std::to_string(i) + "\r\n";
    WriteFile(dir.file("m/s" + std::to_string(i) + ".tga"), Tga(128, 64));
    WriteFile(dir.file("m/m" + std::to_string(i) + ".tga"), Tga(128, 64));
  }
  WriteFile(dir.file("m/model.txt"), text);
  ModelDocument doc;
  doc.New(cat);
  NullProgress progress;
  doc.Open(dir.file("m/model.txt"), cat, progress);
  doc.LoadPictures(cat, progress);
  EXPECT_EQ(doc.DecodedBytes(), 0u);
  const std::size_t animationBytes = 2 * 128 * 64 * sizeof(TGAPixel);
  doc.PictureBudget = 2 * animationBytes;  // two animations' pictures
  auto decoded = [&] {
    std::vector<int> shown;
    for (std::size_t i = 0; i < kinds; ++i)
      if (doc.Stores.AnimationSheets[i].Loaded && doc.Stores.AnimationMasks[i].Loaded) shown.push_back(int(i));
    return shown;
  };
  doc.EnsureDecoded(0);
  doc.EnsureDecoded(1);
  EXPECT_EQ(decoded(), (std::vector<int>{0, 1}));
  EXPECT_EQ(doc.DecodedBytes(), 2 * animationBytes);
  doc.PictureBudget = animationBytes;
  doc.EnsureDecoded(0);  // shown again: 1 is now the one shown longest ago
  EXPECT_EQ(decoded(), (std::vector<int>{0}));
  EXPECT_TRUE(doc.WaitsForDecode(1));
  EXPECT_EQ(doc.DecodedBytes(), animationBytes);
  doc.EnsureDecoded(1);
  EXPECT_EQ(decoded(), (std::vector<int>{1}));
  EXPECT_EQ(doc.Stores.AnimationSheets[1].Width, 128);
  // A budget smaller than one animation still keeps the one shown.
  doc.PictureBudget = 1;
  doc.EnsureDecoded(1);
  EXPECT_EQ(decoded(), (std::vector<int>{1}));
}

// A store loaded by name while it waited holds what it was asked for: showing the animation then
// reads nothing again, and a refusal said by that load is not said a second time.
TEST(ModelDocument, ALoadByNameEndsTheWait) {
  const EditorCatalogue cat = SmallCatalogue();
  TempDir dir;
  WriteFile(dir.file("m/model.txt"), "[WalkAnim]\r\nresource=walk\r\nmask=walkm\r\n");
  WriteFile(dir.file("m/walk.tga"), Tga(128, 64));
  WriteFile(dir.file("m/walkm.tga"), Tga(128, 64));
  ModelDocument doc;
  doc.New(cat);
  NullProgress progress;
  doc.Open(dir.file("m/model.txt"), cat, progress);
  doc.LoadPictures(cat, progress);
  ASSERT_TRUE(doc.WaitsForDecode(0));
  std::vector<std::string> messages;
  ScopedMessageSink sink([&](const std::string& m) { messages.push_back(m); });
  WriteFile(dir.file("m/walkm.tga"), "not a picture");
  doc.LoadPicture(doc.Stores.AnimationMasks[0], "walkm", doc.Slot(PictureSlot::Mask, 0));
  EXPECT_EQ(messages.size(), 1u);
  EXPECT_TRUE(doc.WaitsForDecode(0)) << "the sheet still waits";
  doc.EnsureDecoded(0);
  EXPECT_EQ(messages.size(), 1u);
  EXPECT_TRUE(doc.Stores.AnimationSheets[0].Loaded);
  EXPECT_FALSE(doc.Stores.AnimationMasks[0].Loaded);
}

}  // namespace
}  // namespace vesmer
