#pragma once
// Qt's own texts (the buttons of file, colour and message dialogs) in the interface's language.
#include <QString>

class QCoreApplication;

namespace vesmer::ui {

// Makes Qt's own texts speak language (an ISO code: "ru", "en", ...): loads Qt's translations for it
// from Qt's translations folder in place of those installed before; "en" (Qt's own language) needs
// none. Returns false, leaving Qt in English, when none are installed for the language.
bool UseQtLanguage(const QString& language);

// The interface's language a catalogue declares ([Interface] Language=...); Russian by default.
QString InterfaceLanguage(const std::string& declared);

}  // namespace vesmer::ui
