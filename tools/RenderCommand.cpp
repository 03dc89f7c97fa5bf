// render: compose a preview frame (or the gibs preview) as the window draws it, and write it as PNG.
#include <cstdio>

#include "CliCommon.h"
#include "Commands.h"
#include "PreviewOptions.h"
#include "export/Png.h"
#include "platform/AtomicFileWriter.h"
#include "platform/FileIO.h"
#include "preview/Compose.h"
#include "preview/Playback.h"

namespace vesmer::cli {

namespace {

// The largest PNG the command writes; a grown canvas at a large zoom could otherwise ask for gigabytes.
constexpr std::size_t kMaxOutputPixels = std::size_t(1) << 26;

}  // namespace

int Render(const Args& args) {
  ArgParser parser;
  parser.AddPositional("MODEL.txt", "The model description file.");
  parser.AddOption("out", "Where to write the picture (PNG).", "FILE.png");
  AddPreviewOptions(parser, "Animation kind ID (default: the catalogue's first).");
  parser.AddOption("frame", "Frame of the animation (default 0).", "N");
  parser.AddOption("gibs", "Write the gibs preview instead of the frame.");
  if (!ParseArgs(parser, "render", args, 1)) return kUsage;
  if (!parser.IsSet("out")) {
    PrintError("render needs --out FILE.png");
    return kUsage;
  }
  // The picture is PNG; a name that says otherwise would hold bytes of another kind than it names.
  if (!EndsWithNoCase(parser.Value("out"), ".png")) {
    PrintError("render writes PNG pictures only: give --out a name ending in .png (not " + parser.Value("out") + ")");
    return kUsage;
  }
  std::optional<int> frame = 0;
  if (parser.IsSet("frame")) {
    int given = 0;
    if (!ParseInt(parser.Value("frame"), given)) {
      PrintError("--frame takes a whole number");
      return kUsage;
    }
    frame = given;
  }
  const std::optional<PreviewValues> values = ReadPreviewValues(parser);
  if (!values) return kUsage;
  const int zoom = values->zoom;

  const std::string out = parser.Value("out");
  int failure = kFailure;
  std::optional<PreviewModel> opened = OpenPreviewModel(parser, failure);
  if (!opened) return failure;
  const EditorCatalogue& catalogue = opened->catalogue;
  ModelDocument& document = opened->document;
  const TModel& model = document.Model;
  const int animation = opened->animation, weapon = opened->weapon;
  if (animation >= 0 && !parser.IsSet("gibs")) {
    // A model file may say 0 frames: shown as one, as the window and export show it.
    const int frames = EffectiveFrames(model.Animations[static_cast<std::size_t>(animation)]);
    if (*frame < 0 || *frame >= frames) {
      const std::string& id = catalogue.AnimationKinds[static_cast<std::size_t>(animation)].ID;
      PrintError("frame " + std::to_string(*frame) + " is outside animation " + id + "; its frames are 0 to " +
                 std::to_string(frames - 1));
      return kUsage;
    }
  }

  // Only the pictures the written picture shows: the gibs for --gibs, else the chosen animation's.
  // One missing or refused is drawn as the window draws it, and the command fails once it is written.
  bool allLoaded = true;
  if (parser.IsSet("gibs")) {
    allLoaded = LoadNamedPicture(document, document.GibsImage, model.GibsResource, Worded("ResourceGibsPicture"));
    allLoaded =
        LoadNamedPicture(document, document.GibsMaskImage, model.GibsMask, Worded("ResourceGibsMask")) && allLoaded;
  } else {
    allLoaded = LoadAnimationPictures(catalogue, document, animation);
  }

  PreviewSettings settings = SettingsOf(parser, *values, catalogue, animation, weapon);
  if (!parser.IsSet("gibs")) LoadDrawnSprite(*opened, settings);
  PreviewState state;
  state.CurrentFrame = *frame;
  TTGAFile backgroundImage;
  Canvas backgroundPicture;
  BackgroundLoad backgroundLoad;
  if (!LoadBackground(parser, settings, state.BackgroundIsTGA, backgroundImage, backgroundPicture, backgroundLoad))
    return kFailure;

  Canvas preview(kFrameSide, kFrameSide, kFuchsia), gibs(kGibsCanvasSide, kGibsCanvasSide, kFuchsia);
  const PreviewPictures pictures{document.Stores, document.GibsImage, document.GibsMaskImage, backgroundImage,
                                 backgroundPicture};
  ComposePreview(catalogue, model, pictures, settings, state, preview, gibs);

  const Canvas& picture = parser.IsSet("gibs") ? gibs : preview;
  if (picture.Width() == 0 || picture.Height() == 0) {
    PrintError("the composed picture is empty");
    return kFailure;
  }
  const std::size_t pixels = std::size_t(picture.Width()) * zoom * std::size_t(picture.Height()) * zoom;
  if (pixels > kMaxOutputPixels) {
    PrintError("the picture would be " + std::to_string(std::size_t(picture.Width()) * zoom) + " x " +
               std::to_string(std::size_t(picture.Height()) * zoom) + " pixels at zoom " + std::to_string(zoom) +
               "; use a smaller zoom");
    return kFailure;
  }
  const std::optional<std::string> png = EncodePng(picture, zoom);
  if (!png) {
    PrintError("the picture could not be encoded as PNG");
    return kFailure;
  }
  if (!BackgroundSound(parser, backgroundLoad)) return kFailure;
  // A new picture needs no flush to the disk; one that replaces a file does (see Durability).
  WriteFileAtomic(out, *png, UnableToWrite(out), Durability::SyncedWhenReplacing);
  return allLoaded ? kOk : kFailure;
}

}  // namespace vesmer::cli
