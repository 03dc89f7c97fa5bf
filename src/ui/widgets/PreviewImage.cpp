/*
 * Paints a borrowed Canvas stretched over the widget and passes mouse input on as handler calls.
 * SetCanvas and SetAutoSize end in Refresh, which settles the widget's size and schedules a paint;
 * paintEvent then asks SourceRect which canvas pixels each exposed rectangle needs. The canvas is
 * read at paint time, so it must still exist when the scheduled paint arrives.
 */
#include "ui/widgets/PreviewImage.h"

#include <QWheelEvent>

#include <algorithm>

#include <QImage>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QtMath>

#include "raster/Canvas.h"

namespace vesmer {

namespace {

bool HasPixels(const Canvas* canvas) { return canvas && canvas->Width() > 0 && canvas->Height() > 0; }

// [from, to) of widget pixels, length `widget`, mapped onto canvas pixels, length `source`.
std::pair<int, int> SourceSpan(int from, int to, int widget, int source) {
  // Rounds the start down and the end up, so a canvas pixel touched only in part is included.
  // Widget pixels [3, 5) of 10 over 4 canvas pixels give lo = 12 / 10 = 1 and hi = (20 + 9) / 10 =
  // 2, so [1, 2). The products are 64-bit because two large ints could overflow.
  const auto lo = std::int64_t(from) * source / widget;
  const auto hi = (std::int64_t(to) * source + widget - 1) / widget;
  return {int(std::clamp<std::int64_t>(lo, 0, source)), int(std::clamp<std::int64_t>(hi, 0, source))};
}

}  // namespace

TPreviewImage::TPreviewImage(QWidget* parent, const QString& name) : QWidget(parent) {
  setObjectName(name);
  setMouseTracking(true);
  setFocusPolicy(Qt::NoFocus);
}

void TPreviewImage::SetCanvas(const Canvas* canvas) {
  canvas_ = canvas;
  Refresh();
}

void TPreviewImage::SetAutoSize(bool on) {
  autoSize_ = on;
  Refresh();
}

void TPreviewImage::Refresh() {
  if (autoSize_ && canvas_ && size() != QSize(canvas_->Width(), canvas_->Height()))
    resize(canvas_->Width(), canvas_->Height());
  // The canvas covers every pixel, so Qt need not paint the background first.
  setAttribute(Qt::WA_OpaquePaintEvent, HasPixels(canvas_));
  update();
}

QRect TPreviewImage::SourceRect(const QRect& widgetRect) const {
  if (!HasPixels(canvas_) || width() <= 0 || height() <= 0) return {};
  const QRect r = widgetRect & rect();
  if (r.isEmpty()) return {};
  // QRect::right() is the last pixel inside, so + 1 makes the exclusive end SourceSpan expects.
  const auto [x0, x1] = SourceSpan(r.left(), r.right() + 1, width(), canvas_->Width());
  const auto [y0, y1] = SourceSpan(r.top(), r.bottom() + 1, height(), canvas_->Height());
  return QRect(x0, y0, x1 - x0, y1 - y0);
}

void TPreviewImage::paintEvent(QPaintEvent* event) {
  // Nothing is drawn here, and Refresh has turned the opaque attribute off for this case, so Qt
  // paints the background.
  if (!HasPixels(canvas_)) return;
  const int w = canvas_->Width(), h = canvas_->Height();
  // A view of the canvas's rows; no pixel is copied.
  const QImage image(canvas_->Bits(), w, h, canvas_->Stride(), QImage::Format_BGR888);
  QPainter painter(this);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  painter.setClipRegion(event->region());
  const double sx = double(width()) / w, sy = double(height()) / h;
  for (const QRect& exposed : event->region()) {
    const QRect source = SourceRect(exposed);
    if (source.isEmpty()) continue;
    // Scales the whole source pixels back to the widget, so the target may reach past the exposed
    // rectangle and the clip region cuts the rest. With 10 widget pixels over 4, source pixel 1
    // lands on 2.5 to 5, however little of it was exposed.
    const QRectF target(source.x() * sx, source.y() * sy, source.width() * sx, source.height() * sy);
    painter.drawImage(target, image, source);
  }
}

void TPreviewImage::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) leftPressed_ = true;
  const QPointF at = event->position();
  Raise(OnMouseDown, event->button(), event->modifiers(), qFloor(at.x()), qFloor(at.y()));
}

void TPreviewImage::mouseMoveEvent(QMouseEvent* event) {
  const QPointF at = event->position();
  Raise(OnMouseMove, event->modifiers(), qFloor(at.x()), qFloor(at.y()));
}

void TPreviewImage::mouseReleaseEvent(QMouseEvent* event) {
  const QPointF at = event->position();
  // Floor, not truncation: -0.5 becomes -1 and stays outside the widget, where truncating would
  // give 0 and count as a click inside.
  const int x = qFloor(at.x()), y = qFloor(at.y());
  if (event->button() == Qt::LeftButton) {
    const bool click = leftPressed_ && rect().contains(x, y);
    leftPressed_ = false;
    if (click) Raise(OnClick);
  }
  Raise(OnMouseUp, event->button(), event->modifiers(), x, y);
}

}  // namespace vesmer

namespace vesmer {

void TPreviewImage::wheelEvent(QWheelEvent* event) {
  // Whole notches only (120 units each); a touchpad's small deltas add up in Qt's own scrolling.
  const int steps = event->angleDelta().y() / 120;
  // A bound handler gets the wheel only with Ctrl held. The division drops the remainder: a delta
  // of -240 gives -2 steps, one of 60 gives 0 and is ignored.
  if (!OnWheel || steps == 0 || !(event->modifiers() & Qt::ControlModifier)) {
    event->ignore();  // the scroll box scrolls
    return;
  }
  event->accept();
  Raise(OnWheel, steps, event->modifiers());
}

}  // namespace vesmer
