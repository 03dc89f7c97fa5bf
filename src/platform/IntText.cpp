/*
 * Reads integer text in one pass from left to right: blanks, sign, base prefix, then digits up to
 * the very end, where one foreign character rejects the whole text.
 */
#include "platform/IntText.h"

namespace vesmer {

namespace {
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

std::optional<std::int32_t> ParseIntegerText(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    negative = s[i] == '-';
    ++i;
  }
  int base = 10;
  if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
    base = 16;
    i += 2;
  } else if (i < s.size() && (s[i] == '$' || s[i] == 'x' || s[i] == 'X')) {
    base = 16;
    ++i;
  }
  if (i == s.size()) return std::nullopt;
  // Accumulate the magnitude in 64 bits; anything past 2^31 is out of range either way.
  std::uint64_t magnitude = 0;
  for (; i < s.size(); ++i) {
    int d = base == 16 ? HexDigit(s[i]) : (s[i] >= '0' && s[i] <= '9' ? s[i] - '0' : -1);
    if (d < 0) return std::nullopt;
    magnitude = magnitude * static_cast<unsigned>(base) + static_cast<unsigned>(d);
    // Tested after each digit, so the magnitude is at most 2^31 before the next step and the
    // product stays far within 64 bits.
    if (magnitude > 0x80000000ull) return std::nullopt;
  }
  // "-2147483648" is accepted here with magnitude 0x80000000; the same magnitude without the minus
  // is refused below.
  if (negative) return static_cast<std::int32_t>(-static_cast<std::int64_t>(magnitude));
  if (magnitude > 0x7FFFFFFFull) return std::nullopt;
  return static_cast<std::int32_t>(magnitude);
}

}  // namespace vesmer
