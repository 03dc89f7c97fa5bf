// Sound lists edited with their counts: what the list holds is what a save and a reopen give back.
#include <gtest/gtest.h>

#include "model/ModelFixture.h"
#include "model/SoundList.h"

using namespace vesmer;
using namespace vesmer::testing;

namespace {
TModel SaveAndReopen(const EditorCatalogue& cat, const TModel& m) {
  TempDir dir;
  WriteModelDescription(dir.file("m.txt"), cat, m);
  TModel back;
  SetDefaultModelData(back, cat);
  NullProgress progress;
  ReadModelDescription(dir.file("m.txt"), cat, back, progress);
  return back;
}
std::vector<TSoundRec> Counted(const TModel& m) {
  return {m.PainSounds.begin(), m.PainSounds.begin() + std::min<std::size_t>(m.PainCount, m.PainSounds.size())};
}
}  // namespace

TEST(SoundList, ASoundAddedToANewModelIsSavedBehindItsPlaceholders) {
  const EditorCatalogue cat = SmallCatalogue();
  TModel m;
  SetDefaultModelData(m, cat);  // five "N/A" placeholders
  SoundList pain{m.PainSounds, m.PainCount};
  EXPECT_EQ(pain.Add({"C:\\sounds\\ouch.wav", 2}), 5);
  EXPECT_EQ(m.PainCount, 6);
  TModel back = SaveAndReopen(cat, m);
  ASSERT_EQ(back.PainCount, 1);
  EXPECT_EQ(back.PainSounds[0], (TSoundRec{"ouch", 2}));

  // Renamed, re-levelled and a second one added: all come back in order.
  SoundList backPain{back.PainSounds, back.PainCount};
  EXPECT_TRUE(backPain.Rename(0, "hurt.wav"));
  EXPECT_TRUE(backPain.SetLevel(0, 3));
  EXPECT_EQ(backPain.Add({"moan.wav", 1}), 1);
  TModel again = SaveAndReopen(cat, back);
  EXPECT_EQ(Counted(again), (std::vector<TSoundRec>{{"hurt", 3}, {"moan", 1}}));

  // Removed: gone after the save as well.
  SoundList againPain{again.PainSounds, again.PainCount};
  EXPECT_TRUE(againPain.Remove(0));
  // (a bare name read back has no extension, and the writer gives such names in capitals)
  EXPECT_EQ(Counted(SaveAndReopen(cat, again)), (std::vector<TSoundRec>{{"MOAN", 1}}));
}

TEST(SoundList, AfterReadingAddingAppendsRightAfterTheCountedEntries) {
  // The reader keeps its "N/A" terminator and an empty entry past the count; an added sound must
  // land at the index of its row, not behind them.
  TModel m;
  m.PainSounds = {{"a", 1}, {"N/A", 1}, {"", 0}};
  m.PainCount = 1;
  SoundList pain{m.PainSounds, m.PainCount};
  EXPECT_EQ(pain.Add({"b", 2}), 1);
  EXPECT_EQ(m.PainSounds, (std::vector<TSoundRec>{{"a", 1}, {"b", 2}}));
  EXPECT_EQ(m.PainCount, 2);
}

TEST(SoundList, NothingPastTheEndIsEverReadOrWritten) {
  TModel m;
  m.PainSounds = {{"a", 1}};
  m.PainCount = 4;  // a count longer than the list, as a file can give
  SoundList pain{m.PainSounds, m.PainCount};
  EXPECT_EQ(pain.Size(), 1);
  for (int i : {-1, 1, 4, 255}) {
    EXPECT_FALSE(pain.Rename(i, "x")) << i;
    EXPECT_FALSE(pain.SetLevel(i, 2)) << i;
    EXPECT_FALSE(pain.Remove(i)) << i;
  }
  EXPECT_EQ(m.PainSounds, (std::vector<TSoundRec>{{"a", 1}}));
  // A full list refuses one more rather than wrapping its one-byte count.
  m.PainSounds.assign(255, TSoundRec{"s", 1});
  m.PainCount = 255;
  EXPECT_EQ(pain.Add({"one too many", 1}), -1);
  EXPECT_EQ(m.PainCount, 255);
  EXPECT_EQ(m.PainSounds.size(), 255u);
}
