// [4] pSprite: seWeapX, seWeapY, sbWeapPick, ScrollBox2, Image (the mouse on it goes to the window's
// preview tool); the point tools of the "Точки" menu.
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

// Copies the selected frame's point from the model into the two edits. With no current point the
// edits keep what they last showed.
void TForm1::ShowCurrentPoint() {
  if (const TPoint* p = CurrentPoint(Model, Preview)) {
    GuardScope guard(Preview.UpdatingControls);
    seWeapX->SetValue(p->X);
    seWeapY->SetValue(p->Y);
  }
}

using vesmer::ui::CurrentPointAt;

// The new point takes X from the edit and Y from the model, not from the other edit: with (3, 5)
// stored, typing 7 gives (7, 5). An X equal to the stored one pushes no command.
void TForm1::seWeapXChange() {
  const TPoint* p = CurrentPoint(Model, Preview);
  if (!p) return;
  const TPoint after{seWeapX->Value(), p->Y};
  if (after != *p) Push(new ui::GripPointCommand(Editor, CurrentPointAt(Preview), *p, after, ui::PointMove::Edit));
}

// Mirrors seWeapXChange: X stays as the model holds it and only Y comes from its edit.
void TForm1::seWeapYChange() {
  const TPoint* p = CurrentPoint(Model, Preview);
  if (!p) return;
  const TPoint after{p->X, seWeapY->Value()};
  if (after != *p) Push(new ui::GripPointCommand(Editor, CurrentPointAt(Preview), *p, after, ui::PointMove::Edit));
}

// ---------------------------------------------------------------------------------------------
// Picking the point with the mouse

void TForm1::ScrollBox2Click() {
  // No control is active any more: keys reach FormKeyDown until a control takes the focus again.
  setFocus(Qt::MouseFocusReason);
}

void TForm1::ImageMouseDown(Qt::MouseButton, Qt::KeyboardModifiers, int x, int y) {
  if (tool_->Active()) return;  // a second button neither restarts the drag nor moves its anchor
  // The move handler is attached only for the length of a drag, so moving the mouse with no button
  // pressed never reaches the tool.
  Image->OnMouseMove = [this](Qt::KeyboardModifiers m, int mx, int my) { ImageMouseMove(m, mx, my); };
  tool_->Press(x, y);
}

void TForm1::ImageMouseMove(Qt::KeyboardModifiers, int x, int y) { tool_->Move(x, y); }

// The button is not looked at: the first release to arrive ends the drag, whichever button it
// belongs to.
void TForm1::ImageMouseUp(Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
  Image->OnMouseMove = nullptr;
  tool_->Release();
}

// ---------------------------------------------------------------------------------------------
// Point tools

void TForm1::ApplyPointTool(const char* what, std::vector<TPoint> after) {
  TModelAnimation* a = CurrentAnimation(Model, Preview);
  // The selected weapon indexes Points below, so both ends are checked: it is negative when the
  // list has no selection, and the animation may hold fewer point lists than that index needs.
  if (!a || Preview.CurrentWeapon < 0 || Preview.CurrentWeapon >= static_cast<int>(a->Points.size())) return;
  const std::vector<TPoint>& before = a->Points[static_cast<std::size_t>(Preview.CurrentWeapon)];
  // A tool that changes nothing leaves no step in the history.
  if (after == before) return;
  History().push(new ui::PointListCommand(Editor, what, Preview.CurrentAnimation, Preview.CurrentWeapon, before,
                                          std::move(after)));
}

void TForm1::acPointToNextClick() {
  const TModelAnimation* a = CurrentAnimation(Model, Preview);
  if (!a || !CurrentPoint(Model, Preview)) return;
  // Frames count from 0: with 4 effective frames, frame 2 copies to frame 3, while on frame 3 the
  // test 3 + 1 >= 4 returns.
  const int frame = Preview.CurrentFrame;
  if (frame + 1 >= EffectiveFrames(*a)) return;  // the last frame has no next one
  ApplyPointTool("Точка на следующий кадр",
                 CopyToNextFrame(a->Points[static_cast<std::size_t>(Preview.CurrentWeapon)], frame));
  // Moves on even when the next frame already had this point, so repeated use carries one point
  // through the animation.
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
  // No weapon names are passed here, as only the offset is wanted. An empty result leaves the
  // points alone.
  const auto offset = Dialogs().AskPointOffset(Message("ShiftPointsTitle", "Сдвинуть точки всех кадров"), {});
  if (!offset) return;
  ApplyPointTool("Сдвиг точек",
                 ShiftEveryFrame(a->Points[static_cast<std::size_t>(Preview.CurrentWeapon)], offset->Dx, offset->Dy));
}

void TForm1::acCopyWeaponPointsClick() {
  const TModelAnimation* a = CurrentAnimation(Model, Preview);
  if (!a || Preview.CurrentWeapon < 0) return;
  QStringList weapons;
  // Names go in catalogue order, because the chosen row is used below as an index into Points.
  for (const WeaponKind& k : Catalogue.WeaponKinds) weapons << ToQt(k.Name);
  const auto offset = Dialogs().AskPointOffset(Message("CopyPointsTitle", "Точки другого оружия"), weapons);
  if (!offset || offset->Weapon < 0 || offset->Weapon >= static_cast<int>(a->Points.size())) return;
  // The chosen weapon is only read: ApplyPointTool replaces the list of the current weapon.
  ApplyPointTool("Точки другого оружия", CopyWithOffset(a->Points[static_cast<std::size_t>(offset->Weapon)],
                                                        EffectiveFrames(*a), offset->Dx, offset->Dy));
}
