/*
 * Reads catalogue files, nearly all written on the spot into temporary folders, with ReadCatalogue
 * and checks what comes back: the catalogue, the stores, the progress calls and the messages. Read
 * gathers the first three, and ReadFrom fills it from a seeded generator, so colours drawn at
 * random repeat from run to run. Cases that need the return value call ReadCatalogue themselves,
 * with a Said alive beforehand to catch the messages. Sprites are looked up from the current
 * folder too, so the cases about them move the whole process with CurrentFolder once their files
 * are written.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "catalogue/EditorCatalogue.h"
#include "model/ModelFixture.h"
#include "platform/Messages.h"
#include "support/HeldFile.h"
#include "support/TgaHeader.h"

using namespace vesmer;
using namespace vesmer::testing;

namespace {
// Everything one call of ReadCatalogue fills. A fresh one is made for each reading, because the
// tests compare the recorded progress calls as a whole list.
struct Read {
  EditorCatalogue cat;
  AnimationStores stores;
  RecordingProgress progress;
};

// Drops ReadCatalogue's bool result, so it suits cases that look only at what was filled in. The
// default seed is enough unless a case has to predict the colours drawn.
void ReadFrom(Read& r, const std::string& path, unsigned seed = 1) {
  std::mt19937 random(seed);
  ReadCatalogue(path, r.cat, r.stores, r.progress, random);
}

// A 1 x 1 32-bit picture.
std::string TinyTga() { return TgaHeader32(1, 1) + std::string("\x0A\x14\x1E\x28", 4); }

// Moves the process to another folder for the length of a scope. The current folder belongs to the
// whole process, so it has to be put back even when an ASSERT leaves the test early. Declared
// after the TempDir, it is destroyed before it, and the process has left the folder by then.
class CurrentFolder {
 public:
  // The old folder is taken in the initialiser list, which runs before the body changes folder;
  // read any later, it would be the new one.
  explicit CurrentFolder(const std::filesystem::path& p) : old_(std::filesystem::current_path()) {
    std::filesystem::current_path(p);
  }
  ~CurrentFolder() { std::filesystem::current_path(old_); }

 private:
  std::filesystem::path old_;
};
}  // namespace

TEST(Catalogue, WithoutAFileEverythingTakesItsDefault) {
  Read r;
  ReadFrom(r, "/no/such/vesmer.ini");
  EXPECT_TRUE(r.cat.AnimationKinds.empty());
  EXPECT_TRUE(r.cat.WeaponKinds.empty());
  // No file is not the same as a count of nothing: here there is one suffix and one level name,
  // while SuffixN=-2 or Die=0 leaves the list empty (NegativeCountsReadAsNone).
  EXPECT_EQ(r.cat.Suffixes, std::vector<std::string>{""});
  EXPECT_EQ(r.cat.PainLevelNames, std::vector<std::string>{"N/A"});
  EXPECT_EQ(r.cat.DieLevelNames, std::vector<std::string>{"N/A"});
  // Progress is started even when there is nothing to load, with a total of 0 and no step after
  // it.
  EXPECT_EQ(r.progress.calls, std::vector<std::string>{"start 0"});
  EXPECT_EQ(r.cat.InterfaceText("btnBg", "Цвет фона"), "Цвет фона");
}

TEST(Catalogue, ReadsEveryKeyInOrder) {
  TempDir dir;
  WriteFile(dir.file("vesmer.ini"),
            "[General]\r\nbg_R=300\r\nbg_G=0x10\r\nbg_B=$FF\r\np_R=1\r\np_G=2\r\np_B=-1\r\n"
            "Animations=2\r\nWeapons=1\r\nSuffixN=2\r\nSuffix0=_a\r\nSuffix1=_b\r\nDie=1\r\nPain=2\r\n"
            "[Animations]\r\nA1ID=Walk\r\nA1Name=\xD5\xEE\xE4\xFC\xE1\xE0\r\nA1Suffix=1\r\nA1ShowWeapon=1\r\n"
            "A2ID=Die\r\nA2Suffix=7\r\nA2ShowWeapon=2\r\n"
            "[Weapons]\r\nW1ID=pistol\r\nW1Name=Pistol\r\nW1X=4\r\nW1Y=-5\r\n"
            "[Pain]\r\nP1=Light\r\n[Die]\r\nD1=Normal\r\n"
            "[Interface]\r\nlabel4=Replaced\r\nbtnBg=\xD6\xE2\xE5\xF2 \x98\r\n");
  Read r;
  ReadFrom(r, dir.file("vesmer.ini"));
  EXPECT_EQ(r.cat.BackgroundColour, RGBColour(44, 16, 255));  // 300 keeps its low byte
  // p_B=-1 keeps its low byte as 300 does: 300 - 256 = 44 above, and -1 becomes 255.
  EXPECT_EQ(r.cat.PlayerColour, RGBColour(1, 2, 255));
  EXPECT_EQ(r.cat.Suffixes, (std::vector<std::string>{"_a", "_b"}));
  ASSERT_EQ(r.cat.AnimationKinds.size(), 2u);
  EXPECT_EQ(r.cat.AnimationKinds[0].ID, "Walk");
  EXPECT_EQ(r.cat.AnimationKinds[0].Name, "Ходьба");
  EXPECT_EQ(r.cat.AnimationKinds[0].SuffixIndex, 1);
  EXPECT_TRUE(r.cat.AnimationKinds[0].ShowWeapon);
  EXPECT_EQ(r.cat.AnimationKinds[1].Name, "N/A");
  EXPECT_EQ(r.cat.AnimationKinds[1].SuffixIndex, 1);  // clamped into the suffixes
  EXPECT_FALSE(r.cat.AnimationKinds[1].ShowWeapon);   // only 1 is true
  ASSERT_EQ(r.cat.WeaponKinds.size(), 1u);
  EXPECT_EQ(r.cat.WeaponKinds[0].ID, "pistol");
  EXPECT_EQ(r.cat.WeaponKinds[0].GripX, 4);
  EXPECT_EQ(r.cat.WeaponKinds[0].GripY, -5);
  // One sprite slot for each suffix, whether or not a file was found for it; no picture exists in
  // this folder.
  EXPECT_EQ(r.cat.WeaponKinds[0].Sprites.size(), 2u);
  EXPECT_EQ(r.stores.AnimationSheets.size(), 2u);
  EXPECT_EQ(r.stores.AnimationMasks.size(), 2u);
  // Pain=2 sets the length and only P1 is given, so the second name is filled with N/A.
  EXPECT_EQ(r.cat.PainLevelNames, (std::vector<std::string>{"Light", "N/A"}));
  EXPECT_EQ(r.cat.DieLevelNames, (std::vector<std::string>{"Normal"}));
  // 2 x A + W x S steps.
  std::vector<std::string> expected{"start 6"};
  // Two kinds and one weapon with two suffixes: 2 x 2 + 1 x 2 = 6 steps, all reported although
  // there is no sprite to load.
  expected.insert(expected.end(), 6, "step");
  EXPECT_EQ(r.progress.calls, expected);
  EXPECT_EQ(r.cat.InterfaceText("Label4", "old"), "Replaced");
  // 0x98 has no character in Windows-1251. It is kept as U+0098, which is C2 98 in UTF-8, instead
  // of being dropped or spoiling the rest of the text.
  EXPECT_EQ(r.cat.InterfaceText("btnBg", "old"), "Цвет \xC2\x98");
}

TEST(Catalogue, RandomDefaultsAreDrawnEvenForKeysThatArePresent) {
  TempDir dir;
  WriteFile(dir.file("vesmer.ini"), "[General]\nbg_R=1\nbg_G=2\nbg_B=3\n");
  Read r;
  ReadFrom(r, dir.file("vesmer.ini"), 42);
  // The same seed replays the generator beside the reader. One draw more or less before the
  // player's colour would shift the values and fail the last comparison.
  std::mt19937 random(42);
  std::uniform_int_distribution<int> byte(0, 255);
  for (int i = 0; i < 3; ++i) byte(random);  // drawn for the background, then not used
  // Declarators are evaluated from left to right, so red, green and blue are drawn in that order.
  // Written as arguments of RGBColour, the order of the three draws would be unspecified.
  int pr = byte(random), pg = byte(random), pb = byte(random);
  EXPECT_EQ(r.cat.BackgroundColour, RGBColour(1, 2, 3));
  EXPECT_EQ(r.cat.PlayerColour, RGBColour(pr, pg, pb));
}

TEST(Catalogue, NegativeCountsReadAsNone) {
  TempDir dir;
  WriteFile(dir.file("vesmer.ini"), "[General]\nAnimations=-3\nWeapons=-1\nSuffixN=-2\nPain=-1\nDie=0\n");
  Read r;
  ReadFrom(r, dir.file("vesmer.ini"));
  EXPECT_TRUE(r.cat.AnimationKinds.empty());
  EXPECT_TRUE(r.cat.WeaponKinds.empty());
  EXPECT_TRUE(r.cat.Suffixes.empty());
  EXPECT_TRUE(r.cat.PainLevelNames.empty());
  EXPECT_TRUE(r.cat.DieLevelNames.empty());
}

TEST(Catalogue, WeaponSpritesComeFromTheCurrentFolderThenTheCataloguesFolder) {
  TempDir dir;
  const std::string ini =
      "[General]\nWeapons=2\nSuffixN=2\nSuffix0=_a\nSuffix1=_b\n[Weapons]\nW1ID=pistol\nW2ID=rifle\n";
  WriteFile(dir.file("cat/vesmer.ini"), ini);
  WriteFile(dir.file("cat/Weapons/rifle_b.tga"), TinyTga());    // only beside the catalogue
  // Found for weapon pistol with suffix _a: the folder, the name and the extension are all matched
  // whatever their letter case.
  WriteFile(dir.file("work/weapons/Pistol_A.TGA"), TinyTga());  // in the current folder, other case
  // A decoy under the name that the current folder also has. It cannot load, so a loaded sprite
  // shows which of the two files was taken.
  WriteFile(dir.file("cat/Weapons/pistol_a.tga"), "not a picture");
  std::filesystem::create_directories(dir.file("work"));
  CurrentFolder cwd(dir.path() / "work");
  Read r;
  ReadFrom(r, dir.file("cat/vesmer.ini"));
  const auto& w = r.cat.WeaponKinds;
  EXPECT_TRUE(w[0].Sprites[0].Loaded);   // the current folder wins
  EXPECT_FALSE(w[0].Sprites[1].Loaded);  // nowhere: stays empty
  EXPECT_FALSE(w[1].Sprites[0].Loaded);
  EXPECT_TRUE(w[1].Sprites[1].Loaded);
  EXPECT_EQ(w[1].Sprites[1].Width, 1);
}

TEST(Catalogue, TextsAreUtf8AndSpritesLoadFromAFolderOfAnyScript) {
  TempDir dir;
  const std::string folder = dir.file("Ωμέγα 模型 Café");
  WriteFile(folder + "/vesmer.ini",
            "[General]\nWeapons=1\nSuffixN=2\nSuffix0=\nSuffix1=_\xE2\xE2\xE5\xF0\xF5\nPain=1\n"
            "[Weapons]\nW1ID=\xCF\xE8\xF1\xF2\xEE\xEB\xE5\xF2\nW1Name=\xA5\xE0\xEB\xEA\xE0\n"
            "[Pain]\nP1=\xCB\xB8\xE3\xEA\xE0\xFF\n");
  // The letter case differs from the ID Пистолет and the suffix _вверх on purpose: matching has to
  // fold Cyrillic letters as well as Latin ones.
  WriteFile(folder + "/weapons/пистолет.TGA", TinyTga());
  WriteFile(folder + "/weapons/ПИСТОЛЕТ_ВВЕРХ.tga", TinyTga());
  std::filesystem::create_directories(dir.file("elsewhere"));
  // There is no weapons folder here, so both sprites can come only from the catalogue's own
  // folder.
  CurrentFolder cwd(dir.path() / "elsewhere");
  Read r;
  ReadFrom(r, folder + "/vesmer.ini");
  ASSERT_EQ(r.cat.WeaponKinds.size(), 1u);
  EXPECT_EQ(r.cat.WeaponKinds[0].ID, "Пистолет");
  EXPECT_EQ(r.cat.WeaponKinds[0].Name, "Ґалка");
  EXPECT_EQ(r.cat.Suffixes, (std::vector<std::string>{"", "_вверх"}));
  EXPECT_EQ(r.cat.PainLevelNames, std::vector<std::string>{"Лёгкая"});
  EXPECT_TRUE(r.cat.WeaponKinds[0].Sprites[0].Loaded);
  EXPECT_TRUE(r.cat.WeaponKinds[0].Sprites[1].Loaded);
}

namespace {
// Messages said while it lives.
struct Said {
  // Declared before the sink, so the list exists before the first message can arrive and outlives
  // the sink. The sink's lambda holds this object's address, so a Said has to stay where it was
  // made.
  std::vector<std::string> messages;
  ScopedMessageSink sink{[this](const std::string& text) { messages.push_back(text); }};
};
}  // namespace

// A sprite that is there but cannot be opened must not stop the reading (and with it every command
// and the editor's start-up): it stays empty, the reason said once, the other sprites load.
TEST(Catalogue, ASpriteThatCannotBeOpenedStaysEmptyAndTheReadingGoesOn) {
  TempDir dir;
  WriteFile(dir.file("vesmer.ini"),
            "[General]\nWeapons=2\nPain=1\n[Weapons]\nW1ID=pistol\nW2ID=rifle\n[Pain]\nP1=Light\n");
  WriteFile(dir.file("Weapons/rifle.tga"), TinyTga());
  const std::string locked = dir.file("Weapons/pistol.tga");
#ifdef _WIN32
  WriteFile(locked, TinyTga());
  const HeldFile held(locked);
  ASSERT_TRUE(held.Held());
#else
  // Taking all permissions away stops an ordinary user, but not root, so the two need different
  // files that refuse to open.
  if (::geteuid() != 0) {
    WriteFile(locked, TinyTga());
    std::filesystem::permissions(locked, std::filesystem::perms::none);
  } else {
    // Root reads any ordinary file; a write-only kernel setting refuses even root.
    const std::filesystem::path refusing = "/proc/sys/vm/compact_memory";
    if (!std::filesystem::is_regular_file(refusing)) GTEST_SKIP() << "no file here that refuses to open";
    // The link gives the refusing file the sprite's name; opening it follows the link and fails
    // there.
    std::filesystem::create_symlink(refusing, locked);
  }
#endif
  std::filesystem::create_directories(dir.file("elsewhere"));
  CurrentFolder cwd(dir.path() / "elsewhere");
  Said said;
  Read r;
  std::mt19937 random(1);
  // An unreadable sprite does not count as a failed reading: the result is still true, unlike for
  // counts that are out of bounds.
  EXPECT_TRUE(ReadCatalogue(dir.file("vesmer.ini"), r.cat, r.stores, r.progress, random));
  ASSERT_EQ(r.cat.WeaponKinds.size(), 2u);
  EXPECT_FALSE(r.cat.WeaponKinds[0].Sprites[0].Loaded);
  EXPECT_TRUE(r.cat.WeaponKinds[1].Sprites[0].Loaded);
  EXPECT_EQ(r.cat.PainLevelNames, std::vector<std::string>{"Light"});  // read after the sprites
  ASSERT_EQ(said.messages.size(), 1u);
  EXPECT_NE(said.messages[0].find("Cannot open file"), std::string::npos) << said.messages[0];
  EXPECT_NE(said.messages[0].find("pistol.tga"), std::string::npos) << said.messages[0];
}

// Each count and the two products that become memory are bounded; beyond them the catalogue is
// refused with its reason and comes out as for a missing file, so the editor can still start.
TEST(Catalogue, CountsBeyondTheBoundsAreRefusedAndReadAsNoFile) {
  // One set of [General] lines and the outcome expected of it.
  struct Case {
    const char* counts;
    const char* reason;  // in the message; nullptr: read as it is
  };
  // A single count may reach 1024 animations, 1024 weapons or 64 suffixes, and a product 65536. 64
  // x 1024 is exactly that and is read; 65 x 1024 = 66560 is refused although both counts are
  // allowed. Weapons by suffixes cannot pass 65536 while each count is within its own bound, as
  // 1024 x 64 is the most.
  const Case cases[] = {
      {"Animations=30\nWeapons=30\nSuffixN=3\n", nullptr},
      {"Animations=64\nWeapons=1024\nSuffixN=64\n", nullptr},  // both products exactly at their bound
      {"Animations=1025\n", "Animations=1025"},
      {"Weapons=1025\nSuffixN=1\n", "Weapons=1025"},
      {"SuffixN=65\n", "SuffixN=65"},
      {"Weapons=65535\nSuffixN=65535\n", "Weapons=65535"},
      {"Animations=2147483647\nWeapons=2147483647\nSuffixN=2147483647\n", "Animations=2147483647"},
      {"Weapons=1024\nSuffixN=65\n", "SuffixN=65"},
      {"Animations=1024\nWeapons=64\n", nullptr},
      {"Weapons=1024\nSuffixN=64\nAnimations=65\n", "Animations=65 x Weapons=1024 asks for 66560 point lists"},
      {"Animations=1000\nWeapons=66\n", "66000 point lists"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.counts);
    TempDir dir;
    // Pain=2 and the btnBg text are valid in every case. They show whether a refusal drops the
    // whole file or just the count at fault.
    WriteFile(dir.file("vesmer.ini"),
              std::string("[General]\nPain=2\n") + c.counts + "\n[Interface]\nbtnBg=Replaced\n");
    Said said;
    Read r;
    std::mt19937 random(1);
    const bool read = ReadCatalogue(dir.file("vesmer.ini"), r.cat, r.stores, r.progress, random);
    EXPECT_EQ(read, c.reason == nullptr);
    if (read) {
      EXPECT_TRUE(said.messages.empty());
      EXPECT_EQ(r.cat.PainLevelNames.size(), 2u);
      EXPECT_EQ(r.cat.InterfaceText("btnBg", "old"), "Replaced");
      continue;
    }
    ASSERT_EQ(said.messages.size(), 1u);
    EXPECT_NE(said.messages[0].find(dir.file("vesmer.ini")), std::string::npos) << said.messages[0];
    EXPECT_NE(said.messages[0].find(c.reason), std::string::npos) << said.messages[0];
    EXPECT_TRUE(r.cat.AnimationKinds.empty());
    EXPECT_TRUE(r.cat.WeaponKinds.empty());
    EXPECT_EQ(r.cat.Suffixes, std::vector<std::string>{""});
    // One N/A and not two: the valid Pain=2 went with the rest of the refused file.
    EXPECT_EQ(r.cat.PainLevelNames, std::vector<std::string>{"N/A"});
    EXPECT_TRUE(r.stores.AnimationSheets.empty());
    EXPECT_EQ(r.cat.InterfaceText("btnBg", "old"), "old");
    EXPECT_EQ(r.progress.calls, std::vector<std::string>{"start 0"});
  }
}

// The counts are those of data/vesmer.ini and have to change with it. No message may be said
// either, so a picture that is there but cannot be opened fails this as well.
TEST(Catalogue, TheBundledCatalogueIsReadWhole) {
  Said said;
  Read r;
  std::mt19937 random(1);
  EXPECT_TRUE(ReadCatalogue(VESMER_SOURCE_DIR "/data/vesmer.ini", r.cat, r.stores, r.progress, random));
  EXPECT_EQ(r.cat.AnimationKinds.size(), 12u);
  EXPECT_EQ(r.cat.WeaponKinds.size(), 8u);
  EXPECT_EQ(r.cat.Suffixes.size(), 3u);
  EXPECT_TRUE(said.messages.empty());
}
