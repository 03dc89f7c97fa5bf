/*
 * Passes keys and focus loss to the shared event helpers before QLineEdit handles them, so
 * handlers see the text still unchanged.
 */
#include "ui/widgets/Edit.h"

#include <QFocusEvent>
#include <QKeyEvent>

namespace vesmer {

TEdit::TEdit(QWidget* parent, const QString& name) : QLineEdit(parent) { setObjectName(name); }

void TEdit::keyPressEvent(QKeyEvent* event) {
  RaiseKeys(event);
  QLineEdit::keyPressEvent(event);
}

void TEdit::focusOutEvent(QFocusEvent* event) {
  RaiseExitIf(event);
  QLineEdit::focusOutEvent(event);
}

}  // namespace vesmer
