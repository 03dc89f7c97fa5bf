#pragma once
// A text kept as what it says rather than in one language, so that each reader words it in its own:
// vesmer-cli in English, the window in the catalogue's language. Qt-free; every string is UTF-8.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vesmer {

struct Wording {
  enum Form { Plain, Pattern, List } Kind = Plain;
  std::string Key;             // Pattern: the name of its text (a [Messages] key of the catalogue)
  std::string Text;            // Plain: the text itself (a name, a path, a number); List: the separator
  std::vector<Wording> Parts;  // Pattern: what its %1..%n stand for; List: the items, in order
  friend bool operator==(const Wording&, const Wording&) = default;
};

Wording PlainText(std::string text);
Wording Worded(std::string key, std::vector<Wording> parts = {});
Wording Joined(std::string separator, std::vector<Wording> items);

// The text of each key, in the reader's language.
using PatternOf = std::function<std::string(const std::string& key)>;

// The wording as text: each pattern from patternOf with its placeholders filled by its parts,
// worded the same way.
std::string Word(const Wording& words, const PatternOf& patternOf);

// pattern with %1 .. %99 replaced by values[0] ..., in one pass: what a value holds ("%2" in a
// path) stays as it is. A number past the values, and a "%" before no number, stay as written.
std::string FillPlaceholders(std::string_view pattern, const std::vector<std::string>& values);

}  // namespace vesmer
