// pack, check, list, extract: the archive commands.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <set>

#include "CliCommon.h"
#include "platform/AtomicFileWriter.h"
#include "Commands.h"
#include "archive/ArchiveReader.h"
#include "archive/ModelCheck.h"
#include "archive/PackModel.h"
#include "model/ModelDescription.h"
#include "platform/Cp1251.h"
#include "platform/FileIO.h"
#include "platform/Paths.h"

namespace fs = std::filesystem;

namespace vesmer::cli {

namespace {
struct LoadedArchive {
  std::string bytes;
  std::vector<TArchiveEntry> entries;
  std::vector<std::uint64_t> sizes;  // inflated, per entry
};

// Reads and checks the whole archive, every stream included; prints the problem and gives nullopt.
std::optional<LoadedArchive> LoadArchive(const QString& arg) {
  auto path = ExistingFile(arg, "archive");
  if (!path) return std::nullopt;
  auto bytes = ReadWholeFile(*path, std::numeric_limits<std::size_t>::max());
  if (!bytes) {
    PrintError("cannot read " + arg);
    return std::nullopt;
  }
  LoadedArchive a;
  a.bytes = std::move(*bytes);
  try {
    a.entries = ReadArchiveTable(a.bytes);
    for (const TArchiveEntry& e : a.entries) a.sizes.push_back(InflateEntry(a.bytes, e, [](std::string_view) {}));
  } catch (const EArchiveFormat& e) {
    PrintError(arg + " is not a valid QVPAK archive: " + QString::fromStdString(e.what()));
    return std::nullopt;
  }
  return a;
}
}  // namespace

int Pack(const QStringList& args) {
  QCommandLineParser parser;
  parser.addPositionalArgument("MODEL.txt", "The model description file, packed as it is on disk.");
  parser.addPositionalArgument("OUT.wad", "The archive to write (replaced when it exists).");
  if (!ParseArgs(parser, "pack", args, 2)) return kUsage;
  auto path = ExistingFile(parser.positionalArguments()[0], "model description file");
  const std::string out = PathArg(parser.positionalArguments()[1]);
  if (!path) return kFailure;
  auto loaded = LoadCatalogue(parser);
  if (!loaded) return kFailure;
  const TModel model = OpenModel(*path, loaded->catalogue);
  // The messages go to stderr through the message sink, as the window shows them in boxes.
  return PackModel(*path, FolderPart(*path), loaded->catalogue, model, out) ? kOk : kFailure;
}

int Check(const QStringList& args) {
  QCommandLineParser parser;
  parser.addPositionalArgument("MODEL.txt", "The model description file.");
  parser.addOption(QCommandLineOption("strict", "Fail on warnings too."));
  if (!ParseArgs(parser, "check", args, 1)) return kUsage;
  auto path = ExistingFile(parser.positionalArguments()[0], "model description file");
  if (!path) return kFailure;
  auto loaded = LoadCatalogue(parser);
  if (!loaded) return kFailure;
  const TModel model = OpenModel(*path, loaded->catalogue);
  const auto problems = CheckModel(*path, FolderPart(*path), loaded->catalogue, model);
  bool errors = !loaded->found;
  if (!loaded->found) std::printf("error: no catalogue: the model's animations and weapons cannot be checked\n");
  for (const TModelProblem& p : problems) {
    errors = errors || p.Kind == TModelProblem::Error;
    std::printf("%s: %s\n", p.Kind == TModelProblem::Error ? "error" : "warning", p.Text.c_str());
  }
  if (problems.empty() && !errors) std::printf("OK\n");
  return errors || (parser.isSet("strict") && !problems.empty()) ? kFailure : kOk;
}

int List(const QStringList& args) {
  QCommandLineParser parser;
  parser.addPositionalArgument("ARCHIVE.wad", "The archive.");
  parser.addOption(QCommandLineOption("json", "Print the records as a JSON array."));
  if (!ParseArgs(parser, "list", args, 1, false)) return kUsage;
  auto archive = LoadArchive(parser.positionalArguments()[0]);
  if (!archive) return kFailure;
  if (parser.isSet("json")) {
    QJsonArray records;
    for (std::size_t i = 0; i < archive->entries.size(); ++i) {
      const TArchiveEntry& e = archive->entries[i];
      records.append(QJsonObject{{"index", static_cast<qint64>(e.Index)},
                                 {"kind", e.IsSection ? "section" : "resource"},
                                 {"name", QStr(e.Name)},
                                 {"offset", static_cast<qint64>(e.Offset)},
                                 {"length", static_cast<qint64>(e.Length)},
                                 {"size", static_cast<qint64>(archive->sizes[i])}});
    }
    std::fputs(QJsonDocument(records).toJson(QJsonDocument::Indented).constData(), stdout);
    return kOk;
  }
  for (std::size_t i = 0; i < archive->entries.size(); ++i) {
    const TArchiveEntry& e = archive->entries[i];
    QString line = QString("%1  %2  %3  %4  %5")
                       .arg(e.Index, 5)
                       .arg(e.IsSection ? "section " : "resource")
                       .arg(QStr(e.Name), -16)
                       .arg(e.Offset, 10)
                       .arg(e.Length, 10);
    if (!e.IsSection) line += QString("  %1").arg(static_cast<qulonglong>(archive->sizes[i]), 10);
    std::printf("%s\n", line.toUtf8().constData());
  }
  return kOk;
}

int Extract(const QStringList& args) {
  QCommandLineParser parser;
  parser.addPositionalArgument("ARCHIVE.wad", "The archive.");
  parser.addPositionalArgument("DIR", "The folder to unpack into: DIR/SECTION/NAME.");
  if (!ParseArgs(parser, "extract", args, 2, false)) return kUsage;
  const std::string dir = PathArg(parser.positionalArguments()[1]);
  // Every stream is checked before anything is written.
  auto archive = LoadArchive(parser.positionalArguments()[0]);
  if (!archive) return kFailure;
  std::set<std::string> taken;  // folded "section/name", as a case-insensitive file system sees it
  int written = 0;
  for (const TArchiveEntry& e : archive->entries) {
    if (e.IsSection) continue;
    const std::string section = SafeEntryFileName(e.Section);
    const std::string base = SafeEntryFileName(e.Name);
    std::string name = base;
    for (int n = 2; !taken.insert(FoldedUtf8(section + "/" + name)).second; ++n) name = base + "-" + std::to_string(n);
    const std::string folder = dir + "/" + section;
    std::error_code ec;
    fs::create_directories(NativePath(folder), ec);
    if (ec) {
      PrintError("cannot create the folder " + QStr(folder));
      return kFailure;
    }
    std::string data;
    data.reserve(archive->sizes[e.Index]);
    InflateEntry(archive->bytes, e, [&](std::string_view piece) { data.append(piece); });
    const std::string target = folder + "/" + name;
    WriteFileAtomic(target, data, UnableToWrite(target));
    std::printf("%s (%zu bytes)\n", target.c_str(), data.size());
    ++written;
  }
  std::printf("%d file(s) written\n", written);
  return kOk;
}

}  // namespace vesmer::cli
