#pragma once
// Event plumbing shared by every control of the layer.
//
// Controls raise their events through plain std::function members named after the event
// (OnChange, OnClick, OnExit, ...), one handler each; an empty member means "not bound".
// Every raise goes through RunEvent or RunFromCode, so that one guard set by the window can turn an exception
// of a handler into a message and end the command, as the window system's general handler does.
#include <functional>
#include <optional>

#include <QChar>
#include <Qt>

class QFocusEvent;
class QKeyEvent;

namespace vesmer {

using Notify = std::function<void()>;
// Key down: the Qt key code and the modifiers; raised before the control handles the key.
using KeyDownHandler = std::function<void(int key, Qt::KeyboardModifiers modifiers)>;
// Key press: the character a key produces (Enter is QChar(13), Escape QChar(27), Backspace
// QChar(8)); raised after OnKeyDown, before the character reaches the control.
using KeyPressHandler = std::function<void(QChar character)>;
// Mouse button down or up, in the control's own pixels.
using MouseHandler = std::function<void(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y)>;
using MouseMoveHandler = std::function<void(Qt::KeyboardModifiers modifiers, int x, int y)>;

// Runs one handler; must call it exactly once and not let an exception out.
using EventGuard = std::function<void(const std::function<void()>& handler)>;

// Sets the guard (an empty one calls handlers directly, exceptions and all).
void SetEventGuard(EventGuard guard);

// Runs handler under the guard. The controls raise every event that comes from Qt (keys, mouse,
// focus, Qt signals) through this, since an exception must never unwind through Qt's frames;
// the window runs its own entry points (menu commands, timer ticks, the first show) through it.
void RunEvent(const std::function<void()>& handler);

// Runs handler for an event that code raised (SetValue, SetChecked, ...). Inside a guarded
// handler of the same event loop it runs unguarded, so that its exception ends the outer command
// as well; otherwise (no handler running, or a modal dialog's nested loop) it is guarded.
void RunFromCode(const std::function<void()>& handler);

// Raise a bound handler through RunEvent or RunFromCode.
template <class F, class... Args>
void Raise(const F& handler, Args&&... args) {
  if (handler) RunEvent([&] { handler(args...); });
}
template <class F, class... Args>
void RaiseFromCode(const F& handler, Args&&... args) {
  if (handler) RunFromCode([&] { handler(args...); });
}

// The beep of a refused key: QApplication::beep unless replaced (tests count it).
void Beep();
void SetBeep(std::function<void()> beep);

// The events every focusable control has: leaving it, keys pressed on it.
class TControlEvents {
 public:
  // The keyboard focus moved from this control to another control of the window (or to the
  // window itself). Not raised when the window loses activation, nor when a menu opens.
  Notify OnExit;
  KeyDownHandler OnKeyDown;
  KeyPressHandler OnKeyPress;

  // True when this focus-out is a move to another control of the same window.
  static bool IsExit(const QFocusEvent* event);
  // The character a key event produces, if any (see KeyPressHandler).
  static std::optional<QChar> CharacterOf(const QKeyEvent* event);

 protected:
  ~TControlEvents() = default;
  // Raise OnKeyDown, then OnKeyPress when the key produces a character.
  void RaiseKeys(const QKeyEvent* event) const;
  // Raise OnExit when the focus-out is an exit.
  void RaiseExitIf(const QFocusEvent* event) const;
};

}  // namespace vesmer
