// [4] pSprite: seWeapX, seWeapY, sbWeapPick, ScrollBox2, Image; the selection strip (cbAnimations, cbWeapons,
// seFrame), playback (sbAnimOnOff, sbZoom, seZoom, Timer) and the window's keys.
#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <algorithm>
#include <utility>

#include "ui/vesmeru.h"
#include "ui/vesmeru_internal.h"

#include "preview/Playback.h"
#include "preview/PointTools.h"
#include "preview/Pointing.h"

using namespace vesmer;
using vesmer::ui::GuardScope;

void TForm1::ShowCurrentPoint() {
  if (const TPoint* p = CurrentPoint(Model, Preview)) {
    GuardScope guard(Preview.UpdatingControls);
    seWeapX->SetValue(p->X);
    seWeapY->SetValue(p->Y);
  }
}

// ---------------------------------------------------------------------------------------------
// Selection, frames and playback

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

void TForm1::StopPlayback() {
  edAnimFile->setEnabled(true);
  edAnimMask->setEnabled(true);
  sbAnimOnOff->SetDown(false);
  Timer->stop();
  for (QWidget* w : std::initializer_list<QWidget*>{seAnimDelay, cbBackAnim, seFrame, seWeapX, seWeapY, sbWeapPick})
    w->setEnabled(true);
  // The point edits follow the frame now shown, so that editing them changes what the user sees.
  ShowCurrentPoint();
}

void TForm1::sbAnimOnOffClick() {
  if (!sbAnimOnOff->Down()) {
    StopPlayback();
    return;
  }
  // Disabling the focused control would make Qt hand the focus to the next control (the gibs name
  // edit, where typing would then edit it): the window itself takes the keyboard instead.
  const std::initializer_list<QWidget*> stopped{edAnimFile, edAnimMask, seAnimDelay, cbBackAnim,
                                                seFrame,    seWeapX,    seWeapY,     sbWeapPick};
  if (QWidget* focus = QApplication::focusWidget();
      focus && std::find(stopped.begin(), stopped.end(), focus) != stopped.end())
    setFocus(Qt::OtherFocusReason);
  edAnimFile->setEnabled(false);
  edAnimMask->setEnabled(false);
  Timer->start();
  for (QWidget* w : std::initializer_list<QWidget*>{seAnimDelay, cbBackAnim, seFrame, seWeapX, seWeapY, sbWeapPick})
    w->setEnabled(false);
}

