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

// The threshold as the help says it: as short as the number allows (20, 12.5).
std::string ThresholdText(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

// The kind --option names (it must be given), as render and export pick one.
template <class Kind>
std::optional<int> NeededKind(const std::vector<Kind>& kinds, const ArgParser& parser, const char* option) {
  if (!parser.IsSet(option)) {
    PrintError(std::string("track needs --") + option + " ID");
    return std::nullopt;
  }
  return PickKind(kinds, parser, option, option);
}

// A whole number option within [low, high], or the default when it is not given; false after a
// usage message.
bool IntOption(const ArgParser& parser, const char* option, int low, int high, int& value) {
  if (!parser.IsSet(option)) return true;
  int given = 0;
  if (!ParseInt(parser.Value(option), given) || given < low || given > high) {
    PrintError(std::string("--") + option + " takes a whole number from " + std::to_string(low) + " to " +
               std::to_string(high));
    return false;
  }
  value = given;
  return true;
}

}  // namespace

int Track(const Args& args) {
  ArgParser parser;
  parser.AddPositional("MODEL.txt", "The model description file.");
  parser.AddOption("animation", "Animation kind ID (needed).", "ID");
  parser.AddOption("weapon", "Weapon kind ID whose points are set, and whose point of --frame is followed (needed).",
                   "ID");
  parser.AddOption("frame",
                   "The frame whose point is on the hand: followed from there to the last frame (needed without "
                   "--marker).",
                   "N");
  parser.AddOption("out", "Where to save the model with the points found (merged into the file when it exists).",
                   "OUT.txt");
  parser.AddOption("backward", "Also follow the hand from the frame back to frame 0.");
  parser.AddOption("all-weapons", "Set the points of every weapon kind, not only --weapon's.");
  parser.AddOption("marker",
                   "Take each frame's point from this picture instead (a TGA of the sheet's size with a small opaque "
                   "mark per frame on a transparent layer); --frame and --backward are not used.",
                   "PICTURE.tga");
  parser.AddOption("patch",
                   "Side of the square looked for again around the point, 1 to " +
                       std::to_string(TrackSettings::kMaxPatch) + " (default " + std::to_string(TrackSettings{}.Patch) +
                       ").",
                   "N");
  parser.AddOption("radius",
                   "How far a frame's point is looked for from the last one's, 0 to " +
                       std::to_string(TrackSettings::kMaxRadius) + " pixels (default " +
                       std::to_string(TrackSettings{}.Radius) + ").",
                   "N");
  parser.AddOption("threshold",
                   "The poorest match taken, as a mean difference of 0 to 255 per colour and alpha value (default " +
                       ThresholdText(TrackSettings{}.Threshold) + "); a poorer one stops the tracking there.",
                   "X");
  if (!ParseArgs(parser, "track", args, 1)) return kUsage;
  const bool marker = parser.IsSet("marker");
  if (!parser.IsSet("out")) {
    PrintError("track needs --out OUT.txt");
    return kUsage;
  }
  int frame = 0;
  if (!marker) {
    const bool ok = parser.IsSet("frame") && ParseInt(parser.Value("frame"), frame);
    if (!ok) {
      PrintError(parser.IsSet("frame") ? "--frame takes a whole number"
                                       : "track needs --frame N (or --marker PICTURE.tga)");
      return kUsage;
    }
  }
  TrackSettings settings;
  if (!IntOption(parser, "patch", 1, TrackSettings::kMaxPatch, settings.Patch) ||
      !IntOption(parser, "radius", 0, TrackSettings::kMaxRadius, settings.Radius))
    return kUsage;
  if (parser.IsSet("threshold")) {
    if (!ParseDouble(parser.Value("threshold"), settings.Threshold) ||
        !(settings.Threshold >= 0.0 && settings.Threshold <= 255.0)) {
      PrintError("--threshold takes a number from 0 to 255");
      return kUsage;
    }
  }

  std::optional<std::string> markerPath;
  const auto markerExists = [&] {
    if (marker) markerPath = ExistingFile(parser.Value("marker"), "marker picture");
    return !marker || markerPath.has_value();
  };
  const std::string out = parser.Value("out");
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
  const std::string& id = catalogue.AnimationKinds[static_cast<std::size_t>(*animation)].ID;
  // A model file may say 0 frames: tracked as one, as the window tracks it.
  const int frames = EffectiveFrames(chosen);
  if (!marker && (frame < 0 || frame >= frames)) {
    PrintError("frame " + std::to_string(frame) + " is outside animation " + id + "; its frames are 0 to " +
               std::to_string(frames - 1));
    return kUsage;
  }

  // The sheet is found as the window and render find it: by its name as stored, then in the
  // model's folder.
  TTGAFile sheet;
  if (!LoadNamedPicture(document, sheet, chosen.Resource, Worded("ResourceSheet", {PlainText(id)})) || !sheet.Loaded) {
    PrintError("the sheet of animation " + id + " (" + chosen.Resource + ") could not be loaded");
    return kFailure;
  }
  const PointList points = static_cast<std::size_t>(*weapon) < chosen.Points.size()
                               ? chosen.Points[static_cast<std::size_t>(*weapon)]
                               : PointList{};
  TrackResult result;
  if (marker) {
    TTGAFile picture;
    if (!picture.LoadFromFile(*markerPath)) {
      PrintError("the marker picture could not be read: " + parser.Value("marker"));
      return kFailure;
    }
    result = PointsFromMarker(picture, sheet.Width, sheet.Height, frames, points);
  } else {
    result = FollowHand(sheet, frames, points, frame, parser.IsSet("backward"), settings);
  }
  if (!result.Error.empty()) {
    PrintError(result.Error);
    return kFailure;
  }
  chosen.Points = ApplyFound(chosen, *weapon, parser.IsSet("all-weapons"), result);
  document.Save(out, catalogue);  // into a new file: the model's comments and other keys kept
  for (const std::string& line : ReportLines(result)) std::printf("%s\n", line.c_str());
  return kOk;
}

}  // namespace vesmer::cli
