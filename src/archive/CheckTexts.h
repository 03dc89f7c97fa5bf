#pragma once
// The texts the model check and the pack list word their problems and files in. vesmer-cli prints
// them in English; the window in the catalogue's language, from [Messages] under the same keys
// (vesmer-en.ini holds the English ones), else in the built-in Russian.
#include <string>
#include <vector>

#include "catalogue/EditorCatalogue.h"
#include "platform/Wording.h"

namespace vesmer {

struct TCheckPattern {
  const char* Key;
  const char* English;
  const char* Russian;
};

// Every key, in the order a list of them reads best.
const std::vector<TCheckPattern>& CheckPatterns();

// The English text of a key (the key itself for one that is not there).
std::string EnglishCheckPattern(const std::string& key);
// The built-in Russian text of a key (the key itself for one that is not there).
std::string RussianCheckPattern(const std::string& key);

// The wording in English, as vesmer-cli prints it.
std::string EnglishWording(const Wording& words);
// The wording in the interface's language: each key's [Messages] text, else the built-in Russian.
std::string InterfaceWording(const EditorCatalogue& catalogue, const Wording& words);

}  // namespace vesmer