void TForm1::TimerTimer() {
  const TModelAnimation* a = CurrentAnimation(Model, Preview);
  if (!a || Preview.CurrentWeapon < 0) return;
  if (!PlaybackTick(Preview, *a)) return;
  {
    GuardScope guard(Preview.UpdatingControls);
    seFrame->SetMaxValue(EffectiveFrames(*a));
    seFrame->SetValue(Preview.CurrentFrame);
  }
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

namespace {
ui::PointAt CurrentPointAt(const PreviewState& s) { return {s.CurrentAnimation, s.CurrentWeapon, s.CurrentFrame}; }
}  // namespace

void TForm1::seWeapXChange() {
  const TPoint* p = CurrentPoint(Model, Preview);
  if (!p) return;
  const TPoint after{seWeapX->Value(), p->Y};
  if (after != *p) Push(new ui::GripPointCommand(Editor, CurrentPointAt(Preview), *p, after, ui::PointMove::Edit));
}

void TForm1::seWeapYChange() {
  const TPoint* p = CurrentPoint(Model, Preview);
  if (!p) return;
  const TPoint after{p->X, seWeapY->Value()};
  if (after != *p) Push(new ui::GripPointCommand(Editor, CurrentPointAt(Preview), *p, after, ui::PointMove::Edit));
}

void TForm1::sbZoomClick() {
  // The factor is also the divisor of mouse positions: a typed 0 or a huge value is kept in range.
  Preview.ZoomFactor = sbZoom->Down() ? seZoom->Clamp(seZoom->Value()) : 1;
  RedrawPreview();
}

void TForm1::seZoomChange() {
  if (sbZoom->Down()) Preview.ZoomFactor = seZoom->Clamp(seZoom->Value());
  RedrawPreview();
}


// ---------------------------------------------------------------------------------------------
// Window keys and the exit command.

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


// ---------------------------------------------------------------------------------------------
// Picking the point with the mouse, and the window's keys.

void TForm1::ScrollBox2Click() {
  // No control is active any more: keys reach FormKeyDown until a control takes the focus again.
  setFocus(Qt::MouseFocusReason);
}

void TForm1::ImageMouseDown(Qt::MouseButton, Qt::KeyboardModifiers, int x, int y) {
  if (tool_->Active()) return;  // a second button neither restarts the drag nor moves its anchor
  Image->OnMouseMove = [this](Qt::KeyboardModifiers m, int mx, int my) { ImageMouseMove(m, mx, my); };
  tool_->Press(x, y);
}

void TForm1::ImageMouseMove(Qt::KeyboardModifiers, int x, int y) { tool_->Move(x, y); }

void TForm1::ImageMouseUp(Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
  Image->OnMouseMove = nullptr;
  tool_->Release();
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

// ---------------------------------------------------------------------------------------------
// Point tools

void TForm1::ApplyPointTool(const char* what, std::vector<TPoint> after) {
  TModelAnimation* a = CurrentAnimation(Model, Preview);
  if (!a || Preview.CurrentWeapon < 0 || Preview.CurrentWeapon >= static_cast<int>(a->Points.size())) return;
  const std::vector<TPoint>& before = a->Points[static_cast<std::size_t>(Preview.CurrentWeapon)];
  if (after == before) return;
  History().push(new ui::PointListCommand(Editor, what, Preview.CurrentAnimation, Preview.CurrentWeapon, before,
                                          std::move(after)));
}

void TForm1::acPointToNextClick() {
  const TModelAnimation* a = CurrentAnimation(Model, Preview);
  if (!a || !CurrentPoint(Model, Preview)) return;
  const int frame = Preview.CurrentFrame;
  if (frame + 1 >= EffectiveFrames(*a)) return;  // the last frame has no next one
  ApplyPointTool("Точка на следующий кадр",
                 CopyToNextFrame(a->Points[static_cast<std::size_t>(Preview.CurrentWeapon)], frame));
  GoTo({Preview.CurrentAnimation, Preview.CurrentWeapon, frame + 1});
}

void TForm1::acPointToAllClick() {
  const TModelAnimation* a = CurrentAnimation(Model, Preview);
  if (!a || !CurrentPoint(Model, Preview)) return;
  ApplyPointTool("Точка на все кадры",
                 CopyToEveryFrame(a->Points[static_cast<std::size_t>(Preview.CurrentWeapon)], Preview.CurrentFrame));
}

void TForm1::acShiftPointsClick() {
  const TModelAnimation* a = CurrentAnimation(Model, Preview);
  if (!a || Preview.CurrentWeapon < 0) return;
  const auto offset = Dialogs().AskPointOffset(Message("ShiftPointsTitle", "Сдвинуть точки всех кадров"), {});
  if (!offset) return;
  ApplyPointTool("Сдвиг точек",
                 ShiftEveryFrame(a->Points[static_cast<std::size_t>(Preview.CurrentWeapon)], offset->Dx, offset->Dy));
}

void TForm1::acCopyWeaponPointsClick() {
  const TModelAnimation* a = CurrentAnimation(Model, Preview);
  if (!a || Preview.CurrentWeapon < 0) return;
  QStringList weapons;
  for (const WeaponKind& k : Catalogue.WeaponKinds) weapons << ToQt(k.Name);
  const auto offset = Dialogs().AskPointOffset(Message("CopyPointsTitle", "Точки другого оружия"), weapons);
  if (!offset || offset->Weapon < 0 || offset->Weapon >= static_cast<int>(a->Points.size())) return;
  ApplyPointTool("Точки другого оружия", CopyWithOffset(a->Points[static_cast<std::size_t>(offset->Weapon)],
                                                        EffectiveFrames(*a), offset->Dx, offset->Dy));
}
