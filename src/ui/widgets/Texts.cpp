/*
 * Reads and writes captions and tooltips by finding the control's Qt class at run time.
 * qobject_cast turns null into null, so a null control falls through to the empty or false result.
 */
#include "ui/widgets/Texts.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

namespace vesmer {

bool HasCaption(const QWidget* control) {
  // Narrower than SetCaption, which takes any QAbstractButton: a tool button has a settable
  // caption but answers false here.
  return qobject_cast<const QLabel*>(control) || qobject_cast<const QPushButton*>(control) ||
         qobject_cast<const QCheckBox*>(control);
}

QString Caption(const QWidget* control) {
  if (auto label = qobject_cast<const QLabel*>(control)) return label->text();
  if (auto button = qobject_cast<const QAbstractButton*>(control)) return button->text();
  return {};
}

bool SetCaption(QWidget* control, const QString& caption) {
  if (auto label = qobject_cast<QLabel*>(control)) {
    label->setText(caption);
    return true;
  }
  if (auto button = qobject_cast<QAbstractButton*>(control)) {
    button->setText(caption);
    return true;
  }
  return false;
}

QString Hint(const QWidget* control) { return control ? control->toolTip() : QString(); }

void SetHint(QWidget* control, const QString& hint) {
  if (control) control->setToolTip(hint);
}

}  // namespace vesmer
