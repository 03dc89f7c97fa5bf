// pack, list, extract: the archive commands.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <set>

#include "CliCommon.h"
#include "Commands.h"
#include "Json.h"
#include "archive/ArchiveReader.h"
#include "archive/ModelCheck.h"
#include "archive/PackModel.h"
#include "model/ModelDescription.h"
#include "platform/AtomicFileWriter.h"
#include "platform/Cp1251.h"
#include "platform/FileIO.h"
#include "platform/Paths.h"

namespace fs = std::filesystem;

namespace vesmer::cli {

namespace {
struct LoadedArchive {
  std::string bytes;
  std::vector<TArchiveEntry> entries;
};

void PrintNotAnArchive(const std::string& arg, const EArchiveFormat& e) {
  PrintError(arg + " is not a valid QVPAK archive: " + e.what());
}

// Reads the archive and checks its table (records that share bytes included), which costs time in
// proportion to the records alone; prints the problem and gives nullopt. The streams are inflated
// by the commands, each within its own bound.
std::optional<LoadedArchive> LoadArchive(const std::string& arg) {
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
  } catch (const EArchiveFormat& e) {
    PrintNotAnArchive(arg, e);
    return std::nullopt;
  }
  return a;
}

// Thrown from an inflater's sink once the bytes given out pass what the command allows.
struct PastTheBound {};

// Inflates entry without keeping it, adding what it gives to total, and throws PastTheBound as soon
// as total passes bound: a megabyte of stream may stand for a gigabyte, and is never inflated further
// than the bound.
std::uint64_t InflateWithin(const LoadedArchive& a, const TArchiveEntry& entry, std::uint64_t& total,
                            std::uint64_t bound) {
  return InflateEntry(a.bytes, entry, [&](std::string_view piece) {
    total += piece.size();
    if (total > bound) throw PastTheBound{};
  });
}

// list inflates at most this much, all streams together, to print their sizes: half a second at
// worst, and more than a model's files come to in practice.
constexpr std::uint64_t kListInflateBudget = std::uint64_t(256) << 20;

// extract writes at most this much without --force: a model's pictures and sounds squeeze well, but
// not 64 times over; the floor leaves room for small archives of nearly empty sheets.
constexpr std::uint64_t kExtractRatio = 64;
constexpr std::uint64_t kExtractFloor = std::uint64_t(1) << 30;
constexpr const char* kExtractBoundText = "64 x the archive's size, at least 1 GiB";

std::uint64_t ExtractBound(std::size_t archiveSize) {
  return std::max<std::uint64_t>(kExtractRatio * archiveSize, kExtractFloor);
}

// DIR and its missing parents, made as the user named them (links followed: the path is theirs);
// the ones this call made are added to made, outermost first.
void MakeFolders(const std::string& dir, std::vector<fs::path>& made) {
  std::vector<fs::path> missing;
  for (fs::path p = NativePath(dir); !p.empty(); p = p.parent_path()) {
    std::error_code ec;
    if (fs::symlink_status(p, ec).type() != fs::file_type::not_found) break;  // there, or not to be known
    missing.push_back(p);
    if (p == p.parent_path()) break;
  }
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    std::error_code ec;
    if (fs::create_directory(*it, ec))
      made.push_back(*it);
    else if (ec)
      throw EWriteError("Unable to create the folder " + FromNativePath(*it).value_or(it->string()) + ": " +
                        ec.message());
  }
}

std::string Joined(const std::vector<std::string>& names) {
  std::string s;
  for (const std::string& n : names) s += (s.empty() ? "" : ", ") + n;
  return s;
}

// text in a column of width characters: right-aligned for a positive width, left-aligned for a
// negative one. A character is one column however many bytes UTF-8 gives it.
std::string Column(const std::string& text, int width) {
  const auto characters = static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
  const std::size_t wanted = static_cast<std::size_t>(width < 0 ? -width : width);
  const std::string pad(characters < wanted ? wanted - characters : 0, ' ');
  return width < 0 ? text + pad : pad + text;
}
std::string Column(std::uint64_t number, int width) { return Column(std::to_string(number), width); }
}  // namespace

