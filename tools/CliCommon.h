#pragma once
// What the commands share: argument parsing, the catalogue, messages. Every text is UTF-8.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Args.h"
#include "catalogue/EditorCatalogue.h"
#include "document/ModelDocument.h"
#include "model/Model.h"
#include "platform/FileLock.h"
#include "platform/Wording.h"
#include "raster/TGA.h"

namespace vesmer::cli {

// Thrown by ParseArgs once a command's --help is printed: the program ends with success.
struct HelpShown {};

// Parses args (the command's own, without the program and command names) with parser, adding the
// --catalogue option when withCatalogue is set. positional is the number of arguments the command
// takes, or kOneOrMore. Prints usage problems to stderr; returns false then.
constexpr int kOneOrMore = -1;
bool ParseArgs(ArgParser& parser, const std::string& command, const Args& args, int positional,
               bool withCatalogue = true);

// A file given on the command line that must exist (the core readers take a missing file as an
// empty one, which on the command line is a mistake); nullopt with a message otherwise. what names
// the kind of file in that message.
std::optional<std::string> ExistingFile(const std::string& arg, const char* what);

// The catalogue of --catalogue, default vesmer.ini beside the executable. No weapon sprite is read:
// a command reads the ones it draws (LoadDrawnSprite). nullopt, the reason printed, when the file is
// missing or refused.
struct LoadedCatalogue {
  EditorCatalogue catalogue;
  AnimationStores stores;
  std::string path;   // the file read
  bool found = true;  // false: no catalogue file, every default (said on stderr already)
};
std::optional<LoadedCatalogue> LoadCatalogue(const ArgParser& parser);

// What every command that reads a model sets up, in this order: the model file its first argument
// names must exist, then the command's other input files (otherInputs, when given, says so itself),
// the catalogue is read, the file the output is merged into is locked (it may be the model itself:
// held from before the model is read to the end of the command), and the model is read. nullopt
// once the reason is printed: the command fails (kFailure). The document is as the window holds it
// right after opening the file: its pictures are not loaded yet.
struct ModelSetup {
  std::function<bool()> otherInputs = {};
  const std::string* mergeInto = nullptr;
};
struct OpenedModel {
  std::string path;  // the model file, as given
  LoadedCatalogue loaded;
  std::unique_ptr<FileLock> lock;  // on mergeInto's file, when one was named
  ModelDocument document;
};
std::optional<OpenedModel> OpenModelArgument(const ArgParser& parser, const ModelSetup& setup = {});

// Loads a picture the model names into store, found as the window finds it. A name of no file
// ("N/A", "") is no failure. A file missing, unopenable or refused is said once, naming the file and
// what it is for (what: "Walk sheet", worded in English), and gives false: the command goes on
// drawing without it, as the window would show it, and fails at its end.
bool LoadNamedPicture(const ModelDocument& document, TTGAFile& store, const std::string& name, const Wording& what);

void PrintError(const std::string& text);

// BMP pictures are read from now on by the module beside the program.
void UseBitmapModule();

}  // namespace vesmer::cli
