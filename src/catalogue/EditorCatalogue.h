#pragma once
// The editor's catalogue (vesmer.ini): the animation and weapon kinds the game knows, the sprite
// suffixes, the sound level names, the initial preview colours and the interface texts. The file is
// Windows-1251; every string here is UTF-8.
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/Colour.h"
#include "platform/IniFile.h"
#include "platform/Progress.h"
#include "raster/TGA.h"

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
  // The [Messages] replacement for a message of the window (key = the message's name), as UTF-8;
  // builtIn (UTF-8, the Russian text) when the file has none.
  std::string MessageText(const std::string& key, const std::string& builtIn) const;
};

// The per-animation picture stores, one sheet and one mask per animation kind.
struct AnimationStores {
  std::vector<TTGAFile> AnimationSheets;
  std::vector<TTGAFile> AnimationMasks;
};

// The most a catalogue may declare. The game knows a few dozen animation and weapon kinds and a
// handful of suffixes, so each bound leaves ample room; the products matter more, since they are
// what a mistyped count turns into memory: W x S weapon sprite stores are made at start-up, and every
// model read holds A x W point lists of up to 255 points (65536 lists take at most 128 MiB).
inline constexpr int kMaxAnimationKinds = 1024;
inline constexpr int kMaxWeaponKinds = 1024;
inline constexpr int kMaxSuffixes = 64;
inline constexpr long long kMaxWeaponSprites = 65536;  // weapons x suffixes (the two bounds above keep it)
inline constexpr long long kMaxPointLists = 65536;     // animations x weapons

// Whether ReadCatalogue loads the weapon sprites: the window shows any of them; a command reads only
// the one it draws (LoadWeaponSprite).
enum class WeaponSprites { All, None };

// Reads the catalogue from path (a missing file gives every default), creates the animation stores
// and (unless sprites says None, which leaves every sprite store empty) loads the weapon sprites
// from "Weapons\" + ID + suffix + ".tga", first against the current folder, then against the
// catalogue's own folder. Progress counts 2 x A + W x S steps.
// Negative counts read as 0 and a SuffixIndex outside the suffixes is clamped into range. A sprite
// that is there but cannot be opened stays empty, its reason said through the message sink.
// A catalogue declaring more than the bounds above is refused: its reason is said through the
// message sink, the catalogue comes out as for a missing file, and the result is false (the window
// goes on with that empty catalogue; the command line stops).
bool ReadCatalogue(const std::string& path, EditorCatalogue& catalogue, AnimationStores& stores, IProgress& progress,
                   std::mt19937& random, WeaponSprites sprites = WeaponSprites::All);

// Loads the sprite of one weapon kind for one suffix (indices in the catalogue read from path) as
// ReadCatalogue loads each: from "Weapons\" + ID + suffix + ".tga" against the current folder, then
// the catalogue's; one that is there but cannot be opened stays empty, its reason said. Indices
// outside the catalogue load nothing.
void LoadWeaponSprite(EditorCatalogue& catalogue, const std::string& path, std::size_t weapon, std::size_t suffix);

// The catalogue file: "vesmer.ini" in the executable's folder, else in the installed data folder
// <prefix>/share/vesmer beside <prefix>/bin (the first when neither exists).
std::string DefaultCataloguePath();

}  // namespace vesmer
