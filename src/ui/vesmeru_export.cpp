// The animation exported to share: "Экспорт анимации..." (acExport in "Модель").
#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include "ui/vesmeru.h"
#include "ui/vesmeru_internal.h"

#include "export/AnimationExport.h"
#include "platform/AtomicFileWriter.h"
#include "platform/FileIO.h"
#include "preview/Playback.h"

using namespace vesmer;

// Carries one export from the current selection to a file: it settles name and format in the save
// dialog, gathers the settings and pictures of the preview, lets ExportAnimation build the bytes
// in memory, and writes them last. A check that fails returns before the write, so the target file
// is not touched. sdExport.FileName also serves as memory, since the next offer takes its folder
// and extension from it.
void TForm1::acExportClick() {
  // The upper bound keeps the AnimationKinds lookup for the offered name in range.
  if (!CurrentAnimation(Model, Preview) || Preview.CurrentWeapon < 0 ||
      Preview.CurrentAnimation >= static_cast<int>(Catalogue.AnimationKinds.size())) {
    Dialogs().ShowMessage(Message("ExportNothingChosen", "Выберите анимацию и оружие для экспорта."));
    return;
  }
  // Offered: the animation's ID as the name, in the folder exported to last (else the model's), as
  // the kind of file exported last.
  const QString folder = !sdExport.FileName.isEmpty() ? QFileInfo(sdExport.FileName).absolutePath()
                         : !ModelFolder.empty()       ? QDir(ToQt(ModelFolder)).absolutePath()
                                                      : QDir::currentPath();
  // An empty FileName gives ".gif"; "walk.PNG" gives ".png".
  const QString ext = sdExport.FileName.endsWith(".png", Qt::CaseInsensitive) ? ".png" : ".gif";
  sdExport.FileName = folder + '/' +
                      ToQt(Catalogue.AnimationKinds[static_cast<std::size_t>(Preview.CurrentAnimation)].ID).toLower() +
                      ext;
  const std::optional<std::string> path = ChooseFile(sdExport, true);
  if (!path) return;
  const std::optional<ExportFormat> format = ExportFormatOf(*path);
  if (!format) {
    Dialogs().ShowMessage(
        Message("ExportKind", "Экспорт пишет анимацию GIF (.gif) или ленту кадров PNG (.png), не %1").arg(ToQt(*path)));
    return;
  }
  ExportOptions options;
  options.Settings = CurrentPreviewSettings();
  options.BackgroundIsTGA = Preview.BackgroundIsTGA;
  // With the button up the scale is 1, even if ZoomFactor is 4.
  options.Zoom = sbZoom->Down() ? Preview.ZoomFactor : 1;
  const PreviewPictures pictures{Stores, GibsImage, GibsMaskImage, BackgroundImage, BackgroundPicture};
  // A long unclipped animation over a photo takes seconds to reduce to GIF's colours.
  const ExportResult result = [&] {
    // Ends with the lambda, so the message boxes below open under the normal cursor.
    const ui::BusyCursor busy;
    return ExportAnimation(Catalogue, Model, pictures, options, *format);
  }();
  // Tested before Error, whose text it quotes: the general message would hide the advice on zoom
  // and size.
  if (result.TooLarge) {
    Dialogs().ShowMessage(Message("ExportTooLarge",
                                  "Анимация слишком велика для экспорта: %1. Уменьшите зум или "
                                  "включите фиксированный размер (64x64).")
                              .arg(ToQt(result.Error)));
    return;
  }
  if (!result.Error.empty()) {
    Dialogs().ShowMessage(Message("ExportFailed", "Экспорт не удался: %1").arg(ToQt(result.Error)));
    return;
  }
  WriteFileAtomic(*path, result.Bytes, UnableToWrite(*path));
  if (!result.Notes.empty()) {
    QStringList notes;
    for (const std::string& n : result.Notes) notes << ToQt(n);
    Dialogs().ShowMessage(Message("ExportWritten", "Экспорт записан. %1").arg(notes.join("\n")));
  }
}
