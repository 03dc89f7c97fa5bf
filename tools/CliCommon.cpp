#include "CliCommon.h"

#include <QCoreApplication>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <random>

#include "archive/CheckTexts.h"
#include "model/ModelDescription.h"
#include "platform/Messages.h"
#include "platform/Paths.h"

namespace vesmer::cli {

void PrintError(const QString& text) { std::fprintf(stderr, "vesmer-cli: %s\n", text.toUtf8().constData()); }

bool ParseArgs(QCommandLineParser& parser, const QString& command, const QStringList& args, int positional,
               bool withCatalogue) {
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  // Every command takes --catalogue; those that read no model accept it and need none.
  parser.addOption(QCommandLineOption(
      "catalogue",
      withCatalogue ? "The editor catalogue (default: vesmer.ini beside the program, else in its installed data "
                      "folder)."
                    : "Accepted as by every command; this one needs no catalogue.",
      "FILE"));
  parser.addOption(QCommandLineOption({"h", "help"}, "Show this command's options."));
  QStringList full = args;
  full.prepend("vesmer-cli " + command);
  if (!parser.parse(full)) {
    PrintError(parser.errorText());
    return false;
  }
  if (parser.isSet("help")) {
    // Qt names the program as it was started; the command belongs there too.
    QString text = parser.helpText();
    const QString started = "Usage: " + QCoreApplication::arguments().value(0);
    if (text.startsWith(started)) text.replace(0, started.size(), "Usage: vesmer-cli " + command);
    std::fputs(text.toUtf8().constData(), stdout);
    throw HelpShown{};
  }
  if (parser.positionalArguments().size() != positional) {
    PrintError(QString("%1 takes %2 argument(s); see vesmer-cli --help").arg(command).arg(positional));
    return false;
  }
  return true;
}

std::string PathArg(const QString& arg) { return arg.toStdString(); }

std::optional<std::string> ExistingFile(const QString& arg, const char* what) {
  std::string path = PathArg(arg);
  std::error_code ec;
  const std::filesystem::file_status st = std::filesystem::status(NativePath(path), ec);
  if (std::filesystem::is_regular_file(st)) return path;
  if (st.type() == std::filesystem::file_type::not_found)
    PrintError(QString("no such %1: %2").arg(what, arg));
  else if (std::filesystem::is_directory(st))
    PrintError(QString("%1 is a folder, not a %2").arg(arg, what));
  else if (ec)
    PrintError(QString("cannot read the %1 %2: %3").arg(what, arg, QString::fromStdString(ec.message())));
  else
    PrintError(QString("%1 is not a regular file, so it cannot be a %2").arg(arg, what));
  return std::nullopt;
}

std::optional<LoadedCatalogue> LoadCatalogue(const QCommandLineParser& parser) {
  std::string path = DefaultCataloguePath();
  bool found = true;
  if (!parser.isSet("catalogue") && !FileExists(path)) {
    // Without one there are no animation or weapon kinds: nothing of a model's sheets is seen.
    PrintError(QString("warning: no catalogue: vesmer.ini is neither beside the program nor in its installed data "
                       "folder (%1); give one with --catalogue FILE")
                   .arg(QStr(path)));
    found = false;
  }
  if (parser.isSet("catalogue")) {
    std::string given = PathArg(parser.value("catalogue"));
    if (!FileExists(given)) {
      PrintError("catalogue not found: " + parser.value("catalogue"));
      return std::nullopt;
    }
    path = given;
  }
  LoadedCatalogue loaded;
  loaded.found = found;
  NullProgress progress;
  std::mt19937 random{std::random_device{}()};
  // A refused catalogue has had its reason printed; the window goes on without it, a command stops.
  if (!ReadCatalogue(path, loaded.catalogue, loaded.stores, progress, random)) return std::nullopt;
  return loaded;
}

std::optional<OpenedModel> OpenModelArgument(const QCommandLineParser& parser, const ModelSetup& setup) {
  OpenedModel opened;
  const std::optional<std::string> path = ExistingFile(parser.positionalArguments()[0], "model description file");
  if (!path) return std::nullopt;
  opened.path = *path;
  if (setup.otherInputs && !setup.otherInputs()) return std::nullopt;
  std::optional<LoadedCatalogue> loaded = LoadCatalogue(parser);
  if (!loaded) return std::nullopt;
  opened.loaded = std::move(*loaded);
  if (setup.mergeInto) opened.lock = std::make_unique<FileLock>(*setup.mergeInto);
  opened.document.New(opened.loaded.catalogue);
  NullProgress progress;
  opened.document.Open(opened.path, opened.loaded.catalogue, progress);
  return opened;
}

bool LoadNamedPicture(const ModelDocument& document, TTGAFile& store, const std::string& name, const Wording& what) {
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
  if (found == files.end()) {
    std::vector<Wording> tried;
    for (const std::string& f : files) tried.push_back(PlainText(f));
    PrintError(QStr(EnglishWording(Worded("CheckNotFoundTried",
                                          {what, PlainText(name), Joined(", ", std::move(tried))}))));
  } else {
    PrintError(QStr(EnglishWording(
        Worded("CheckTgaRefused", {what, PlainText(*found), said.empty() ? Worded("CheckNotTga") : PlainText(said)}))));
  }
  return false;
}

}  // namespace vesmer::cli