int Pack(const Args& args) {
  ArgParser parser;
  parser.AddPositional("MODEL.txt", "The model description file, packed as it is on disk.");
  parser.AddPositional("OUT.wad", "The archive to write (replaced when it exists).");
  parser.AddOption(
      "force", "Pack even when the check finds errors (a file missing or refused, two names the archive makes one).");
  if (!ParseArgs(parser, "pack", args, 2)) return kUsage;
  const std::string out = parser.Positional()[1];
  const std::optional<OpenedModel> opened = OpenModelArgument(parser);
  if (!opened) return kFailure;
  // The document's folder: through a link, the linked file's, where its pictures and sounds lie.
  const ModelDocument& document = opened->document;
  // What the game could not use is refused before anything is written, as the window's check
  // before packing stops there; warnings pack.
  if (!parser.IsSet("force")) {
    int errors = 0;
    for (const TModelProblem& p : CheckModel(opened->path, document.Folder, opened->loaded.catalogue, document.Model)) {
      if (p.Kind != TModelProblem::Error) continue;
      PrintError("error: " + p.Text);
      ++errors;
    }
    if (errors > 0) {
      PrintError(std::to_string(errors) +
                 " error(s): the archive would not hold the model as the game needs it; nothing was written "
                 "(check lists the warnings too; --force packs anyway)");
      return kFailure;
    }
  }
  // The messages go to stderr through the message sink, as the window shows them in boxes.
  return PackModel(opened->path, document.Folder, opened->loaded.catalogue, document.Model, out) ? kOk : kFailure;
}

int List(const Args& args) {
  ArgParser parser;
  parser.AddPositional("ARCHIVE.wad", "The archive.");
  parser.AddOption("json", "Print the records as a JSON array.");
  parser.AddOption("sizes",
                   "Inflate every resource to print its size and check its stream, however long that takes (without "
                   "it, inflating stops once " +
                       std::to_string(kListInflateBudget) + " bytes have come out in all).");
  if (!ParseArgs(parser, "list", args, 1, false)) return kUsage;
  const std::string arg = parser.Positional()[0];
  auto archive = LoadArchive(arg);
  if (!archive) return kFailure;
  // The sizes of the resources inflated within the budget; the rest are not known.
  const std::uint64_t budget = parser.IsSet("sizes") ? std::numeric_limits<std::uint64_t>::max() : kListInflateBudget;
  std::vector<std::optional<std::uint64_t>> sizes(archive->entries.size());
  std::uint64_t spent = 0;
  std::size_t unknown = 0;
  for (const TArchiveEntry& e : archive->entries) {
    if (e.IsSection) continue;
    if (spent > budget) {
      ++unknown;
      continue;
    }
    try {
      sizes[e.Index] = InflateWithin(*archive, e, spent, budget);
    } catch (const PastTheBound&) {
      ++unknown;
    } catch (const EArchiveFormat& err) {
      PrintNotAnArchive(arg, err);
      return kFailure;
    }
  }
  if (parser.IsSet("json")) {
    Json records = Json::Array();
    for (const TArchiveEntry& e : archive->entries) {
      const auto& size = sizes[e.Index];
      Json record = Json::Object();
      record.Set("index", static_cast<std::int64_t>(e.Index))
          .Set("kind", e.IsSection ? "section" : "resource")
          .Set("name", e.Name)
          .Set("offset", static_cast<std::int64_t>(e.Offset))
          .Set("length", static_cast<std::int64_t>(e.Length))
          .Set("size", e.IsSection ? Json(0)
                       : size      ? Json(static_cast<std::int64_t>(*size))
                                   : Json());
      records.Append(std::move(record));
    }
    std::fputs(records.Indented().c_str(), stdout);
  } else {
    // The columns named once, in the widths of the lines below them.
    std::printf("%s  %s  %s  %s  %s  %s\n", Column("index", 5).c_str(), Column("kind", -8).c_str(),
                Column("name", -16).c_str(), Column("offset", 10).c_str(), Column("length", 10).c_str(),
                Column("inflated", 10).c_str());
    for (const TArchiveEntry& e : archive->entries) {
      std::string line = Column(e.Index, 5) + "  " + (e.IsSection ? "section " : "resource") + "  " +
                         Column(e.Name, -16) + "  " + Column(e.Offset, 10) + "  " + Column(e.Length, 10);
      if (const auto& size = sizes[e.Index]; !e.IsSection) line += "  " + (size ? Column(*size, 10) : Column("?", 10));
      std::printf("%s\n", line.c_str());
    }
  }
  if (unknown > 0)
    PrintError("note: " + std::to_string(unknown) + " resource(s) not inflated: their sizes would take more than " +
               std::to_string(kListInflateBudget) + " inflated bytes to learn (--sizes inflates every stream)");
  return kOk;
}

