/*
 * Turns the shared command-line options into what a preview is composed from: a model with its
 * catalogue, the pictures it needs and the drawing settings. Values that need no model are checked
 * first, then the model is opened and its kinds picked, and the settings are built from both. The
 * sprite and background loaders read those settings, so they run after them. The background load
 * outlives its first call: it is started before composing and must be finished before the output
 * is written.
 */
#include "PreviewOptions.h"

#include <cctype>

#include "Commands.h"
#include "background/Background.h"
#include "platform/Messages.h"
#include "platform/Paths.h"

namespace vesmer::cli {

namespace {
// RRGGBB in hexadecimal, with or without a leading "#".
std::optional<TColor> ParseColour(std::string_view text) {
  // Only one "#" is dropped, so "##FF8000" still has seven characters and is refused. The exact
  // length also keeps the indexing below in range; the short form "F80" is not accepted.
  if (!text.empty() && text.front() == '#') text.remove_prefix(1);
  if (text.size() != 6) return std::nullopt;
  std::uint8_t c[3];
  for (int i = 0; i < 3; ++i) {
    int v = 0;
    for (int k = 0; k < 2; ++k) {
      const char h = text[std::size_t(2 * i + k)];
      if (!std::isxdigit(static_cast<unsigned char>(h))) return std::nullopt;
      // The digit test above leaves only 0-9, A-F and a-f, and the digits sort before the letters,
      // so one comparison tells them apart. "FF8000" gives 15 * 16 + 15 = 255, then 8 * 16 + 0 =
      // 128, then 0.
      v = v * 16 + (h <= '9' ? h - '0' : std::tolower(static_cast<unsigned char>(h)) - 'a' + 10);
    }
    c[i] = static_cast<std::uint8_t>(v);
  }
  return RGBColour(c[0], c[1], c[2]);
}
}  // namespace

void AddPreviewOptions(ArgParser& parser, const std::string& animationHelp) {
  parser.AddOption("animation", animationHelp, "ID");
  parser.AddOption("weapon", "Weapon kind ID (default: the catalogue's first).", "ID");
  parser.AddOption("background-colour", "Background colour (default: the catalogue's).", "RRGGBB");
  parser.AddOption("player-colour", "Player colour (default: the catalogue's).", "RRGGBB");
  parser.AddOption("background", "A background picture drawn behind the model: TGA (.tga), BMP or JPEG.", "FILE");
  parser.AddOption("no-weapon", "Do not draw the weapon.");
  parser.AddOption("no-clip", "Keep the canvas at its grown size instead of 64 x 64.");
  parser.AddOption("onion", "Onion skin: the previous frame faintly under this one, and the grip point's path.");
  parser.AddOption("zoom", "Screen pixels per canvas pixel (default 1).", "N");
}

std::optional<PreviewValues> ReadPreviewValues(const ArgParser& parser) {
  PreviewValues values;
  if (parser.IsSet("zoom")) {
    if (!ParseInt(parser.Value("zoom"), values.zoom) || values.zoom < 1 || values.zoom > kMaxZoom) {
      PrintError("--zoom takes a whole number from 1 to " + std::to_string(kMaxZoom));
      return std::nullopt;
    }
  }
  for (auto [option, colour] :
       {std::pair{"background-colour", &values.backgroundColour}, {"player-colour", &values.playerColour}}) {
    // An option not given leaves its colour empty, which SettingsOf later replaces with the
    // catalogue's; a given 000000 is a value and stays black.
    if (!parser.IsSet(option)) continue;
    *colour = ParseColour(parser.Value(option));
    if (!*colour) {
      PrintError(std::string("--") + option + " takes a colour as RRGGBB in hexadecimal, such as FF8000");
      return std::nullopt;
    }
  }
  return values;
}

std::optional<PreviewModel> OpenPreviewModel(const ArgParser& parser, int& failure) {
  failure = kFailure;
  std::optional<OpenedModel> model = OpenModelArgument(parser);
  if (!model) return std::nullopt;
  PreviewModel opened;
  opened.catalogue = std::move(model->loaded.catalogue);
  opened.cataloguePath = std::move(model->loaded.path);
  opened.document = std::move(model->document);
  // The stores come with the catalogue but are read through the document from here on. This must
  // follow the move of the document, which would otherwise overwrite them.
  opened.document.Stores = std::move(model->loaded.stores);
  const std::optional<int> animation = PickKind(opened.catalogue.AnimationKinds, parser, "animation", "animation");
  const std::optional<int> weapon = PickKind(opened.catalogue.WeaponKinds, parser, "weapon", "weapon");
  // Both kinds are picked before either is tested, so two unknown IDs are both reported in one
  // run. An empty catalogue list gives -1, which is a value and not a failure here.
  if (!animation || !weapon) {
    failure = kUsage;
    return std::nullopt;
  }
  opened.animation = *animation, opened.weapon = *weapon;
  return opened;
}

bool LoadAnimationPictures(const EditorCatalogue& catalogue, ModelDocument& document, int animation) {
  const auto i = static_cast<std::size_t>(animation);
  // With no animation (-1) or no store for it there is nothing to load, which does not count as a
  // failure.
  if (animation < 0 || i >= document.Model.Animations.size() || i >= document.Stores.AnimationSheets.size())
    return true;
  const std::string& id = catalogue.AnimationKinds[i].ID;
  const bool sheet = LoadNamedPicture(document, document.Stores.AnimationSheets[i],
                                      document.Model.Animations[i].Resource, Worded("ResourceSheet", {PlainText(id)}));
  const bool mask = LoadNamedPicture(document, document.Stores.AnimationMasks[i], document.Model.Animations[i].Mask,
                                     Worded("ResourceMask", {PlainText(id)}));
  // Both loads have already run by now; joining the calls themselves with && would skip the mask
  // whenever the sheet failed.
  return sheet && mask;
}

void LoadDrawnSprite(PreviewModel& model, const PreviewSettings& settings) {
  const auto animation = static_cast<std::size_t>(settings.SelectedAnimation);
  // The sprite is read only if both the switch and the animation's own ShowWeapon ask for it. The
  // index is checked for being negative as well, since -1 stands for a catalogue without kinds.
  if (!settings.ShowWeapon || settings.SelectedAnimation < 0 || settings.SelectedWeapon < 0 ||
      animation >= model.catalogue.AnimationKinds.size() || !model.catalogue.AnimationKinds[animation].ShowWeapon)
    return;
  LoadWeaponSprite(model.catalogue, model.cataloguePath, static_cast<std::size_t>(settings.SelectedWeapon),
                   static_cast<std::size_t>(model.catalogue.AnimationKinds[animation].SuffixIndex));
}

PreviewSettings SettingsOf(const ArgParser& parser, const PreviewValues& values, const EditorCatalogue& catalogue,
                           int animation, int weapon) {
  PreviewSettings settings;
  settings.BackgroundColour = values.backgroundColour.value_or(catalogue.BackgroundColour);
  settings.PlayerColour = values.playerColour.value_or(catalogue.PlayerColour);
  settings.ShowWeapon = !parser.IsSet("no-weapon");
  settings.Clip = !parser.IsSet("no-clip");
  settings.OnionSkin = parser.IsSet("onion");
  settings.SelectedAnimation = animation;
  settings.SelectedWeapon = weapon;
  return settings;
}

bool LoadBackground(const ArgParser& parser, PreviewSettings& settings, bool& backgroundIsTGA,
                    TTGAFile& backgroundImage, Canvas& backgroundPicture, BackgroundLoad& load) {
  if (!parser.IsSet("background")) return true;
  const std::string given = parser.Value("background");
  if (IsTgaBackgroundName(given)) {
    if (!FileExists(given)) PrintError("warning: no background picture " + given + "; drawing without it");
    std::string said;
    {
      // The reader's words, said with the file they are about.
      ScopedMessageSink capture([&](const std::string& m) { said += (said.empty() ? "" : "; ") + m; });
      backgroundImage.LoadFromFile(given);
    }
    if (!said.empty()) PrintError("warning: background picture " + given + ": " + said + "; drawing without it");
    backgroundIsTGA = true;
  } else {
    UseBitmapModule();
    // The side is worked out from the settings, so the switches must already be filled in when
    // this is called.
    const int side = BackgroundShownSide(settings);  // only what the frames can show is decoded
    if (auto error = load.Start(given, backgroundPicture, {side, side})) {
      PrintError("background picture " + given + ": " + *error);
      return false;
    }
    backgroundIsTGA = false;
  }
  settings.BackgroundOn = true;
  return true;
}

// Also reached when load was never started, that is without --background or with a TGA. The frames
// are already composed by then, so a false result can only keep them from being written.
bool BackgroundSound(const ArgParser& parser, BackgroundLoad& load) {
  if (auto error = load.Finish()) {
    PrintError("background picture " + parser.Value("background") + ": " + *error);
    return false;
  }
  return true;
}

}  // namespace vesmer::cli
