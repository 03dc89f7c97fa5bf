/*
 * Pins down what a new model holds, how a sheet width becomes a frame count, how the flag angle
 * wraps, and what the reader makes of a description file. Most read tests pass literal text
 * through ReadText and compare fields; those that need a certain path or progress sink set the
 * defaults and call ReadModelDescription themselves. Defaults after a read differ from those of a
 * new model, so the two sets are checked apart. The last test covers the rule that cuts a path to
 * a bare resource name.
 */
#include <gtest/gtest.h>

#include "model/ModelFixture.h"

using namespace vesmer;
using namespace vesmer::testing;

namespace {
// Gives a braced list a type and encloses its commas in parentheses; EXPECT_EQ can do neither with
// bare braces.
std::vector<TSoundRec> S(std::initializer_list<TSoundRec> l) { return l; }
}  // namespace

TEST(NewModel, HoldsTheDefaults) {
  EditorCatalogue cat = SmallCatalogue();
  TModel m;
  SetDefaultModelData(m, cat);
  EXPECT_EQ(m.Name, "Untitled");
  EXPECT_EQ(m.Author, "N/A");
  EXPECT_EQ(m.Description, "N/A");
  EXPECT_EQ(m.Version, 1);
  EXPECT_EQ(m.FlagPoint, (TPoint{0, 0}));
  EXPECT_EQ(m.FlagAngle, 20);
  EXPECT_EQ(m.PainCount, 5);
  EXPECT_EQ(m.PainSounds, std::vector<TSoundRec>(5, TSoundRec{"N/A", 1}));
  EXPECT_EQ(m.DieCount, 4);
  EXPECT_EQ(m.DieSounds, std::vector<TSoundRec>(4, TSoundRec{"N/A", 1}));
  EXPECT_EQ(m.GibsResource, "N/A");
  EXPECT_EQ(m.GibsMask, "N/A");
  EXPECT_EQ(m.GibsCount, 0);
  EXPECT_EQ(m.GibsOnce, -1);  // no unique piece, whatever the model before had
  ASSERT_EQ(m.Animations.size(), 2u);
  const TModelAnimation& a = m.Animations[1];
  EXPECT_EQ(a.Resource, "N/A");
  EXPECT_EQ(a.Frames, 1);
  EXPECT_EQ(a.WaitCount, 1);
  EXPECT_EQ(a.BackAnim, 0);
  // A new model has one list more than the two weapon kinds, and two points per list although
  // Frames is 1. The last list starts empty.
  ASSERT_EQ(a.Points.size(), 3u);
  EXPECT_EQ(a.Points[0], std::vector<TPoint>(2));
  EXPECT_TRUE(a.Points[2].empty());

  // A second reset, with an empty catalogue, must drop the old animations and the stale 7.
  m.GibsOnce = 7;
  SetDefaultModelData(m, EditorCatalogue{});
  EXPECT_EQ(m.GibsOnce, -1);
  EXPECT_TRUE(m.Animations.empty());
}

TEST(SheetFrames, AFrameEvery64PixelsWithThePointListsResizedUpTo255) {
  // The count is width / 64 rounded down, but at least 1: 0 and 63 give 1, 191 gives 2. The widest
  // sheet taken is 255 * 64 + 63 = 16383 pixels. One pixel more makes 256 frames, which the 8-bit
  // frame count cannot hold, so the call still returns 256 but changes nothing.
  struct Case {
    int width;
    int count;
    bool taken;
  } cases[] = {{0, 1, true},           {63, 1, true},
               {64, 1, true},          {191, 2, true},
               {192, 3, true},         {255 * 64 + 63, 255, true},
               {256 * 64, 256, false}, {INT32_MAX, INT32_MAX / 64, false}};
  for (const Case& c : cases) {
    std::uint8_t frames = 2;
    // Two weapons' lists of two frames, and an empty last list as the reader leaves it.
    std::vector<std::vector<TPoint>> points = {{{1, 2}, {3, 4}}, {{5, 6}, {7, 8}}, {}};
    const auto before = points;
    EXPECT_EQ(FitFramesToSheet(c.width, frames, points), c.count) << c.width;
    if (!c.taken) {
      EXPECT_EQ(frames, 2) << c.width;  // refused whole
      EXPECT_EQ(points, before) << c.width;
      continue;
    }
    EXPECT_EQ(frames, c.count) << c.width;
    // Each list ends up with the new count, the empty one too. At width 192 the two old points
    // stay and a zero point is added; at 64 only the first point is left.
    for (std::size_t w = 0; w < points.size(); ++w) {
      ASSERT_EQ(points[w].size(), static_cast<std::size_t>(c.count)) << c.width;
      for (std::size_t f = 0; f < points[w].size(); ++f)
        EXPECT_EQ(points[w][f], f < before[w].size() ? before[w][f] : TPoint{}) << c.width << " " << w << ":" << f;
    }
  }
}

