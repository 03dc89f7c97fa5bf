#pragma once
// Integer text as description files and typed numbers hold it: leading blanks, an optional sign,
// then decimal digits, or hexadecimal after "$", "x" or "0x". Anything else is not an integer.
#include <cstdint>
#include <optional>
#include <string_view>

namespace vesmer {

std::optional<std::int32_t> ParseIntegerText(std::string_view text);

// The value, or fallback when the text is not an integer. Point lists hold hundreds of thousands of
// short decimal numbers, so those are read here without a call.
inline std::int32_t IntegerOr(std::string_view s, std::int32_t fallback) {
  std::size_t j = !s.empty() && s[0] == '-' ? 1 : 0;
  if (s.size() > j && s.size() - j <= 9) {
    std::int32_t v = 0;
    std::size_t k = j;
    for (; k < s.size(); ++k) {
      unsigned d = static_cast<unsigned>(static_cast<unsigned char>(s[k])) - '0';
      if (d > 9) break;
      v = v * 10 + static_cast<std::int32_t>(d);
    }
    if (k == s.size()) return j ? -v : v;
  }
  return ParseIntegerText(s).value_or(fallback);
}

}  // namespace vesmer
