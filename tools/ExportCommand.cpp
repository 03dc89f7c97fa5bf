// export: every frame of an animation composed as render composes one, written as a PNG strip in
// frame order or as an animated GIF in playback order.
#include "CliCommon.h"
#include "Commands.h"
#include "PreviewOptions.h"
#include "export/AnimationExport.h"
#include "platform/AtomicFileWriter.h"
#include "platform/FileIO.h"

namespace vesmer::cli {

int Export(const Args& args) {
  ArgParser parser;
  parser.AddPositional("MODEL.txt", "The model description file.");
  parser.AddOption("out",
                   "Where to write: a name ending in .png gives a strip of every frame, left to right; .gif the "
                   "animation as it plays, looping.",
                   "FILE");
  AddPreviewOptions(parser, "Animation kind ID (required).");
  if (!ParseArgs(parser, "export", args, 1)) return kUsage;
  if (!parser.IsSet("out")) {
    PrintError("export needs --out FILE.png or FILE.gif");
    return kUsage;
  }
  const std::string out = parser.Value("out");
  const std::optional<ExportFormat> format = ExportFormatOf(out);
  if (!format) {
    PrintError("export writes a PNG strip or an animated GIF: give --out a name ending in .png or .gif (not " + out +
               ")");
    return kUsage;
  }
  // No default: the catalogue's first animation is rarely the one worth showing.
  if (!parser.IsSet("animation")) {
    PrintError("export needs --animation ID");
    return kUsage;
  }
  const std::optional<PreviewValues> values = ReadPreviewValues(parser);
  if (!values) return kUsage;

  int failure = kFailure;
  std::optional<PreviewModel> opened = OpenPreviewModel(parser, failure);
  if (!opened) return failure;
  ModelDocument& document = opened->document;
  // One missing or refused is drawn as the window draws it, and the command fails once it is written.
  const bool allLoaded = LoadAnimationPictures(opened->catalogue, document, opened->animation);

  ExportOptions options;
  options.Settings = SettingsOf(parser, *values, opened->catalogue, opened->animation, opened->weapon);
  options.Zoom = values->zoom;
  LoadDrawnSprite(*opened, options.Settings);
  TTGAFile backgroundImage;
  Canvas backgroundPicture;
  BackgroundLoad backgroundLoad;
  if (!LoadBackground(parser, options.Settings, options.BackgroundIsTGA, backgroundImage, backgroundPicture,
                      backgroundLoad))
    return kFailure;

  const PreviewPictures pictures{document.Stores, document.GibsImage, document.GibsMaskImage, backgroundImage,
                                 backgroundPicture};
  const ExportResult result = ExportAnimation(opened->catalogue, document.Model, pictures, options, *format);
  for (const std::string& note : result.Notes) PrintError("note: " + note);
  if (!result.Error.empty()) {
    PrintError(result.Error);
    return kFailure;
  }
  if (!BackgroundSound(parser, backgroundLoad)) return kFailure;
  // A new picture needs no flush to the disk; one that replaces a file does (see Durability).
  WriteFileAtomic(out, result.Bytes, UnableToWrite(out), Durability::SyncedWhenReplacing);
  return allLoaded ? kOk : kFailure;
}

}  // namespace vesmer::cli
