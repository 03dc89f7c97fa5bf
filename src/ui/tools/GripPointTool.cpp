/*
 * Drags a point by writing the model directly on each mouse move, and makes history of it only at
 * the release. Press stores where the point was grabbed, Move saves a copy of the shown list
 * before overwriting the point, and Release compares the copies with the model and pushes a
 * PointListCommand for each list that differs. lists_ carries the copies between these calls.
 */
#include "ui/tools/GripPointTool.h"

#include "preview/Playback.h"
#include "preview/Pointing.h"
#include "ui/vesmeru.h"

namespace vesmer::ui {

void GripPointTool::Press(int x, int y) {
  active_ = true;
  lists_.clear();
  PreviewState& preview = form_.Preview;
  const TPoint* p = CurrentPoint(form_.Model, preview);
  if (!p) return;
  RememberShownList();
  const WeaponKind& weapon = form_.Catalogue.WeaponKinds[static_cast<std::size_t>(preview.CurrentWeapon)];
  const DragOffset anchor = DragAnchor(x, y, preview.ZoomFactor, weapon.GripX, weapon.GripY, *p);
  preview.DragOffsetX = anchor.X;
  preview.DragOffsetY = anchor.Y;
}

void GripPointTool::Move(int x, int y) {
  if (!form_.sbWeapPick->Down()) return;
  PreviewState& preview = form_.Preview;
  TPoint* p = CurrentPoint(form_.Model, preview);
  if (!p) return;
  // Must come before the write below: playback may have switched to a list not saved yet, whose
  // old points would be lost.
  RememberShownList();
  const WeaponKind& weapon = form_.Catalogue.WeaponKinds[static_cast<std::size_t>(preview.CurrentWeapon)];
  *p = DraggedPoint(x, y, preview.ZoomFactor, weapon.GripX, weapon.GripY, {preview.DragOffsetX, preview.DragOffsetY});
  form_.ShowCurrentPoint();  // seWeapX clamps what it shows to 0..63; the point keeps its value
  form_.RedrawPreview();
}

void GripPointTool::Release() {
  active_ = false;
  // The moves wrote the model as they went; the step records the lists they changed, before and after.
  const std::vector<List> lists = std::exchange(lists_, {});
  const TModel& model = form_.Model;
  struct Moved {
    const List* list;
    std::vector<TPoint> after;
  };
  std::vector<Moved> moved;
  for (const List& list : lists) {
    // A negative index becomes a huge size_t in the cast and is skipped here too.
    if (static_cast<std::size_t>(list.Animation) >= model.Animations.size()) continue;
    const auto& points = model.Animations[static_cast<std::size_t>(list.Animation)].Points;
    if (static_cast<std::size_t>(list.Weapon) >= points.size()) continue;
    const auto& now = points[static_cast<std::size_t>(list.Weapon)];
    // A list dragged back to its start makes no step. The stored pointer stays valid because lists
    // is const and outlives moved.
    if (now != list.Before) moved.push_back({&list, now});
  }
  // One step however many frames (or lists) the drag moved: undo puts every one of them back.
  QUndoStack& history = form_.History();
  if (moved.size() > 1) history.beginMacro(QString::fromUtf8("Точка оружия"));
  for (const Moved& m : moved)
    form_.Push(new PointListCommand(form_.Editor, "Точка оружия", m.list->Animation, m.list->Weapon, m.list->Before,
                                    m.after));
  if (moved.size() > 1) history.endMacro();
}

void GripPointTool::RememberShownList() {
  const PreviewState& preview = form_.Preview;
  if (!active_ || !CurrentPoint(form_.Model, preview)) return;
  // The first copy of a list is kept, since a later one would hold points already dragged.
  for (const List& list : lists_)
    if (list.Animation == preview.CurrentAnimation && list.Weapon == preview.CurrentWeapon) return;
  const TModelAnimation* a = CurrentAnimation(form_.Model, preview);
  lists_.push_back({preview.CurrentAnimation, preview.CurrentWeapon,
                    a->Points[static_cast<std::size_t>(preview.CurrentWeapon)]});
}

}  // namespace vesmer::ui
