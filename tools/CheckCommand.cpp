// check: what would fail or look wrong in the game, for one model or for every model of a mod.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>

#include "CliCommon.h"
#include "Commands.h"
#include "Json.h"
#include "archive/ModelCheck.h"
#include "platform/Cp1251.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"

namespace fs = std::filesystem;

namespace vesmer::cli {

namespace {
constexpr const char* kNoCatalogue = "no catalogue: the model's animations and weapons cannot be checked";

// One file given or found, with what the check found in it.
struct CheckedModel {
  std::string path;  // as given, or the folder given followed by the path below it
  std::vector<TModelProblem> problems;

  bool Has(TModelProblem::Severity kind) const {
    return std::any_of(problems.begin(), problems.end(), [&](const TModelProblem& p) { return p.Kind == kind; });
  }
};

struct SkippedFile {
  std::string path, reason;
};

TModelProblem Problem(std::string text) {
  TModelProblem p;
  p.Text = std::move(text);
  return p;
}

std::string Utf8Name(const fs::path& p) { return FromNativePath(p).value_or(p.string()); }

// Whether the file reads as a model description: the section every saved model has, or the section
// of one of the catalogue's animations. Other .txt files in a mod (read-mes, licences) are not models.
bool IsDescription(const std::string& path, const EditorCatalogue& catalogue) {
  const IniFile file = IniFile::Load(path);
  if (file.HasSection("Model")) return true;
  return std::any_of(catalogue.AnimationKinds.begin(), catalogue.AnimationKinds.end(), [&](const AnimationKind& k) {
    const auto section = Utf8ToCp1251(k.ID + "Anim");
    return section && file.HasSection(*section);
  });
}

// The description files the arguments name, each once, in the order given; a folder's files sorted
// by name, below it depth first.
class Collector {
 public:
  explicit Collector(const EditorCatalogue& catalogue) : catalogue_(catalogue) {}

  void Argument(const std::string& arg) {
    std::error_code ec;
    const fs::path native = NativePath(arg);
    const fs::file_status st = fs::status(native, ec);
    if (fs::is_directory(st)) {
      Walk(native, arg);
    } else if (fs::is_regular_file(st)) {
      Take(native, arg);  // named: checked whatever it is called
    } else {
      // A name the user gave that holds no model is an error, not a note: a CI run must not pass on it.
      CheckedModel missing{arg, {}};
      missing.problems.push_back(Problem(st.type() == fs::file_type::not_found ? "no such file or folder"
                                         : ec                                  ? "cannot be read: " + ec.message()
                                                                               : "not a regular file or a folder"));
      Models.push_back(std::move(missing));
    }
  }

  std::vector<CheckedModel> Models;  // problems filled only for what could not be read
  std::vector<SkippedFile> Skipped;

 private:
  static std::string Below(const std::string& folder, const std::string& name) {
    return folder.empty() || folder.back() == '/' ? folder + name : folder + "/" + name;
  }

  void Walk(const fs::path& folder, const std::string& shown) {
    std::error_code ec;
    const fs::path canonical = fs::canonical(folder, ec);
    if (ec) {
      Skipped.push_back({shown, "cannot be listed: " + ec.message()});
      return;
    }
    // A link back to a folder above it would walk for ever; one to a folder walked already, twice.
    if (!folders_.insert(canonical).second) {
      Skipped.push_back({shown, "a folder already walked (through a link)"});
      return;
    }
    std::vector<fs::path> entries;
    fs::directory_iterator it(folder, ec), end;
    for (; !ec && it != end; it.increment(ec)) entries.push_back(it->path());
    if (ec) Skipped.push_back({shown, "cannot be listed: " + ec.message()});
    std::sort(entries.begin(), entries.end(),
              [](const fs::path& a, const fs::path& b) { return a.filename().native() < b.filename().native(); });
    for (const fs::path& entry : entries) {
      const std::string name = Utf8Name(entry.filename());
      const std::string below = Below(shown, name);
      std::error_code sec;
      const fs::file_status st = fs::status(entry, sec);
      if (fs::is_directory(st))
        Walk(entry, below);
      else if (!EndsWithNoCase(name, ".txt"))
        continue;  // the model's pictures and sounds, and whatever else a mod holds
      else if (fs::is_regular_file(st))
        Found(entry, below);
      else
        Skipped.push_back({below, st.type() == fs::file_type::not_found ? "a link to nothing" : "not a regular file"});
    }
  }

