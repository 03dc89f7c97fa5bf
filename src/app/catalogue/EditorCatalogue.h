#pragma once
// The editor's catalogue (vesmer.ini): the animation and weapon kinds the game knows, the sprite
// suffixes, the sound level names, the initial preview colours and the interface texts. The file is
// Windows-1251; every string here is UTF-8.
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "image/TGA.h"
#include "platform/Colour.h"
#include "platform/IniFile.h"
#include "platform/Progress.h"

namespace vesmer {

struct AnimationKind {
  std::string ID;
  std::string Name;
  std::int32_t SuffixIndex = 0;
  bool ShowWeapon = false;
};

struct WeaponKind {
  std::string ID;
  std::string Name;
  std::int32_t GripX = 0;
  std::int32_t GripY = 0;
  std::vector<TTGAFile> Sprites;  // one per suffix, same order
};

struct EditorCatalogue {
  std::vector<AnimationKind> AnimationKinds;
  std::vector<WeaponKind> WeaponKinds;
  std::vector<std::string> Suffixes;
  std::vector<std::string> PainLevelNames;
  std::vector<std::string> DieLevelNames;
  TColor BackgroundColour = 0;
  TColor PlayerColour = 0;
  // The parsed file, kept for the interface texts.
  std::shared_ptr<const IniFile> Source = std::make_shared<IniFile>();

  // The [Interface] replacement for a caption (key = control name) or a hint (name + "/hint"), as
  // UTF-8; current (UTF-8) when the file has none.
  std::string InterfaceText(const std::string& key, const std::string& current) const;
};

// The per-animation picture stores, one sheet and one mask per animation kind.
struct AnimationStores {
  std::vector<TTGAFile> AnimationSheets;
  std::vector<TTGAFile> AnimationMasks;
};

// Reads the catalogue from path (a missing file gives every default), creates the animation stores
// and loads the weapon sprites from "Weapons\" + ID + suffix + ".tga", first against the current
// folder, then against the catalogue's own folder. Progress counts 2 x A + W x S steps.
// Negative counts read as 0 and a SuffixIndex outside the suffixes is clamped into range.
void ReadCatalogue(const std::string& path, EditorCatalogue& catalogue, AnimationStores& stores,
                   IProgress& progress, std::mt19937& random);

// The catalogue file: "vesmer.ini" in the executable's folder, else in the installed data folder
// <prefix>/share/vesmer beside <prefix>/bin (the first when neither exists).
std::string DefaultCataloguePath();

}  // namespace vesmer
