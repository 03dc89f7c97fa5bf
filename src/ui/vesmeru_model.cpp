// The file commands (sbMOpen, sbMSave, sbMNew, sbSaveQVPAK of panel [1], and the "Модель" menu):
// new, open, save with the pictures carried along, pack; and showing a whole model.
#include <algorithm>
#include <filesystem>

#include "ui/vesmeru.h"
#include "ui/vesmeru_internal.h"

#include "archive/CheckTexts.h"
#include "archive/ModelCheck.h"
#include "archive/PackModel.h"
#include "document/CarryFiles.h"
#include "model/ModelDescription.h"
#include "platform/Paths.h"
#include "raster/GameTga.h"
#include "ui/commands/Commands.h"

using namespace vesmer;
using vesmer::ui::GuardScope;

std::string TForm1::RefusalText(const PictureRefusal& refusal) const {
  const PictureSlot& slot = refusal.Slot;
  const Wording animation = PlainText(slot.AnimationID);
  QString what;
  switch (slot.Kind) {
    case PictureSlot::Unnamed: what = Message("PictureUnnamed", "Картинка"); break;
    case PictureSlot::GibsPicture: what = ToQt(InterfaceWording(catalogue_, Worded("ResourceGibsPicture"))); break;
    case PictureSlot::GibsMask: what = ToQt(InterfaceWording(catalogue_, Worded("ResourceGibsMask"))); break;
    case PictureSlot::Sheet: what = ToQt(InterfaceWording(catalogue_, Worded("ResourceSheet", {animation}))); break;
    case PictureSlot::Mask: what = ToQt(InterfaceWording(catalogue_, Worded("ResourceMask", {animation}))); break;
  }
  if (!what.isEmpty()) what[0] = what[0].toUpper();
  // Until the window converts pictures itself, the fix is the command line's.
  const TConversionHint hint = ConversionHintFor(refusal.Path, slot.IsMask());
  const QString fix =
      hint.NewName
          ? Message(
                "PictureFixRenamed",
                "Сохраните картинку как 32-битный TGA без сжатия или преобразуйте её: %1, затем укажите в модели %2")
                .arg(ToQt(hint.Command), ToQt(hint.Output))
          : Message("PictureFix", "Сохраните картинку как 32-битный TGA без сжатия или преобразуйте её: %1")
                .arg(ToQt(hint.Command));
  // The reader's own words stay as they are, the first line.
  return refusal.ReaderMessage + "\n" + (what + ": " + ToQt(refusal.Path) + "\n" + fix).toStdString();
}

void TForm1::ShowWholeModel() {
  IProgress& progress = progress_ ? *progress_ : static_cast<IProgress&>(noProgress_);
  GuardScope guard(preview_.UpdatingControls);
  const int A = static_cast<int>(catalogue_.AnimationKinds.size());
  progress.StartProgress(2 * A + 2);
  // The gibs pictures, then every animation's sheet and mask: one progress step each.
  Document().LoadPictures(catalogue_, progress);
  // Every panel shows the model anew.
  editor_.Notify({ui::DocumentChange::What::Whole});
  ShowAnimationMarks();
  strip_.cbAnimations->SetItemIndex(0);
  strip_.cbWeapons->SetItemIndex(0);
  pointPanel_->sbWeapPick->SetDown(false);
  preview_.UpdatingControls = false;
  cbAnimationsChange();
}

void TForm1::sbMNewClick() {
  if (!MayDropModel()) return;
  StopPlayback();
  // The sound lists are rebuilt: a remembered line could lie beyond the new ones.
  preview_.SelectedPain = -1;
  preview_.SelectedDie = -1;
  SetDefaultModel();
  RedrawPreview();
}

void TForm1::sbMOpenClick() {
  if (!MayDropModel()) return;
  const std::optional<std::string> path = ChooseFile(files_.odTXT, false);
  if (!path) return;
  ReadModelFile(*path);
}

