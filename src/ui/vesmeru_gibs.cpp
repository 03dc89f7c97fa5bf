// [5] pGibs: iGibs, ScrollBox1, edGibsFile, sbGibsFileOpen, edGibsMask, sbGibsMaskOpen, cbGibsOnce, seGibsCount,
// edGibsOnce.
#include "ui/vesmeru.h"
#include "ui/vesmeru_internal.h"

#include "platform/IntText.h"
#include "platform/Paths.h"

using namespace vesmer;
using vesmer::ui::GuardScope;

void TForm1::GibsPictureEdited(bool mask) {
  const std::string& field = mask ? Model.GibsMask : Model.GibsResource;
  TEdit* edit = mask ? edGibsMask : edGibsFile;
  // As for a sheet: passing through the edit does not read its picture again.
  const bool asked = edit->isModified();
  edit->setModified(false);
  const std::optional<std::string> name = TakeFileName(edit, field);
  if (!name) return;
  if (*name != field)
    Push(new ui::GibsPictureCommand(Editor, mask, field, *name));
  else if (asked && Document.PictureExists(*name))
    ShowGibsPicture(mask);  // the same name again reads the file again, which may have changed
}

void TForm1::ShowGibsPicture(bool mask) {
  const std::string& name = mask ? Model.GibsMask : Model.GibsResource;
  // A name that is not an existing file stays in the model; the picture on screen stays too.
  if (Document.PictureExists(name) || name.empty() || name == kNoFile)
    LoadModelImage(mask ? GibsMaskImage : GibsImage, name,
                   Document.Slot(mask ? PictureSlot::GibsMask : PictureSlot::GibsPicture));
  {
    GuardScope guard(Preview.UpdatingControls);
    (mask ? edGibsMask : edGibsFile)->SetText(ToQt(name));
  }
  RedrawPreview();
}

void TForm1::ShowGibsOnce() {
  // Under the guard: the box's own steps would reset the model's unique piece.
  GuardScope guard(Preview.UpdatingControls);
  const bool once = Model.GibsOnce != -1;
  cbGibsOnce->SetChecked(once);
  edGibsOnce->setEnabled(once);
  edGibsOnce->SetText(QString::number(Model.GibsOnce));
}

void TForm1::edGibsFileExit() { GibsPictureEdited(false); }
void TForm1::edGibsMaskExit() { GibsPictureEdited(true); }
void TForm1::sbGibsFileOpenClick() {
  OpenIntoEdit(edGibsFile, [this] { edGibsFileExit(); });
}
void TForm1::sbGibsMaskOpenClick() {
  OpenIntoEdit(edGibsMask, [this] { edGibsMaskExit(); });
}

void TForm1::cbGibsOnceClick() {
  const std::int32_t after = cbGibsOnce->Checked() ? 0 : -1;
  if (after != Model.GibsOnce)
    Push(new ui::GibsOnceCommand(Editor, Model.GibsOnce, after));
  else
    ShowGibsOnce();
}
void TForm1::cbGibsOnceKeyDown(int, Qt::KeyboardModifiers) { cbGibsOnceClick(); }

// The spin edit gives its typed value (its minimum for a text that is not a number) and clamps
// it when it is left, which raises the change again.
void TForm1::seGibsCountChange() {
  const std::int32_t after = seGibsCount->Value();
  if (after != Model.GibsCount) Push(new ui::GibsCountCommand(Editor, Model.GibsCount, after));
}
void TForm1::seGibsCountExit() { seGibsCountChange(); }

void TForm1::edGibsOnceExit() {
  const QString text = edGibsOnce->Text();
  const std::optional<std::int32_t> value = ParseIntegerText(text.toStdString());
  if (!value) {
    // The edit keeps the text, so the user can correct it; the model keeps its number.
    Dialogs().ShowMessage(QString("'%1' is not a valid integer value").arg(text));
    return;
  }
  if (*value != Model.GibsOnce) Push(new ui::GibsOnceCommand(Editor, Model.GibsOnce, *value));
}
