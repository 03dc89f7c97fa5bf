/*
 * Keeps an integer in a line edit whose text is the only store of the value: Value() parses it
 * anew at each call. SetValue, the steps, the arrows, the Up and Down keys and the correction on
 * leaving go through Assign, which clamps, writes the text and raises OnChange itself. Other edits
 * reach OnChange through textChanged, which the assigning_ flag silences during Assign, so one
 * change raises one event.
 */
#include "ui/widgets/SpinEdit.h"

#include <algorithm>
#include <limits>

#include <QEvent>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QToolButton>

#include "platform/IntText.h"

namespace vesmer {

namespace {

constexpr int kArrowWidth = 15;

QToolButton* MakeArrow(QWidget* parent, Qt::ArrowType arrow) {
  auto* button = new QToolButton(parent);
  button->setArrowType(arrow);
  button->setFocusPolicy(Qt::NoFocus);
  button->setCursor(Qt::ArrowCursor);
  button->setAutoRepeat(true);
  button->setAutoRepeatDelay(400);
  button->setAutoRepeatInterval(100);
  return button;
}

}  // namespace

TSpinEdit::TSpinEdit(QWidget* parent, const QString& name) : QLineEdit(parent) {
  setObjectName(name);
  setText(QStringLiteral("0"));
  up_ = MakeArrow(this, Qt::UpArrow);
  down_ = MakeArrow(this, Qt::DownArrow);
  setTextMargins(0, 0, kArrowWidth, 0);
  // pressed comes before clicked, so the edit asks for the focus before the value changes.
  // Auto-repeat emits clicked again and again while an arrow is held.
  for (auto* arrow : {up_, down_}) connect(arrow, &QToolButton::pressed, this, [this] { ArrowPressed(); });
  connect(up_, &QToolButton::clicked, this, [this] { Assign(std::int64_t(Value()) + 1, true); });
  connect(down_, &QToolButton::clicked, this, [this] { Assign(std::int64_t(Value()) - 1, true); });
  // Typing, pasting, undo: every change of the text that Assign did not make.
  connect(this, &QLineEdit::textChanged, this, [this] {
    if (!assigning_) Raise(OnChange);
  });
  PlaceArrows();
}

std::int32_t TSpinEdit::Value() const { return IntegerOr(text().toStdString(), min_); }

std::int32_t TSpinEdit::Clamp(std::int64_t value) const {
  // Equal ends mean no limit; otherwise std::clamp needs min_ below max_. In the range 1 to 10, 11
  // becomes 10; with 0 and 0 it passes through to the 32-bit limit.
  if (min_ != max_) value = std::clamp<std::int64_t>(value, min_, max_);
  // Stepping past the 32-bit ends stops there rather than wrapping.
  return std::int32_t(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                               std::numeric_limits<std::int32_t>::max()));
}

void TSpinEdit::SetValue(std::int64_t value) { Assign(value, false); }

// Widened before adding, so 2147483647 + 1 reaches Clamp as a true sum instead of overflowing.
void TSpinEdit::StepUp() { Assign(std::int64_t(Value()) + 1, false); }
void TSpinEdit::StepDown() { Assign(std::int64_t(Value()) - 1, false); }

void TSpinEdit::Assign(std::int64_t value, bool fromQtEvent) {
  const QString newText = QString::number(Clamp(value));
  // Compares texts, not numbers: assigning 7 over "007" rewrites it as "7" and raises OnChange.
  if (newText == text()) return;
  assigning_ = true;
  setText(newText);
  // Cleared before the event is raised, so edits made by a handler are reported again.
  assigning_ = false;
  if (fromQtEvent)
    Raise(OnChange);
  else
    RaiseFromCode(OnChange);
}

bool TSpinEdit::IsAcceptedCharacter(QChar c) {
  if ((c >= u'0' && c <= u'9') || c == u'+' || c == u'-') return true;
  return QLocale().decimalPoint() == QString(c);
}

namespace {

// A refused text holds a printable character the spin edit does not accept; control characters
// (Backspace, Ctrl+C and the like) pass to the edit's own key handling.
bool Refused(const QString& text) {
  return std::any_of(text.begin(), text.end(),
                     [](QChar c) { return c.isPrint() && !TSpinEdit::IsAcceptedCharacter(c); });
}

}  // namespace

void TSpinEdit::keyPressEvent(QKeyEvent* event) {
  // OnKeyDown sees each key, even a refused one. Up, Down and refused characters return before
  // OnKeyPress.
  Raise(OnKeyDown, event->key(), event->modifiers());
  if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
    Assign(std::int64_t(Value()) + (event->key() == Qt::Key_Up ? 1 : -1), true);
    event->accept();
    return;
  }
  if (Refused(event->text())) {
    Beep();
    event->accept();
    return;
  }
  if (auto c = CharacterOf(event)) Raise(OnKeyPress, *c);
  QLineEdit::keyPressEvent(event);
}

void TSpinEdit::inputMethodEvent(QInputMethodEvent* event) {
  // One refused character drops the whole committed string; text still being composed is not
  // checked.
  if (Refused(event->commitString())) {
    Beep();
    event->accept();
    return;
  }
  QLineEdit::inputMethodEvent(event);
}

void TSpinEdit::focusOutEvent(QFocusEvent* event) {
  if (IsExit(event)) {
    const std::int32_t value = Value();
    // In the range 1 to 10, "50" becomes "10" before OnExit. For text that is no integer Value()
    // is min_, which Clamp leaves alone, so the text stays.
    if (Clamp(value) != value) Assign(value, true);
    Raise(OnExit);
  }
  QLineEdit::focusOutEvent(event);
}

void TSpinEdit::resizeEvent(QResizeEvent* event) {
  QLineEdit::resizeEvent(event);
  PlaceArrows();
}

void TSpinEdit::changeEvent(QEvent* event) {
  QLineEdit::changeEvent(event);
  if (event->type() == QEvent::LayoutDirectionChange) PlaceArrows();
}

void TSpinEdit::PlaceArrows() {
  const int frame = 1;
  const int h = height() - 2 * frame;
  const int x = width() - frame - kArrowWidth;
  up_->setGeometry(x, frame, kArrowWidth, h / 2);
  // The lower arrow takes the odd pixel: at height 23, h is 21, so the upper gets 10 and the lower
  // 11.
  down_->setGeometry(x, frame + h / 2, kArrowWidth, h - h / 2);
}

void TSpinEdit::ArrowPressed() {
  // A click on an arrow puts the focus into the edit, as a click in the text would.
  if (!hasFocus()) setFocus(Qt::MouseFocusReason);
}

}  // namespace vesmer
