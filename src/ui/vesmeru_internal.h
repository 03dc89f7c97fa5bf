#pragma once
// What the window's files share and nothing else uses: the busy cursor and the user's settings.
#include <QGuiApplication>
#include <QSettings>

#include "preview/PreviewState.h"
#include "track/GripTracking.h"
#include "ui/commands/Commands.h"
#include "ui/panels/Panel.h"

namespace vesmer::ui {

// The editor's own settings (recent files, the tracking's options), kept with Qt's settings of the
// user, outside the catalogue (which is never written).
inline QSettings EditorSettings() { return QSettings("vesmer", "vesmer"); }

// The tracking's options as last set (the defaults where none or a key is missing), and kept:
// false when the settings could not be written.
TrackSettings ReadTrackSettings();
bool WriteTrackSettings(const TrackSettings& settings);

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
