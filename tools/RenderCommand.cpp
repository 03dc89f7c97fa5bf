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

int Render(const QStringList& args) {
  QCommandLineParser parser;
  parser.addPositionalArgument("MODEL.txt", "The model description file.");
  parser.addOption({"out", "Where to write the picture (PNG).", "FILE.png"});
  AddPreviewOptions(parser, "Animation kind ID (default: the catalogue's first).");
  parser.addOptions({
      {"frame", "Frame of the animation (default 0).", "N"},
      {"gibs", "Write the gibs preview instead of the frame."},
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
  std::optional<int> frame = 0;
  if (parser.isSet("frame")) {
    bool ok = false;
    frame = parser.value("frame").toInt(&ok);
    if (!ok) {
      PrintError("--frame takes a whole number");
      return kUsage;
    }
  }
  const std::optional<PreviewValues> values = ReadPreviewValues(parser);
  if (!values) return kUsage;
  const int zoom = values->zoom;

  const std::string out = PathArg(parser.value("out"));
  int failure = kFailure;
  std::optional<PreviewModel> opened = OpenPreviewModel(parser, failure);
  if (!opened) return failure;
  const EditorCatalogue& catalogue = opened->catalogue;
  ModelDocument& document = opened->document;
  const TModel& model = document.Model;
  const int animation = opened->animation, weapon = opened->weapon;
  if (animation >= 0 && !parser.isSet("gibs")) {
    // A model file may say 0 frames: shown as one, as the window and export show it.
    const int frames = EffectiveFrames(model.Animations[static_cast<std::size_t>(animation)]);
    if (*frame < 0 || *frame >= frames) {
      const QString id = QStr(catalogue.AnimationKinds[static_cast<std::size_t>(animation)].ID);
      PrintError(
          QString("frame %1 is outside animation %2; its frames are 0 to %3").arg(*frame).arg(id).arg(frames - 1));
      return kUsage;
    }
  }

  // Only the pictures the written picture shows: the gibs for --gibs, else the chosen animation's.
  // One missing or refused is drawn as the window draws it, and the command fails once it is written.
  bool allLoaded = true;
  if (parser.isSet("gibs")) {
    allLoaded = LoadNamedPicture(document, document.GibsImage, model.GibsResource, Worded("ResourceGibsPicture"));
    allLoaded =
        LoadNamedPicture(document, document.GibsMaskImage, model.GibsMask, Worded("ResourceGibsMask")) && allLoaded;
  } else {
    allLoaded = LoadAnimationPictures(catalogue, document, animation);
  }

  PreviewSettings settings = SettingsOf(parser, *values, catalogue, animation, weapon);
  PreviewState state;
  state.CurrentFrame = *frame;
  TTGAFile backgroundImage;
  Canvas backgroundPicture;
  if (!LoadBackground(parser, settings, state.BackgroundIsTGA, backgroundImage, backgroundPicture)) return kFailure;

  Canvas preview(kFrameSide, kFrameSide, kFuchsia), gibs(kGibsCanvasSide, kGibsCanvasSide, kFuchsia);
  const PreviewPictures pictures{document.Stores, document.GibsImage, document.GibsMaskImage, backgroundImage,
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
  return allLoaded ? kOk : kFailure;
}

}  // namespace vesmer::cli
