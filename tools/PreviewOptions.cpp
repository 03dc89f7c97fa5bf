#include "PreviewOptions.h"

#include <QRegularExpression>

#include "Commands.h"
#include "background/Background.h"
#include "platform/Paths.h"

namespace vesmer::cli {

namespace {
std::optional<TColor> ParseColour(const QString& text) {
  static const QRegularExpression hex("^#?([0-9A-Fa-f]{2})([0-9A-Fa-f]{2})([0-9A-Fa-f]{2})$");
  const auto m = hex.match(text);
  if (!m.hasMatch()) return std::nullopt;
  return RGBColour(static_cast<std::uint8_t>(m.captured(1).toUInt(nullptr, 16)),
                   static_cast<std::uint8_t>(m.captured(2).toUInt(nullptr, 16)),
                   static_cast<std::uint8_t>(m.captured(3).toUInt(nullptr, 16)));
}
}  // namespace

void AddPreviewOptions(QCommandLineParser& parser, const QString& animationHelp) {
  parser.addOptions({
      {"animation", animationHelp, "ID"},
      {"weapon", "Weapon kind ID (default: the catalogue's first).", "ID"},
      {"background-colour", "Background colour (default: the catalogue's).", "RRGGBB"},
      {"player-colour", "Player colour (default: the catalogue's).", "RRGGBB"},
      {"background", "A background picture drawn behind the model: TGA (.tga), BMP or JPEG.", "FILE"},
      {"no-weapon", "Do not draw the weapon."},
      {"no-clip", "Keep the canvas at its grown size instead of 64 x 64."},
      {"onion", "Onion skin: the previous frame faintly under this one, and the grip point's path."},
      {"zoom", "Screen pixels per canvas pixel (default 1).", "N"},
  });
}

std::optional<PreviewValues> ReadPreviewValues(const QCommandLineParser& parser) {
  PreviewValues values;
  if (parser.isSet("zoom")) {
    bool ok = false;
    values.zoom = parser.value("zoom").toInt(&ok);
    if (!ok || values.zoom < 1 || values.zoom > kMaxZoom) {
      PrintError(QString("--zoom takes a whole number from 1 to %1").arg(kMaxZoom));
      return std::nullopt;
    }
  }
  for (auto [option, colour] :
       {std::pair{"background-colour", &values.backgroundColour}, {"player-colour", &values.playerColour}}) {
    if (!parser.isSet(option)) continue;
    *colour = ParseColour(parser.value(option));
    if (!*colour) {
      PrintError(QString("--%1 takes a colour as RRGGBB in hexadecimal, such as FF8000").arg(option));
      return std::nullopt;
    }
  }
  return values;
}

std::optional<PreviewModel> OpenPreviewModel(const QCommandLineParser& parser, int& failure) {
  failure = kFailure;
  std::optional<OpenedModel> model = OpenModelArgument(parser);
  if (!model) return std::nullopt;
  PreviewModel opened;
  opened.catalogue = std::move(model->loaded.catalogue);
  opened.document = std::move(model->document);
  opened.document.Stores = std::move(model->loaded.stores);
  const std::optional<int> animation = PickKind(opened.catalogue.AnimationKinds, parser, "animation", "animation");
  const std::optional<int> weapon = PickKind(opened.catalogue.WeaponKinds, parser, "weapon", "weapon");
  if (!animation || !weapon) {
    failure = kUsage;
    return std::nullopt;
  }
  opened.animation = *animation, opened.weapon = *weapon;
  return opened;
}

bool LoadAnimationPictures(const EditorCatalogue& catalogue, ModelDocument& document, int animation) {
  const auto i = static_cast<std::size_t>(animation);
  if (animation < 0 || i >= document.Model.Animations.size() || i >= document.Stores.AnimationSheets.size())
    return true;
  const std::string& id = catalogue.AnimationKinds[i].ID;
  const bool sheet = LoadNamedPicture(document, document.Stores.AnimationSheets[i],
                                      document.Model.Animations[i].Resource, Worded("ResourceSheet", {PlainText(id)}));
  const bool mask = LoadNamedPicture(document, document.Stores.AnimationMasks[i], document.Model.Animations[i].Mask,
                                     Worded("ResourceMask", {PlainText(id)}));
  return sheet && mask;
}

PreviewSettings SettingsOf(const QCommandLineParser& parser, const PreviewValues& values,
                           const EditorCatalogue& catalogue, int animation, int weapon) {
  PreviewSettings settings;
  settings.BackgroundColour = values.backgroundColour.value_or(catalogue.BackgroundColour);
  settings.PlayerColour = values.playerColour.value_or(catalogue.PlayerColour);
  settings.ShowWeapon = !parser.isSet("no-weapon");
  settings.Clip = !parser.isSet("no-clip");
  settings.OnionSkin = parser.isSet("onion");
  settings.SelectedAnimation = animation;
  settings.SelectedWeapon = weapon;
  return settings;
}

bool LoadBackground(const QCommandLineParser& parser, PreviewSettings& settings, bool& backgroundIsTGA,
                    TTGAFile& backgroundImage, Canvas& backgroundPicture) {
  if (!parser.isSet("background")) return true;
  const QString given = parser.value("background");
  const std::string utf8 = given.toStdString();
  if (IsTgaBackgroundName(utf8)) {
    const std::string background = PathArg(given);
    if (!FileExists(background)) PrintError("warning: no background picture " + given + "; drawing without it");
    backgroundImage.LoadFromFile(background);
    backgroundIsTGA = true;
  } else {
    UseBitmapModule();
    if (auto error = LoadBackgroundPicture(utf8, backgroundPicture)) {
      PrintError(QString::fromUtf8(error->c_str()));
      return false;
    }
    backgroundIsTGA = false;
  }
  settings.BackgroundOn = true;
  return true;
}

}  // namespace vesmer::cli
