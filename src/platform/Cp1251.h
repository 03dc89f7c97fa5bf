#pragma once
// Windows-1251 <-> Unicode. Model and catalogue strings stay CP1251 bytes; the window, the JSON
// output and the file system (UTF-8 on Linux) convert at their edge.
#include <optional>
#include <string>
#include <string_view>

namespace vesmer {

// Every CP1251 byte maps to a character (the one unassigned byte 0x98 maps to U+FFFD).
std::string Cp1251ToUtf8(std::string_view cp1251);
// nullopt when the text holds a character CP1251 cannot hold, or is not valid UTF-8.
std::optional<std::string> Utf8ToCp1251(std::string_view utf8);

// Letter case folding used by INI names and file name lookups: ASCII and Cyrillic letters.
char FoldCase(char c);
bool EqualsNoCase(std::string_view a, std::string_view b);
std::string FoldedCopy(std::string_view s);

}  // namespace vesmer
