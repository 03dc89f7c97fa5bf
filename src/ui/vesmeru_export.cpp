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

// Exports the shown animation and weapon as an animated GIF or a PNG strip. The selection, the
// chosen path and its format are checked in turn, then the pictures are composed in memory under
// the preview's current settings, and the bytes reach the disk only when the result carries no
// error. The save dialog's FileName doubles as memory: the next call takes its folder and
// extension from it.
void TForm1::acExportClick() {
  if (!CurrentAnimation(Model(), preview_) || preview_.CurrentWeapon < 0 ||
      preview_.CurrentAnimation >= static_cast<int>(catalogue_.AnimationKinds.size())) {
    Dialogs().ShowMessage(Message("ExportNothingChosen", "Выберите анимацию и оружие для экспорта."));
    return;
  }
  // Offered: the animation's ID as the name, in the folder exported to last (else the model's), as
  // the kind of file exported last.
  const QString folder = !files_.sdExport.FileName.isEmpty() ? QFileInfo(files_.sdExport.FileName).absolutePath()
                         : !Document().Folder.empty()        ? QDir(ToQt(Document().Folder)).absolutePath()
                                                             : QDir::currentPath();
  // With "/out/walk.png" exported last and an animation whose ID is "RUN", the offer is
  // "/out/run.png"; an empty FileName gives ".gif".
  const QString ext = files_.sdExport.FileName.endsWith(".png", Qt::CaseInsensitive) ? ".png" : ".gif";
  files_.sdExport.FileName =
      folder + '/' + ToQt(catalogue_.AnimationKinds[static_cast<std::size_t>(preview_.CurrentAnimation)].ID).toLower() +
      ext;
  const std::optional<std::string> path = ChooseFile(files_.sdExport, true);
  if (!path) return;
  const std::optional<ExportFormat> format = ExportFormatOf(*path);
  if (!format) {
    Dialogs().ShowMessage(
        Message("ExportKind", "Экспорт пишет анимацию GIF (.gif) или ленту кадров PNG (.png), не %1").arg(ToQt(*path)));
    return;
  }
  ExportOptions options;
  options.Settings = CurrentPreviewSettings();
  options.BackgroundIsTGA = preview_.BackgroundIsTGA;
  options.Zoom = renderPanel_->sbZoom->Down() ? preview_.ZoomFactor : 1;
  // Has to come before the export, which draws from the document's picture stores.
  Document().EnsureDecoded(options.Settings.SelectedAnimation);
  const PreviewPictures pictures{Document().Stores, Document().GibsImage, Document().GibsMaskImage,
                                 renderPanel_->BackgroundImage(), renderPanel_->BackgroundPicture()};
  // A long unclipped animation over a photo takes seconds to reduce to GIF's colours.
  const ExportResult result = [&] {
    // The lambda's scope ends the busy cursor before any of the messages below opens.
    const ui::BusyCursor busy;
    return ExportAnimation(catalogue_, Model(), pictures, options, *format);
  }();
  // Tested before the general error: Error holds text here too, and the branch below would show it
  // without the advice.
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
  SayWritten(Message("StatusExported", "Экспортировано: %1 (%2 байт)"), *path);
  // Notes do not stop the export; the file is already written when they are shown.
  if (!result.Notes.empty()) {
    QStringList notes;
    for (const std::string& n : result.Notes) notes << ToQt(n);
    Dialogs().ShowMessage(Message("ExportWritten", "Экспорт записан. %1").arg(notes.join("\n")));
  }
}