// This is no modulo. Among these cases only -1, 360 and -360 move, while -2, -359 and 361 come
// back as given.
TEST(FlagAngle, TheArrowsWrapAtTheEnds) {
  const std::pair<std::int32_t, std::int32_t> cases[] = {{-1, 359}, {360, 0}, {-360, 0},    {0, 0},    {359, 359},
                                                         {1, 1},    {-2, -2}, {-359, -359}, {361, 361}};
  for (auto [angle, landed] : cases) EXPECT_EQ(WrappedFlagAngle(angle), landed) << angle;
}

TEST(ReadModel, MissingFileAndMissingKeysGiveTheDefaults) {
  EditorCatalogue cat = SmallCatalogue();
  TModel m;
  SetDefaultModelData(m, cat);
  NullProgress progress;
  // A path that does not exist raises nothing, and the values become those of absent keys. They
  // are not the ones set just before: Name turns from Untitled to N/A, FlagAngle from 20 to 0 and
  // GibsCount from 0 to 1.
  ReadModelDescription("/no/such/model.txt", cat, m, progress);
  EXPECT_EQ(m.Name, "N/A");
  // A folder in the file's place is no file without keys: refused, the model untouched.
  TempDir dir;
  TModel fromFolder;
  SetDefaultModelData(fromFolder, cat);
  const TModel before = fromFolder;
  EXPECT_THROW(ReadModelDescription(dir.path().string(), cat, fromFolder, progress), EReadError);
  EXPECT_EQ(fromFolder, before);
  EXPECT_EQ(m.Version, 1);
  EXPECT_EQ(m.FlagAngle, 0);
  // A list as read ends with the N/A terminator and one empty entry. Neither is counted, so
  // PainCount is 0 with two entries present.
  EXPECT_EQ(m.PainSounds, S({{"N/A", 1}, {"", 0}}));
  EXPECT_EQ(m.DieSounds, S({{"N/A", 1}, {"", 0}}));
  EXPECT_EQ(m.PainCount, 0);
  EXPECT_EQ(m.GibsCount, 1);
  EXPECT_EQ(m.GibsOnce, -1);
  for (const TModelAnimation& a : m.Animations) {
    EXPECT_EQ(a.Resource, "N/A");
    EXPECT_EQ(a.Mask, "N/A");
    EXPECT_EQ(a.Frames, 1);
    EXPECT_EQ(a.WaitCount, 1);
    EXPECT_EQ(a.BackAnim, 0);
    // Reading rebuilds the lists: one per weapon kind, each with Frames points, instead of the
    // three lists of a new model.
    EXPECT_EQ(a.Points, std::vector<std::vector<TPoint>>(2, std::vector<TPoint>(1)));
  }
}

TEST(ReadModel, HeaderValues) {
  EditorCatalogue cat = SmallCatalogue();
  // A half that is empty or not a number becomes 0. Text without a colon lands in the second
  // coordinate, so "12" gives {0, 12}. Both $ and x introduce hexadecimal.
  struct Case {
    const char* flagPoint;
    TPoint expected;
  } cases[] = {{"3:-4", {3, -4}}, {"12", {0, 12}}, {"a:b", {0, 0}}, {"7:", {7, 0}}, {"$10:x1F", {16, 31}}};
  for (const Case& c : cases) {
    // NAME and Author are spelled in different cases on purpose: key lookup ignores case.
    TModel m = ReadText(cat, std::string("[Model]\nNAME=Big\nAuthor=me\nversion=3\nflag_angle=45\nflag_point=") +
                                 c.flagPoint + "\n");
    EXPECT_EQ(m.FlagPoint, c.expected) << c.flagPoint;
    EXPECT_EQ(m.Name, "Big");
    EXPECT_EQ(m.Author, "me");
    EXPECT_EQ(m.Version, 3);
    EXPECT_EQ(m.FlagAngle, 45);
  }
}

TEST(ReadModel, SoundListsEndAtTheFirstNA) {
  EditorCatalogue cat = SmallCatalogue();
  // Only the exact text N/A ends a list, so an empty name and a lower-case n/a count as sounds.
  // The terminator keeps its own level, 3 in the first case. Levels wrap to 8 bits: 256 is read as
  // 0 and -1 as 255.
  struct Case {
    const char* sounds;
    std::vector<TSoundRec> pain;
    int count;
  } cases[] = {
      {"pain1=a\npain2=b\npain3=c\npainlevel4=3\n", S({{"a", 1}, {"b", 1}, {"c", 1}, {"N/A", 3}, {"", 0}}), 3},
      {"pain1=a\npain2=N/A\npain3=c\n", S({{"a", 1}, {"N/A", 1}, {"", 0}}), 1},
      {"pain1=\npain2=n/a\n", S({{"", 1}, {"n/a", 1}, {"N/A", 1}, {"", 0}}), 2},
      {"pain1=a\npainlevel1=256\npain2=b\npainlevel2=-1\n", S({{"a", 0}, {"b", 255}, {"N/A", 1}, {"", 0}}), 2},
  };
  for (const Case& c : cases) {
    TModel m = ReadText(cat, std::string("[Sound]\n") + c.sounds);
    EXPECT_EQ(m.PainSounds, c.pain) << c.sounds;
    EXPECT_EQ(m.PainCount, c.count) << c.sounds;
    EXPECT_EQ(m.DieSounds, S({{"N/A", 1}, {"", 0}}));
  }
}

