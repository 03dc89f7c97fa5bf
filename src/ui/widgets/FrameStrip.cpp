/*
 * Keeps one picture and mark per frame and paints them in fixed columns kThumb + kGap wide. The
 * setters change the stored state and schedule a repaint of just the affected columns; painting
 * and hit-testing use the same column width, so a change to the layout must reach both. SetCount
 * has to come first, since the setters ignore a picture or mark for an index outside the row. A
 * click only reports its index and leaves the current frame to the caller.
 */
#include "ui/widgets/FrameStrip.h"

#include <QMouseEvent>
#include <QPainter>

namespace vesmer {

TFrameStrip::TFrameStrip(QWidget* parent, const QString& name) : QWidget(parent) {
  setObjectName(name);
  setFocusPolicy(Qt::NoFocus);
  // Qt no longer clears the background, so paintEvent must fill the whole exposed area itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
  SetCount(0);
}

void TFrameStrip::SetCount(int count) {
  frames_.resize(static_cast<std::size_t>(std::max(count, 0)));
  if (current_ >= count) current_ = -1;
  // An empty row keeps one column's width: 0 or 1 frames give 4 + 68 = 72 pixels, 3 give 208.
  const int width = kGap + std::max(count, 1) * (kThumb + kGap);
  resize(width, kGap + kThumb + kGap + kMarkHeight + kGap);
  update();
}

QRect TFrameStrip::ThumbRect(int frame) const { return {kGap + frame * (kThumb + kGap), kGap, kThumb, kThumb}; }

void TFrameStrip::SetPicture(int frame, QImage picture) {
  if (frame < 0 || frame >= Count()) return;
  frames_[static_cast<std::size_t>(frame)].Picture = std::move(picture);
  RepaintFrame(frame);
}

void TFrameStrip::SetMark(int frame, Mark mark) {
  if (frame < 0 || frame >= Count() || frames_[static_cast<std::size_t>(frame)].Marked == mark) return;
  frames_[static_cast<std::size_t>(frame)].Marked = mark;
  RepaintFrame(frame);
}

void TFrameStrip::SetCurrent(int frame) {
  if (frame == current_) return;
  const int before = current_;
  // An index outside the row selects none.
  current_ = frame >= 0 && frame < Count() ? frame : -1;
  RepaintFrame(before);
  RepaintFrame(current_);
}

void TFrameStrip::RepaintFrame(int frame) {
  if (frame < 0 || frame >= Count()) return;
  // The frame's column: the thumbnail with its border and its mark.
  update(ThumbRect(frame).adjusted(-kGap / 2, -kGap / 2, kGap / 2, kGap + kMarkHeight + kGap / 2));
}

void TFrameStrip::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.fillRect(event->rect(), palette().window());
  const int first = std::max(0, (event->rect().left() - kGap) / (kThumb + kGap));
  const int last = std::min(Count() - 1, event->rect().right() / (kThumb + kGap));
  for (int f = first; f <= last; ++f) {
    const QRect r = ThumbRect(f);
    const Frame& frame = frames_[static_cast<std::size_t>(f)];
    if (!frame.Picture.isNull())
      painter.drawImage(r, frame.Picture);
    else
      painter.fillRect(r, palette().dark());
    if (f == current_) {
      painter.setPen(QPen(palette().highlight().color(), 2));
      painter.drawRect(r.adjusted(-1, -1, 1, 1));
    }
    if (frame.Marked != Mark::None) {
      const QRect mark(r.left(), r.bottom() + kGap, r.width(), kMarkHeight);
      painter.fillRect(mark, frame.Marked == Mark::Stopped ? QColor(220, 40, 40) : QColor(240, 170, 0));
    }
  }
}

void TFrameStrip::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const QPoint at = event->position().toPoint();
  // Half of each gap belongs to the thumbnail beside it: x = 69 gives frame 0, x = 70 frame 1.
  const int frame = (at.x() - kGap / 2) / (kThumb + kGap);
  if (frame >= 0 && frame < Count() && OnFrameClick) OnFrameClick(frame);
}

}  // namespace vesmer
