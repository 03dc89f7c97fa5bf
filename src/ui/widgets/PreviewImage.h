#pragma once
// An image showing a Canvas without a copy: stretched to the widget's size with nearest-neighbour
// scaling, painting only the exposed part. It never takes the focus.
//
// The canvas is not owned and must outlive the widget (or be detached with SetCanvas(nullptr)).
// After drawing on the canvas or changing its size, call Refresh().
//
// Mouse events come in the widget's pixels: OnMouseDown for any button, OnMouseMove for every
// move (also without a button; during a press also outside the widget), OnMouseUp for the
// release. OnClick is raised on a left press and release inside the widget, before OnMouseUp.
#include <QWidget>

#include "ui/widgets/Events.h"

namespace vesmer {

class Canvas;

class TPreviewImage : public QWidget {
  Q_OBJECT
 public:
  explicit TPreviewImage(QWidget* parent = nullptr, const QString& name = {});

  Notify OnClick;
  MouseHandler OnMouseDown;
  MouseMoveHandler OnMouseMove;
  // The wheel turned over the picture: steps up (+1 a notch) or down (-1), with the modifiers. A
  // bound handler takes the wheel; unbound, it goes to the scroll box around the picture.
  std::function<void(int steps, Qt::KeyboardModifiers modifiers)> OnWheel;
  MouseHandler OnMouseUp;

  const Canvas* GetCanvas() const { return canvas_; }
  void SetCanvas(const Canvas* canvas);

  // With auto size on, Refresh() gives the widget the canvas's size (no stretching then).
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool on);

  // Repaints after the canvas changed; with auto size, first follows the canvas's size.
  void Refresh();

  // The canvas rectangle whose pixels cover the given widget rectangle, in canvas pixels
  // (empty without a canvas). Exposed for the painting cost's sake and its tests.
  QRect SourceRect(const QRect& widgetRect) const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  const Canvas* canvas_ = nullptr;
  bool autoSize_ = false;
  bool leftPressed_ = false;
};

}  // namespace vesmer
