// The model check: errors for what would stop packing, warnings for what packs but looks wrong.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <memory>
#include <set>

#include "archive/ArchiveTestSupport.h"
#include "archive/CheckTexts.h"
#include "archive/ModelCheck.h"
#include "model/ModelDescription.h"
#include "platform/Cp1251.h"
#include "platform/IniFile.h"
#include "platform/Progress.h"

using namespace vesmer;
using namespace vesmer::testing;

namespace {
struct Check : ::testing::Test {
  TempDir dir;
  EditorCatalogue cat;
  std::string folder = dir.file("m") + "/";
  std::string description = folder + "model.txt";
  TModel model;

  void SetUp() override {
    cat.AnimationKinds = {{"Stand", "Stand", 0, true}, {"Die", "Die", 0, false}};
    cat.WeaponKinds.resize(1);
    cat.WeaponKinds[0].ID = "pistol";
    WriteFile(description, "[Model]\n");
    WriteFile(folder + "pain.wav", Wav(100));
    WriteFile(folder + "gibs.tga", Tga(32, 16));
    WriteFile(folder + "gibsmask.tga", Tga(32, 16));
    WriteFile(folder + "stand.tga", Tga(192, 64));
    WriteFile(folder + "standm.tga", Tga(192, 64));
    WriteFile(folder + "die.tga", Tga(64, 64));
    WriteFile(folder + "diem.tga", Tga(64, 64));
    SetDefaultModelData(model, cat);
    model.PainCount = 1;
    model.PainSounds = {{"pain", 1}, {"N/A", 1}};
    model.DieCount = 0;
    model.GibsResource = "gibs";
    model.GibsMask = "gibsmask";
    model.Animations[0] = {"stand", "standm", 3, 1, 0, {{{0, 0}, {63, 63}, {10, 20}}}};
    model.Animations[1] = {"die", "diem", 1, 1, 0, {{{99, 99}}}};
  }

  // Files missing, refused and of the wrong size, and points outside the frame.
  void BreakManyThings() {
    model.PainCount = 2;
    model.PainSounds = {{"pain", 1}, {"scream", 1}, {"N/A", 1}};
    std::string rle = Tga(32, 16);
    rle[2] = 10;
    WriteFile(folder + "gibs.tga", rle);
    WriteFile(folder + "stand.tga", Tga(100, 64));
    WriteFile(folder + "standm.tga", Tga(128, 64));
    model.Animations[0].Points[0] = {{0, 0}, {70, 3}, {-1, 0}};
    WriteFile(folder + "die.tga", Tga(40, 64));
    model.Animations[1].Mask = "N/A";
  }

  std::vector<std::string> Run(const std::string& desc) {
    std::vector<std::string> lines;
    for (const TModelProblem& p : CheckModel(desc, folder, cat, model))
      lines.push_back((p.Kind == TModelProblem::Error ? "error: " : "warning: ") + p.Text);
    return lines;
  }
};
}  // namespace

TEST_F(Check, AGoodModelHasNoProblems) {
  // Die shows no weapon, so its grip point outside the frame is no concern.
  EXPECT_EQ(Run(description), std::vector<std::string>{});
}

