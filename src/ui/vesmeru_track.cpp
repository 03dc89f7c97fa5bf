// Grip points found instead of placed (acFollowHand, acFollowHandBoth, acMarkerPoints with the option
// acTrackAllWeapons in "Точки"), and the animation exported to share (acExport in "Модель").
#include <QAction>
#include <QStringList>

#include "ui/vesmeru.h"
#include "ui/vesmeru_internal.h"

#include "export/AnimationExport.h"
#include "platform/AtomicFileWriter.h"
#include "platform/FileIO.h"
#include "platform/Paths.h"
#include "preview/Playback.h"
#include "track/GripTracking.h"

using namespace vesmer;

namespace {

// "3, 7, 12" for the frames of the steps with that status.
QStringList FramesWith(const TrackResult& result, TrackStatus status) {
  QStringList frames;
  for (const TrackStep& s : result.Steps)
    if (s.Status == status) frames << QString::number(s.Frame);
  return frames;
}

int CountSet(const TrackResult& result) {
  int n = 0;
  for (const TrackStep& s : result.Steps) n += s.Status == TrackStatus::Set;
  return n;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Grip tracking

void TForm1::acFollowHandClick(bool alsoBackward) {
  TModelAnimation* a = CurrentAnimation(Model, Preview);
  const int anim = Preview.CurrentAnimation, weapon = Preview.CurrentWeapon;
  if (!a || weapon < 0 || weapon >= static_cast<int>(a->Points.size())) return;
  StopPlayback();
  const TTGAFile* sheet = anim < static_cast<int>(Stores.AnimationSheets.size())
                              ? &Stores.AnimationSheets[static_cast<std::size_t>(anim)]
                              : nullptr;
  if (!sheet || !sheet->Loaded) {
    Dialogs().ShowMessage(QString::fromUtf8("Лист анимации не загружен: руку искать негде."));
    return;
  }
  const int start = Preview.CurrentFrame;
  const TrackResult result = FollowHand(*sheet, EffectiveFrames(*a), a->Points[static_cast<std::size_t>(weapon)],
                                        start, alsoBackward);
  if (!result.Error.empty()) {
    Dialogs().ShowMessage(QString::fromUtf8("Следить за рукой нельзя: ") + ToQt(result.Error));
    return;
  }
  const bool all = acTrackAllWeapons->isChecked();
  std::vector<PointList> after = ApplyFound(*a, weapon, all, result);
  if (after != a->Points) Push(new ui::AnimationPointsCommand(*this, "Следить за рукой", anim, a->Points, std::move(after)));

  const QStringList set = FramesWith(result, TrackStatus::Set);
  QString report = set.isEmpty() ? QString::fromUtf8("Точки не заданы ни в одном кадре.")
                                 : QString::fromUtf8("Точки заданы в кадрах: %1 (всего %2)%3.")
                                       .arg(set.join(", "))
                                       .arg(set.size())
                                       .arg(all ? QString::fromUtf8(", всем оружиям") : QString());
  if (result.StoppedAt >= 0) {
    double mismatch = 0;
    for (const TrackStep& s : result.Steps)
      if (s.Frame == result.StoppedAt && s.Status == TrackStatus::Lost) mismatch = s.Mismatch;
    report += QString::fromUtf8("\nОстановлено на кадре %1: рука там не найдена (различие %2 при пороге %3), его "
                                "точка не изменена. Поставьте её вручную и продолжите с этого кадра.")
                  .arg(result.StoppedAt)
                  .arg(mismatch, 0, 'f', 1)
                  .arg(TrackSettings{}.Threshold, 0, 'f', 1);
  }
  Dialogs().ShowMessage(report);
  if (result.StoppedAt >= 0) GoTo({anim, weapon, result.StoppedAt});
}

void TForm1::acMarkerPointsClick() {
  TModelAnimation* a = CurrentAnimation(Model, Preview);
  const int anim = Preview.CurrentAnimation, weapon = Preview.CurrentWeapon;
  if (!a || weapon < 0 || weapon >= static_cast<int>(a->Points.size())) return;
  StopPlayback();
  const TTGAFile* sheet = anim < static_cast<int>(Stores.AnimationSheets.size())
                              ? &Stores.AnimationSheets[static_cast<std::size_t>(anim)]
                              : nullptr;
  if (!sheet || !sheet->Loaded) {
    Dialogs().ShowMessage(QString::fromUtf8("Лист анимации не загружен: маркер не с чем сопоставить."));
    return;
  }
  if (odMarker.FileName.isEmpty() && !ModelFolder.empty()) odMarker.FileName = ToQt(ModelFolder);
  const std::optional<QString> chosen = Dialogs().PickPicture(odMarker);
  if (!chosen || chosen->isEmpty()) return;
  odMarker.FileName = *chosen;
  TTGAFile marker;
  if (!marker.LoadFromFile(chosen->toStdString())) {
    if (!FileExists(chosen->toStdString()))
      Dialogs().ShowMessage(QString::fromUtf8("Нет такого файла: ") + *chosen);
    return;  // a format the reader refuses has been said by the reader
  }
  const TrackResult result =
      PointsFromMarker(marker, sheet->Width, sheet->Height, EffectiveFrames(*a), a->Points[static_cast<std::size_t>(weapon)]);
  if (!result.Error.empty()) {
    Dialogs().ShowMessage(QString::fromUtf8("Маркер не подходит: ") + ToQt(result.Error));
    return;
  }
  const bool all = acTrackAllWeapons->isChecked();
  std::vector<PointList> after = ApplyFound(*a, weapon, all, result);
  if (after != a->Points)
    Push(new ui::AnimationPointsCommand(*this, "Точки по маркеру", anim, a->Points, std::move(after)));

  const int set = CountSet(result);
  QString report = QString::fromUtf8("Точки по маркеру заданы в %1 кадрах%2.")
                       .arg(set)
                       .arg(all ? QString::fromUtf8(", всем оружиям") : QString());
  const QStringList missing = FramesWith(result, TrackStatus::NoMarker);
  if (!missing.isEmpty())
    report += QString::fromUtf8("\nБез маркера, точки не изменены: кадры %1.").arg(missing.join(", "));
  const QStringList several = FramesWith(result, TrackStatus::Several);
  if (!several.isEmpty())
    report += QString::fromUtf8("\nБольше одного маркера, точки не изменены: кадры %1.").arg(several.join(", "));
  Dialogs().ShowMessage(report);
}

// ---------------------------------------------------------------------------------------------
// Export

void TForm1::acExportClick() {
  if (!CurrentAnimation(Model, Preview) || Preview.CurrentWeapon < 0) {
    Dialogs().ShowMessage(QString::fromUtf8("Выберите анимацию и оружие для экспорта."));
    return;
  }
  if (sdExport.FileName.isEmpty() && !ModelFolder.empty()) sdExport.FileName = ToQt(ModelFolder);
  const std::optional<std::string> path = ChooseFile(sdExport, true);
  if (!path) return;
  const std::optional<ExportFormat> format = ExportFormatOf(*path);
  if (!format) {
    Dialogs().ShowMessage(QString::fromUtf8("Экспорт пишет анимацию GIF (.gif) или ленту кадров PNG (.png), не ") +
                          ToQt(*path));
    return;
  }
  ExportOptions options;
  options.Settings = CurrentPreviewSettings();
  options.BackgroundIsTGA = Preview.BackgroundIsTGA;
  options.Zoom = sbZoom->Down() ? Preview.ZoomFactor : 1;
  const PreviewPictures pictures{Stores, GibsImage, GibsMaskImage, BackgroundImage, BackgroundPicture};
  const ExportResult result = ExportAnimation(Catalogue, Model, pictures, options, *format);
  if (!result.Error.empty()) {
    Dialogs().ShowMessage(QString::fromUtf8("Экспорт не удался: ") + ToQt(result.Error));
    return;
  }
  WriteFileAtomic(*path, result.Bytes, UnableToWrite(*path));
  if (!result.Notes.empty()) {
    QStringList notes;
    for (const std::string& n : result.Notes) notes << ToQt(n);
    Dialogs().ShowMessage(QString::fromUtf8("Экспорт записан. ") + notes.join("\n"));
  }
}
