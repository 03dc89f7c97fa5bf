// [5] pGibs: iGibs, ScrollBox1, edGibsFile, sbGibsFileOpen, edGibsMask, sbGibsMaskOpen, cbGibsOnce, seGibsCount,
// edGibsOnce.
#include "ui/vesmeru.h"
#include "ui/vesmeru_internal.h"

#include "platform/IntText.h"
#include "platform/Paths.h"

using namespace vesmer;
using vesmer::ui::GuardScope;

void TForm1::GibsPictureEdited(TEdit* edit, std::string& field, TTGAFile& store) {
  if (!TakeFileName(edit, field)) return;
  LoadModelImage(store, field);
  RedrawPreview();
}

void TForm1::edGibsFileExit() { GibsPictureEdited(edGibsFile, Model.GibsResource, GibsImage); }
void TForm1::edGibsMaskExit() { GibsPictureEdited(edGibsMask, Model.GibsMask, GibsMaskImage); }
void TForm1::sbGibsFileOpenClick() { OpenIntoEdit(edGibsFile, [this] { edGibsFileExit(); }); }
void TForm1::sbGibsMaskOpenClick() { OpenIntoEdit(edGibsMask, [this] { edGibsMaskExit(); }); }

void TForm1::cbGibsOnceClick() {
  GuardScope guard(Preview.UpdatingControls);
  const bool once = cbGibsOnce->Checked();
  edGibsOnce->setEnabled(once);
  Model.GibsOnce = once ? 0 : -1;
  edGibsOnce->SetText(QString::number(Model.GibsOnce));
}
void TForm1::cbGibsOnceKeyDown(int, Qt::KeyboardModifiers) { cbGibsOnceClick(); }

// The spin edit gives its typed value (its minimum for a text that is not a number) and clamps
// it when it is left, which raises the change again.
void TForm1::seGibsCountChange() { Model.GibsCount = seGibsCount->Value(); }
void TForm1::seGibsCountExit() { seGibsCountChange(); }

void TForm1::edGibsOnceExit() {
  const QString text = edGibsOnce->Text();
  const std::optional<std::int32_t> value = ParseIntegerText(text.toStdString());
  if (!value) {
    // The edit keeps the text, so the user can correct it; the model keeps its number.
    Dialogs().ShowMessage(QString("'%1' is not a valid integer value").arg(text));
    return;
  }
  Model.GibsOnce = *value;
}