TEST_F(Check, ListsEveryProblemAtOnceInArchiveOrder) {
  BreakManyThings();
  EXPECT_EQ(Run(description),
            (std::vector<std::string>{
                "error: pain sound 2 \"scream\": not found (tried scream, scream.WAV, " + folder + "scream.WAV)",
                "error: gibs picture " + folder +
                    "gibs.TGA: the TGA reader refuses it: "
                    "Only True-Color (type 2) images supported!; save it as a 32-bit uncompressed TGA, or convert it: "
                    "vesmer-cli convert --force " +
                    folder + "gibs.tga " + folder + "gibs.tga",  // the file as it is on disk
                "warning: Stand sheet " + folder + "stand.TGA is 100 pixels wide, not a multiple of 64",
                "warning: Stand: the frame count is 3 but the sheet holds 1 frames (100 pixels wide)",
                "warning: Stand mask " + folder + "standm.TGA is 128 x 64, its picture " + folder +
                    "stand.TGA 100 x 64",
                "warning: Stand: pistol grip points outside the 64 x 64 frame: frame 2 (70:3), frame 3 (-1:0)",
                "warning: Die sheet " + folder + "die.TGA is 40 pixels wide, narrower than one 64-pixel frame",
                "warning: Die: the frame count is 1 but the sheet holds 0 frames (40 pixels wide)",
                "error: Die mask \"N/A\": not found (tried N/A, N/A.TGA, " + folder + "N/A.TGA)",
            }));
}

// The game plays a sound only from a RIFF WAVE file: the first four bytes "RIFF", then the size, then
// "WAVE". Anything else packs, and the game stays silent where the sound should be.
TEST_F(Check, ASoundThatIsNotARiffWaveFileIsAnError) {
  const std::string notWave =
      "error: pain sound 1 " + folder + "pain.WAV is not a RIFF WAVE file: the game cannot play it";
  const struct {
    const char* what;
    std::string bytes;
    bool wave;
  } cases[] = {
      {"a WAVE header alone", std::string("RIFF\0\0\0\0WAVE", 12), true},
      {"a WAVE file", Wav(100), true},
      {"empty", "", false},
      {"the first four bytes only", "RIFF", false},
      {"one byte short of the header", std::string("RIFF\0\0\0\0WAV", 11), false},
      {"big-endian RIFX", std::string("RIFX\0\0\0\0WAVEfmt ", 16), false},
      {"a RIFF file of another kind (AVI)", std::string("RIFF\0\0\0\0AVI LIST", 16), false},
      {"lower-case letters", std::string("riff\0\0\0\0wave", 12), false},
      {"an MP3", "ID3\x03" + std::string(40, '\0'), false},
      {"an Ogg file", "OggS" + std::string(40, '\0'), false},
  };
  for (const auto& c : cases) {
    WriteFile(folder + "pain.wav", c.bytes);
    EXPECT_EQ(Run(description), c.wave ? std::vector<std::string>{} : std::vector<std::string>{notWave}) << c.what;
  }
  // Only the counted sounds are packed, so only they are read.
  WriteFile(folder + "pain.wav", Wav(100));
  WriteFile(folder + "uncounted.wav", "not a sound");
  model.PainSounds = {{"pain", 1}, {"uncounted", 1}};
  EXPECT_EQ(Run(description), std::vector<std::string>{});
  // A death sound is named as one.
  model.DieCount = 1;
  model.DieSounds = {{"uncounted", 1}};
  EXPECT_EQ(Run(description),
            (std::vector<std::string>{"error: death sound 1 " + folder +
                                      "uncounted.WAV is not a RIFF WAVE file: the game cannot play it"}));
}

// The game reads every picture's first row as its bottom one. A 24-bit picture must say its top row
// comes first (descriptor 32) to be read at all, so one written as its header says shows upside down.
TEST_F(Check, A24BitPictureIsDrawnUpsideDownAndTheFixIsSaid) {
  std::string topDown = TgaHeader(2, 192, 64, 24, 32);
  topDown.append(192 * 64 * 3, '\x40');
  WriteFile(folder + "stand.tga", topDown);
  WriteFile(folder + "standm.tga", topDown);
  WriteFile(folder + "walk.png", "\x89PNG\r\n\x1a\n" + std::string(40, '\0'));
  model.Animations[1].Mask = folder + "walk.png";  // as a picked file is held
  const std::string upsideDown =
      " is a 24-bit picture whose header says its top row comes first: the game takes the first row for the "
      "bottom one and draws it upside down, as the preview shows it; convert it: vesmer-cli convert ";
  EXPECT_EQ(Run(description),
            (std::vector<std::string>{
                "warning: Stand sheet " + folder + "stand.TGA" + upsideDown + "--force " + folder + "stand.tga " +
                    folder + "stand.tga",
                "warning: Stand mask " + folder + "standm.TGA" + upsideDown + "--mask --force " + folder +
                    "standm.tga " + folder + "standm.tga",
                "error: Die mask " + folder +
                    "walk.png: the TGA reader refuses it: Only True-Color (type 2) images supported!; save it as a "
                    "32-bit uncompressed TGA, or convert it: vesmer-cli convert --mask " +
                    folder + "walk.png " + folder + "walk.tga, then name " + folder + "walk.tga in the model",
            }));
}

