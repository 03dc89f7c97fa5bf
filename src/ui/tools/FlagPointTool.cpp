#include "ui/tools/FlagPointTool.h"

#include "preview/Pointing.h"
#include "ui/commands/Commands.h"

namespace vesmer::ui {

// The flag has no grip offset: the point is where the pole stands.
void FlagPointTool::Press(int x, int y) {
  active_ = true;
  PreviewState& preview = host_.Preview();
  before_ = host_.Editor().Model().FlagPoint;
  const DragOffset anchor = DragAnchor(x, y, preview.ZoomFactor, 0, 0, before_);
  preview.DragOffsetX = anchor.X;
  preview.DragOffsetY = anchor.Y;
}

void FlagPointTool::Move(int x, int y) {
  if (!active_) return;
  PreviewState& preview = host_.Preview();
  // The move writes the model as it goes, so the preview follows; the step comes at the release.
  host_.Editor().Model().FlagPoint =
      DraggedPoint(x, y, preview.ZoomFactor, 0, 0, {preview.DragOffsetX, preview.DragOffsetY});
  host_.ShowFlagPoint();
  host_.RedrawPreview();
}

void FlagPointTool::Release() {
  if (!active_) return;
  active_ = false;
  const TPoint after = host_.Editor().Model().FlagPoint;
  if (after == before_) return;
  host_.Push(new FlagPointCommand(host_.Editor(), before_, after));
  host_.ShowFlagPoint();  // the first redo leaves the edits to the one that made the change
}

}  // namespace vesmer::ui
