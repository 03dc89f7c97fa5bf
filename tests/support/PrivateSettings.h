#pragma once
// Qt's settings of a test or benchmark program (the editor's recent files and tracking options) go
// to a folder of its own, removed when the program ends: never the user's own settings, nor a folder
// that programs running beside it write to. Called before the application is made.
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace vesmer::testing {

inline void UsePrivateSettings() {
  static QTemporaryDir folder;
  QStandardPaths::setTestModeEnabled(true);
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.path());
  // What the system's libraries keep of a run (the audio client's runtime link) goes there too.
  qputenv("XDG_CONFIG_HOME", folder.path().toUtf8());
}

}  // namespace vesmer::testing