// A weapon shown by an animation whose every point is still 0:0 was never placed (a new model's are
// all so): the game would draw it in the frame's corner. A point of 0:0 among placed ones is fine.
TEST_F(Check, AWeaponWhosePointsWereNeverPlacedIsAWarning) {
  cat.WeaponKinds.resize(3);
  cat.WeaponKinds[1].ID = "rifle";
  cat.WeaponKinds[2].ID = "rocket";
  model.Animations[0].Points = {{{0, 0}, {0, 0}, {0, 0}}, {{0, 0}, {5, 5}, {0, 0}}, {{0, 0}, {0, 0}, {0, 0}}};
  model.Animations[1].Points = {{{0, 0}}, {{0, 0}}, {{0, 0}}};  // Die shows no weapon
  const std::vector<TModelProblem> problems = CheckModel(description, folder, cat, model);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].Kind, TModelProblem::Warning);
  EXPECT_EQ(problems[0].Text,
            "Stand: grip points never placed for pistol, rocket: every frame's point is 0:0, so the weapon sits in "
            "the frame's top-left corner");
  EXPECT_EQ(problems[0].Animation, 0);
  EXPECT_EQ(problems[0].Weapon, 0);
}

// The archive keeps 16 bytes of a name, in capitals: two files whose names it makes one are one
// resource to the game. The same file named twice is no collision.
TEST_F(Check, NamesTheArchiveMakesEqualAreAnError) {
  for (const char* name : {"stand_animation_one", "stand_animation_two"})
    WriteFile(folder + name + std::string(".tga"), Tga(192, 64));
  model.Animations[0].Resource = "stand_animation_one";
  model.Animations[0].Mask = "Stand_Animation_Two";
  EXPECT_EQ(Run(description), (std::vector<std::string>{
                                  "error: Stand sheet \"STAND_ANIMATION_ONE\" and Stand mask \"STAND_ANIMATION_TWO\" "
                                  "get the same name STAND_ANIMATION_ in the archive (cut to 16 letters): the game "
                                  "finds only one; shorten one of the names"}));
  model.Animations[0].Mask = "stand_animation_one";  // one file as both: the archive holds it twice, no harm
  EXPECT_EQ(Run(description), std::vector<std::string>{});
}

TEST_F(Check, WithoutAModelFolderEachNameTriedIsListedOnce) {
  model.PainCount = 1;
  model.PainSounds = {{"nowhere", 1}, {"N/A", 1}, {"", 0}};
  folder = "";
  const std::vector<std::string> lines = Run(description);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "error: pain sound 1 \"nowhere\": not found (tried nowhere, nowhere.WAV)");
}

TEST_F(Check, MissingDescriptionAndMismatchedGibsMask) {
  WriteFile(folder + "gibsmask.tga", Tga(16, 16));
  EXPECT_EQ(Run(""),
            (std::vector<std::string>{
                "error: model description file: none has been saved, so there is nothing to pack as MODEL",
                "warning: gibs mask " + folder + "gibsmask.TGA is 16 x 16, its picture " + folder + "gibs.TGA 32 x 16",
            }));
  EXPECT_EQ(Run(folder + "gone.txt"),
            (std::vector<std::string>{"error: model description file \"" + folder + "gone.txt\": not found",
                                      "warning: gibs mask " + folder + "gibsmask.TGA is 16 x 16, its picture " +
                                          folder + "gibs.TGA 32 x 16"}));
}

