#pragma once
// Dragging the shown weapon's grip point on the preview, with the pick button of panel [4] down:
// the point follows the mouse from where it was grabbed, and the whole drag is one step of the
// history however many frames playback showed under it.
#include <utility>
#include <vector>

#include "model/Model.h"
#include "ui/panels/PanelHost.h"
#include "ui/tools/PreviewTool.h"
#include "ui/widgets/Widgets.h"

namespace vesmer::ui {

class GripPointTool final : public PreviewTool {
 public:
  // pick: the button that must be down for the mouse to move the point.
  GripPointTool(PanelHost& host, const TSpeedButton* pick) : host_(host), pick_(pick) {}
  void Press(int x, int y) override;
  void Move(int x, int y) override;
  void Release() override;
  bool Active() const override { return active_; }

 private:
  // A point list the drag moves, as it was before: playback (or a key) may show other frames
  // while the button is down.
  struct List {
    int Animation, Weapon;
    std::vector<TPoint> Before;
  };
  // Keeps the shown point list as it is before the drag's first move of it.
  void RememberShownList();
  PanelHost& host_;
  const TSpeedButton* pick_;
  bool active_ = false;
  std::vector<List> lists_;
};

}  // namespace vesmer::ui
