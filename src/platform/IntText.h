#pragma once
// Integer text as description files and typed numbers hold it: leading blanks, an optional sign,
// then decimal digits, or hexadecimal after "$", "x" or "0x". Anything else is not an integer.
#include <cstdint>
#include <optional>
#include <string_view>

namespace vesmer {

std::optional<std::int32_t> ParseIntegerText(std::string_view text);

// The value, or fallback when the text is not an integer.
inline std::int32_t IntegerOr(std::string_view text, std::int32_t fallback) {
  return ParseIntegerText(text).value_or(fallback);
}

}  // namespace vesmer