TEST_F(Check, AFolderOfAnyScriptIsFineButAResourceNameMustFitTheArchive) {
  folder = dir.file("Ωμέγα 模型 Café") + "/";
  description = folder + "model.txt";
  SetUp();
  EXPECT_EQ(Run(description), std::vector<std::string>{});
  WriteFile(folder + "Ωmask.tga", Tga(64, 64));
  model.Animations[1].Mask = "Ωmask";
  EXPECT_EQ(Run(description), (std::vector<std::string>{"error: Die mask " + folder +
                                                        "Ωmask.TGA: its resource name \"ΩMASK\" holds \"Ω\", a "
                                                        "character Windows-1251 cannot hold"}));
}

TEST_F(Check, WarnsOfTextsTheGameReadsOtherwise) {
  WriteFile(description, "\xEF\xBB\xBF[Model]\r\nName=Bob\r\nauthor=" + std::string(2048, 'a') + "\r\ndescription=\"" +
                             std::string(2047, 'd') + "\"\r\n");  // the quotes are not kept
  EXPECT_EQ(Run(description),
            (std::vector<std::string>{
                "warning: model description file " + description +
                    " starts with a UTF-8 byte order mark: the game reads its texts as UTF-8, not Windows-1251",
                "warning: [Model] author: 2048 characters, more than the 2047 the game reads; it is cut there",
            }));
}

TEST_F(Check, APointListPastWhatTheGameReadsNamesTheFirstFrameItReadsOtherwise) {
  // "-100:100," is 9 characters: 227 of them fill 2043 of the 2047 a read keeps.
  std::string far;
  for (int f = 0; f < 227; ++f) far += "-100:100,";
  struct Case {
    const char* name;
    std::string list;
    int frames;
    std::vector<std::string> warnings;
  } cases[] = {
      {"the cut falls inside a frame",
       far + "-100:100,7:7",
       229,
       {"warning: Stand: pistol grip points take 2055 characters, more than the 2047 the game reads: from frame 228 "
        "on it reads other points (frame 228 as 0:-100, not -100:100; the frames after it as 0:0)"}},
      {"the cut falls on a comma",
       far + "1:10,0:0,5:5",
       230,
       {"warning: Stand: pistol grip points take 2055 characters, more than the 2047 the game reads: from frame 230 "
        "on it reads every point as 0:0"}},
      {"only 0:0 frames are past it", far + "1:10,0:0,0:0", 230, {}},
      {"past the frames the game reads", far + "1:10,5:5", 228, {}},
  };
  for (const Case& c : cases) {
    WriteFile(description, "[Model]\r\n[StandAnim]\r\nframes=" + std::to_string(c.frames) +
                               "\r\npistol_points=" + c.list + "\r\n[DieAnim]\r\npistol_points=" + c.list + "\r\n");
    std::vector<std::string> cut;
    for (const std::string& line : Run(description))
      if (line.find("grip points take") != std::string::npos) cut.push_back(line);
    EXPECT_EQ(cut, c.warnings) << c.name;  // Die shows no weapon: its list is no concern
  }
  // The description reader takes the cut list as the warning says.
  WriteFile(description, "[StandAnim]\nframes=229\npistol_points=" + far + "-100:100,7:7\n");
  NullProgress progress;
  ReadModelDescription(description, cat, model, progress);
  const auto& points = model.Animations[0].Points[0];
  EXPECT_EQ(points[226], (TPoint{-100, 100}));
  EXPECT_EQ(points[227], (TPoint{0, -100}));
  EXPECT_EQ(points[228], (TPoint{0, 0}));
}

