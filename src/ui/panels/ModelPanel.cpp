/*
 * Shows the model's header texts, flag point and flag angle, and turns edits of them into
 * commands. A handler compares its control with the model and pushes a command only when they
 * differ; the document then reports the change and Changed brings the control up to date. Filling
 * controls from code runs with Preview().UpdatingControls set, so the spin edits' handlers stay
 * silent and showing a model cannot alter it.
 */
#include "ui/panels/ModelPanel.h"

#include "model/Model.h"
#include "ui/commands/Commands.h"

namespace vesmer::ui {

ModelPanel::ModelPanel(PanelHost& host, ControlMaker& make, QWidget* client) : Panel(host) {
  pModel = make.Panel(client, "pModel", 0, 40, 305, 209, 1);
  Label9 = make.Label(pModel, "Label9", 1, 1, 65, 13, "[1] Модель", true);
  sbMOpen = make.Speed(pModel, "sbMOpen", 1, 17, 22, 22, Glyph::Open, "Открыть");
  sbMSave = make.Speed(pModel, "sbMSave", 25, 17, 23, 22, Glyph::Save, "Сохранить");
  sbMNew = make.Speed(pModel, "sbMNew", 49, 17, 23, 22, Glyph::New, "Создать новую");
  sbSaveQVPAK = make.Speed(pModel, "sbSaveQVPAK", 73, 17, 23, 22, Glyph::Pack, "Сохранить в архив QVPAK");
  Label10 = make.Label(pModel, "Label10", 1, 41, 50, 13, "Название");
  Label11 = make.Label(pModel, "Label11", 153, 41, 30, 13, "Автор");
  edMName = make.Edit(pModel, "edMName", 1, 57, 144, 21, "edMName");
  edMAuthor = make.Edit(pModel, "edMAuthor", 153, 57, 145, 21, "edMAuthor");
  Label12 = make.Label(pModel, "Label12", 1, 81, 50, 13, "Описание");
  edMDescription = make.Edit(pModel, "edMDescription", 1, 101, 296, 21, "edMDescription");
  Label13 = make.Label(pModel, "Label13", 1, 125, 37, 13, "Версия");
  edMVersion = make.Edit(pModel, "edMVersion", 1, 141, 145, 21, "edMVersion");
  edMVersion->setReadOnly(true);
  ControlMaker::ReadOnlyLook(edMVersion);
  Label14 = make.Label(pModel, "Label14", 1, 165, 64, 13, "Точка флага");
  Label15 = make.Label(pModel, "Label15", 153, 165, 99, 13, "Поворот флага (в °)");
  seMFlagX = make.Spin(pModel, "seMFlagX", 1, 180, 57, 22, 0, 63, 0);
  seMFlagY = make.Spin(pModel, "seMFlagY", 57, 180, 57, 22, 0, 0, 0);
  sbFlagPick = make.Speed(pModel, "sbFlagPick", 113, 180, 23, 22, Glyph::Pick, "Указать точку вручную", true);
  seFlagAngle = make.Spin(pModel, "seFlagAngle", 153, 180, 145, 22, -360, 360, 0);

  // The texts are taken when their edit is left, so setting them by code needs no guard. The spin
  // edits report value changes, including those made by code, and are therefore wrapped in
  // Guarded.
  edMName->OnExit = [this] { edMNameExit(); };
  edMAuthor->OnExit = [this] { edMAuthorExit(); };
  edMDescription->OnExit = [this] { edMDescriptionExit(); };
  seMFlagX->OnChange = Guarded([this] { seMFlagXChange(); });
  seMFlagY->OnChange = Guarded([this] { seMFlagYChange(); });
  seFlagAngle->OnChange = Guarded([this] { seFlagAngleChange(); });
}

void ModelPanel::Refresh() {
  GuardScope guard(Preview().UpdatingControls);
  const TModel& m = Model();
  edMName->SetText(ToQt(m.Name));
  edMAuthor->SetText(ToQt(m.Author));
  edMDescription->SetText(ToQt(m.Description));
  edMVersion->SetText(QString::number(m.Version));
  seMFlagX->SetValue(m.FlagPoint.X);
  seMFlagY->SetValue(m.FlagPoint.Y);
  seFlagAngle->SetValue(m.FlagAngle);
  // The pick button comes up with a new model, so the preview's mouse and arrow keys do not go on
  // moving the flag point of the model just opened.
  sbFlagPick->SetDown(false);
}

void ModelPanel::Changed(const DocumentChange& c) {
  using What = DocumentChange::What;
  const TModel& m = Model();
  // Values set by code raise the controls' change events: the guard keeps them from storing.
  GuardScope guard(Preview().UpdatingControls);
  switch (c.Kind) {
    case What::Name: edMName->SetText(ToQt(m.Name)); return;
    case What::Author: edMAuthor->SetText(ToQt(m.Author)); return;
    case What::Description: edMDescription->SetText(ToQt(m.Description)); return;
    case What::FlagPoint:
      // A change marked MadeHere leaves the spin edits as they are, so the value typed there is
      // not set again.
      if (!c.MadeHere) ShowFlagPoint();
      return;
    case What::FlagAngle:
      if (!c.MadeHere) seFlagAngle->SetValue(m.FlagAngle);
      return;
    default: return;
  }
}

// Takes its own guard because it can be called from outside Changed. Called from Changed, the
// inner guard puts back true, not false, so the outer one still holds afterwards.
void ModelPanel::ShowFlagPoint() {
  GuardScope guard(Preview().UpdatingControls);
  seMFlagX->SetValue(Model().FlagPoint.X);
  seMFlagY->SetValue(Model().FlagPoint.Y);
}

void ModelPanel::HeaderEdited(TEdit* edit, HeaderText field) {
  const TModel& m = Model();
  // Anything other than Name or Author falls through to Description, so a further HeaderText value
  // needs its own branch here.
  const std::string& now = field == HeaderText::Name ? m.Name : field == HeaderText::Author ? m.Author : m.Description;
  const std::optional<std::string> text = TakeEditText(edit, now);
  // No text means it was refused and the edit already shows the model's text again. Leaving an
  // edit without altering it pushes nothing.
  if (text && *text != now) host_.Push(new HeaderTextCommand(host_.Editor(), field, now, *text));
}

void ModelPanel::edMNameExit() { HeaderEdited(edMName, HeaderText::Name); }
void ModelPanel::edMAuthorExit() { HeaderEdited(edMAuthor, HeaderText::Author); }
void ModelPanel::edMDescriptionExit() { HeaderEdited(edMDescription, HeaderText::Description); }

void ModelPanel::seMFlagXChange() {
  const TPoint flag = Model().FlagPoint;
  // Y comes from the model, not from seMFlagY, so only X can change: with the flag at 10, 20 and
  // the edit at 11, the command goes from 10, 20 to 11, 20.
  const TPoint after{static_cast<std::int32_t>(seMFlagX->Value()), flag.Y};
  if (after != flag) host_.Push(new FlagPointCommand(host_.Editor(), flag, after));
}

void ModelPanel::seMFlagYChange() {
  const TPoint flag = Model().FlagPoint;
  const TPoint after{flag.X, static_cast<std::int32_t>(seMFlagY->Value())};
  if (after != flag) host_.Push(new FlagPointCommand(host_.Editor(), flag, after));
}

void ModelPanel::seFlagAngleChange() {
  // The arrows wrap the angle (WrappedFlagAngle). The nested change event stores the new value
  // first; this call then stores the same.
  const int value = seFlagAngle->Value();
  // A wrapped angle must wrap to itself, or the nested change events would not end.
  if (const int wrapped = WrappedFlagAngle(value); wrapped != value) seFlagAngle->SetValue(wrapped);
  // Control and model are both read after the wrap. With the earlier model angle this call would
  // differ from it and push a second command for the same step.
  const std::int32_t after = static_cast<std::int32_t>(seFlagAngle->Value());
  const std::int32_t before = Model().FlagAngle;
  if (after != before) host_.Push(new FlagAngleCommand(host_.Editor(), before, after));
}

}  // namespace vesmer::ui
