#include "ui/QtLanguage.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace vesmer::ui {

bool InstallQtTranslations(QCoreApplication& app, const QString& language) {
  // Owned by the application: it translates for as long as the application lives.
  auto* translator = new QTranslator(&app);
  if (!translator->load("qtbase_" + language, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete translator;
    return false;
  }
  return QCoreApplication::installTranslator(translator);
}

}  // namespace vesmer::ui
