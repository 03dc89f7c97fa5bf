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
  Preview.CurrentAnimation = cbAnimations->ItemIndex();
  TModelAnimation* a = CurrentAnimation(Model, Preview);
  if (!a) {
    seFrame->SetMaxValue(0);
    return;
  }
  Preview.CurrentFrame = 0;
  {
    GuardScope guard(Preview.UpdatingControls);
    seFrame->SetMaxValue(EffectiveFrames(*a) - 1);
    StopPlayback();
    ShowAnimationProperties();
    seFrame->SetValue(0);  // the box shows the frame on screen
  }
  cbWeaponsChange();
}

void TForm1::cbWeaponsChange() {
  Preview.CurrentWeapon = cbWeapons->ItemIndex();
  if (Preview.CurrentWeapon < 0) return;
  ShowCurrentPoint();
  RedrawPreview();
}

void TForm1::seFrameChange() {
  const TModelAnimation* a = CurrentAnimation(Model, Preview);
  if (!a || Preview.CurrentWeapon < 0) return;
  {
    GuardScope guard(Preview.UpdatingControls);
    const int last = EffectiveFrames(*a) - 1;
    seFrame->SetMaxValue(last);
    // A negative number typed in is taken as frame 0, as one beyond the end is taken as the last.
    const int typed = seFrame->Value();
    if (typed > last || typed < 0) seFrame->SetValue(ClampFrame(typed, *a));
    Preview.CurrentFrame = ClampFrame(seFrame->Value(), *a);
    if (const TPoint* p = CurrentPoint(Model, Preview)) {
      seWeapX->SetValue(p->X);
      seWeapY->SetValue(p->Y);
    }
  }
  RedrawPreview();
}

void TForm1::keyPressEvent(QKeyEvent* event) {
  // The window sees keys only while no control holds the focus.
  QWidget* focus = QApplication::focusWidget();
  if (!focus || focus == this || focus == Client) {
    const int key = event->key();
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    RunEvent([this, key, modifiers] { FormKeyDown(key, modifiers); });
    return;
  }
  QMainWindow::keyPressEvent(event);
}

void TForm1::FormKeyDown(int key, Qt::KeyboardModifiers) {
  if (Preview.CurrentAnimation < 0 || Preview.CurrentWeapon < 0) return;
  auto nudge = [this](Nudge direction) {
    const TPoint* p = CurrentPoint(Model, Preview);
    if (!p) return;
    // At the edge of the number's range a nudge may leave the point where it is: no step then.
    if (const TPoint after = Nudged(*p, direction); after != *p)
      Push(new ui::GripPointCommand(Editor, CurrentPointAt(Preview), *p, after, ui::PointMove::Nudge));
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
    case Qt::Key_R: RandomColour(shaPlayer); break;
    default: break;
  }
  ShowCurrentPoint();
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
  const Selection from{Preview.CurrentAnimation, Preview.CurrentWeapon, Preview.CurrentFrame};
  const WalkResult r = WalkFrom(Model, static_cast<int>(Catalogue.WeaponKinds.size()), from, walk);
  if (r.End == WalkEnd::AtStart) {
    Dialogs().ShowMessage(Message("WalkAtStart", "Дальше некуда! Самое начало!"));
    return;
  }
  if (r.End == WalkEnd::AtEnd) {
    Dialogs().ShowMessage(Message("WalkAtEnd", "Дальше некуда! Конец!"));
    return;
  }
  // The lists change without their handlers: playback goes on and the frame is not reset.
  cbAnimations->SetItemIndex(r.To.Animation);
  cbWeapons->SetItemIndex(r.To.Weapon);
  Preview.CurrentAnimation = r.To.Animation;
  Preview.CurrentWeapon = r.To.Weapon;
  // The properties panel follows the animation now shown, so leaving one of its edits cannot
  // copy the previous animation's values into this one.
  if (r.To.Animation != from.Animation) ShowAnimationProperties();
  ShowFrame(r.To.Frame);
}

void TForm1::ShowFrame(int frame) {
  const TModelAnimation* a = CurrentAnimation(Model, Preview);
  if (!a) return;
  {
    // The bound first: the frame edit clamps what it is given to its range.
    GuardScope guard(Preview.UpdatingControls);
    seFrame->SetMaxValue(EffectiveFrames(*a) - 1);
    seFrame->SetValue(frame);
  }
  seFrameChange();
}

void TForm1::GoTo(Selection to) {
  const int animations = static_cast<int>(Model.Animations.size());
  const int weapons = static_cast<int>(Catalogue.WeaponKinds.size());
  if (to.Animation < 0 || to.Animation >= animations) return;
  if (cbAnimations->ItemIndex() != to.Animation) {
    cbAnimations->SetItemIndex(to.Animation);
    cbAnimationsChange();  // shows the animation's properties and stops playback
  }
  if (to.Weapon >= 0 && to.Weapon < weapons) cbWeapons->SetItemIndex(to.Weapon);
  Preview.CurrentWeapon = cbWeapons->ItemIndex();
  ShowFrame(to.Frame);
}
