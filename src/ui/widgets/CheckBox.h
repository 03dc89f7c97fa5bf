#pragma once
// A check box whose OnClick is raised when the user toggles it (mouse or Space) and when
// SetChecked changes its state by code; setting the state it already has raises nothing.
// QCheckBox::setChecked raises OnClick too, but always guarded; SetChecked lets an exception of
// the handler end the command that called it.
#include <QCheckBox>

#include "ui/widgets/Events.h"

namespace vesmer {

class TCheckBox : public QCheckBox, public TControlEvents {
  Q_OBJECT
 public:
  explicit TCheckBox(QWidget* parent = nullptr, const QString& name = {}, const QString& caption = {});

  Notify OnClick;

  bool Checked() const { return isChecked(); }
  void SetChecked(bool checked);

  QString Caption() const { return text(); }
  void SetCaption(const QString& caption) { setText(caption); }

  // A wrapping caption breaks into lines inside the control's width.
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool wrap);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  bool hitButton(const QPoint& pos) const override;

 private:
  bool wordWrap_ = false;
  bool settingByCode_ = false;
};

}  // namespace vesmer
