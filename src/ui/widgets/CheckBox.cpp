/*
 * Adds an OnClick handler and wrapped captions to Qt's check box. User toggles arrive through the
 * toggled signal and are raised guarded, while SetChecked silences that signal and raises OnClick
 * itself. In wrapping mode painting and hit testing are replaced together, so the area drawn is
 * also the area that answers clicks.
 */
#include "ui/widgets/CheckBox.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace vesmer {

TCheckBox::TCheckBox(QWidget* parent, const QString& name, const QString& caption) : QCheckBox(caption, parent) {
  setObjectName(name);
  // The user's toggles (mouse, Space) and calls of setChecked that bypass SetChecked.
  connect(this, &QCheckBox::toggled, this, [this] {
    if (!settingByCode_) Raise(OnClick);
  });
}

void TCheckBox::SetChecked(bool checked) {
  if (checked == isChecked()) return;
  // setChecked emits toggled before it returns; the flag keeps that from raising OnClick a second
  // time.
  settingByCode_ = true;
  setChecked(checked);
  settingByCode_ = false;
  RaiseFromCode(OnClick);
}

void TCheckBox::SetWordWrap(bool wrap) {
  wordWrap_ = wrap;
  update();
}

void TCheckBox::keyPressEvent(QKeyEvent* event) {
  RaiseKeys(event);
  QCheckBox::keyPressEvent(event);
}

void TCheckBox::focusOutEvent(QFocusEvent* event) {
  RaiseExitIf(event);
  QCheckBox::focusOutEvent(event);
}

void TCheckBox::paintEvent(QPaintEvent* event) {
  if (!wordWrap_) {
    QCheckBox::paintEvent(event);
    return;
  }
  // The style draws captions on one line; draw the box alone, then the caption wrapped beside it.
  QStylePainter painter(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  const QString caption = option.text;
  option.text.clear();
  const QRect box = style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, this);
  QStyleOptionButton boxOption = option;
  boxOption.rect = box;
  // Centres the box vertically beside the caption: height 40 and a box of 13 give a top of 13.
  boxOption.rect.moveTop((height() - box.height()) / 2);
  painter.drawPrimitive(QStyle::PE_IndicatorCheckBox, boxOption);
  const int spacing = style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &option, this);
  // The caption takes what is left of the box. With a box 13 wide at x = 0, spacing 6 and width
  // 100, it starts at 19 and is 81 wide.
  const QRect textRect(box.right() + 1 + spacing, 0, width() - box.right() - 1 - spacing, height());
  painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
  QRect used;
  // used receives the area the text really covers, and the focus frame is drawn around that.
  painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, caption, &used);
  if (hasFocus()) {
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    focus.rect = used.adjusted(-1, 0, 1, 0);
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
  }
}

bool TCheckBox::hitButton(const QPoint& pos) const {
  // The whole control answers clicks, wrapped caption included.
  return wordWrap_ ? rect().contains(pos) : QCheckBox::hitButton(pos);
}

}  // namespace vesmer
