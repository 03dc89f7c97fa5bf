/*
 * Implements four thin Qt controls and routes their events to the handlers declared in Events.h.
 * The button passes key and focus events to the shared TControlEvents helpers first and to Qt
 * afterwards, so a handler runs before the control reacts. The scroll box recognises a click
 * itself from a press and a release, while label and panel raise no events. Panel and scroll box
 * can also size themselves to what they hold.
 */
#include "ui/widgets/Basic.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

namespace vesmer {

TLabel::TLabel(QWidget* parent, const QString& name, const QString& caption) : QLabel(parent) {
  setObjectName(name);
  // Captions come from the catalogue as they are; nothing in them is markup.
  setTextFormat(Qt::PlainText);
  setText(caption);
}

TButton::TButton(QWidget* parent, const QString& name, const QString& caption) : QPushButton(caption, parent) {
  setObjectName(name);
  // Otherwise Enter in a dialog could press this button merely because it has the focus.
  setAutoDefault(false);
  setFocusPolicy(Qt::StrongFocus);
  connect(this, &QPushButton::clicked, this, [this] { Raise(OnClick); });
}

void TButton::keyPressEvent(QKeyEvent* event) {
  RaiseKeys(event);
  QPushButton::keyPressEvent(event);
}

void TButton::focusOutEvent(QFocusEvent* event) {
  RaiseExitIf(event);
  QPushButton::focusOutEvent(event);
}

TPanel::TPanel(QWidget* parent, const QString& name) : QFrame(parent) {
  setObjectName(name);
  SetBevel(TBevel::Raised);
}

void TPanel::SetBevel(TBevel bevel) {
  bevel_ = bevel;
  switch (bevel) {
    case TBevel::None: setFrameStyle(QFrame::NoFrame); break;
    case TBevel::Raised: setFrameStyle(QFrame::Panel | QFrame::Raised); break;
    case TBevel::Lowered: setFrameStyle(QFrame::Panel | QFrame::Sunken); break;
  }
  setLineWidth(1);
}

void TPanel::FitToChildren(int margin) {
  QRect bounds;
  for (QObject* child : children()) {
    auto* widget = qobject_cast<QWidget*>(child);
    // isHidden, unlike a test for visibility, still counts children of a panel that has not been
    // shown yet.
    if (widget && !widget->isHidden()) bounds |= widget->geometry();
  }
  // QRect::right() is left + width - 1, hence the + 1. A child at x = 10, 50 wide, has right() =
  // 59; with margin 4 the panel becomes 64 wide. Without children the size stays.
  if (bounds.isValid()) resize(bounds.right() + 1 + margin, bounds.bottom() + 1 + margin);
}

TScrollBox::TScrollBox(QWidget* parent, const QString& name) : QScrollArea(parent) {
  setObjectName(name);
  setFrameStyle(QFrame::Panel | QFrame::Sunken);
  setLineWidth(2);
  setFocusPolicy(Qt::NoFocus);
  setWidgetResizable(false);
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void TScrollBox::SetContent(QWidget* content) {
  setWidget(content);
  if (content) content->move(0, 0);
}

void TScrollBox::FitToContents() {
  if (QWidget* content = widget()) {
    const int frame = 2 * frameWidth();
    resize(content->width() + frame, content->height() + frame);
  }
}

void TScrollBox::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) leftPressed_ = true;
  event->accept();  // the click is the box's; the window behind it gets none
}

void TScrollBox::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    const bool click = leftPressed_ && viewport()->rect().contains(event->position().toPoint());
    // Cleared before OnClick runs, so a handler that opens a dialog leaves no press pending.
    leftPressed_ = false;
    if (click) Raise(OnClick);
  }
  event->accept();
}

}  // namespace vesmer
