#pragma once
// What the commands share: argument parsing, the catalogue, text conversion, messages.
#include <QCommandLineParser>
#include <QString>
#include <QStringList>
#include <optional>
#include <string>

#include "app/catalogue/EditorCatalogue.h"
#include "model/Model.h"

namespace vesmer::cli {

// Parses args (the command's own, without the program and command names) with parser, adding the
// --catalogue option when withCatalogue is set. Prints usage problems to stderr; returns false then.
bool ParseArgs(QCommandLineParser& parser, const QString& command, const QStringList& args, int positional,
               bool withCatalogue = true);

// A path given on the command line as CP1251, or nullopt with a message when CP1251 cannot hold it.
std::optional<std::string> PathArg(const QString& arg);

// A file given on the command line that must exist (the core readers take a missing file as an
// empty one, which on the command line is a mistake); nullopt with a message otherwise. what names
// the kind of file in that message.
std::optional<std::string> ExistingFile(const QString& arg, const char* what);

// The catalogue of --catalogue, default vesmer.ini beside the executable. Weapon sprites are read
// as the editor reads them.
struct LoadedCatalogue {
  EditorCatalogue catalogue;
  AnimationStores stores;
};
std::optional<LoadedCatalogue> LoadCatalogue(const QCommandLineParser& parser);

// The model as the window holds it right after opening the file.
TModel OpenModel(const std::string& path, const EditorCatalogue& catalogue);

// UTF-8 from CP1251 as a QString.
QString FromCp1251(const std::string& s);

void PrintError(const QString& text);

}  // namespace vesmer::cli
