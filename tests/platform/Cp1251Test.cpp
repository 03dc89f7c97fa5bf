// Windows-1251 <-> UTF-8 and the two letter-case folds (over Windows-1251 bytes for INI names, over
// UTF-8 for file names).
#include <gtest/gtest.h>

#include "platform/Cp1251.h"

using namespace vesmer;

TEST(Cp1251, EveryByteRoundTripsThroughUtf8) {
  std::string all;
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  const std::string utf8 = Cp1251ToUtf8(all);
  EXPECT_EQ(Utf8ToCp1251(utf8), all);
  EXPECT_TRUE(FitsCp1251(utf8));
  // The byte without a letter keeps its own code point rather than becoming U+FFFD.
  EXPECT_EQ(Cp1251ToUtf8("\x98"), "\xC2\x98");
  EXPECT_EQ(Utf8ToCp1251("\xC2\x98"), "\x98");
  EXPECT_EQ(Cp1251ToUtf8("\xD5\xEE\xE4 \xA5\xB4 \xB9"), "Ход Ґґ №");
}

TEST(Cp1251, TextThatDoesNotFitIsRefusedAndNamed) {
  struct Case {
    const char* utf8;
    const char* first;  // the first character Windows-1251 cannot hold
  } cases[] = {
      {"Ωmega", "Ω"},
      {"walk_模型", "模"},
      {"Café", "é"},
      {"ok \xEF\xBF\xBD", "\xEF\xBF\xBD"},  // U+FFFD itself
      {"\xC0\xAF", "\xC0"},                 // an overlong "/" is not UTF-8
      {"\xED\xA0\x80", "\xED"},             // nor is a surrogate
      {"cut \xD0", "\xD0"},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(Utf8ToCp1251(c.utf8)) << c.utf8;
    EXPECT_FALSE(FitsCp1251(c.utf8)) << c.utf8;
    EXPECT_EQ(FirstCharacterNotInCp1251(c.utf8), c.first) << c.utf8;
  }
  EXPECT_EQ(FirstCharacterNotInCp1251("Ход"), "");
}

TEST(Cp1251, ByteFoldCoversEveryLetterOfTheCodePage) {
  const std::pair<unsigned char, unsigned char> pairs[] = {
      {'A', 'a'},   {'Z', 'z'},   {0xC0, 0xE0}, {0xDF, 0xFF}, {0xA8, 0xB8}, {0x80, 0x90}, {0x81, 0x83},
      {0x8A, 0x9A}, {0x8C, 0x9C}, {0x8D, 0x9D}, {0x8E, 0x9E}, {0x8F, 0x9F}, {0xA1, 0xA2}, {0xA3, 0xBC},
      {0xA5, 0xB4}, {0xAA, 0xBA}, {0xAF, 0xBF}, {0xB2, 0xB3}, {0xBD, 0xBE},
  };
  for (auto [upper, lower] : pairs) {
    EXPECT_EQ(static_cast<unsigned char>(FoldCase(static_cast<char>(upper))), lower) << int(upper);
    EXPECT_EQ(static_cast<unsigned char>(FoldCase(static_cast<char>(lower))), lower) << int(lower);
  }
  // Everything that is not an upper-case letter stays.
  for (unsigned char b : {0x98, 0xB9, 0xA0, 0x82, 0x88, 0x5F, 0x31})
    EXPECT_EQ(static_cast<unsigned char>(FoldCase(static_cast<char>(b))), b) << int(b);
}

TEST(Cp1251, Utf8FoldMatchesTheSameLettersAndNothingElse) {
  const std::pair<const char*, const char*> same[] = {
      {"Ґалка.TGA", "ґалка.tga"},     {"Її", "її"},         {"Ўў", "ўў"},     {"Џџ", "џџ"},
      {"ЁЂЃЄЅІЈЉЊЋЌ", "ёђѓєѕіјљњћќ"}, {"ХОДЬБА", "ходьба"}, {"Walk", "WALK"},
  };
  for (auto [a, b] : same) {
    EXPECT_TRUE(EqualsNoCaseUtf8(a, b)) << a;
    EXPECT_EQ(FoldedUtf8(a).size(), std::string(a).size()) << a;
  }
  const std::pair<const char*, const char*> different[] = {
      {"Ωmega", "ωmega"}, {"Café", "CafÉ"}, {"模型", "模形"}, {"\xD0", "\xD0\x90"}, {"a\xFF", "A\xFE"},
  };
  for (auto [a, b] : different) EXPECT_FALSE(EqualsNoCaseUtf8(a, b)) << a;
  EXPECT_EQ(FoldedUtf8("A\xFF\xD0Ї"), "a\xFF\xD0ї");  // bytes that are not UTF-8 stay as they are
}