bool TForm1::OpenModelFile(const std::string& path) {
  if (!MayDropModel()) return false;
  // A file named on the command line must exist; the dialog's choice is read even when it does
  // not, as a file without keys.
  std::error_code ec;
  const std::filesystem::file_status st = std::filesystem::status(NativePath(path), ec);
  if (!std::filesystem::is_regular_file(st)) {
    QString text;
    if (std::filesystem::is_directory(st))
      text = Message("ModelIsFolder", "«%1» — папка, а не файл описания модели.");
    else if (std::filesystem::exists(st))
      text = Message("ModelNotRegular",
                     "«%1» — не обычный файл (канал, сокет или устройство): как файл описания модели его не открыть.");
    else
      text = Message("ModelNotFound", "Файл описания модели «%1» не найден.");
    Dialogs().ShowMessage(text.arg(ToQt(path)));
    return false;
  }
  files_.odTXT.FileName = ToQt(path);
  ReadModelFile(path);
  return true;
}

void TForm1::ReadModelFile(const std::string& path) {
  Document().Open(path, catalogue_, progress_ ? *progress_ : static_cast<IProgress&>(noProgress_));
  StopPlayback();
  preview_.SelectedPain = -1;
  preview_.SelectedDie = -1;
  History().clear();  // the steps name places in the model that was
  ShowWholeModel();
  RedrawPreview();
  ModelIsSaved(path);
}

void TForm1::sbMSaveClick() { SaveModel(); }

TForm1::SaveOutcome TForm1::SaveModel() {
  const std::optional<std::string> path = ChooseFile(files_.sdTXT, true);
  if (!path) return SaveOutcome::NoFileChosen;
  // Another window or program wrote the file since it was read here: a save would silently undo that.
  if (Document().ChangedOnDisk(*path)) {
    const ui::IDialogs::ChangedChoice choice = Dialogs().AskFileChanged(
        {Message("FileChanged", "Файл изменён другой программой после открытия. Перезаписать?"),
         Message("FileChangedOverwrite", "Перезаписать"), Message("FileChangedReopen", "Открыть заново"),
         Message("FileChangedCancel", "Отмена")});
    if (choice == ui::IDialogs::ChangedChoice::Reopen) ReadModelFile(*path);
    if (choice != ui::IDialogs::ChangedChoice::Overwrite) return SaveOutcome::Stopped;
  }
  // Written through a link, the file lands beside its target: that is where its pictures must be.
  if (!CarryResources(FolderPart(LinkTarget(*path)))) return SaveOutcome::Stopped;
  Document().Save(*path, catalogue_);
  ModelIsSaved(*path);
  SayWritten(Message("StatusSaved", "Сохранено: %1 (%2 байт)"), *path);
  return SaveOutcome::Saved;
}

bool TForm1::CarryResources(const std::string& folder) {
  // A new model's pictures are named by where they were picked: they are looked for all the same.
  if (folder == Document().Folder) return true;
  const std::vector<TCarriedResource> carried = ResourcesNotBeside(catalogue_, Model(), Document().Folder, folder);
  if (carried.empty()) return true;
  QStringList lines;
  for (const TCarriedResource& c : carried)
    lines << ToQt(InterfaceWording(catalogue_, c.LabelWords)) + ": " + ToQt(c.Source);
  switch (Dialogs().AskCarryResources(lines)) {
    case ui::IDialogs::CarryChoice::Cancel: return false;
    case ui::IDialogs::CarryChoice::SaveAnyway: return true;
    case ui::IDialogs::CarryChoice::Copy: break;
  }
  std::vector<std::string> sources;
  for (const TCarriedResource& c : carried) sources.push_back(c.Source);
  CopyFilesInto(sources, folder);
  return true;
}

