// Texts kept as what they say and worded by each reader in its own language.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/Wording.h"

using namespace vesmer;

TEST(Wording, PlaceholdersAreFilledInOnePass) {
  const std::vector<std::string> twelve = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l"};
  struct Case {
    const char* pattern;
    std::vector<std::string> values;
    const char* text;
  } cases[] = {
      {"%1 and %2", {"x", "y"}, "x and y"},
      {"%2 before %1", {"x", "y"}, "y before x"},
      {"frame %1 as %2, frame %1", {"3", "4:5"}, "frame 3 as 4:5, frame 3"},
      {"%1 %2", {"C:\\100%2", "z"}, "C:\\100%2 z"},  // what a value holds is not read again
      {"%1 %3", {"x"}, "x %3"},                      // nothing for %3: it stays
      {"100% sure, % 1, %0, %", {"x"}, "100% sure, % 1, %0, %"},
      {"%12", twelve, "l"},
      {"%12", {"x"}, "x2"},                        // one digit when two name no value
      {"%1«%2»", {"Лист", "walk"}, "Лист«walk»"},  // UTF-8 around the placeholders
      {"no placeholders", {"x"}, "no placeholders"},
  };
  for (const Case& c : cases) EXPECT_EQ(FillPlaceholders(c.pattern, c.values), c.text) << c.pattern;
}

TEST(Wording, NestedPatternsAndListsAreWordedByTheReadersPatterns) {
  const Wording words = Worded("Outside", {Worded("Sheet", {PlainText("Walk")}),
                                           Joined(", ", {Worded("Frame", {PlainText("2"), PlainText("70:3")}),
                                                         Worded("Frame", {PlainText("3"), PlainText("-1:0")})})});
  const std::map<std::string, std::string> english = {
      {"Outside", "%1: points outside: %2"}, {"Sheet", "%1 sheet"}, {"Frame", "frame %1 (%2)"}};
  const std::map<std::string, std::string> russian = {
      {"Outside", "%1: точки вне кадра: %2"}, {"Sheet", "лист %1"}, {"Frame", "кадр %1 (%2)"}};
  auto from = [](const std::map<std::string, std::string>& patterns) {
    return [&patterns](const std::string& key) { return patterns.at(key); };
  };
  EXPECT_EQ(Word(words, from(english)), "Walk sheet: points outside: frame 2 (70:3), frame 3 (-1:0)");
  EXPECT_EQ(Word(words, from(russian)), "лист Walk: точки вне кадра: кадр 2 (70:3), кадр 3 (-1:0)");
  // An empty list is empty, plain text is itself whatever the patterns.
  EXPECT_EQ(Word(Joined(", ", {}), from(english)), "");
  EXPECT_EQ(Word(PlainText("%1"), from(english)), "%1");
}
