#pragma once
// The options render and export share, read the same way for both: which animation and weapon, the
// colours, the background picture, the weapon, clip and onion switches, and the zoom.
#include <optional>
#include <string>
#include <vector>

#include "CliCommon.h"
#include "background/Background.h"
#include "platform/Cp1251.h"
#include "preview/Compose.h"
#include "raster/Canvas.h"
#include "raster/TGA.h"

namespace vesmer::cli {

inline constexpr int kMaxZoom = 64;

// Adds the shared options; animationHelp describes --animation, whose default differs.
void AddPreviewOptions(ArgParser& parser, const std::string& animationHelp);

// The values read before the model is: the zoom and the colours. nullopt after a usage message.
struct PreviewValues {
  int zoom = 1;
  std::optional<TColor> backgroundColour, playerColour;
};
std::optional<PreviewValues> ReadPreviewValues(const ArgParser& parser);

// Picks the kind whose ID matches (letter case aside, as the description file's sections do); by
// default the first. nullopt after a usage message naming the valid IDs.
template <class Kind>
std::optional<int> PickKind(const std::vector<Kind>& kinds, const ArgParser& parser, const char* option,
                            const char* what) {
  if (!parser.IsSet(option)) return kinds.empty() ? -1 : 0;
  const std::string wanted = parser.Value(option);
  for (std::size_t i = 0; i < kinds.size(); ++i)
    if (EqualsNoCaseUtf8(kinds[i].ID, wanted)) return static_cast<int>(i);
  std::string ids;
  for (const Kind& k : kinds) ids += (ids.empty() ? "" : ", ") + k.ID;
  PrintError(std::string("unknown ") + what + " '" + wanted +
             "'; the catalogue knows: " + (ids.empty() ? "none" : ids));
  return std::nullopt;
}

// The model named by the first argument, read against the catalogue, with the animation and weapon
// the options choose (by default the catalogue's first; -1 when it has none). nullopt once the
// reason is printed, with the exit code in failure: a missing file or catalogue fails, an unknown
// kind is a usage error.
struct PreviewModel {
  EditorCatalogue catalogue;
  std::string cataloguePath;
  ModelDocument document;
  int animation = -1, weapon = -1;
};
std::optional<PreviewModel> OpenPreviewModel(const ArgParser& parser, int& failure);

// The chosen animation's sheet and mask, found as the window finds them. The window loads every
// animation's to play any of them; a command would only read the others and throw them away.
// False when either is missing or refused (said, naming the file): the command draws without it
// and fails.
bool LoadAnimationPictures(const EditorCatalogue& catalogue, ModelDocument& document, int animation);

// The weapon sprite the settings draw over the animation (the chosen weapon's, in the animation's
// suffix), read from the catalogue's Weapons folder; none when no weapon is drawn. The window reads
// every sprite at start-up; a command draws one.
void LoadDrawnSprite(PreviewModel& model, const PreviewSettings& settings);

// The settings the options give: the colours (by default the catalogue's), the switches, and the
// chosen animation and weapon.
PreviewSettings SettingsOf(const ArgParser& parser, const PreviewValues& values, const EditorCatalogue& catalogue,
                           int animation, int weapon);

// The --background picture, if given: a TGA into backgroundImage (a missing one is warned about and
// drawn as none), a BMP or JPEG into backgroundPicture as far as the frames show it, switched on in
// settings. False after the reason is printed when a BMP or JPEG cannot be read. The rest of a JPEG
// is checked meanwhile through load: BackgroundSound says, before anything is written.
bool LoadBackground(const ArgParser& parser, PreviewSettings& settings, bool& backgroundIsTGA,
                    TTGAFile& backgroundImage, Canvas& backgroundPicture, BackgroundLoad& load);
// False after the reason is printed when the rest of the background file is refused.
bool BackgroundSound(const ArgParser& parser, BackgroundLoad& load);

}  // namespace vesmer::cli