  void Found(const fs::path& file, const std::string& shown) {
    if (!std::ifstream(file, std::ios::binary)) {
      Skipped.push_back({shown, "cannot be read"});
      return;
    }
    if (!IsDescription(shown, catalogue_)) {
      Skipped.push_back({shown, "not a model description (no [Model] section nor an animation section)"});
      return;
    }
    Take(file, shown);
  }

  void Take(const fs::path& file, const std::string& shown) {
    std::error_code ec;
    fs::path canonical = fs::canonical(file, ec);
    if (ec) canonical = file;
    const auto [at, fresh] = files_.try_emplace(canonical, shown);
    if (!fresh) {
      if (at->second != shown) Skipped.push_back({shown, "the same file as " + at->second});
      return;
    }
    Models.push_back({shown, {}});
  }

  const EditorCatalogue& catalogue_;
  std::set<fs::path> folders_;
  std::map<fs::path, std::string> files_;  // canonical path -> the path first shown for it
};

std::vector<TModelProblem> CheckFile(const std::string& path, const LoadedCatalogue& loaded) {
  std::vector<TModelProblem> problems;
  if (!loaded.found) problems.push_back(Problem(kNoCatalogue));
  // One model that cannot be read is that model's error; the others are still checked.
  try {
    ModelDocument document;
    document.New(loaded.catalogue);
    NullProgress progress;
    document.Open(path, loaded.catalogue, progress);
    for (TModelProblem& p : CheckModel(path, document.Folder, loaded.catalogue, document.Model))
      problems.push_back(std::move(p));
  } catch (const std::exception& e) {
    problems.push_back(Problem(std::string("cannot be read: ") + e.what()));
  }
  return problems;
}

const char* KindName(const TModelProblem& p) { return p.Kind == TModelProblem::Error ? "error" : "warning"; }

Json ProblemJson(const TModelProblem& p, const EditorCatalogue& catalogue) {
  auto id = [](int index, const auto& kinds) -> Json {
    if (index < 0 || static_cast<std::size_t>(index) >= kinds.size()) return Json();
    return kinds[static_cast<std::size_t>(index)].ID;
  };
  return std::move(Json::Object()
                       .Set("kind", KindName(p))
                       .Set("key", p.Words.Key.empty() ? Json() : Json(p.Words.Key))
                       .Set("text", p.Text)
                       .Set("animation", id(p.Animation, catalogue.AnimationKinds))
                       .Set("weapon", id(p.Weapon, catalogue.WeaponKinds))
                       .Set("frame", p.Frame < 0 ? Json() : Json(p.Frame + 1)));  // from 1, as the texts count
}

std::string Counted(std::size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// The form for several files and folders: each model under its path, then a summary line; or JSON.
int CheckMany(const ArgParser& parser) {
  const std::optional<LoadedCatalogue> loaded = LoadCatalogue(parser);
  if (!loaded) return kFailure;
  Collector collect(loaded->catalogue);
  for (const std::string& arg : parser.Positional()) collect.Argument(arg);
  for (CheckedModel& m : collect.Models)
    if (m.problems.empty()) m.problems = CheckFile(m.path, *loaded);

  std::size_t errors = 0, warnings = 0;
  for (const CheckedModel& m : collect.Models) {
    if (m.Has(TModelProblem::Error))
      ++errors;
    else if (m.Has(TModelProblem::Warning))
      ++warnings;
  }
  const std::size_t ok = collect.Models.size() - errors - warnings;
  for (const SkippedFile& s : collect.Skipped) PrintError("note: skipped " + s.path + ": " + s.reason);
  if (collect.Models.empty()) PrintError("no model description file found");

  if (parser.IsSet("json")) {
    Json models = Json::Array();
    for (const CheckedModel& m : collect.Models) {
      Json problems = Json::Array();
      for (const TModelProblem& p : m.problems) problems.Append(ProblemJson(p, loaded->catalogue));
      models.Append(std::move(Json::Object()
                                  .Set("path", m.path)
                                  .Set("status", m.Has(TModelProblem::Error)     ? "error"
                                                 : m.Has(TModelProblem::Warning) ? "warning"
                                                                                 : "ok")
                                  .Set("problems", std::move(problems))));
    }
    Json skipped = Json::Array();
    for (const SkippedFile& s : collect.Skipped)
      skipped.Append(std::move(Json::Object().Set("path", s.path).Set("reason", s.reason)));
    Json summary = Json::Object();
    summary.Set("models", static_cast<std::int64_t>(collect.Models.size()))
        .Set("errors", static_cast<std::int64_t>(errors))
        .Set("warnings", static_cast<std::int64_t>(warnings))
        .Set("ok", static_cast<std::int64_t>(ok))
        .Set("skipped", static_cast<std::int64_t>(collect.Skipped.size()));
    Json out = Json::Object();
    out.Set("models", std::move(models)).Set("skipped", std::move(skipped)).Set("summary", std::move(summary));
    std::fputs(out.Indented().c_str(), stdout);
  } else {
    for (const CheckedModel& m : collect.Models) {
      std::printf("%s\n", m.path.c_str());
      for (const TModelProblem& p : m.problems) std::printf("  %s: %s\n", KindName(p), p.Text.c_str());
      if (m.problems.empty()) std::printf("  OK\n");
    }
    std::string summary = Counted(collect.Models.size(), "model", "models");
    if (!collect.Models.empty())
      summary += ": " + std::to_string(errors) + " with errors, " + std::to_string(warnings) + " with warnings, " +
                 std::to_string(ok) + " OK";
    if (!collect.Skipped.empty()) summary += "; " + Counted(collect.Skipped.size(), "file", "files") + " skipped";
    std::printf("%s\n", summary.c_str());
  }
  const bool fails = errors > 0 || (parser.IsSet("strict") && warnings > 0) || collect.Models.empty();
  return fails ? kFailure : kOk;
}
}  // namespace

int Check(const Args& args) {
  ArgParser parser;
  parser.AddPositional("PATH...",
                       "Model description files, and folders whose description files (*.txt with a [Model] "
                       "section or an animation section) are checked, below them too.");
  parser.AddOption("json", "Print every model's problems and a summary as JSON.");
  parser.AddOption("strict", "Fail on warnings too.");
  if (!ParseArgs(parser, "check", args, kOneOrMore)) return kUsage;
  std::error_code ec;
  if (parser.Positional().size() > 1 || parser.IsSet("json") ||
      fs::is_directory(NativePath(parser.Positional()[0]), ec))
    return CheckMany(parser);

  // One file: the form scripts have always read, without a header or a summary.
  const std::optional<OpenedModel> opened = OpenModelArgument(parser);
  if (!opened) return kFailure;
  const ModelDocument& document = opened->document;
  const auto problems = CheckModel(opened->path, document.Folder, opened->loaded.catalogue, document.Model);
  bool errors = !opened->loaded.found;
  if (!opened->loaded.found) std::printf("error: %s\n", kNoCatalogue);
  for (const TModelProblem& p : problems) {
    errors = errors || p.Kind == TModelProblem::Error;
    std::printf("%s: %s\n", KindName(p), p.Text.c_str());
  }
  if (problems.empty() && !errors) std::printf("OK\n");
  return errors || (parser.IsSet("strict") && !problems.empty()) ? kFailure : kOk;
}

}  // namespace vesmer::cli
