// render: compose a preview frame (or the gibs preview) as the window draws it, and write it as PNG.
#include <QRegularExpression>
#include <cstdio>
#include <filesystem>
#include <limits>

#include "CliCommon.h"
#include "Commands.h"
#include "RenderPng.h"
#include "model/ModelDescription.h"
#include "picture/Background.h"
#include "platform/AtomicFileWriter.h"
#include "platform/Cp1251.h"
#include "platform/FileIO.h"
#include "platform/Paths.h"
#include "preview/Compose.h"

namespace vesmer::cli {

namespace {

// The largest PNG the command writes; a grown canvas at a large zoom could otherwise ask for gigabytes.
constexpr std::size_t kMaxOutputPixels = std::size_t(1) << 26;
constexpr int kMaxZoom = 64;

std::optional<TColor> ParseColour(const QString& text) {
  static const QRegularExpression hex("^#?([0-9A-Fa-f]{2})([0-9A-Fa-f]{2})([0-9A-Fa-f]{2})$");
  const auto m = hex.match(text);
  if (!m.hasMatch()) return std::nullopt;
  return RGBColour(static_cast<std::uint8_t>(m.captured(1).toUInt(nullptr, 16)),
                   static_cast<std::uint8_t>(m.captured(2).toUInt(nullptr, 16)),
                   static_cast<std::uint8_t>(m.captured(3).toUInt(nullptr, 16)));
}

// Picks the kind whose ID matches (letter case aside, as the description file's sections do); by
// default the first. nullopt after a usage message naming the valid IDs.
template <class Kind>
std::optional<int> PickKind(const std::vector<Kind>& kinds, const QCommandLineParser& parser, const char* option,
                            const char* what) {
  if (!parser.isSet(option)) return kinds.empty() ? -1 : 0;
  const std::string wanted = parser.value(option).toStdString();
  for (std::size_t i = 0; i < kinds.size(); ++i)
    if (EqualsNoCaseUtf8(kinds[i].ID, wanted)) return static_cast<int>(i);
  QStringList ids;
  for (const Kind& k : kinds) ids << QStr(k.ID);
  PrintError(QString("unknown %1 '%2'; the catalogue knows: %3")
                 .arg(what, parser.value(option), ids.isEmpty() ? QString("none") : ids.join(", ")));
  return std::nullopt;
}

// A picture named by the model: by its name as stored, then from the model's folder. "N/A" names
// none, also not in the model's folder (where it would name A.tga in a folder N).
}  // namespace

int Render(const QStringList& args) {
  QCommandLineParser parser;
  parser.addPositionalArgument("MODEL.txt", "The model description file.");
  parser.addOptions({
      {"out", "Where to write the picture (PNG).", "FILE.png"},
      {"animation", "Animation kind ID (default: the catalogue's first).", "ID"},
      {"weapon", "Weapon kind ID (default: the catalogue's first).", "ID"},
      {"frame", "Frame of the animation (default 0).", "N"},
      {"background-colour", "Background colour (default: the catalogue's).", "RRGGBB"},
      {"player-colour", "Player colour (default: the catalogue's).", "RRGGBB"},
      {"background", "A background picture drawn behind the model: TGA (.tga), BMP or JPEG.", "FILE"},
      {"no-weapon", "Do not draw the weapon."},
      {"no-clip", "Keep the canvas at its grown size instead of 64 x 64."},
      {"onion", "Onion skin: the previous frame faintly under this one, and the grip point's path."},
      {"gibs", "Write the gibs preview instead of the frame."},
      {"zoom", "Screen pixels per canvas pixel (default 1).", "N"},
  });
  if (!ParseArgs(parser, "render", args, 1)) return kUsage;
  if (!parser.isSet("out")) {
    PrintError("render needs --out FILE.png");
    return kUsage;
  }
  // The picture is PNG; a name that says otherwise would hold bytes of another kind than it names.
  if (!parser.value("out").endsWith(".png", Qt::CaseInsensitive)) {
    PrintError("render writes PNG pictures only: give --out a name ending in .png (not " + parser.value("out") + ")");
    return kUsage;
  }
  int zoom = 1;
  if (parser.isSet("zoom")) {
    bool ok = false;
    zoom = parser.value("zoom").toInt(&ok);
    if (!ok || zoom < 1 || zoom > kMaxZoom) {
      PrintError(QString("--zoom takes a whole number from 1 to %1").arg(kMaxZoom));
      return kUsage;
    }
  }
  std::optional<int> frame = 0;
  if (parser.isSet("frame")) {
    bool ok = false;
    frame = parser.value("frame").toInt(&ok);
    if (!ok) {
      PrintError("--frame takes a whole number");
      return kUsage;
    }
  }
  std::optional<TColor> backgroundColour, playerColour;
  for (auto [option, colour] : {std::pair{"background-colour", &backgroundColour}, {"player-colour", &playerColour}}) {
    if (!parser.isSet(option)) continue;
    *colour = ParseColour(parser.value(option));
    if (!*colour) {
      PrintError(QString("--%1 takes a colour as RRGGBB in hexadecimal, such as FF8000").arg(option));
      return kUsage;
    }
  }

  const QString modelArg = parser.positionalArguments()[0];
  auto path = ExistingFile(modelArg, "model description file");
  const std::string out = PathArg(parser.value("out"));
  if (!path) return kFailure;
  auto loaded = LoadCatalogue(parser);
  if (!loaded) return kFailure;
  const EditorCatalogue& catalogue = loaded->catalogue;
  ModelDocument document = OpenDocument(*path, catalogue);
  document.Stores = std::move(loaded->stores);
  const TModel& model = document.Model;
  AnimationStores& stores = document.Stores;

  const std::optional<int> animation = PickKind(catalogue.AnimationKinds, parser, "animation", "animation");
  const std::optional<int> weapon = PickKind(catalogue.WeaponKinds, parser, "weapon", "weapon");
  if (!animation || !weapon) return kUsage;
  if (*animation >= 0 && !parser.isSet("gibs")) {
    const int frames = model.Animations[static_cast<std::size_t>(*animation)].Frames;
    if (*frame < 0 || *frame >= frames) {
      const QString id = QStr(catalogue.AnimationKinds[static_cast<std::size_t>(*animation)].ID);
      PrintError(frames == 0 ? QString("animation %1 has no frames").arg(id)
                             : QString("frame %1 is outside animation %2; its frames are 0 to %3")
                                   .arg(*frame)
                                   .arg(id)
                                   .arg(frames - 1));
      return kUsage;
    }
  }

  // Only the pictures the written picture shows, found as the window finds them: the gibs for
  // --gibs, else the chosen animation's sheet and mask. The window loads every animation's to play
  // any of them; here the others would only be read and thrown away.
  TTGAFile backgroundImage;
  if (parser.isSet("gibs")) {
    document.LoadPicture(document.GibsImage, model.GibsResource);
    document.LoadPicture(document.GibsMaskImage, model.GibsMask);
  } else if (const auto i = static_cast<std::size_t>(*animation);
             *animation >= 0 && i < model.Animations.size() && i < stores.AnimationSheets.size()) {
    document.LoadPicture(stores.AnimationSheets[i], model.Animations[i].Resource);
    document.LoadPicture(stores.AnimationMasks[i], model.Animations[i].Mask);
  }

  PreviewSettings settings;
  settings.BackgroundColour = backgroundColour.value_or(catalogue.BackgroundColour);
  settings.PlayerColour = playerColour.value_or(catalogue.PlayerColour);
  settings.ShowWeapon = !parser.isSet("no-weapon");
  settings.Clip = !parser.isSet("no-clip");
  settings.OnionSkin = parser.isSet("onion");
  settings.SelectedAnimation = *animation;
  settings.SelectedWeapon = *weapon;
  PreviewState state;
  state.CurrentFrame = *frame;

  Canvas backgroundPicture;
  if (parser.isSet("background")) {
    const QString given = parser.value("background");
    const std::string utf8 = given.toStdString();
    const bool tga = IsTgaBackgroundName(utf8);
    if (tga) {
      const std::string background = PathArg(given);
      if (!FileExists(background))
        PrintError("warning: no background picture " + given + "; drawing without it");
      backgroundImage.LoadFromFile(background);
      state.BackgroundIsTGA = true;
    } else {
      UseBitmapModule();
      if (auto error = LoadBackgroundPicture(utf8, backgroundPicture)) {
        PrintError(QString::fromUtf8(error->c_str()));
        return kFailure;
      }
      state.BackgroundIsTGA = false;
    }
    settings.BackgroundOn = true;
  }

  Canvas preview(kFrameSide, kFrameSide, kFuchsia), gibs(kGibsCanvasSide, kGibsCanvasSide, kFuchsia);
  const PreviewPictures pictures{stores, document.GibsImage, document.GibsMaskImage, backgroundImage,
                                 backgroundPicture};
  ComposePreview(catalogue, model, pictures, settings, state, preview, gibs);

  const Canvas& picture = parser.isSet("gibs") ? gibs : preview;
  if (picture.Width() == 0 || picture.Height() == 0) {
    PrintError("the composed picture is empty");
    return kFailure;
  }
  const std::size_t pixels = std::size_t(picture.Width()) * zoom * std::size_t(picture.Height()) * zoom;
  if (pixels > kMaxOutputPixels) {
    PrintError(QString("the picture would be %1 x %2 pixels at zoom %3; use a smaller zoom")
                   .arg(picture.Width() * zoom)
                   .arg(picture.Height() * zoom)
                   .arg(zoom));
    return kFailure;
  }
  const std::optional<std::string> png = EncodePng(picture, zoom);
  if (!png) {
    PrintError("the picture could not be encoded as PNG");
    return kFailure;
  }
  WriteFileAtomic(out, *png, UnableToWrite(out));
  return kOk;
}

}  // namespace vesmer::cli
