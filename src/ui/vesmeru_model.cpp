// [1] pModel: edMName, edMAuthor, edMDescription, edMVersion, seMFlagX, seMFlagY, seFlagAngle, sbFlagPick,
// sbMOpen, sbMSave, sbMNew, sbSaveQVPAK; the model commands and ModelToControls.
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

using namespace vesmer;
using vesmer::ui::GuardScope;

void TForm1::LoadModelImage(TTGAFile& store, const std::string& name, const PictureSlot& slot) {
  Document.LoadPicture(store, name, slot);
}

std::string TForm1::RefusalText(const PictureRefusal& refusal) const {
  const PictureSlot& slot = refusal.Slot;
  const Wording animation = PlainText(slot.AnimationID);
  QString what;
  switch (slot.Kind) {
    case PictureSlot::Unnamed: what = Message("PictureUnnamed", "Картинка"); break;
    case PictureSlot::GibsPicture: what = ToQt(InterfaceWording(Catalogue, Worded("ResourceGibsPicture"))); break;
    case PictureSlot::GibsMask: what = ToQt(InterfaceWording(Catalogue, Worded("ResourceGibsMask"))); break;
    case PictureSlot::Sheet: what = ToQt(InterfaceWording(Catalogue, Worded("ResourceSheet", {animation}))); break;
    case PictureSlot::Mask: what = ToQt(InterfaceWording(Catalogue, Worded("ResourceMask", {animation}))); break;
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

// ---------------------------------------------------------------------------------------------
// Model commands

void TForm1::ModelToControls() {
  IProgress& progress = progress_ ? *progress_ : static_cast<IProgress&>(noProgress_);
  GuardScope guard(Preview.UpdatingControls);
  const int A = static_cast<int>(Catalogue.AnimationKinds.size());
  progress.StartProgress(2 * A + 2);

  edMName->SetText(ToQt(Model.Name));
  edMAuthor->SetText(ToQt(Model.Author));
  edMDescription->SetText(ToQt(Model.Description));
  edMVersion->SetText(QString::number(Model.Version));
  seMFlagX->SetValue(Model.FlagPoint.X);
  seMFlagY->SetValue(Model.FlagPoint.Y);
  seFlagAngle->SetValue(Model.FlagAngle);
  ShowSoundLists();

  edGibsFile->SetText(ToQt(Model.GibsResource));
  edGibsMask->SetText(ToQt(Model.GibsMask));
  seGibsCount->SetValue(Model.GibsCount);
  ShowGibsOnce();

  // The gibs pictures, then every animation's sheet and mask: one progress step each.
  Document.LoadPictures(Catalogue, progress);

  cbAnimations->SetItemIndex(0);
  cbWeapons->SetItemIndex(0);
  sbAnimOnOff->SetDown(false);
  sbFlagPick->SetDown(false);
  sbWeapPick->SetDown(false);

  Preview.UpdatingControls = false;
  cbAnimationsChange();
}

void TForm1::sbMNewClick() {
  if (!MayDropModel()) return;
  StopPlayback();
  // The sound lists are rebuilt: a remembered line could lie beyond the new ones.
  Preview.SelectedPain = -1;
  Preview.SelectedDie = -1;
  SetDefaultModel();
  RedrawPreview();
}

void TForm1::sbMOpenClick() {
  if (!MayDropModel()) return;
  const std::optional<std::string> path = ChooseFile(odTXT, false);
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
  odTXT.FileName = ToQt(path);
  ReadModelFile(path);
  return true;
}

void TForm1::ReadModelFile(const std::string& path) {
  Document.Open(path, Catalogue, progress_ ? *progress_ : static_cast<IProgress&>(noProgress_));
  StopPlayback();
  Preview.SelectedPain = -1;
  Preview.SelectedDie = -1;
  History().clear();  // the steps name places in the model that was
  ModelToControls();
  RedrawPreview();
  ModelIsSaved(path);
}

void TForm1::sbMSaveClick() { SaveModel(); }

TForm1::SaveOutcome TForm1::SaveModel() {
  const std::optional<std::string> path = ChooseFile(sdTXT, true);
  if (!path) return SaveOutcome::NoFileChosen;
  // Another window or program wrote the file since it was read here: a save would silently undo that.
  if (Document.ChangedOnDisk(*path)) {
    const ui::IDialogs::ChangedChoice choice = Dialogs().AskFileChanged(
        {Message("FileChanged", "Файл изменён другой программой после открытия. Перезаписать?"),
         Message("FileChangedOverwrite", "Перезаписать"), Message("FileChangedReopen", "Открыть заново"),
         Message("FileChangedCancel", "Отмена")});
    if (choice == ui::IDialogs::ChangedChoice::Reopen) ReadModelFile(*path);
    if (choice != ui::IDialogs::ChangedChoice::Overwrite) return SaveOutcome::Stopped;
  }
  // Written through a link, the file lands beside its target: that is where its pictures must be.
  if (!CarryResources(FolderPart(LinkTarget(*path)))) return SaveOutcome::Stopped;
  Document.Save(*path, Catalogue);
  ModelIsSaved(*path);
  return SaveOutcome::Saved;
}

bool TForm1::CarryResources(const std::string& folder) {
  // A new model's pictures are named by where they were picked: they are looked for all the same.
  if (folder == ModelFolder) return true;
  const std::vector<TCarriedResource> carried = ResourcesNotBeside(Catalogue, Model, ModelFolder, folder);
  if (carried.empty()) return true;
  QStringList lines;
  for (const TCarriedResource& c : carried)
    lines << ToQt(InterfaceWording(Catalogue, c.LabelWords)) + ": " + ToQt(c.Source);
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
  const std::string description = sdTXT.FileName.toStdString();
  // What vesmer-cli check finds, all at once, before the archive is asked for.
  const std::vector<TModelProblem> problems = CheckModel(description, ModelFolder, Catalogue, Model);
  if (!problems.empty()) {
    QStringList lines;
    for (const TModelProblem& p : problems)
      lines << (p.Kind == TModelProblem::Error ? Message("ProblemError", "ошибка: %1")
                                               : Message("ProblemWarning", "предупреждение: %1"))
                   .arg(ToQt(InterfaceWording(Catalogue, p.Words)));
    const ui::IDialogs::ProblemsAnswer answer = Dialogs().ShowProblems(lines);
    if (!answer.PackAnyway) {
      if (answer.Chosen >= 0 && answer.Chosen < static_cast<int>(problems.size())) {
        const TModelProblem& p = problems[static_cast<std::size_t>(answer.Chosen)];
        if (p.Animation >= 0) GoTo({p.Animation, std::max(p.Weapon, 0), std::max(p.Frame, 0)});
      }
      return;
    }
  }
  const std::optional<std::string> archive = ChooseFile(sdQVPAK, true);
  if (!archive) return;
  // The progress window counts the files as they are compressed and keeps the windows painted.
  PackModel(description, ModelFolder, Catalogue, Model, *archive, 0, progress_);
}

// ---------------------------------------------------------------------------------------------
// Model header

void TForm1::HeaderEdited(TEdit* edit, ui::HeaderText field) {
  const std::string& now = field == ui::HeaderText::Name     ? Model.Name
                           : field == ui::HeaderText::Author ? Model.Author
                                                             : Model.Description;
  const std::optional<std::string> text = TakeEditText(edit, now);
  if (text && *text != now) Push(new ui::HeaderTextCommand(Editor, field, now, *text));
}

void TForm1::edMNameExit() { HeaderEdited(edMName, ui::HeaderText::Name); }
void TForm1::edMAuthorExit() { HeaderEdited(edMAuthor, ui::HeaderText::Author); }
void TForm1::edMDescriptionExit() { HeaderEdited(edMDescription, ui::HeaderText::Description); }

void TForm1::seMFlagXChange() {
  const TPoint after{static_cast<std::int32_t>(seMFlagX->Value()), Model.FlagPoint.Y};
  if (after != Model.FlagPoint) Push(new ui::FlagPointCommand(Editor, Model.FlagPoint, after));
}

void TForm1::seMFlagYChange() {
  const TPoint after{Model.FlagPoint.X, static_cast<std::int32_t>(seMFlagY->Value())};
  if (after != Model.FlagPoint) Push(new ui::FlagPointCommand(Editor, Model.FlagPoint, after));
}

void TForm1::seFlagAngleChange() {
  // The arrows wrap the angle (WrappedFlagAngle). The nested change event stores the new value
  // first; this call then stores the same.
  const int value = seFlagAngle->Value();
  if (const int wrapped = WrappedFlagAngle(value); wrapped != value) seFlagAngle->SetValue(wrapped);
  const std::int32_t after = static_cast<std::int32_t>(seFlagAngle->Value());
  if (after != Model.FlagAngle) Push(new ui::FlagAngleCommand(Editor, Model.FlagAngle, after));
}
