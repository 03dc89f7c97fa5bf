// The mouse on the preview (Image in panel [4]) through the preview tool, and the point tools of the
// "Точки" menu.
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

void TForm1::ShowCurrentPoint() { pointPanel_->Refresh(); }

void TForm1::ShowFlagPoint() { modelPanel_->ShowFlagPoint(); }

// The flag button alone decides: with it up, the grip tool gets the press, whether or not the
// weapon button is down.
ui::PreviewTool& TForm1::Tool() { return modelPanel_->sbFlagPick->Down() ? *flagTool_ : *gripTool_; }

void TForm1::sbFlagPickClick() { PickButtonClicked(true); }
void TForm1::sbWeapPickClick() { PickButtonClicked(false); }

// The button has already toggled itself when this runs, so Down() gives its new state. At most one
// of the two is left down by a click; both may be up.
void TForm1::PickButtonClicked(bool flag) {
  TSpeedButton* clicked = flag ? modelPanel_->sbFlagPick : pointPanel_->sbWeapPick;
  TSpeedButton* other = flag ? pointPanel_->sbWeapPick : modelPanel_->sbFlagPick;
  if (Dragging()) {
    clicked->SetDown(!clicked->Down());  // the tool of a drag in progress stays until its release
    return;
  }
  if (clicked->Down()) other->SetDown(false);
  RedrawPreview();  // the flag shows while its tool is chosen
}

// Does nothing when there is no current animation, leaving the frame and its spin box as they
// were.
void TForm1::ShowFirstFrame() {
  const TModelAnimation* a = CurrentAnimation(Model(), preview_);
  if (!a) return;
  preview_.CurrentFrame = 0;
  // Raised before the spin box is touched, so that setting its range and value here can be told
  // from the user's own input.
  GuardScope guard(preview_.UpdatingControls);
  // Frames count from 0: with 8 effective frames the box ends at 7.
  strip_.seFrame->SetMaxValue(EffectiveFrames(*a) - 1);
  strip_.seFrame->SetValue(0);
  ShowCurrentPoint();
}

// ---------------------------------------------------------------------------------------------
// Picking the point with the mouse

void TForm1::ScrollBox2Click() {
  // No control is active any more: keys reach FormKeyDown until a control takes the focus again.
  setFocus(Qt::MouseFocusReason);
}

void TForm1::ImageMouseDown(Qt::MouseButton, Qt::KeyboardModifiers, int x, int y) {
  if (Dragging()) return;  // a second button neither restarts the drag nor moves its anchor
  // Moves are listened to only between press and release; ImageMouseUp takes the handler off
  // again.
  pointPanel_->Image->OnMouseMove = [this](Qt::KeyboardModifiers m, int mx, int my) { ImageMouseMove(m, mx, my); };
  Tool().Press(x, y);
}

void TForm1::ImageWheel(int steps) { renderPanel_->ZoomBy(steps); }

// Goes by which tool is active, not by Tool(), so a drag stays with the tool that took the press.
void TForm1::ImageMouseMove(Qt::KeyboardModifiers, int x, int y) {
  if (gripTool_->Active()) gripTool_->Move(x, y);
  if (flagTool_->Active()) flagTool_->Move(x, y);
}

void TForm1::ImageMouseUp(Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
  pointPanel_->Image->OnMouseMove = nullptr;
  gripTool_->Release();
  flagTool_->Release();
}

// ---------------------------------------------------------------------------------------------
// Point tools

void TForm1::ApplyPointTool(const char* what, std::vector<TPoint> after) {
  // Every point tool ends here with a complete new list for the current weapon. The model is not
  // written directly: the change goes through the history, so it can be undone.
  TModelAnimation* a = CurrentAnimation(Model(), preview_);
  if (!a || preview_.CurrentWeapon < 0 || preview_.CurrentWeapon >= static_cast<int>(a->Points.size())) return;
  const std::vector<TPoint>& before = a->Points[static_cast<std::size_t>(preview_.CurrentWeapon)];
  // An unchanged list leaves no empty step in the history.
  if (after == before) return;
  History().push(new ui::PointListCommand(editor_, what, preview_.CurrentAnimation, preview_.CurrentWeapon, before,
                                          std::move(after)));
}

void TForm1::acPointToNextClick() {
  const TModelAnimation* a = CurrentAnimation(Model(), preview_);
  if (!a || !CurrentPoint(Model(), preview_)) return;
  const int frame = preview_.CurrentFrame;
  // With 5 effective frames, frame 3 copies to frame 4, while on frame 4 the test is 5 >= 5 and
  // nothing happens.
  if (frame + 1 >= EffectiveFrames(*a)) return;  // the last frame has no next one
  ApplyPointTool("Точка на следующий кадр",
                 CopyToNextFrame(a->Points[static_cast<std::size_t>(preview_.CurrentWeapon)], frame));
  // Runs even when the next frame already held the same point and no step was pushed, so repeated
  // clicks keep walking forward.
  GoTo({preview_.CurrentAnimation, preview_.CurrentWeapon, frame + 1});
}

void TForm1::acPointToAllClick() {
  const TModelAnimation* a = CurrentAnimation(Model(), preview_);
  if (!a || !CurrentPoint(Model(), preview_)) return;
  ApplyPointTool("Точка на все кадры",
                 CopyToEveryFrame(a->Points[static_cast<std::size_t>(preview_.CurrentWeapon)], preview_.CurrentFrame));
}

void TForm1::acShiftPointsClick() {
  const TModelAnimation* a = CurrentAnimation(Model(), preview_);
  if (!a || preview_.CurrentWeapon < 0) return;
  // The empty list means no weapon is offered here, only the offset; a dismissed dialog changes
  // nothing.
  const auto offset = Dialogs().AskPointOffset(Message("ShiftPointsTitle", "Сдвинуть точки всех кадров"), {});
  if (!offset) return;
  ApplyPointTool("Сдвиг точек",
                 ShiftEveryFrame(a->Points[static_cast<std::size_t>(preview_.CurrentWeapon)], offset->Dx, offset->Dy));
}

// The chosen weapon's points are only read; the result replaces the list of the current weapon.
void TForm1::acCopyWeaponPointsClick() {
  const TModelAnimation* a = CurrentAnimation(Model(), preview_);
  if (!a || preview_.CurrentWeapon < 0) return;
  QStringList weapons;
  for (const WeaponKind& k : catalogue_.WeaponKinds) weapons << ToQt(k.Name);
  const auto offset = Dialogs().AskPointOffset(Message("CopyPointsTitle", "Точки другого оружия"), weapons);
  // The choice is a row among the catalogue's weapon kinds, used as an index into this animation's
  // lists. If 9 kinds are offered but the animation has 8 lists, row 8 is refused.
  if (!offset || offset->Weapon < 0 || offset->Weapon >= static_cast<int>(a->Points.size())) return;
  ApplyPointTool("Точки другого оружия", CopyWithOffset(a->Points[static_cast<std::size_t>(offset->Weapon)],
                                                        EffectiveFrames(*a), offset->Dx, offset->Dy));
}
