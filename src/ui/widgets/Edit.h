#pragma once
// A single-line text edit. Setting its text by code raises nothing; OnExit is raised when the
// focus moves to another control of the window (see TControlEvents), OnKeyPress with QChar(13)
// on Enter.
#include <QLineEdit>

#include "ui/widgets/Events.h"

namespace vesmer {

class TEdit : public QLineEdit, public TControlEvents {
  Q_OBJECT
 public:
  explicit TEdit(QWidget* parent = nullptr, const QString& name = {});

  QString Text() const { return text(); }
  void SetText(const QString& text) { setText(text); }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
};

}  // namespace vesmer