TEST(ReadModel, AnimationValuesAndPointLists) {
  EditorCatalogue cat = SmallCatalogue();
  TModel m = ReadText(cat,
                      "[WalkAnim]\nresource=Walk\nmask=WalkM\nframes=3\nwaitcount=-1\nbackanim=1\n"
                      "pistol_points=1:2,3:4,-5:6,7:8\n"
                      "rifle_points=5,3:4\n"
                      "[DieAnim]\nframes=300\n"
                      "[UnknownAnim]\nframes=9\n");
  const TModelAnimation& walk = m.Animations[0];
  EXPECT_EQ(walk.Resource, "Walk");
  EXPECT_EQ(walk.Mask, "WalkM");
  EXPECT_EQ(walk.Frames, 3);
  // The value wraps to 16 bits, so -1 is read as 65535.
  EXPECT_EQ(walk.WaitCount, 65535);
  EXPECT_EQ(walk.BackAnim, 1);
  EXPECT_EQ(walk.Points[0], (std::vector<TPoint>{{1, 2}, {3, 4}, {-5, 6}}));  // items beyond Frames ignored
  // "5,3" is the text before the first colon: not an integer.
  EXPECT_EQ(walk.Points[1], (std::vector<TPoint>{{0, 4}, {0, 0}, {0, 0}}));
  // Frames wraps to 8 bits, 300 - 256 = 44, and the point lists are sized from the wrapped value.
  EXPECT_EQ(m.Animations[1].Frames, 44);
  EXPECT_EQ(m.Animations[1].Points[0].size(), 44u);

  // With no frames there is still one list per weapon kind, each of them empty.
  TModel none = ReadText(cat, "[WalkAnim]\nframes=0\n");
  EXPECT_TRUE(none.Animations[0].Points[0].empty());
  EXPECT_EQ(none.Animations[0].Points.size(), 2u);
}

TEST(ReadModel, LongPointListsAreReadUpToTheCut) {
  EditorCatalogue cat = SmallCatalogue();
  // 255 items of "100:200," are 2040 characters; the value is cut at 2047, in the middle of item 256.
  std::string list;
  // The first number runs from 100 to 109 in turn, keeping every item at seven characters. Frame
  // 254 therefore starts with 100 + 254 % 10 = 104.
  for (int f = 0; f < 255; ++f) list.append(f ? "," : "").append(std::to_string(100 + f % 10)).append(":200");
  list += ",1234:5678";
  TModel m = ReadText(cat, "[WalkAnim]\nframes=255\npistol_points=" + list + "\n");
  EXPECT_EQ(m.Animations[0].Points[0][254], (TPoint{104, 200}));
  // Cut "1234:5678" after "1234:56" would be frame 255 — beyond 255 frames, so nothing else moves.
  EXPECT_EQ(m.Animations[0].Points[0].size(), 255u);
}

TEST(ReadModel, ReportsProgressPerAnimationAndPoint) {
  EditorCatalogue cat = SmallCatalogue();
  TempDir dir;
  WriteFile(dir.file("m.txt"), "[WalkAnim]\nframes=2\n[DieAnim]\nframes=0\n");
  TModel m;
  SetDefaultModelData(m, cat);
  RecordingProgress progress;
  ReadModelDescription(dir.file("m.txt"), cat, m, progress);
  // The sub-total is frames times weapon kinds: 2 * 2 = 4 for the first animation. The second has
  // no frames but still opens a sub-progress of 0 and takes its own step.
  EXPECT_EQ(progress.calls, (std::vector<std::string>{"start 2", "sub 4", "substep", "substep", "substep", "substep",
                                                      "step", "sub 0", "step"}));
}

TEST(ResourceNameTest, ReducesPathsToBareNames) {
  // The name is what follows the last slash, backslash or colon, cut at its first dot, so a.b.tga
  // gives a. A name without a dot is put in capitals, while one with a dot keeps its case. Dots in
  // folder names do not count. N/A is kept whole, although its slash would otherwise leave just A.
  struct Case {
    const char* path;
    const char* name;
  } cases[] = {
      {"C:\\models\\Walk.tga", "Walk"},
      {"/home/u/a.b.tga", "a"},
      {"walk", "WALK"},
      {"Walk", "WALK"},
      {"dir/sub\\Run.TGA", "Run"},
      {"N/A", "N/A"},
      {"", ""},
      {"snd\\pain_1", "PAIN_1"},
      {"ход", "ход"},  // letters outside ASCII keep their case
      {"/home/Ωμέγα/模型/Ωalk", "ΩALK"},
      {"/home/Ωμέγα/Ωalk.tga", "Ωalk"},
      {"my.models/run", "RUN"},
      // A drive's ":" separates on every system: a name stored on Windows reads the same here.
      {"C:walk.tga", "walk"},
      {"C:run", "RUN"},
      {"a/b:c\\d:Die.tga", "Die"},
      {"name:", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ResourceName(c.path), c.name) << c.path;
}
