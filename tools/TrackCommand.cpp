// track: grip points found instead of placed, by following the hand through an animation's sheet
// or from a marker picture, saved into a description file as resave saves it.
#include <cstdio>
#include <optional>

#include "CliCommon.h"
#include "Commands.h"
#include "PreviewOptions.h"
#include "model/ModelDescription.h"
#include "platform/Cp1251.h"
#include "preview/Playback.h"
#include "track/GripTracking.h"

namespace vesmer::cli {

namespace {

// The kind --option names (it must be given), as render and export pick one.
template <class Kind>
std::optional<int> NeededKind(const std::vector<Kind>& kinds, const QCommandLineParser& parser, const char* option) {
  if (!parser.isSet(option)) {
    PrintError(QString("track needs --%1 ID").arg(option));
    return std::nullopt;
  }
  return PickKind(kinds, parser, option, option);
}

// A whole number option within [low, high], or the default when it is not given; false after a
// usage message.
bool IntOption(const QCommandLineParser& parser, const char* option, int low, int high, int& value) {
  if (!parser.isSet(option)) return true;
  bool ok = false;
  const int given = parser.value(option).toInt(&ok);
  if (!ok || given < low || given > high) {
    PrintError(QString("--%1 takes a whole number from %2 to %3").arg(option).arg(low).arg(high));
    return false;
  }
  value = given;
  return true;
}

}  // namespace

int Track(const QStringList& args) {
  QCommandLineParser parser;
  parser.addPositionalArgument("MODEL.txt", "The model description file.");
  parser.addOptions({
      {"animation", "Animation kind ID (needed).", "ID"},
      {"weapon", "Weapon kind ID whose points are set, and whose point of --frame is followed (needed).", "ID"},
      {"frame",
       "The frame whose point is on the hand: followed from there to the last frame (needed without "
       "--marker).",
       "N"},
      {"out", "Where to save the model with the points found (merged into the file when it exists).", "OUT.txt"},
      {"backward", "Also follow the hand from the frame back to frame 0."},
      {"all-weapons", "Set the points of every weapon kind, not only --weapon's."},
      {"marker",
       "Take each frame's point from this picture instead (a TGA of the sheet's size with a small opaque "
       "mark per frame on a transparent layer); --frame and --backward are not used.",
       "PICTURE.tga"},
      {"patch",
       QString("Side of the square looked for again around the point, 1 to %1 (default %2).")
           .arg(TrackSettings::kMaxPatch)
           .arg(TrackSettings{}.Patch),
       "N"},
      {"radius",
       QString("How far a frame's point is looked for from the last one's, 0 to %1 pixels (default %2).")
           .arg(TrackSettings::kMaxRadius)
           .arg(TrackSettings{}.Radius),
       "N"},
      {"threshold",
       QString("The poorest match taken, as a mean difference of 0 to 255 per colour and alpha value "
               "(default %1); a poorer one stops the tracking there.")
           .arg(TrackSettings{}.Threshold),
       "X"},
  });
  if (!ParseArgs(parser, "track", args, 1)) return kUsage;
  const bool marker = parser.isSet("marker");
  if (!parser.isSet("out")) {
    PrintError("track needs --out OUT.txt");
    return kUsage;
  }
  int frame = 0;
  if (!marker) {
    bool ok = false;
    if (parser.isSet("frame")) frame = parser.value("frame").toInt(&ok);
    if (!ok) {
      PrintError(parser.isSet("frame") ? QString("--frame takes a whole number")
                                       : QString("track needs --frame N (or --marker PICTURE.tga)"));
      return kUsage;
    }
  }
  TrackSettings settings;
  if (!IntOption(parser, "patch", 1, TrackSettings::kMaxPatch, settings.Patch) ||
      !IntOption(parser, "radius", 0, TrackSettings::kMaxRadius, settings.Radius))
    return kUsage;
  if (parser.isSet("threshold")) {
    bool ok = false;
    settings.Threshold = parser.value("threshold").toDouble(&ok);
    if (!ok || !(settings.Threshold >= 0.0 && settings.Threshold <= 255.0)) {
      PrintError("--threshold takes a number from 0 to 255");
      return kUsage;
    }
  }

  std::optional<std::string> markerPath;
  const auto markerExists = [&] {
    if (marker) markerPath = ExistingFile(parser.value("marker"), "marker picture");
    return !marker || markerPath.has_value();
  };
  const std::string out = PathArg(parser.value("out"));
  // OUT is merged into, and is often the model itself: held from before the model is read to after
  // the save, so that runs side by side on one file each keep their points.
  std::optional<OpenedModel> opened = OpenModelArgument(parser, {.otherInputs = markerExists, .mergeInto = &out});
  if (!opened) return kFailure;
  const EditorCatalogue& catalogue = opened->loaded.catalogue;
  ModelDocument& document = opened->document;

  const std::optional<int> animation = NeededKind(catalogue.AnimationKinds, parser, "animation");
  if (!animation) return kUsage;
  const std::optional<int> weapon = NeededKind(catalogue.WeaponKinds, parser, "weapon");
  if (!weapon) return kUsage;
  if (static_cast<std::size_t>(*animation) >= document.Model.Animations.size()) {
    PrintError("the model has no animation of that kind");
    return kFailure;
  }
  TModelAnimation& chosen = document.Model.Animations[static_cast<std::size_t>(*animation)];
  const QString id = QStr(catalogue.AnimationKinds[static_cast<std::size_t>(*animation)].ID);
  // A model file may say 0 frames: tracked as one, as the window tracks it.
  const int frames = EffectiveFrames(chosen);
  if (!marker && (frame < 0 || frame >= frames)) {
    PrintError(QString("frame %1 is outside animation %2; its frames are 0 to %3").arg(frame).arg(id).arg(frames - 1));
    return kUsage;
  }

  // The sheet is found as the window and render find it: by its name as stored, then in the
  // model's folder.
  TTGAFile sheet;
  if (!LoadNamedPicture(document, sheet, chosen.Resource,
                        Worded("ResourceSheet", {PlainText(catalogue.AnimationKinds[std::size_t(*animation)].ID)})) ||
      !sheet.Loaded) {
    PrintError(QString("the sheet of animation %1 (%2) could not be loaded").arg(id, QStr(chosen.Resource)));
    return kFailure;
  }
  const PointList points = static_cast<std::size_t>(*weapon) < chosen.Points.size()
                               ? chosen.Points[static_cast<std::size_t>(*weapon)]
                               : PointList{};
  TrackResult result;
  if (marker) {
    TTGAFile picture;
    if (!picture.LoadFromFile(*markerPath)) {
      PrintError("the marker picture could not be read: " + parser.value("marker"));
      return kFailure;
    }
    result = PointsFromMarker(picture, sheet.Width, sheet.Height, frames, points);
  } else {
    result = FollowHand(sheet, frames, points, frame, parser.isSet("backward"), settings);
  }
  if (!result.Error.empty()) {
    PrintError(QStr(result.Error));
    return kFailure;
  }
  chosen.Points = ApplyFound(chosen, *weapon, parser.isSet("all-weapons"), result);
  document.Save(out, catalogue);  // into a new file: the model's comments and other keys kept
  for (const std::string& line : ReportLines(result)) std::printf("%s\n", line.c_str());
  return kOk;
}

}  // namespace vesmer::cli
