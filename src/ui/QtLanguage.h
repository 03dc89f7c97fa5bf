#pragma once
// Qt's own texts (the buttons of file, colour and message dialogs) in the interface's language.
#include <QString>

class QCoreApplication;

namespace vesmer::ui {

// Loads Qt's translations for language (an ISO code: "ru") from Qt's translations folder and
// installs them in the application. Returns false, changing nothing, when none are installed there.
bool InstallQtTranslations(QCoreApplication& app, const QString& language = "ru");

}  // namespace vesmer::ui
