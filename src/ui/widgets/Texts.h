#pragma once
// Uniform access to a control's caption and hint, for the interface texts the catalogue
// replaces by control name (the object name).
#include <QString>

class QWidget;

namespace vesmer {

// True for the controls whose caption the catalogue may replace: labels, push buttons and check
// boxes (TLabel, TButton, TCheckBox and their Qt bases QLabel, QPushButton, QCheckBox).
bool HasCaption(const QWidget* control);

// The caption of a label or a button of any kind; an empty string for other controls.
QString Caption(const QWidget* control);
// Sets the caption of a label or a button; returns false (and changes nothing) for other controls.
bool SetCaption(QWidget* control, const QString& caption);

// The hint is the tooltip.
QString Hint(const QWidget* control);
void SetHint(QWidget* control, const QString& hint);

}  // namespace vesmer
