#include "ui/panels/GibsPanel.h"

#include "platform/IntText.h"
#include "platform/Paths.h"
#include "ui/commands/Commands.h"
#include "ui/panels/AnimationPanel.h"

namespace vesmer::ui {

GibsPanel::GibsPanel(PanelHost& host, ControlMaker& make, QWidget* client) : Panel(host) {
  pGibs = make.Panel(client, "pGibs", 312, 40, 301, 168, 2);
  Label18 = make.Label(pGibs, "Label18", 6, 1, 55, 13, "[5] Куски", true);
  ScrollBox1 = make.Add(new TScrollBox(pGibs, "ScrollBox1"));
  ScrollBox1->setGeometry(3, 17, 85, 53);
  iGibs = make.Add(new TPreviewImage(nullptr, "iGibs"));
  iGibs->setGeometry(0, 0, 81, 49);
  iGibs->SetAutoSize(true);
  ScrollBox1->SetContent(iGibs);
  Label19 = make.Label(pGibs, "Label19", 6, 89, 70, 13, "Изображение");
  Label20 = make.Label(pGibs, "Label20", 155, 89, 33, 13, "Маска");
  edGibsFile = make.Edit(pGibs, "edGibsFile", 3, 105, 121, 21, "edGibsFile");
  sbGibsFileOpen = make.Speed(pGibs, "sbGibsFileOpen", 125, 105, 23, 22, Glyph::Open, "Открыть");
  // The design's starting text of the mask's edit is the picture's name: kept, a new model shows its own.
  edGibsMask = make.Edit(pGibs, "edGibsMask", 155, 105, 121, 21, "edGibsFile");
  sbGibsMaskOpen = make.Speed(pGibs, "sbGibsMaskOpen", 277, 105, 23, 22, Glyph::Open, "Открыть");
  Label21 = make.Label(pGibs, "Label21", 1, 129, 59, 13, "Количество");
  cbGibsOnce = make.Check(pGibs, "cbGibsOnce", 155, 129, 121, 17, "Уникальный кусок", false);
  seGibsCount = make.Spin(pGibs, "seGibsCount", 3, 145, 121, 22, 1, 100, 1);
  edGibsOnce = make.Edit(pGibs, "edGibsOnce", 155, 145, 121, 21, "edGibsOnce");
  edGibsOnce->setEnabled(false);

  edGibsFile->OnExit = [this] { edGibsFileExit(); };
  sbGibsFileOpen->OnClick = [this] { sbGibsFileOpenClick(); };
  edGibsMask->OnExit = [this] { edGibsMaskExit(); };
  sbGibsMaskOpen->OnClick = [this] { sbGibsMaskOpenClick(); };
  // Showing a model sets the box by code: its steps must not reset the model's unique piece then.
  cbGibsOnce->OnClick = Guarded([this] { cbGibsOnceClick(); });
  cbGibsOnce->OnKeyDown = [this](int k, Qt::KeyboardModifiers m) {
    if (!Preview().UpdatingControls) cbGibsOnceKeyDown(k, m);
  };
  seGibsCount->OnChange = Guarded([this] { seGibsCountChange(); });
  seGibsCount->OnExit = Guarded([this] { seGibsCountExit(); });
  edGibsOnce->OnExit = [this] { edGibsOnceExit(); };
}

void GibsPanel::Refresh() {
  GuardScope guard(Preview().UpdatingControls);
  edGibsFile->SetText(ToQt(Model().GibsResource));
  edGibsMask->SetText(ToQt(Model().GibsMask));
  seGibsCount->SetValue(Model().GibsCount);
  ShowOnce();
}

void GibsPanel::Changed(const DocumentChange& c) {
  using What = DocumentChange::What;
  switch (c.Kind) {
    case What::GibsPicture:
    case What::GibsMask: ShowPicture(c.Kind == What::GibsMask); return;
    case What::GibsCount:
      if (!c.MadeHere) {
        GuardScope guard(Preview().UpdatingControls);
        seGibsCount->SetValue(Model().GibsCount);
      }
      return;
    case What::GibsOnce: ShowOnce(); return;
    default: return;
  }
}

void GibsPanel::PictureEdited(bool mask) {
  const std::string& field = mask ? Model().GibsMask : Model().GibsResource;
  TEdit* edit = mask ? edGibsMask : edGibsFile;
  // As for a sheet: passing through the edit does not read its picture again.
  const bool asked = edit->isModified();
  edit->setModified(false);
  std::optional<std::string> name = TakeFileName(edit, field);
  if (!name) return;
  if (*name != field || asked) {
    // A paint program's file the game would refuse: converted first when the user asks.
    if (const std::string use = OfferConversion(*name, host_.Editor().Document().Slot(mask ? PictureSlot::GibsMask
                                                                                           : PictureSlot::GibsPicture));
        use != *name) {
      name = use;
      edit->SetText(ToQt(use));
    }
  }
  const bool file = host_.Editor().Document().PictureExists(*name);
  if (!file && !name->empty() && *name != kNoFile && (*name != field || asked)) SayPictureNotFound(*name);
  if (*name != field)
    host_.Push(new GibsPictureCommand(host_.Editor(), mask, field, *name));
  else if (asked)
    ShowPicture(mask);  // the same name again reads the file again, which may have changed
}

void GibsPanel::ShowPicture(bool mask) {
  const std::string& name = mask ? Model().GibsMask : Model().GibsResource;
  ModelDocument& document = host_.Editor().Document();
  // A name of no file stays in the model and shows no picture: the preview shows what the model holds.
  TTGAFile& store = mask ? document.GibsMaskImage : document.GibsImage;
  if (document.PictureExists(name))
    document.LoadPicture(store, name, document.Slot(mask ? PictureSlot::GibsMask : PictureSlot::GibsPicture));
  else
    store.Clear();
  {
    GuardScope guard(Preview().UpdatingControls);
    (mask ? edGibsMask : edGibsFile)->SetText(ToQt(name));
  }
  host_.RedrawPreview();
}

void GibsPanel::ShowOnce() {
  // Under the guard: the box's own steps would reset the model's unique piece.
  GuardScope guard(Preview().UpdatingControls);
  const bool once = Model().GibsOnce != -1;
  cbGibsOnce->SetChecked(once);
  edGibsOnce->setEnabled(once);
  edGibsOnce->SetText(QString::number(Model().GibsOnce));
}

void GibsPanel::DropPicture(const std::string& path, const QWidget* under) {
  if (under == edGibsMask || under == sbGibsMaskOpen || under == Label20)
    PutIntoEdit(Preview(), edGibsMask, path, [this] { edGibsMaskExit(); });
  else
    PutIntoEdit(Preview(), edGibsFile, path, [this] { edGibsFileExit(); });
}

void GibsPanel::edGibsFileExit() { PictureEdited(false); }
void GibsPanel::edGibsMaskExit() { PictureEdited(true); }
void GibsPanel::sbGibsFileOpenClick() {
  OpenIntoEdit(host_, edGibsFile, [this] { edGibsFileExit(); });
}
void GibsPanel::sbGibsMaskOpenClick() {
  OpenIntoEdit(host_, edGibsMask, [this] { edGibsMaskExit(); });
}

void GibsPanel::cbGibsOnceClick() {
  const std::int32_t before = Model().GibsOnce;
  const std::int32_t after = cbGibsOnce->Checked() ? 0 : -1;
  if (after != before)
    host_.Push(new GibsOnceCommand(host_.Editor(), before, after));
  else
    ShowOnce();
}
void GibsPanel::cbGibsOnceKeyDown(int, Qt::KeyboardModifiers) { cbGibsOnceClick(); }

// The spin edit gives its typed value (its minimum for a text that is not a number) and clamps
// it when it is left, which raises the change again.
void GibsPanel::seGibsCountChange() {
  const std::int32_t before = Model().GibsCount;
  const std::int32_t after = seGibsCount->Value();
  if (after != before) host_.Push(new GibsCountCommand(host_.Editor(), before, after));
}
void GibsPanel::seGibsCountExit() { seGibsCountChange(); }

void GibsPanel::edGibsOnceExit() {
  const QString text = edGibsOnce->Text();
  const std::optional<std::int32_t> value = ParseIntegerText(text.toStdString());
  if (!value) {
    // The edit keeps the text, so the user can correct it; the model keeps its number.
    host_.Dialogs().ShowMessage(QString("'%1' is not a valid integer value").arg(text));
    return;
  }
  const std::int32_t before = Model().GibsOnce;
  if (*value != before) host_.Push(new GibsOnceCommand(host_.Editor(), before, *value));
}

}  // namespace vesmer::ui
