#pragma once
// Windows-1251 <-> UTF-8. Every text in memory is UTF-8; Windows-1251 lives only in the bytes of the
// description and catalogue files (and of archive entry names), converted where they are read and
// written.
#include <optional>
#include <string>
#include <string_view>

namespace vesmer {

// Every byte maps to a character, 0x98 (the one byte without a letter) to U+0098, so any byte string
// converts to UTF-8 and back unchanged.
std::string Cp1251ToUtf8(std::string_view cp1251);
// nullopt when the text holds a character Windows-1251 cannot hold, or is not valid UTF-8.
std::optional<std::string> Utf8ToCp1251(std::string_view utf8);
// Whether Utf8ToCp1251 would succeed: the check for a typed text that is to be saved.
bool FitsCp1251(std::string_view utf8);
// The first character of valid UTF-8 text that Windows-1251 cannot hold (as UTF-8), "" when there is
// none; for messages that say what is wrong. Text that is not valid UTF-8 gives its first bad byte.
std::string FirstCharacterNotInCp1251(std::string_view utf8);

// Letter case folding over Windows-1251 bytes, used by INI section and key names: every letter the
// code page has (ASCII, Russian, Ukrainian, Belarusian, Serbian, Macedonian) to lower case.
char FoldCase(char c);
std::string FoldedCopy(std::string_view s);

// The same folding over UTF-8 text, used by file name lookups: A-Z, U+0410-U+042F, U+0400-U+040F and
// U+0490 to their lower-case letters. Every other character, and any byte that is not part of valid
// UTF-8, stays as it is. Folding never changes the UTF-8 length.
std::string FoldedUtf8(std::string_view utf8);
bool EqualsNoCaseUtf8(std::string_view a, std::string_view b);

}  // namespace vesmer
