#pragma once
// Dragging the model's flag point on the preview, with panel [1]'s flag pick button down: the point
// follows the mouse from where it was grabbed, and the whole drag is one step of the history.
#include "model/Model.h"
#include "ui/panels/PanelHost.h"
#include "ui/tools/PreviewTool.h"

namespace vesmer::ui {

class FlagPointTool final : public PreviewTool {
 public:
  explicit FlagPointTool(PanelHost& host) : host_(host) {}
  void Press(int x, int y) override;
  void Move(int x, int y) override;
  void Release() override;
  bool Active() const override { return active_; }

 private:
  PanelHost& host_;
  bool active_ = false;
  TPoint before_;
};

}  // namespace vesmer::ui