TEST_F(Check, EachProblemSaysWhereItIs) {
  model.PainCount = 2;
  model.PainSounds = {{"pain", 1}, {"scream", 1}, {"N/A", 1}};
  model.Animations[0].Points[0] = {{0, 0}, {70, 5}, {-1, 3}};  // the second frame is the first outside
  model.Animations[1].Resource = "gone";
  const std::vector<TModelProblem> problems = CheckModel(description, folder, cat, model);
  ASSERT_EQ(problems.size(), 3u);
  // A sound is nowhere in particular; a grip point is in its animation, weapon and frame; a sheet in its animation.
  EXPECT_EQ(std::vector<int>({problems[0].Animation, problems[0].Weapon, problems[0].Frame}),
            (std::vector<int>{-1, -1, -1}));
  EXPECT_EQ(std::vector<int>({problems[1].Animation, problems[1].Weapon, problems[1].Frame}),
            (std::vector<int>{0, 0, 1}));
  EXPECT_EQ(std::vector<int>({problems[2].Animation, problems[2].Weapon, problems[2].Frame}),
            (std::vector<int>{1, -1, -1}));
}

namespace {
// Whether UTF-8 text holds a Cyrillic letter (U+0400 to U+04FF: lead bytes 0xD0 to 0xD3).
bool HasCyrillic(const std::string& utf8) {
  for (std::size_t i = 0; i + 1 < utf8.size(); ++i) {
    const auto lead = static_cast<unsigned char>(utf8[i]), next = static_cast<unsigned char>(utf8[i + 1]);
    if (lead >= 0xD0 && lead <= 0xD3 && (next & 0xC0) == 0x80) return true;
  }
  return false;
}

// The placeholder numbers a pattern uses.
std::set<int> Placeholders(const std::string& pattern) {
  std::set<int> numbers;
  for (std::size_t i = 0; i + 1 < pattern.size(); ++i)
    if (pattern[i] == '%' && std::isdigit(static_cast<unsigned char>(pattern[i + 1])))
      numbers.insert(pattern[i + 1] - '0');
  return numbers;
}

EditorCatalogue CatalogueOf(const std::string& path) {
  EditorCatalogue catalogue;
  catalogue.Source = std::make_shared<IniFile>(IniFile::Load(path));
  return catalogue;
}
}  // namespace

TEST(CheckTexts, EveryTextIsInBothCataloguesAndBuiltInInRussianWithTheSamePlaceholders) {
  const IniFile english = IniFile::Load(VESMER_SOURCE_DIR "/data/vesmer-en.ini");
  const IniFile russian = IniFile::Load(VESMER_SOURCE_DIR "/data/vesmer.ini");
  std::set<std::string> keys;
  for (const TCheckPattern& p : CheckPatterns()) {
    EXPECT_TRUE(keys.insert(p.Key).second) << p.Key << " twice";
    EXPECT_TRUE(english.HasKey("Messages", p.Key)) << p.Key;
    EXPECT_EQ(Cp1251ToUtf8(english.ReadView("Messages", p.Key, "")), p.English) << p.Key;
    // The Russian catalogue lists it too, as it is built in, so that every name is there to change.
    EXPECT_EQ(Cp1251ToUtf8(russian.ReadView("Messages", p.Key, "(none)")), p.Russian) << p.Key;
    EXPECT_FALSE(HasCyrillic(p.English)) << p.Key;
    EXPECT_TRUE(HasCyrillic(p.Russian)) << p.Key;
    EXPECT_EQ(Placeholders(p.English), Placeholders(p.Russian)) << p.Key;
    EXPECT_EQ(EnglishCheckPattern(p.Key), p.English);
    EXPECT_EQ(RussianCheckPattern(p.Key), p.Russian);
  }
}

