// [1] pModel: edMName, edMAuthor, edMDescription, edMVersion, seMFlagX, seMFlagY, seFlagAngle, sbFlagPick,
// sbMOpen, sbMSave, sbMNew, sbSaveQVPAK; the model commands and ModelToControls.
#include <algorithm>

#include "ui/vesmeru.h"
#include "ui/vesmeru_internal.h"

#include "archive/PackModel.h"
#include "model/ModelDescription.h"
#include "platform/Cp1251.h"
#include "platform/Paths.h"

using namespace vesmer;
using vesmer::ui::GuardScope;

void TForm1::LoadModelImage(TTGAFile& store, const std::string& name) {
  if (!store.LoadFromFile(name)) store.LoadFromFile(ModelFolder + name);
}


// ---------------------------------------------------------------------------------------------
// Model commands

void TForm1::ModelToControls() {
  IProgress& progress = progress_ ? *progress_ : static_cast<IProgress&>(noProgress_);
  GuardScope guard(Preview.UpdatingControls);
  // Every picture is tried by its own name and then in ModelFolder: the same folders each time.
  ScopedResolverCache folderListings;
  const int A = static_cast<int>(Catalogue.AnimationKinds.size());
  progress.StartProgress(2 * A + 2);

  edMName->SetText(ToQt(Model.Name));
  edMAuthor->SetText(ToQt(Model.Author));
  edMDescription->SetText(ToQt(Model.Description));
  edMVersion->SetText(QString::number(Model.Version));
  seMFlagX->SetValue(Model.FlagPoint.X);
  seMFlagY->SetValue(Model.FlagPoint.Y);
  seFlagAngle->SetValue(Model.FlagAngle);

  // A list read from a file may be shorter than its count: only entries that exist are listed.
  auto fillSounds = [](TListBox* list, const std::vector<TSoundRec>& sounds, int count) {
    list->Clear();
    const int n = std::min<int>(count, static_cast<int>(sounds.size()));
    for (int i = 0; i < n; ++i) list->AddItem(ToQt(sounds[i].FileName) + ':' + QString::number(sounds[i].Level));
    list->SetItemIndex(-1);
  };
  fillSounds(lbPain, Model.PainSounds, Model.PainCount);
  fillSounds(lbDie, Model.DieSounds, Model.DieCount);

  edGibsFile->SetText(ToQt(Model.GibsResource));
  LoadModelImage(GibsImage, Model.GibsResource);
  progress.StepProgress();
  edGibsMask->SetText(ToQt(Model.GibsMask));
  LoadModelImage(GibsMaskImage, Model.GibsMask);
  progress.StepProgress();

  seGibsCount->SetValue(Model.GibsCount);
  edGibsOnce->SetText(QString::number(Model.GibsOnce));
  const bool once = Model.GibsOnce != -1;
  cbGibsOnce->SetChecked(once);
  edGibsOnce->setEnabled(once);

  cbAnimations->SetItemIndex(0);
  for (int i = 0; i < A; ++i) {
    const TModelAnimation* a = i < static_cast<int>(Model.Animations.size()) ? &Model.Animations[i] : nullptr;
    if (a) LoadModelImage(Stores.AnimationSheets[i], a->Resource);
    progress.StepProgress();
    if (a) LoadModelImage(Stores.AnimationMasks[i], a->Mask);
    progress.StepProgress();
  }
  cbWeapons->SetItemIndex(0);
  sbAnimOnOff->SetDown(false);
  sbFlagPick->SetDown(false);
  sbWeapPick->SetDown(false);

  Preview.UpdatingControls = false;
  cbAnimationsChange();
}

void TForm1::sbMNewClick() {
  StopPlayback();
  // The sound lists are rebuilt: a remembered line could lie beyond the new ones.
  Preview.SelectedPain = -1;
  Preview.SelectedDie = -1;
  SetDefaultModel();
  RedrawPreview();
}

void TForm1::sbMOpenClick() {
  const std::optional<std::string> path = ChooseFile(odTXT, false);
  if (!path) return;
  ModelFolder = FolderPart(*path);
  ReadModelDescription(*path, Catalogue, Model, progress_ ? *progress_ : static_cast<IProgress&>(noProgress_));
  StopPlayback();
  Preview.SelectedPain = -1;
  Preview.SelectedDie = -1;
  ModelToControls();
  RedrawPreview();
}

void TForm1::sbMSaveClick() {
  const std::optional<std::string> path = ChooseFile(sdTXT, true);
  if (!path) return;
  WriteModelDescription(*path, Catalogue, Model);
}

void TForm1::sbSaveQVPAKClick() {
  sbMSaveClick();  // a failed write ends packing here, through the exception
  const std::optional<std::string> archive = ChooseFile(sdQVPAK, true);
  if (!archive) return;
  // The description file packed is the one the save dialog holds: the last one saved, if any.
  const std::string description = Utf8ToCp1251(sdTXT.FileName.toStdString()).value_or(std::string());
  PackModel(description, ModelFolder, Catalogue, Model, *archive);
}

// ---------------------------------------------------------------------------------------------
// Model header

void TForm1::edMNameExit() { StoreEditText(edMName, Model.Name); }
void TForm1::edMAuthorExit() { StoreEditText(edMAuthor, Model.Author); }
void TForm1::edMDescriptionExit() { StoreEditText(edMDescription, Model.Description); }

void TForm1::seMFlagXChange() {
  Model.FlagPoint.X = seMFlagX->Value();
  RedrawPreview();
}

void TForm1::seMFlagYChange() {
  Model.FlagPoint.Y = seMFlagY->Value();
  RedrawPreview();
}

void TForm1::seFlagAngleChange() {
  // The arrows wrap the angle: down from 0 to 359, up from 359 through 360 to 0. The nested
  // change event stores the new value first; this call then stores the same.
  const int value = seFlagAngle->Value();
  if (value == -1)
    seFlagAngle->SetValue(359);
  else if (value == -360 || value == 360)
    seFlagAngle->SetValue(0);
  Model.FlagAngle = seFlagAngle->Value();
}

