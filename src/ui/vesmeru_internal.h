#pragma once
// What the window's files share and nothing else uses: the guard scope and the user's settings.
#include <QSettings>

#include "track/GripTracking.h"

namespace vesmer::ui {

// The editor's own settings (recent files, the tracking's options), kept with Qt's settings of the
// user, outside the catalogue (which is never written).
inline QSettings EditorSettings() { return QSettings("vesmer", "vesmer"); }

// The tracking's options as last set (the defaults where none or a key is missing), and kept:
// false when the settings could not be written.
TrackSettings ReadTrackSettings();
bool WriteTrackSettings(const TrackSettings& settings);

// Sets the guard flag for a scope and puts back what it was, also when a handler throws; scopes nest
// (StopPlayback fills the point edits inside the animation change's own scope).
struct GuardScope {
  bool& flag;
  bool previous;
  explicit GuardScope(bool& f) : flag(f), previous(f) { flag = true; }
  ~GuardScope() { flag = previous; }
};

}  // namespace vesmer::ui