// Every problem reads in Russian in the Russian interface, and in the English one exactly as
// vesmer-cli check prints it.
TEST_F(Check, EveryProblemIsWordedInTheInterfacesLanguage) {
  const EditorCatalogue builtIn, english = CatalogueOf(VESMER_SOURCE_DIR "/data/vesmer-en.ini");
  std::string far;  // a point list past the 2047 characters a read keeps
  for (int f = 0; f < 227; ++f) far += "-100:100,";
  struct Case {
    const char* name;
    std::function<void()> setUp;
    bool saved = true;  // the description file was saved (else "")
  } cases[] = {
      {"files missing, refused and of the wrong size, points outside the frame", [&] { BreakManyThings(); }},
      {"no description saved, a gibs mask of another size", [&] { WriteFile(folder + "gibsmask.tga", Tga(16, 16)); },
       false},
      {"a description file that is not there", [&] { description = folder + "gone.txt"; }},
      {"a resource name Windows-1251 cannot hold",
       [&] {
         WriteFile(folder + "Ωmask.tga", Tga(64, 64));
         model.Animations[1].Mask = "Ωmask";
       }},
      {"texts the game reads otherwise",
       [&] { WriteFile(description, "\xEF\xBB\xBF[Model]\r\nauthor=" + std::string(2048, 'a') + "\r\n"); }},
      {"a point list cut inside a frame",
       [&] { WriteFile(description, "[StandAnim]\r\nframes=229\r\npistol_points=" + far + "-100:100,7:7\r\n"); }},
      {"two names the archive makes one",
       [&] {
         WriteFile(folder + "stand_animation_one.tga", Tga(192, 64));
         WriteFile(folder + "stand_animation_two.tga", Tga(192, 64));
         model.Animations[0].Resource = "stand_animation_one";
         model.Animations[0].Mask = "stand_animation_two";
       }},
      {"a weapon never placed",
       [&] {
         model.Animations[0].Points[0] = {{0, 0}, {0, 0}, {0, 0}};
       }},
      {"a 24-bit picture stored top row first, a PNG",
       [&] {
         std::string topDown = TgaHeader(2, 64, 64, 24, 32);
         topDown.append(64 * 64 * 3, '\x40');
         WriteFile(folder + "die.tga", topDown);
         WriteFile(folder + "diem.png", "\x89PNG\r\n\x1a\n" + std::string(40, '\0'));
         model.Animations[1].Mask = folder + "diem.png";
       }},
      {"a sound that is not a WAVE file", [&] { WriteFile(folder + "pain.wav", "ID3"); }},
      {"a point list cut on a comma",
       [&] { WriteFile(description, "[StandAnim]\r\nframes=230\r\npistol_points=" + far + "1:10,0:0,5:5\r\n"); }},
  };
  std::set<std::string> said;
  for (const Case& c : cases) {
    SetUp();
    description = folder + "model.txt";
    c.setUp();
    const std::vector<TModelProblem> problems = CheckModel(c.saved ? description : "", folder, cat, model);
    EXPECT_FALSE(problems.empty()) << c.name;
    for (const TModelProblem& p : problems) {
      said.insert(p.Words.Key);
      const std::string inRussian = InterfaceWording(builtIn, p.Words);
      EXPECT_TRUE(HasCyrillic(inRussian)) << c.name << ": " << inRussian;
      EXPECT_EQ(InterfaceWording(english, p.Words), p.Text) << c.name;
    }
  }
  // Every problem the check words, but for files it cannot open or name (no test can make them as
  // root) and the reader's silent refusal.
  for (const TCheckPattern& p : CheckPatterns()) {
    const std::string key = p.Key;
    if (key.starts_with("Resource") || key == "CheckCannotOpen" || key == "CheckSoundUnreadable" ||
        key == "CheckPathNotText" || key == "CheckNotTga" || key == "CheckFramePoint" || key == "CheckCharacters" ||
        key == "CheckConvertRenamed")
      continue;
    EXPECT_TRUE(said.count(key)) << key << " never said";
  }
}