void TForm1::sbSaveQVPAKClick() {
  // A failed write ends packing here, through the exception; a cancelled dialog packs the file
  // saved last; a save the user stopped (a changed file, pictures not carried) stops packing too.
  if (SaveModel() == SaveOutcome::Stopped) return;
  // The description file packed is the one the save dialog holds: the last one saved, if any.
  const std::string description = files_.sdTXT.FileName.toStdString();
  // What vesmer-cli check finds, all at once, before the archive is asked for; again after the empty
  // animations were filled.
  for (;;) {
    const std::vector<TModelProblem> problems = CheckModel(description, Document().Folder, catalogue_, Model());
    if (problems.empty()) break;
    ui::IDialogs::ProblemsOffer offer;
    for (const TModelProblem& p : problems) {
      offer.Lines << (p.Kind == TModelProblem::Error ? Message("ProblemError", "ошибка: %1")
                                                     : Message("ProblemWarning", "предупреждение: %1"))
                         .arg(ToQt(InterfaceWording(catalogue_, p.Words)));
      if (StopsPacking(p)) offer.CanPack = false;
    }
    const std::vector<int> sources = AnimationsWithPictures();
    offer.CanFill = !sources.empty() && sources.size() < Model().Animations.size();
    if (!offer.CanPack)
      offer.Note = Message("PackCannotSucceed",
                           "Архив не собрать: игра загружает каждый файл, который называет модель, а некоторых "
                           "нет. Каждой анимации нужны лист и маска.");
    const ui::IDialogs::ProblemsAnswer answer = Dialogs().ShowProblems(offer);
    if (answer.Fill && offer.CanFill) {
      if (!FillEmptyAnimations(sources)) return;
      continue;
    }
    if (answer.PackAnyway && offer.CanPack) break;
    if (answer.Chosen >= 0 && answer.Chosen < static_cast<int>(problems.size())) {
      const TModelProblem& p = problems[static_cast<std::size_t>(answer.Chosen)];
      if (p.Animation >= 0) GoTo({p.Animation, std::max(p.Weapon, 0), std::max(p.Frame, 0)});
    }
    return;
  }
  const std::optional<std::string> archive = ChooseFile(files_.sdQVPAK, true);
  if (!archive) return;
  // The progress window counts the files as they are compressed and keeps the windows painted; a
  // failure (said, or thrown to the handler guard) takes it away too.
  struct EndProgress {
    IProgress* progress;
    ~EndProgress() {
      if (progress) progress->EndProgress();
    }
  } end{progress_};
  if (PackModel(description, Document().Folder, catalogue_, Model(), *archive, 0, progress_))
    SayWritten(Message("StatusPacked", "Запаковано: %1 (%2 байт)"), *archive);
}

namespace {
bool NamesPicture(const std::string& name) { return !name.empty() && name != kNoFile; }
}  // namespace

std::vector<int> TForm1::AnimationsWithPictures() {
  std::vector<int> found;
  const std::vector<TModelAnimation>& animations = Model().Animations;
  const std::size_t kinds = std::min(animations.size(), catalogue_.AnimationKinds.size());
  for (std::size_t i = 0; i < kinds; ++i)
    if (NamesPicture(animations[i].Resource) && NamesPicture(animations[i].Mask) &&
        Document().PictureExists(animations[i].Resource) && Document().PictureExists(animations[i].Mask))
      found.push_back(static_cast<int>(i));
  return found;
}

bool TForm1::FillEmptyAnimations(const std::vector<int>& sources) {
  QStringList names;
  int preselected = 0;  // Stand, the first kind, when it has its pictures
  for (int i : sources) names << ToQt(catalogue_.AnimationKinds[static_cast<std::size_t>(i)].Name);
  const std::optional<int> chosen =
      Dialogs().AskAnimation(Message("FillAnimationsQuestion",
                                     "Лист и маску какой анимации дать анимациям, у которых их нет?"),
                             names, preselected);
  if (!chosen || *chosen < 0 || *chosen >= static_cast<int>(sources.size())) return false;
  const TModelAnimation source =
      Model().Animations[static_cast<std::size_t>(sources[static_cast<std::size_t>(*chosen)])];
  // One step of the history for every animation filled.
  History().beginMacro(Message("FillAnimationsStep", "Заполнение пустых анимаций"));
  const std::size_t kinds = std::min(Model().Animations.size(), catalogue_.AnimationKinds.size());
  for (std::size_t i = 0; i < kinds; ++i) {
    const TModelAnimation& a = Model().Animations[i];
    const int index = static_cast<int>(i);
    if (!NamesPicture(a.Resource) || !Document().PictureExists(a.Resource)) {
      const ui::SheetValue before{a.Resource, a.Frames, a.Points};
      ui::SheetValue after = before;
      after.Name = source.Resource;
      after.Frames = source.Frames;
      for (std::vector<TPoint>& points : after.Points) points.resize(std::max<std::size_t>(source.Frames, 1));
      Push(new ui::SheetCommand(editor_, index, false, before, after));
    }
    const TModelAnimation& b = Model().Animations[i];
    if (!NamesPicture(b.Mask) || !Document().PictureExists(b.Mask)) {
      const ui::SheetValue before{b.Mask, b.Frames, b.Points};
      ui::SheetValue after = before;
      after.Name = source.Mask;
      Push(new ui::SheetCommand(editor_, index, true, before, after));
    }
  }
  History().endMacro();
  return true;
}
