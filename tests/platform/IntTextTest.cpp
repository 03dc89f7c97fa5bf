/*
 * Runs a table of texts through ParseIntegerText and expects either the exact int or an empty
 * optional, so a refused text cannot pass for a parsed 0.
 */
#include <gtest/gtest.h>

#include <optional>

#include "platform/IntText.h"

using vesmer::ParseIntegerText;

TEST(IntegerText, ReadsDecimalAndHexFormsAndRefusesTheRest) {
  // Blanks are accepted in front but not behind. Hex must fit a positive int: $7FFFFFFF gives
  // 2147483647, while $80000000 is refused rather than wrapping to a negative number.
  struct Case {
    const char* text;
    std::optional<int> value;
  } cases[] = {
      {"0", 0},
      {"42", 42},
      {"+7", 7},
      {"-15", -15},
      {"  12", 12},
      {"\t3", 3},
      {"$1F", 31},
      {"$ff", 255},
      {"x10", 16},
      {"X10", 16},
      {"0x1A", 26},
      {"0XfF", 255},
      {"-$10", -16},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"$7FFFFFFF", 2147483647},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"-", std::nullopt},
      {"+", std::nullopt},
      {"$", std::nullopt},
      {"x", std::nullopt},
      {"0x", std::nullopt},
      {"12 ", std::nullopt},
      {"12a", std::nullopt},
      {"1.5", std::nullopt},
      {"a12", std::nullopt},
      {"--1", std::nullopt},
      {"2147483648", std::nullopt},
      {"-2147483649", std::nullopt},
      {"$80000000", std::nullopt},
      {"99999999999999999999999", std::nullopt},
      {"0x1G", std::nullopt},
      {"1 2", std::nullopt},
  };
  // The quotes make blank texts visible in a failure message.
  for (const Case& c : cases) EXPECT_EQ(ParseIntegerText(c.text), c.value) << '"' << c.text << '"';
}
