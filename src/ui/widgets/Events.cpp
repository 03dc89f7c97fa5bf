/*
 * Runs control handlers under one replaceable guard shared by the whole program. RunEvent notes
 * the event-loop level of each guarded handler while it runs, and RunFromCode compares that level
 * with the current one to decide whether a new guard is needed. The TControlEvents helpers
 * translate Qt key and focus events and raise them through the same route.
 */
#include "ui/widgets/Events.h"

#include <utility>
#include <vector>

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QThread>

namespace vesmer {

namespace {

EventGuard& Guard() {
  static EventGuard guard;
  return guard;
}

// The event-loop levels at which a guarded handler is running, innermost last.
std::vector<int>& GuardedLevels() {
  static std::vector<int> levels;
  return levels;
}

std::function<void()>& BeepSink() {
  static std::function<void()> beep;
  return beep;
}

}  // namespace

void Beep() {
  if (BeepSink())
    BeepSink()();
  else
    QApplication::beep();
}

void SetBeep(std::function<void()> beep) { BeepSink() = std::move(beep); }

void SetEventGuard(EventGuard guard) { Guard() = std::move(guard); }

void RunEvent(const std::function<void()>& handler) {
  if (!Guard()) {
    handler();
    return;
  }
  // A destructor removes the level, so the stack stays balanced even if the guard throws.
  struct Pop {
    std::vector<int>& levels;
    ~Pop() { levels.pop_back(); }
  };
  auto& levels = GuardedLevels();
  levels.push_back(QThread::currentThread()->loopLevel());
  Pop pop{levels};
  Guard()(handler);
}

void RunFromCode(const std::function<void()>& handler) {
  const auto& levels = GuardedLevels();
  // A handler at level 1 that changes a control finds 1 on top and runs the nested handler
  // directly. In a modal dialog it opened, the level is 2, so the handler gets its own guard.
  if (!levels.empty() && levels.back() == QThread::currentThread()->loopLevel())
    handler();
  else
    RunEvent(handler);
}

bool TControlEvents::IsExit(const QFocusEvent* event) {
  // Window deactivation and opening menus or drop-downs keep the control the window's focused one.
  switch (event->reason()) {
    case Qt::ActiveWindowFocusReason:
    case Qt::PopupFocusReason:
    case Qt::MenuBarFocusReason: return false;
    default: return true;
  }
}

std::optional<QChar> TControlEvents::CharacterOf(const QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return QChar(13);
    case Qt::Key_Escape: return QChar(27);
    case Qt::Key_Backspace: return QChar(8);
    default: break;
  }
  const QString text = event->text();
  // Keys such as the arrows carry no text and raise OnKeyDown alone.
  if (text.isEmpty()) return std::nullopt;
  return text.at(0);
}

void TControlEvents::RaiseKeys(const QKeyEvent* event) const {
  Raise(OnKeyDown, event->key(), event->modifiers());
  if (auto c = CharacterOf(event)) Raise(OnKeyPress, *c);
}

void TControlEvents::RaiseExitIf(const QFocusEvent* event) const {
  if (IsExit(event)) Raise(OnExit);
}

}  // namespace vesmer
