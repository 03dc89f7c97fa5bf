// The selection strip (cbAnimations, cbWeapons, seFrame) and the window's keys: walking through
// frames, weapons and animations, nudging the grip point, going to a place a problem names.
#include <QApplication>
#include <QKeyEvent>
#include <algorithm>

#include "ui/vesmeru.h"
#include "ui/vesmeru_internal.h"

#include "preview/Playback.h"
#include "preview/PointTools.h"
#include "preview/Pointing.h"

using namespace vesmer;
using vesmer::ui::CurrentPointAt;
using vesmer::ui::GuardScope;

void TForm1::cbAnimationsChange() {
  preview_.CurrentAnimation = strip_.cbAnimations->ItemIndex();
  TModelAnimation* a = CurrentAnimation(Model(), preview_);
  if (!a) {
    strip_.seFrame->SetMaxValue(0);
    return;
  }
  preview_.CurrentFrame = 0;
  {
    GuardScope guard(preview_.UpdatingControls);
    strip_.seFrame->SetMaxValue(EffectiveFrames(*a) - 1);
    StopPlayback();
    animPanel_->Refresh();
    strip_.seFrame->SetValue(0);  // the box shows the frame on screen
  }
  cbWeaponsChange();
}

void TForm1::cbWeaponsChange() {
  preview_.CurrentWeapon = strip_.cbWeapons->ItemIndex();
  if (preview_.CurrentWeapon < 0) return;
  ShowCurrentPoint();
  RedrawPreview();
}

void TForm1::seFrameChange() {
  const TModelAnimation* a = CurrentAnimation(Model(), preview_);
  if (!a || preview_.CurrentWeapon < 0) return;
  {
    GuardScope guard(preview_.UpdatingControls);
    const int last = EffectiveFrames(*a) - 1;
    strip_.seFrame->SetMaxValue(last);
    // A negative number typed in is taken as frame 0, as one beyond the end is taken as the last.
    const int typed = strip_.seFrame->Value();
    if (typed > last || typed < 0) strip_.seFrame->SetValue(ClampFrame(typed, *a));
    preview_.CurrentFrame = ClampFrame(strip_.seFrame->Value(), *a);
    ShowCurrentPoint();
  }
  RedrawPreview();
}

void TForm1::keyPressEvent(QKeyEvent* event) {
  // The window sees keys only while no control holds the focus.
  QWidget* focus = QApplication::focusWidget();
  if (!focus || focus == this || focus == client_) {
    const int key = event->key();
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    RunEvent([this, key, modifiers] { FormKeyDown(key, modifiers); });
    return;
  }
  QMainWindow::keyPressEvent(event);
}

void TForm1::FormKeyDown(int key, Qt::KeyboardModifiers) {
  if (preview_.CurrentAnimation < 0 || preview_.CurrentWeapon < 0) return;
  auto nudge = [this](Nudge direction) {
    // With the flag's pick button down the keys move the flag point, the grip point otherwise.
    if (modelPanel_->sbFlagPick->Down()) {
      const TPoint flag = Model().FlagPoint;
      if (const TPoint after = Nudged(flag, direction); after != flag)
        Push(new ui::FlagPointCommand(editor_, flag, after, ui::PointMove::Nudge));
      return;
    }
    const TPoint* p = CurrentPoint(Model(), preview_);
    if (!p) return;
    // At the edge of the number's range a nudge may leave the point where it is: no step then.
    if (const TPoint after = Nudged(*p, direction); after != *p)
      Push(new ui::GripPointCommand(editor_, CurrentPointAt(preview_), *p, after, ui::PointMove::Nudge));
  };
  switch (key) {
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_End:
    case Qt::Key_Home:
    case Qt::Key_Insert:
    case Qt::Key_Delete: WalkTo(key); break;
    case Qt::Key_Left: nudge(Nudge::Left); break;
    case Qt::Key_Up: nudge(Nudge::Up); break;
    case Qt::Key_Right: nudge(Nudge::Right); break;
    case Qt::Key_Down: nudge(Nudge::Down); break;
    case Qt::Key_R: renderPanel_->RandomPlayerColour(); break;
    default: break;
  }
  ShowCurrentPoint();
  ShowFlagPoint();
  RedrawPreview();
}

void TForm1::WalkTo(int key) {
  Walk walk = Walk::StepOn;
  switch (key) {
    case Qt::Key_PageUp: walk = Walk::StepBack; break;
    case Qt::Key_PageDown: walk = Walk::StepOn; break;
    case Qt::Key_End: walk = Walk::NextWeapon; break;
    case Qt::Key_Home: walk = Walk::PreviousWeapon; break;
    case Qt::Key_Insert: walk = Walk::PreviousAnimation; break;
    case Qt::Key_Delete: walk = Walk::NextAnimation; break;
    default: return;
  }
  const Selection from{preview_.CurrentAnimation, preview_.CurrentWeapon, preview_.CurrentFrame};
  const WalkResult r = WalkFrom(Model(), static_cast<int>(catalogue_.WeaponKinds.size()), from, walk);
  if (r.End == WalkEnd::AtStart) {
    Dialogs().ShowMessage(Message("WalkAtStart", "Дальше некуда! Самое начало!"));
    return;
  }
  if (r.End == WalkEnd::AtEnd) {
    Dialogs().ShowMessage(Message("WalkAtEnd", "Дальше некуда! Конец!"));
    return;
  }
  // The lists change without their handlers: playback goes on and the frame is not reset.
  strip_.cbAnimations->SetItemIndex(r.To.Animation);
  strip_.cbWeapons->SetItemIndex(r.To.Weapon);
  preview_.CurrentAnimation = r.To.Animation;
  preview_.CurrentWeapon = r.To.Weapon;
  // The properties panel follows the animation now shown, so leaving one of its edits cannot
  // copy the previous animation's values into this one.
  if (r.To.Animation != from.Animation) animPanel_->Refresh();
  ShowFrame(r.To.Frame);
}

void TForm1::ShowFrame(int frame) {
  const TModelAnimation* a = CurrentAnimation(Model(), preview_);
  if (!a) return;
  {
    // The bound first: the frame edit clamps what it is given to its range.
    GuardScope guard(preview_.UpdatingControls);
    strip_.seFrame->SetMaxValue(EffectiveFrames(*a) - 1);
    strip_.seFrame->SetValue(frame);
  }
  seFrameChange();
}

void TForm1::GoTo(Selection to) {
  const int animations = static_cast<int>(Model().Animations.size());
  const int weapons = static_cast<int>(catalogue_.WeaponKinds.size());
  if (to.Animation < 0 || to.Animation >= animations) return;
  if (strip_.cbAnimations->ItemIndex() != to.Animation) {
    strip_.cbAnimations->SetItemIndex(to.Animation);
    cbAnimationsChange();  // shows the animation's properties and stops playback
  }
  if (to.Weapon >= 0 && to.Weapon < weapons) strip_.cbWeapons->SetItemIndex(to.Weapon);
  preview_.CurrentWeapon = strip_.cbWeapons->ItemIndex();
  ShowFrame(to.Frame);
}
