/*
 * Writes the shown grip point straight into the model while the mouse moves, and builds the undo
 * step afterwards by comparison. Press keeps the grab offset in the preview state and Move places
 * the point with it. Release compares the lists copied on the way with what the model holds now.
 */
#include "ui/tools/GripPointTool.h"

#include "preview/Playback.h"
#include "preview/Pointing.h"
#include "ui/commands/Commands.h"

namespace vesmer::ui {

void GripPointTool::Press(int x, int y) {
  active_ = true;
  lists_.clear();
  PreviewState& preview = host_.Preview();
  const TPoint* p = CurrentPoint(host_.Editor().Model(), preview);
  if (!p) return;
  // With the pick button up this copy is harmless: Move returns early, Release finds the list
  // equal and pushes nothing.
  RememberShownList();
  const WeaponKind& weapon = host_.Catalogue().WeaponKinds[static_cast<std::size_t>(preview.CurrentWeapon)];
  const DragOffset anchor = DragAnchor(x, y, preview.ZoomFactor, weapon.GripX, weapon.GripY, *p);
  preview.DragOffsetX = anchor.X;
  preview.DragOffsetY = anchor.Y;
}

void GripPointTool::Move(int x, int y) {
  if (!pick_->Down()) return;
  PreviewState& preview = host_.Preview();
  TPoint* p = CurrentPoint(host_.Editor().Model(), preview);
  if (!p) return;
  // Must come before the write below, or the copy would already hold the moved point. It changes
  // only lists_, so p stays valid.
  RememberShownList();
  const WeaponKind& weapon = host_.Catalogue().WeaponKinds[static_cast<std::size_t>(preview.CurrentWeapon)];
  *p = DraggedPoint(x, y, preview.ZoomFactor, weapon.GripX, weapon.GripY, {preview.DragOffsetX, preview.DragOffsetY});
  host_.ShowCurrentPoint();  // seWeapX clamps what it shows to 0..63; the point keeps its value
  host_.RedrawPreview();
}

void GripPointTool::Release() {
  active_ = false;
  // The moves wrote the model as they went; the step records the lists they changed, before and after.
  const std::vector<List> lists = std::exchange(lists_, {});
  const TModel& model = host_.Editor().Model();
  struct Moved {
    const List* list;
    std::vector<TPoint> after;
  };
  std::vector<Moved> moved;
  for (const List& list : lists) {
    // The cast turns a negative index into a huge one, so this one test rejects both -1 and an
    // index past the end.
    if (static_cast<std::size_t>(list.Animation) >= model.Animations.size()) continue;
    const auto& points = model.Animations[static_cast<std::size_t>(list.Animation)].Points;
    if (static_cast<std::size_t>(list.Weapon) >= points.size()) continue;
    const auto& now = points[static_cast<std::size_t>(list.Weapon)];
    if (now != list.Before) moved.push_back({&list, now});
  }
  // One step however many frames (or lists) the drag moved: undo puts every one of them back.
  QUndoStack& history = host_.Editor().History();
  // Frames of one weapon share a list, so a drag over frames 3 to 5 gives one plain command; a
  // macro is opened only for two lists or more.
  if (moved.size() > 1) history.beginMacro(QString::fromUtf8("Точка оружия"));
  for (const Moved& m : moved)
    host_.Push(new PointListCommand(host_.Editor(), "Точка оружия", m.list->Animation, m.list->Weapon, m.list->Before,
                                    m.after));
  if (moved.size() > 1) history.endMacro();
}

void GripPointTool::RememberShownList() {
  const PreviewState& preview = host_.Preview();
  if (!active_ || !CurrentPoint(host_.Editor().Model(), preview)) return;
  // The first copy is kept: a later one would hold points already moved, and undo would stop
  // partway.
  for (const List& list : lists_)
    if (list.Animation == preview.CurrentAnimation && list.Weapon == preview.CurrentWeapon) return;
  // The result is used without a null or range test; the CurrentPoint check above stands for both.
  const TModelAnimation* a = CurrentAnimation(host_.Editor().Model(), preview);
  lists_.push_back({preview.CurrentAnimation, preview.CurrentWeapon,
                    a->Points[static_cast<std::size_t>(preview.CurrentWeapon)]});
}

}  // namespace vesmer::ui
