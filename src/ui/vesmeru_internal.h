#pragma once
// What the window's files share and nothing else uses: the guard scope, the busy cursor and the
// user's settings.
#include <QGuiApplication>
#include <QSettings>

#include "preview/PreviewState.h"
#include "track/GripTracking.h"
#include "ui/commands/Command.h"

namespace vesmer::ui {

// The editor's own settings (recent files, the tracking's options), kept with Qt's settings of the
// user, outside the catalogue (which is never written).
inline QSettings EditorSettings() { return QSettings("vesmer", "vesmer"); }

// The tracking's options as last set (the defaults where none or a key is missing), and kept:
// false when the settings could not be written.
TrackSettings ReadTrackSettings();
bool WriteTrackSettings(const TrackSettings& settings);

// The point the preview shows, as a step names it.
inline PointAt CurrentPointAt(const PreviewState& s) { return {s.CurrentAnimation, s.CurrentWeapon, s.CurrentFrame}; }

// Sets the guard flag for a scope and puts back what it was, also when a handler throws; scopes nest
// (StopPlayback fills the point edits inside the animation change's own scope).
struct GuardScope {
  bool& flag;
  bool previous;
  explicit GuardScope(bool& f) : flag(f), previous(f) { flag = true; }
  ~GuardScope() { flag = previous; }
};

// The busy cursor while a long step runs, put back when the scope ends, also when the step throws
// (the event guard then shows the message over a window that is no longer busy).
class BusyCursor {
 public:
  BusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
  ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;
};

}  // namespace vesmer::ui
