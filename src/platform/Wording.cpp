/*
 * Builds texts as trees of Wording nodes and turns a tree into one string. Word works from the
 * leaves up: it words the parts, fetches the pattern through patternOf and lets FillPlaceholders
 * insert the results, so the same tree can be worded again with another patternOf.
 */
#include "platform/Wording.h"

#include <utility>

namespace vesmer {

Wording PlainText(std::string text) {
  Wording w;
  w.Text = std::move(text);
  return w;
}

Wording Worded(std::string key, std::vector<Wording> parts) {
  Wording w;
  w.Kind = Wording::Pattern;
  w.Key = std::move(key);
  w.Parts = std::move(parts);
  return w;
}

Wording Joined(std::string separator, std::vector<Wording> items) {
  Wording w;
  w.Kind = Wording::List;
  w.Text = std::move(separator);
  w.Parts = std::move(items);
  return w;
}

std::string Word(const Wording& words, const PatternOf& patternOf) {
  switch (words.Kind) {
    case Wording::Plain: return words.Text;
    case Wording::List: {
      std::string text;
      // The separator goes before each item but the first; an empty list gives an empty text.
      for (std::size_t i = 0; i < words.Parts.size(); ++i)
        text += (i ? words.Text : "") + Word(words.Parts[i], patternOf);
      return text;
    }
    case Wording::Pattern: break;
  }
  std::vector<std::string> values;
  values.reserve(words.Parts.size());
  for (const Wording& part : words.Parts) values.push_back(Word(part, patternOf));
  return FillPlaceholders(patternOf(words.Key), values);
}

std::string FillPlaceholders(std::string_view pattern, const std::vector<std::string>& values) {
  // The bound is part of the test, so looking ahead is valid even where the pattern ends in "%".
  auto digit = [&](std::size_t at) { return at < pattern.size() && pattern[at] >= '0' && pattern[at] <= '9'; };
  std::string text;
  text.reserve(pattern.size());
  for (std::size_t i = 0; i < pattern.size();) {
    if (pattern[i] == '%' && digit(i + 1)) {
      // Two digits where they name a value ("%12" of 12 or more values), else one ("%1" then "2").
      const std::size_t one = static_cast<std::size_t>(pattern[i + 1] - '0');
      // 0 means that no second digit follows and names no value: "%0" stays as written, while
      // "%01" takes the first value.
      const std::size_t two = digit(i + 2) ? one * 10 + static_cast<std::size_t>(pattern[i + 2] - '0') : 0;
      if (two >= 1 && two <= values.size()) {
        text += values[two - 1];
        i += 3;
        continue;
      }
      if (one >= 1 && one <= values.size()) {
        text += values[one - 1];
        i += 2;
        continue;
      }
    }
    text += pattern[i++];
  }
  return text;
}

}  // namespace vesmer
