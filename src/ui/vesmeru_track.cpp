// Grip points found instead of placed (acFollowHand, acFollowHandBoth, acMarkerPoints with the option
// acTrackAllWeapons, acTrackSettings in "Точки").
#include <QAction>
#include <QDir>
#include <QStringList>
#include <algorithm>

#include "ui/vesmeru.h"
#include "ui/vesmeru_internal.h"

#include "model/ModelDescription.h"
#include "platform/Paths.h"
#include "preview/Playback.h"
#include "track/GripTracking.h"

using namespace vesmer;

namespace {

// The frames of the steps with that status, in frame order and as ranges: "1-4, 7, 9-12".
QString FramesWith(const TrackResult& result, TrackStatus status, bool withStart = true) {
  // Takes a plain copy of the matching frame numbers, because the steps need not come in frame
  // order and the range search below needs them sorted.
  std::vector<int> frames;
  for (const TrackStep& s : result.Steps)
    if (s.Status == status && (withStart || s.Frame != result.Start)) frames.push_back(s.Frame);
  std::sort(frames.begin(), frames.end());
  QStringList ranges;
  // Each pass handles one run of consecutive frames and then jumps past it. With 1, 2, 3, 4, 7 the
  // first pass ends at j = 3 and writes 1–4, the second starts at i = 4 and writes 7. An empty
  // list gives an empty string, which callers test to leave a sentence out.
  for (std::size_t i = 0; i < frames.size();) {
    std::size_t j = i;
    while (j + 1 < frames.size() && frames[j + 1] == frames[j] + 1) ++j;
    ranges << (j == i ? QString::number(frames[i]) : QString::fromUtf8("%1–%2").arg(frames[i]).arg(frames[j]));
    i = j + 1;
  }
  return ranges.join(", ");
}

// Counts the start frame too when it has that status, unlike FramesWith called with withStart
// false.
int Count(const TrackResult& result, TrackStatus status) {
  return static_cast<int>(std::count_if(result.Steps.begin(), result.Steps.end(),
                                        [&](const TrackStep& s) { return s.Status == status; }));
}

// An error of the tracking in the interface's words.
QString FailureText(const EditorCatalogue& catalogue, const TrackResult& r, const TTGAFile& sheet, int frames,
                    TPoint origin, int start, const TTGAFile* marker) {
  auto text = [&](const char* key, const char* russian) {
    return QString::fromStdString(catalogue.MessageText(key, russian));
  };
  // There is no default branch, so a compiler that checks enum switches can point out a new
  // failure that has no text here.
  switch (r.Failure) {
    case TrackFailure::SheetNotLoaded: return text("TrackNoSheet", "Лист анимации не загружен: руку искать негде.");
    case TrackFailure::NoFrames: return text("TrackNoFrames", "В анимации нет кадров.");
    case TrackFailure::SheetTooNarrow:
      return text("TrackSheetNarrow", "Лист анимации шириной %1 пикселей уже, чем %2 кадров по 64 пикселя.")
          .arg(sheet.Width)
          .arg(frames);
    // The only case that uses origin and start, so the marker command can pass an empty point and
    // 0 for them.
    case TrackFailure::NothingToFollow:
      return text("TrackNothingToFollow",
                  "Вокруг точки %1:%2 кадра %3 нет ничего, за чем следить: все пиксели там "
                  "прозрачны. Поставьте точку на руку и повторите.")
          .arg(origin.X)
          .arg(origin.Y)
          .arg(start);
    case TrackFailure::MarkerNotLoaded: return text("MarkerNotLoaded", "Картинка-маркер не загружена.");
    case TrackFailure::MarkerSize:
      // Following a hand passes no marker, hence the null test: the sizes would then read 0 x 0.
      return text("MarkerSize",
                  "Картинка-маркер размером %1 x %2, а лист анимации %3 x %4: маркер должен быть размером с лист.")
          .arg(marker ? marker->Width : 0)
          .arg(marker ? marker->Height : 0)
          .arg(sheet.Width)
          .arg(sheet.Height);
    case TrackFailure::MarkerOpaque:
      return text("MarkerOpaque",
                  "В картинке-маркере нет прозрачных пикселей: нарисуйте метки на отдельном "
                  "прозрачном слое и сохраните его как 32-битный TGA с альфа-каналом.");
    case TrackFailure::BadSettings:
      return text("TrackSettingsRange",
                  "Настройки слежения за рукой вне допустимых пределов: исправьте их в меню «Точки».");
    // These two have no text of their own and fall through to the result's own Error string below.
    case TrackFailure::StartOutside:
    case TrackFailure::None: break;
  }
  return TForm1::ToQt(r.Error);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Grip tracking

const TTGAFile* TForm1::TrackedSheet() {
  // A null result tells the caller to stop. A non-null one also proves that the current animation
  // exists and that the current weapon has a point list, so callers index both without testing
  // again.
  const TModelAnimation* a = CurrentAnimation(Model(), preview_);
  const int anim = preview_.CurrentAnimation, weapon = preview_.CurrentWeapon;
  if (!a || weapon < 0 || weapon >= static_cast<int>(a->Points.size()) ||
      anim >= static_cast<int>(Document().Stores.AnimationSheets.size()))
    return nullptr;
  // Playback stops before the caller reads the current frame, so the frame the tracking starts
  // from is the one that stays on screen.
  StopPlayback();
  // Sheets are decoded on demand, so this must come before the Loaded test below.
  Document().EnsureDecoded(anim);
  const TTGAFile& sheet = Document().Stores.AnimationSheets[static_cast<std::size_t>(anim)];
  if (!sheet.Loaded) {
    Dialogs().ShowMessage(Message("PointsNoSheet", "Лист анимации не загружен: точки искать негде."));
    return nullptr;
  }
  return &sheet;
}

// Call only after TrackedSheet has returned a sheet: the animation is dereferenced here without a
// null test.
void TForm1::ApplyTracked(const char* what, const TrackResult& result) {
  const TModelAnimation* a = CurrentAnimation(Model(), preview_);
  std::vector<PointList> after = ApplyFound(*a, preview_.CurrentWeapon, menu_.acTrackAllWeapons->isChecked(), result);
  // A result equal to the present points adds no step to the history. The comparison has to come
  // before the new lists are moved into the command.
  if (after != a->Points)
    Push(new ui::AnimationPointsCommand(editor_, what, preview_.CurrentAnimation, a->Points, std::move(after)));
}

void TForm1::acFollowHandClick(bool alsoBackward) {
  const TTGAFile* sheet = TrackedSheet();
  if (!sheet) return;
  const TModelAnimation& a = *CurrentAnimation(Model(), preview_);
  // Copied before anything is pushed or shown, so the report, the frames panel and the final GoTo
  // all speak of the place where the run began.
  const int anim = preview_.CurrentAnimation, weapon = preview_.CurrentWeapon, start = preview_.CurrentFrame;
  const PointList& points = a.Points[static_cast<std::size_t>(weapon)];
  const int frames = EffectiveFrames(a);
  const TrackResult result = FollowHand(*sheet, frames, points, start, alsoBackward, trackOptions_);
  if (!result.Error.empty()) {
    // The point list may be shorter than the frame count. A start frame past its end is reported
    // with a default point instead of reading outside the list.
    const TPoint origin = start < static_cast<int>(points.size()) ? points[static_cast<std::size_t>(start)] : TPoint{};
    Dialogs().ShowMessage(FailureText(catalogue_, result, *sheet, frames, origin, start, nullptr));
    return;
  }
  ApplyTracked("Следить за рукой", result);

  // The start frame is left out because the report names it separately. Starting at 3 with 3 and 4
  // set, the count is 2 and the text is singular, naming 4; with 3, 4 and 5 set, the count is 3
  // and the plural text names 4–5.
  const QString set = FramesWith(result, TrackStatus::Set, false);
  QString report =
      set.isEmpty()
          ? Message("TrackFoundNone", "Рука не найдена ни в одном кадре, кроме кадра %1: точки не изменены.").arg(start)
          : (Count(result, TrackStatus::Set) > 2  // the start frame is one of them
                 ? Message("TrackFoundFrames", "Следуя за рукой из кадра %1, точки заданы в кадрах %2%3.")
                 : Message("TrackFoundFrame", "Следуя за рукой из кадра %1, точка задана в кадре %2%3."))
                .arg(start)
                .arg(set)
                .arg(menu_.acTrackAllWeapons->isChecked() ? Message("TrackAllWeapons", ", всем оружиям") : QString());
  // Each lost step adds its own line, with its mismatch beside the threshold in force, so the user
  // can judge whether to change the setting.
  for (const TrackStep& s : result.Steps)
    if (s.Status == TrackStatus::Lost)
      report += "\n" + Message("TrackLost",
                               "Остановлено на кадре %1: рука там не найдена (различие %2 при пороге %3), "
                               "его точка и точки за ним не изменены.")
                           .arg(s.Frame)
                           .arg(s.Mismatch, 0, 'f', 1)
                           .arg(trackOptions_.Threshold, 0, 'f', 1);
  // A negative StoppedAt means there is no frame to continue from: this line and the jump at the
  // end are both skipped.
  if (result.StoppedAt >= 0)
    report +=
        "\n" +
        Message("TrackStoppedAt", "Кадр %1 выбран: поставьте точку вручную и продолжите с него.").arg(result.StoppedAt);
  // Told on every completed run, also when nothing stopped it, and before GoTo, whose redraw shows
  // the frames panel again.
  framesPanel_->TrackingStopped(anim, weapon, result.StoppedAt);
  Dialogs().ShowMessage(report);
  // Comes after the points are applied and the report is closed, so the user lands on the frame
  // that needs a point placed by hand.
  if (result.StoppedAt >= 0) GoTo({anim, weapon, result.StoppedAt});
}

void TForm1::acMarkerPointsClick() {
  const TTGAFile* sheet = TrackedSheet();
  if (!sheet) return;
  const TModelAnimation& a = *CurrentAnimation(Model(), preview_);
  // Offered: "<sheet>_marker.tga" in the folder a marker was picked from last, else the model's.
  const QString folder = !files_.odMarker.FileName.isEmpty() ? QFileInfo(files_.odMarker.FileName).absolutePath()
                         : !Document().Folder.empty()        ? QDir(ToQt(Document().Folder)).absolutePath()
                                                             : QDir::currentPath();
  files_.odMarker.FileName = folder + '/' + ToQt(ResourceName(a.Resource)) + "_marker.tga";
  const std::optional<QString> chosen = Dialogs().PickPicture(files_.odMarker);
  // Cancelling the dialog and returning an empty name both end the command with the points
  // untouched.
  if (!chosen || chosen->isEmpty()) return;
  files_.odMarker.FileName = *chosen;
  const std::string path = chosen->toStdString();
  TTGAFile marker;
  if (!marker.LoadFromFile(path)) {
    // A file the reader refuses has been said by the reader.
    if (!FileExists(path)) Dialogs().ShowMessage(Message("MarkerNoFile", "Нет такого файла: %1").arg(*chosen));
    return;
  }
  const int frames = EffectiveFrames(a);
  // Only the sheet's size is passed, not its pixels: the points come from the marker picture,
  // which has to match that size. The current weapon's points go in as well.
  const TrackResult result = PointsFromMarker(marker, sheet->Width, sheet->Height, frames,
                                              a.Points[static_cast<std::size_t>(preview_.CurrentWeapon)]);
  if (!result.Error.empty()) {
    Dialogs().ShowMessage(FailureText(catalogue_, result, *sheet, frames, {}, 0, &marker));
    return;
  }
  ApplyTracked("Точки по маркеру", result);

  // Counts only the frames that got a point; the frames without a marker and those with marks too
  // far apart follow on lines of their own, if there are any.
  QString report =
      Message("MarkerReport", "Кадров с точкой по маркеру: %1 из %2%3.")
          .arg(Count(result, TrackStatus::Set))
          .arg(frames)
          .arg(menu_.acTrackAllWeapons->isChecked() ? Message("TrackAllWeapons", ", всем оружиям") : QString());
  // The start frame is not left out here, since a marker run has no frame it sets out from.
  if (const QString missing = FramesWith(result, TrackStatus::NoMarker); !missing.isEmpty())
    report += "\n" + Message("MarkerMissing", "Без маркера, точки не изменены: кадры %1.").arg(missing);
  if (const QString several = FramesWith(result, TrackStatus::Several); !several.isEmpty())
    report += "\n" + Message("MarkerSeveral",
                             "Метки слишком далеко друг от друга для одного маркера, точки не "
                             "изменены: кадры %1.")
                         .arg(several);
  Dialogs().ShowMessage(report);
}

void TForm1::acTrackSettingsClick() {
  const std::optional<TrackSettings> chosen = Dialogs().AskTrackSettings(trackOptions_);
  if (!chosen) return;
  // The new settings apply to the next run at once, whether or not storing them below succeeds.
  trackOptions_ = *chosen;
  SettingsWritten(ui::WriteTrackSettings(trackOptions_));
}

TrackSettings ui::ReadTrackSettings() {
  const QSettings stored = EditorSettings();
  // A default-constructed value supplies the fallback for each key, so a setting that was never
  // stored keeps its built-in default.
  TrackSettings s;
  s.Patch = stored.value("trackPatch", s.Patch).toInt();
  s.Radius = stored.value("trackRadius", s.Radius).toInt();
  s.Threshold = stored.value("trackThreshold", s.Threshold).toDouble();
  return s;
}

// The keys must stay the same as those in ReadTrackSettings, or a stored value would silently be
// replaced by the default at the next read.
bool ui::WriteTrackSettings(const TrackSettings& s) {
  QSettings stored = EditorSettings();
  stored.setValue("trackPatch", s.Patch);
  stored.setValue("trackRadius", s.Radius);
  stored.setValue("trackThreshold", s.Threshold);
  // QSettings may delay its writing, so the status is asked for only after sync; before it, a
  // failed write could go unnoticed.
  stored.sync();
  return stored.status() == QSettings::NoError;
}
