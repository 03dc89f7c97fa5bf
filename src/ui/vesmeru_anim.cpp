// [2] pAnim: edAnimFile, sbAnimFileOpen, edAnimMask, sbAnimMaskOpen, edAnimFrames, seAnimDelay, lbAnimDelay,
// cbBackAnim.
#include "ui/vesmeru.h"
#include "ui/vesmeru_internal.h"

#include <algorithm>
#include <cstdint>

#include "platform/Paths.h"
#include "preview/Playback.h"

using namespace vesmer;
using vesmer::ui::GuardScope;

// ---------------------------------------------------------------------------------------------
// Playback order of the animation (stored on a click, also when code changes the box).

void TForm1::cbBackAnimClick() {
  TModelAnimation* a = CurrentAnimation(Model, Preview);
  if (!a) return;
  // Showing an animation sets the box by code, which raises this too: showing a value never stores
  // it (a backanim of 2 shows unchecked and stays 2).
  if (Preview.UpdatingControls) return;
  const std::uint8_t after = cbBackAnim->Checked() ? 1 : 0;
  if (after == a->BackAnim) return;
  Push(new ui::PlaybackOrderCommand(Editor, Preview.CurrentAnimation, a->BackAnim, after));
}
void TForm1::cbBackAnimExit() { cbBackAnimClick(); }
void TForm1::cbBackAnimKeyPress(QChar) { cbBackAnimClick(); }

// ---------------------------------------------------------------------------------------------
// What the panel shows of the selected animation.

void TForm1::ShowAnimationProperties() {
  const TModelAnimation* a = CurrentAnimation(Model, Preview);
  if (!a) return;
  GuardScope guard(Preview.UpdatingControls);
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

void TForm1::SheetEdited(bool mask) {
  TModelAnimation* a = CurrentAnimation(Model, Preview);
  if (!a) return;
  TEdit* edit = mask ? edAnimMask : edAnimFile;
  // Typed into, chosen or entered: the same name again reads the file again. Only passing through
  // the edit does not (it would repeat a refused file's message at every exit).
  const bool asked = edit->isModified();
  edit->setModified(false);
  const std::string& field = mask ? a->Mask : a->Resource;
  const std::optional<std::string> name = TakeFileName(edit, field);
  if (!name || (*name == field && !asked)) return;
  const int animation = Preview.CurrentAnimation;
  const ui::SheetValue before{field, a->Frames, a->Points};
  ui::SheetValue after = before;
  after.Name = *name;
  // A name that is not an existing file stays in the model; the picture on screen stays too.
  const bool file = Document.PictureExists(*name);
  if (file && !mask) {
    // The sheet is read first: one too wide for the frame count is refused whole.
    TTGAFile sheet;
    LoadModelImage(sheet, *name, Document.Slot(PictureSlot::Sheet, static_cast<std::size_t>(animation)));
    const int frames = FitFramesToSheet(sheet.Width, after.Frames, after.Points);
    if (frames > kMaxFrames) {
      edit->SetText(ToQt(field));
      Dialogs().ShowMessage(Message("SheetTooManyFrames",
                                    "Лист «%1» шириной %2 пикселей содержит %3 кадров, а в "
                                    "анимации их может быть не больше %4. Лист не принят.")
                                .arg(ToQt(*name))
                                .arg(sheet.Width)
                                .arg(frames)
                                .arg(kMaxFrames));
      return;
    }
  }
  if (after != before)
    Push(new ui::SheetCommand(Editor, animation, mask, before, after));
  else if (file && asked)
    ShowSheet(animation, mask);  // the same name again reads the file again, which may have changed
}

void TForm1::ShowSheet(int animation, bool mask) {
  if (animation < 0 || static_cast<std::size_t>(animation) >= Model.Animations.size()) return;
  const TModelAnimation& a = Model.Animations[static_cast<std::size_t>(animation)];
  const std::string& name = mask ? a.Mask : a.Resource;
  const bool file = Document.PictureExists(name);
  std::vector<TTGAFile>& stores = mask ? Stores.AnimationMasks : Stores.AnimationSheets;
  // A name of no picture empties the store, so the preview never shows a picture the model dropped.
  if ((file || name.empty() || name == kNoFile) && static_cast<std::size_t>(animation) < stores.size())
    LoadModelImage(stores[static_cast<std::size_t>(animation)], name,
                   Document.Slot(mask ? PictureSlot::Mask : PictureSlot::Sheet, static_cast<std::size_t>(animation)));
  if (animation == Preview.CurrentAnimation) {
    if (mask && file) StopPlayback();
    if (!mask && (file || Preview.CurrentFrame >= EffectiveFrames(a))) {
      Preview.CurrentFrame = 0;
      GuardScope guard(Preview.UpdatingControls);
      seFrame->SetMaxValue(EffectiveFrames(a) - 1);
      seFrame->SetValue(0);
      ShowCurrentPoint();
    }
    ShowAnimationProperties();
  }
  RedrawPreview();
}

void TForm1::OpenIntoEdit(TEdit* edit, const std::function<void()>& exit) {
  const std::optional<std::string> path = ChooseFile(odTGA, false);
  if (!path) return;
  PutIntoEdit(edit, *path, exit);
}

void TForm1::PutIntoEdit(TEdit* edit, const std::string& path, const std::function<void()>& exit) {
  GuardScope guard(Preview.UpdatingControls);
  edit->SetText(ToQt(path));
  edit->setModified(true);  // chosen by the user as if typed
  exit();
}

void TForm1::edAnimFileExit() { SheetEdited(false); }
void TForm1::edAnimFileKeyPress(QChar key) {
  if (key != QChar(13)) return;
  edAnimFile->setModified(true);  // Enter asks for the name, the same one included
  edAnimFileExit();
}
void TForm1::sbAnimFileOpenClick() {
  OpenIntoEdit(edAnimFile, [this] { edAnimFileExit(); });
}

void TForm1::edAnimMaskExit() { SheetEdited(true); }
void TForm1::edAnimMaskKeyPress(QChar key) {
  if (key != QChar(13)) return;
  edAnimMask->setModified(true);
  edAnimMaskExit();
}
void TForm1::sbAnimMaskOpenClick() {
  OpenIntoEdit(edAnimMask, [this] { edAnimMaskExit(); });
}

// ---------------------------------------------------------------------------------------------
// Delay

void TForm1::seAnimDelayChange() {
  const std::int64_t value = seAnimDelay->Value();
  // A typed value outside 1..60 reaches the model (the edit clamps it when left); playback counts
  // a 0 as 1, so it never divides by it.
  if (TModelAnimation* a = CurrentAnimation(Model, Preview)) {
    const auto after = static_cast<std::uint16_t>(std::clamp<std::int64_t>(value, 0, UINT16_MAX));
    if (after != a->WaitCount) Push(new ui::DelayCommand(Editor, Preview.CurrentAnimation, a->WaitCount, after));
  }
  GuardScope guard(Preview.UpdatingControls);
  ShowDelay(value);
}

void TForm1::ShowDelay(std::int64_t waitCount) {
  // The unit is taken from the label itself (the two characters before its last), so a caption
  // replaced by the interface texts ("= 0 ms.") keeps its own unit.
  const QString caption = lbAnimDelay->Caption();
  const QString unit = caption.size() >= 3 ? caption.mid(caption.size() - 3, 2) : caption.left(2);
  lbAnimDelay->SetCaption(QString("= %1 %2.").arg(DelayMilliseconds(waitCount)).arg(unit));
  lbAnimDelay->resize(std::max(57, lbAnimDelay->sizeHint().width()), lbAnimDelay->height());
}