int Extract(const Args& args) {
  ArgParser parser;
  parser.AddPositional("ARCHIVE.wad", "The archive.");
  parser.AddPositional("DIR", "The folder to unpack into: DIR/SECTION/NAME.");
  parser.AddOption("force",
                   "Write however much the resources inflate to. Without it, an archive whose files would come to "
                   "more than 64 times its size (or 1 GiB, if that is more) is refused before anything is written.");
  if (!ParseArgs(parser, "extract", args, 2, false)) return kUsage;
  const std::string arg = parser.Positional()[0];
  const std::string dir = parser.Positional()[1];
  auto archive = LoadArchive(arg);
  if (!archive) return kFailure;

  // Every stream is checked, and what they come to counted, before anything is written. This pass
  // keeps nothing; the one that writes inflates again, straight into the files.
  const std::uint64_t bound =
      parser.IsSet("force") ? std::numeric_limits<std::uint64_t>::max() : ExtractBound(archive->bytes.size());
  std::vector<std::uint64_t> sizes(archive->entries.size());
  try {
    std::uint64_t total = 0;
    for (const TArchiveEntry& e : archive->entries) sizes[e.Index] = InflateWithin(*archive, e, total, bound);
  } catch (const EArchiveFormat& e) {
    PrintNotAnArchive(arg, e);
    return kFailure;
  } catch (const PastTheBound&) {
    PrintError(arg + ": extracting would write more than " + std::to_string(bound) + " bytes (" + kExtractBoundText +
               "); nothing was written; --force goes past the bound");
    return kFailure;
  }

  // Made by this extract, removed again if it fails and they are left empty.
  std::vector<fs::path> madeFolders;
  std::vector<std::string> madeSections;
  std::vector<std::string> written;
  std::optional<OutputFolder> root;
  try {
    MakeFolders(dir, madeFolders);
    root.emplace(dir, "Unable to open the folder " + dir);
    std::set<std::string> taken;  // folded "section/name", as a case-insensitive file system sees it
    std::optional<OutputFolder> folder;
    std::string folderName;
    for (const TArchiveEntry& e : archive->entries) {
      if (e.IsSection) continue;
      const std::string section = SafeEntryFileName(e.Section);
      const std::string base = SafeEntryFileName(e.Name);
      std::string name = base;
      for (int n = 2; !taken.insert(FoldedUtf8(section + "/" + name)).second; ++n)
        name = base + "-" + std::to_string(n);
      // One section folder open at a time: an archive may hold thousands.
      if (!folder || folderName != section) {
        folder.reset();
        bool created = false;
        folder.emplace(*root, section, "Unable to create the folder " + dir + "/" + section, &created);
        folderName = section;
        if (created) madeSections.push_back(section);
      }
      const std::string target = dir + "/" + section + "/" + name;
      AtomicFileWriter out(*folder, name, UnableToWrite(target));
      InflateEntry(archive->bytes, e, [&](std::string_view piece) { out.Write(piece); });
      out.Commit();
      std::printf("%s (%llu bytes)\n", target.c_str(), static_cast<unsigned long long>(sizes[e.Index]));
      written.push_back(target);
    }
  } catch (const std::exception& failure) {
    // The file being written went with its writer; the folders made for nothing go now.
    if (root)
      for (auto it = madeSections.rbegin(); it != madeSections.rend(); ++it) root->RemoveIfEmpty(*it);
    root.reset();
    for (auto it = madeFolders.rbegin(); it != madeFolders.rend(); ++it) {
      std::error_code ec;
      if (fs::is_directory(fs::symlink_status(*it, ec))) fs::remove(*it, ec);
    }
    std::fflush(stdout);
    PrintError(failure.what());
    PrintError(written.empty()
                   ? std::string("no file written")
                   : std::to_string(written.size()) + " file(s) written before the failure: " + Joined(written));
    return kFailure;
  }
  std::printf("%zu file(s) written\n", written.size());
  return kOk;
}

}  // namespace vesmer::cli
