/*
 * Swaps the application's Qt translator for one matching the interface language, and normalises
 * the language code a catalogue declares.
 */
#include "ui/QtLanguage.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>

namespace vesmer::ui {

bool UseQtLanguage(const QString& language) {
  // One translator at a time, kept for as long as the application lives.
  static std::unique_ptr<QTranslator> current;
  // Removing the old translator first means each early return below leaves none of its texts
  // behind.
  if (current) {
    QCoreApplication::removeTranslator(current.get());
    current.reset();
  }
  if (language.isEmpty() || language == "en") return true;
  auto translator = std::make_unique<QTranslator>();
  if (!translator->load("qtbase_" + language, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) return false;
  if (!QCoreApplication::installTranslator(translator.get())) return false;
  // installTranslator does not take ownership, so the static pointer has to keep the translator
  // alive.
  current = std::move(translator);
  return true;
}

QString InterfaceLanguage(const std::string& declared) {
  const QString language = QString::fromStdString(declared).trimmed().toLower();
  return language.isEmpty() ? QString("ru") : language;
}

}  // namespace vesmer::ui
