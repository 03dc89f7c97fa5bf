#include "ui/panels/AnimationPanel.h"

#include <algorithm>

#include "platform/Paths.h"
#include "preview/Playback.h"
#include "preview/Pointing.h"
#include "ui/commands/Commands.h"

namespace vesmer::ui {

AnimationPanel::AnimationPanel(PanelHost& host, ControlMaker& make, QWidget* client) : Panel(host) {
  pAnim = make.Panel(client, "pAnim", 0, 256, 305, 145, 1);
  Label3 = make.Label(pAnim, "Label3", 8, 8, 138, 13, "[2] Свойства анимации", true);
  Label22 = make.Label(pAnim, "Label22", 8, 24, 70, 13, "Изображение");
  Label23 = make.Label(pAnim, "Label23", 160, 24, 36, 13, "Маска:");
  edAnimFile = make.Edit(pAnim, "edAnimFile", 8, 40, 121, 21, "edAnimFile");
  sbAnimFileOpen = make.Speed(pAnim, "sbAnimFileOpen", 130, 40, 23, 22, Glyph::Open, "Открыть");
  edAnimMask = make.Edit(pAnim, "edAnimMask", 160, 40, 121, 21, "edAnimMask");
  sbAnimMaskOpen = make.Speed(pAnim, "sbAnimMaskOpen", 282, 40, 23, 22, Glyph::Open, "Открыть");
  Label24 = make.Label(pAnim, "Label24", 7, 64, 74, 13, "Число кадров:");
  edAnimFrames = make.Edit(pAnim, "edAnimFrames", 8, 80, 121, 21, "edAnimFrames");
  edAnimFrames->setEnabled(false);
  ControlMaker::ReadOnlyLook(edAnimFrames);
  Label25 = make.Label(pAnim, "Label25", 5, 104, 140, 13, "Задержка, 1 ед. = 1/60 сек.");
  cbBackAnim = make.Check(pAnim, "cbBackAnim", 168, 104, 129, 33, "Нестандартный порядок анимации", false, true);
  SetHint(cbBackAnim,
          QString::fromUtf8("Стандартный порядок: 1 кадр .. N кадр. Нестандартный: 1 кадр ... N кадр ... 1 кадр"));
  seAnimDelay = make.Spin(pAnim, "seAnimDelay", 8, 120, 73, 22, 1, 60, 1);
  lbAnimDelay = make.Label(pAnim, "lbAnimDelay", 88, 120, 57, 20, "= 0 мс.");
  {
    // 12 pt bold in the design; 14 pixels keep "= 1000 мс." clear of the check box beside it.
    QFont f = lbAnimDelay->font();
    f.setBold(true);
    f.setPixelSize(14);
    lbAnimDelay->setFont(f);
    lbAnimDelay->resize(std::max(57, lbAnimDelay->sizeHint().width()), 20);
  }

  edAnimFile->OnExit = [this] { edAnimFileExit(); };
  edAnimFile->OnKeyPress = [this](QChar c) { edAnimFileKeyPress(c); };
  sbAnimFileOpen->OnClick = [this] { sbAnimFileOpenClick(); };
  edAnimMask->OnExit = [this] { edAnimMaskExit(); };
  edAnimMask->OnKeyPress = [this](QChar c) { edAnimMaskKeyPress(c); };
  sbAnimMaskOpen->OnClick = [this] { sbAnimMaskOpenClick(); };
  cbBackAnim->OnClick = [this] { cbBackAnimClick(); };
  cbBackAnim->OnExit = [this] { cbBackAnimExit(); };
  cbBackAnim->OnKeyPress = [this](QChar c) { cbBackAnimKeyPress(c); };
  seAnimDelay->OnChange = Guarded([this] { seAnimDelayChange(); });
}

void AnimationPanel::Changed(const DocumentChange& c) {
  using What = DocumentChange::What;
  const std::vector<TModelAnimation>& animations = Model().Animations;
  const TModelAnimation* a = c.Animation >= 0 && static_cast<std::size_t>(c.Animation) < animations.size()
                                 ? &animations[static_cast<std::size_t>(c.Animation)]
                                 : nullptr;
  const bool shown = a && c.Animation == Preview().CurrentAnimation;
  switch (c.Kind) {
    case What::Sheet:
    case What::Mask: ShowSheet(c.Animation, c.Kind == What::Mask); return;
    case What::Delay:
      if (!c.MadeHere && shown) {
        GuardScope guard(Preview().UpdatingControls);
        seAnimDelay->SetValue(a->WaitCount);
        ShowDelay(a->WaitCount);
      }
      return;
    case What::PlaybackOrder:
      if (shown) {
        GuardScope guard(Preview().UpdatingControls);
        cbBackAnim->SetChecked(a->BackAnim == 1);
      }
      return;
    default: return;
  }
}

// ---------------------------------------------------------------------------------------------
// Playback order of the animation (stored on a click, also when code changes the box).

void AnimationPanel::cbBackAnimClick() {
  TModelAnimation* a = CurrentAnimation(Model(), Preview());
  if (!a) return;
  // Showing an animation sets the box by code, which raises this too: showing a value never stores
  // it (a backanim of 2 shows unchecked and stays 2).
  if (Preview().UpdatingControls) return;
  const std::uint8_t after = cbBackAnim->Checked() ? 1 : 0;
  if (after == a->BackAnim) return;
  host_.Push(new PlaybackOrderCommand(host_.Editor(), Preview().CurrentAnimation, a->BackAnim, after));
}
void AnimationPanel::cbBackAnimExit() { cbBackAnimClick(); }
void AnimationPanel::cbBackAnimKeyPress(QChar) { cbBackAnimClick(); }

// ---------------------------------------------------------------------------------------------
// What the panel shows of the selected animation.

void AnimationPanel::Refresh() {
  const TModelAnimation* a = CurrentAnimation(Model(), Preview());
  if (!a) return;
  GuardScope guard(Preview().UpdatingControls);
  edAnimFile->SetText(ToQt(a->Resource));
  edAnimMask->SetText(ToQt(a->Mask));
  edAnimFrames->SetText(QString::number(a->Frames));
  seAnimDelay->SetValue(a->WaitCount);
  ShowDelay(a->WaitCount);
  // Raises cbBackAnimClick when the state changes, which the guard keeps from storing anything.
  cbBackAnim->SetChecked(a->BackAnim == 1);
}

// ---------------------------------------------------------------------------------------------
// Sheet and mask

void AnimationPanel::SheetEdited(bool mask) {
  TModelAnimation* a = CurrentAnimation(Model(), Preview());
  if (!a) return;
  TEdit* edit = mask ? edAnimMask : edAnimFile;
  // Typed into, chosen or entered: the same name again reads the file again. Only passing through
  // the edit does not (it would repeat a refused file's message at every exit).
  const bool asked = edit->isModified();
  edit->setModified(false);
  const std::string& field = mask ? a->Mask : a->Resource;
  std::optional<std::string> name = TakeFileName(edit, field);
  if (!name || (*name == field && !asked)) return;
  const int animation = Preview().CurrentAnimation;
  // A paint program's file the game would refuse: converted first when the user asks.
  if (const std::string use =
          OfferConversion(*name, host_.Editor().Document().Slot(mask ? PictureSlot::Mask : PictureSlot::Sheet,
                                                                static_cast<std::size_t>(animation)));
      use != *name) {
    name = use;
    edit->SetText(ToQt(use));
  }
  const SheetValue before{field, a->Frames, a->Points};
  SheetValue after = before;
  after.Name = *name;
  ModelDocument& document = host_.Editor().Document();
  // A name that is not an existing file stays in the model, said, and shows no picture.
  const bool file = document.PictureExists(*name);
  if (file && !mask) {
    // The sheet is read first: one too wide for the frame count is refused whole.
    TTGAFile sheet;
    document.LoadPicture(sheet, *name, document.Slot(PictureSlot::Sheet, static_cast<std::size_t>(animation)));
    const int frames = FitFramesToSheet(sheet.Width, after.Frames, after.Points);
    if (frames > kMaxFrames) {
      edit->SetText(ToQt(field));
      host_.Dialogs().ShowMessage(host_
                                      .Message("SheetTooManyFrames",
                                               "Лист «%1» шириной %2 пикселей содержит %3 кадров, а в "
                                               "анимации их может быть не больше %4. Лист не принят.")
                                      .arg(ToQt(*name))
                                      .arg(sheet.Width)
                                      .arg(frames)
                                      .arg(kMaxFrames));
      return;
    }
  }
  if (!file && !name->empty() && *name != kNoFile) SayPictureNotFound(*name);
  if (after != before)
    host_.Push(new SheetCommand(host_.Editor(), animation, mask, before, after));
  else if (asked)
    ShowSheet(animation, mask);  // the same name again reads the file again, which may have changed
}

void AnimationPanel::ShowSheet(int animation, bool mask) {
  const std::vector<TModelAnimation>& animations = Model().Animations;
  if (animation < 0 || static_cast<std::size_t>(animation) >= animations.size()) return;
  const TModelAnimation& a = animations[static_cast<std::size_t>(animation)];
  const std::string& name = mask ? a.Mask : a.Resource;
  ModelDocument& document = host_.Editor().Document();
  const bool file = document.PictureExists(name);
  std::vector<TTGAFile>& stores = mask ? document.Stores.AnimationMasks : document.Stores.AnimationSheets;
  // A name of no picture (or of no file) empties the store: the preview shows what the model holds.
  if (static_cast<std::size_t>(animation) < stores.size()) {
    TTGAFile& store = stores[static_cast<std::size_t>(animation)];
    if (file)
      document.LoadPicture(store, name,
                           document.Slot(mask ? PictureSlot::Mask : PictureSlot::Sheet,
                                         static_cast<std::size_t>(animation)));
    else
      store.Clear();
  }
  if (animation == Preview().CurrentAnimation) {
    if (mask && file) host_.StopPlayback();
    if (!mask && (file || Preview().CurrentFrame >= EffectiveFrames(a))) host_.ShowFirstFrame();
    Refresh();
  }
  host_.RedrawPreview();
}

void PutIntoEdit(PreviewState& preview, TEdit* edit, const std::string& path, const std::function<void()>& exit) {
  GuardScope guard(preview.UpdatingControls);
  edit->SetText(QString::fromStdString(path));
  edit->setModified(true);  // chosen by the user as if typed
  exit();
}

void OpenIntoEdit(PanelHost& host, TEdit* edit, const std::function<void()>& exit) {
  const std::optional<std::string> path = host.ChooseFile(host.PictureDialog(), false);
  if (!path) return;
  PutIntoEdit(host.Preview(), edit, *path, exit);
}

void AnimationPanel::DropPicture(const std::string& path, const QWidget* under) {
  if (under == edAnimMask || under == sbAnimMaskOpen || under == Label23)
    PutIntoEdit(Preview(), edAnimMask, path, [this] { edAnimMaskExit(); });
  else
    PutIntoEdit(Preview(), edAnimFile, path, [this] { edAnimFileExit(); });
}

void AnimationPanel::edAnimFileExit() { SheetEdited(false); }
void AnimationPanel::edAnimFileKeyPress(QChar key) {
  if (key != QChar(13)) return;
  edAnimFile->setModified(true);  // Enter asks for the name, the same one included
  edAnimFileExit();
}
void AnimationPanel::sbAnimFileOpenClick() {
  OpenIntoEdit(host_, edAnimFile, [this] { edAnimFileExit(); });
}

void AnimationPanel::edAnimMaskExit() { SheetEdited(true); }
void AnimationPanel::edAnimMaskKeyPress(QChar key) {
  if (key != QChar(13)) return;
  edAnimMask->setModified(true);
  edAnimMaskExit();
}
void AnimationPanel::sbAnimMaskOpenClick() {
  OpenIntoEdit(host_, edAnimMask, [this] { edAnimMaskExit(); });
}

// ---------------------------------------------------------------------------------------------
// Delay

void AnimationPanel::seAnimDelayChange() {
  const std::int64_t value = seAnimDelay->Value();
  // A typed value outside 1..60 reaches the model (the edit clamps it when left); playback counts
  // a 0 as 1, so it never divides by it.
  if (TModelAnimation* a = CurrentAnimation(Model(), Preview())) {
    const auto after = static_cast<std::uint16_t>(std::clamp<std::int64_t>(value, 0, UINT16_MAX));
    if (after != a->WaitCount)
      host_.Push(new DelayCommand(host_.Editor(), Preview().CurrentAnimation, a->WaitCount, after));
  }
  GuardScope guard(Preview().UpdatingControls);
  ShowDelay(value);
}

void AnimationPanel::ShowDelay(std::int64_t waitCount) {
  // The unit is taken from the label itself (the two characters before its last), so a caption
  // replaced by the interface texts ("= 0 ms.") keeps its own unit.
  const QString caption = lbAnimDelay->Caption();
  const QString unit = caption.size() >= 3 ? caption.mid(caption.size() - 3, 2) : caption.left(2);
  lbAnimDelay->SetCaption(QString("= %1 %2.").arg(DelayMilliseconds(waitCount)).arg(unit));
  lbAnimDelay->resize(std::max(57, lbAnimDelay->sizeHint().width()), lbAnimDelay->height());
}

}  // namespace vesmer::ui
