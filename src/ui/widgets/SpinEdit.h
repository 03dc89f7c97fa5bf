#pragma once
// A spin edit: an integer edit with up/down arrows and a range.
//
// - Value() is the integer in the text (integer text: decimal with sign, or hex after "$", "x",
//   "0x"); when the text is not an integer it is MinValue(). It is not clamped: while the user
//   types, OnChange sees the value as typed.
// - SetValue clamps to the range and puts the number into the text. MinValue == MaxValue means
//   no limit. Changing the range leaves the text alone.
// - OnChange is raised at every change of the text, by typing, pasting or code (SetValue, the
//   arrows, the clamp on leaving); setting the text it already has raises nothing.
// - Typed characters: only digits, '+', '-' and the locale's decimal separator; any other
//   character key is refused with a beep and never reaches the text. Control keys (Backspace,
//   Delete, cursor keys, Enter, shortcuts) work as in any edit.
// - The arrows and the Up/Down keys set Value() + 1 or Value() - 1 as a code change (clamped).
//   A click on an arrow gives the edit the focus.
// - Leaving it (OnExit's condition) first replaces a value outside the range with the clamped
//   one (raising OnChange), then raises OnExit. A text that is not an integer stays as it is.
#include <cstdint>

#include <QLineEdit>

#include "ui/widgets/Events.h"

class QToolButton;

namespace vesmer {

class TSpinEdit : public QLineEdit, public TControlEvents {
  Q_OBJECT
 public:
  explicit TSpinEdit(QWidget* parent = nullptr, const QString& name = {});

  Notify OnChange;

  std::int32_t Value() const;
  void SetValue(std::int64_t value);

  std::int32_t MinValue() const { return min_; }
  std::int32_t MaxValue() const { return max_; }
  void SetMinValue(std::int32_t value) { min_ = value; }
  void SetMaxValue(std::int32_t value) { max_ = value; }
  void SetRange(std::int32_t min, std::int32_t max) {
    min_ = min;
    max_ = max;
  }

  // The value limited to the range (unchanged when the range is no limit).
  std::int32_t Clamp(std::int64_t value) const;

  // The arrows' actions: Value() + 1 and Value() - 1, as SetValue.
  void StepUp();
  void StepDown();

  // Whether a typed character may enter the text.
  static bool IsAcceptedCharacter(QChar c);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  // Sets the clamped value; raises OnChange when the text changes, guarded when the call comes
  // from one of Qt's events, else as a code change.
  void Assign(std::int64_t value, bool fromQtEvent);
  void PlaceArrows();
  void ArrowPressed();

  bool assigning_ = false;

  std::int32_t min_ = 0;
  std::int32_t max_ = 0;
  QToolButton* up_ = nullptr;
  QToolButton* down_ = nullptr;
};

}  // namespace vesmer
