/*
 * Shared steps of the commands, from parsing arguments to opening a model and loading its
 * pictures. A command first calls ParseArgs, then works on the positional arguments it accepted.
 * OpenModelArgument builds on ExistingFile and LoadCatalogue and returns one object that owns the
 * catalogue, the lock and the document together. Expected failures are printed here through
 * PrintError and come back as false or nullopt, so a caller only picks its exit code.
 */
#include "CliCommon.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <random>

#include "archive/CheckTexts.h"
#include "model/ModelDescription.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "raster/GameTga.h"

namespace vesmer::cli {

// Messages go to stderr, which keeps stdout for results such as the JSON of check.
void PrintError(const std::string& text) { std::fprintf(stderr, "vesmer-cli: %s\n", text.c_str()); }

// Adds --catalogue and --help to whatever options the command registered before. withCatalogue
// changes only the help text: the option is accepted either way.
bool ParseArgs(ArgParser& parser, const std::string& command, const Args& args, int positional, bool withCatalogue) {
  // Every command takes --catalogue; those that read no model accept it and need none.
  parser.AddOption("catalogue",
                   withCatalogue ? "The editor catalogue (default: vesmer.ini beside the program, else in its "
                                   "installed data folder)."
                                 : "Accepted as by every command; this one needs no catalogue.",
                   "FILE");
  parser.AddOption("help", "Show this command's options.");
  if (!parser.Parse(args)) {
    PrintError(parser.ErrorText());
    return false;
  }
  // Asked before the positional arguments are counted, so "check --help" without a path prints the
  // help instead of a usage error. Returning false here would end in kUsage.
  if (parser.IsSet("help")) {
    std::fputs(parser.HelpText(command).c_str(), stdout);
    throw HelpShown{};
  }
  if (positional == kOneOrMore && parser.Positional().empty()) {
    PrintError(command + " takes at least 1 argument; see vesmer-cli --help");
    return false;
  }
  if (positional != kOneOrMore && static_cast<int>(parser.Positional().size()) != positional) {
    PrintError(command + " takes " + std::to_string(positional) + " argument(s); see vesmer-cli --help");
    return false;
  }
  return true;
}

std::optional<std::string> ExistingFile(const std::string& arg, const char* what) {
  // With an error_code, status reports failure through its result instead of throwing. The type
  // not_found is tested before ec, so a missing file gets its own message whatever ec holds.
  std::error_code ec;
  const std::filesystem::file_status st = std::filesystem::status(NativePath(arg), ec);
  if (std::filesystem::is_regular_file(st)) return arg;
  if (st.type() == std::filesystem::file_type::not_found)
    PrintError(std::string("no such ") + what + ": " + arg);
  else if (std::filesystem::is_directory(st))
    PrintError(arg + " is a folder, not a " + what);
  else if (ec)
    PrintError(std::string("cannot read the ") + what + " " + arg + ": " + ec.message());
  else
    PrintError(arg + " is not a regular file, so it cannot be a " + what);
  return std::nullopt;
}

std::optional<LoadedCatalogue> LoadCatalogue(const ArgParser& parser) {
  std::string path = DefaultCataloguePath();
  bool found = true;
  if (!parser.IsSet("catalogue") && !FileExists(path)) {
    // Without one there are no animation or weapon kinds: nothing of a model's sheets is seen.
    PrintError("warning: no catalogue: vesmer.ini is neither beside the program nor in its installed data folder (" +
               path + "); give one with --catalogue FILE");
    // Not a failure by itself: path keeps the default name and still goes to ReadCatalogue. A
    // caller that cannot do without a catalogue must look at found, as check does to report an
    // error.
    found = false;
  }
  if (parser.IsSet("catalogue")) {
    std::string given = parser.Value("catalogue");
    // A catalogue named by the user has no fallback: when it is missing the command stops, even if
    // the default one exists.
    if (!FileExists(given)) {
      PrintError("catalogue not found: " + given);
      return std::nullopt;
    }
    path = given;
  }
  LoadedCatalogue loaded;
  loaded.found = found;
  loaded.path = path;
  NullProgress progress;
  std::mt19937 random{std::random_device{}()};
  // A refused catalogue has had its reason printed; the window goes on without it, a command stops.
  if (!ReadCatalogue(path, loaded.catalogue, loaded.stores, progress, random, WeaponSprites::None)) return std::nullopt;
  return loaded;
}

std::optional<OpenedModel> OpenModelArgument(const ArgParser& parser, const ModelSetup& setup) {
  OpenedModel opened;
  // Index 0 needs at least one positional argument, which ParseArgs has to have confirmed before.
  const std::optional<std::string> path = ExistingFile(parser.Positional()[0], "model description file");
  if (!path) return std::nullopt;
  opened.path = *path;
  if (setup.otherInputs && !setup.otherInputs()) return std::nullopt;
  std::optional<LoadedCatalogue> loaded = LoadCatalogue(parser);
  if (!loaded) return std::nullopt;
  opened.loaded = std::move(*loaded);
  // The lock belongs to the returned object, so the caller must keep that object until its output
  // is written.
  if (setup.mergeInto) opened.lock = std::make_unique<FileLock>(*setup.mergeInto);
  opened.document.New(opened.loaded.catalogue);
  NullProgress progress;
  opened.document.Open(opened.path, opened.loaded.catalogue, progress);
  return opened;
}

bool LoadNamedPicture(const ModelDocument& document, TTGAFile& store, const std::string& name, const Wording& what) {
  // The store is emptied so that a picture loaded into it earlier does not stay under a model that
  // names none.
  if (name.empty() || name == kNoFile) {
    store.Clear();
    return true;
  }
  std::string said;
  bool loaded = false;
  {
    // The reader's own words, said once below with the file they are about.
    ScopedMessageSink capture([&](const std::string& m) { said += (said.empty() ? "" : "; ") + m; });
    loaded = document.LoadPicture(store, name);
  }
  if (loaded) return true;
  const std::vector<std::string> files = document.PictureFiles(name);
  const auto found = std::find_if(files.begin(), files.end(), [](const std::string& f) { return FileExists(f); });
  // Three cases: no candidate file exists, and the message lists the names tried; one exists and
  // the reader gave a reason, which is printed as it is; one exists but nothing was said, and a
  // refusal is worded here for the first file found.
  if (found == files.end()) {
    std::vector<Wording> tried;
    for (const std::string& f : files) tried.push_back(PlainText(f));
    PrintError(EnglishWording(Worded("CheckNotFoundTried", {what, PlainText(name), Joined(", ", std::move(tried))})));
  } else if (!said.empty()) {
    // The document words a refusal whole: the reader's words, what the picture is and its file, the fix.
    PrintError(said);
  } else {
    PrintError(EnglishWording(Worded("CheckTgaRefused", {what, PlainText(*found), Worded("CheckNotTga"),
                                                         PlainText(ConversionHintFor(*found, false).Command)})));
  }
  return false;
}

}  // namespace vesmer::cli
