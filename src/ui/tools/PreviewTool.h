#pragma once
// The mouse on the preview, as a tool: the press of a button, the moves while one is down, and the
// release. The grip point's drag is one; picking the flag point would be another beside it.
namespace vesmer::ui {

class PreviewTool {
 public:
  virtual ~PreviewTool() = default;
  // x, y: the pixel of the preview under the mouse, in the preview's own (zoomed) pixels.
  virtual void Press(int x, int y) = 0;
  virtual void Move(int x, int y) = 0;
  virtual void Release() = 0;
  // Between a press and its release: the history is left alone then (a step undone under a drag
  // would be written over by its next move).
  virtual bool Active() const = 0;
};

}  // namespace vesmer::ui
