#include "document/ModelDocument.h"

#include <filesystem>
#include <map>
#include <optional>
#include <system_error>
#include <tuple>

#include "model/ModelDescription.h"
#include "platform/FileIO.h"
#include "platform/IniFile.h"
#include "platform/Messages.h"
#include "platform/Paths.h"

namespace vesmer {

void ModelDocument::New(const EditorCatalogue& catalogue) {
  SetDefaultModelData(Model, catalogue);
  onDisk_ = DiskState{};
}

void ModelDocument::Open(const std::string& path, const EditorCatalogue& catalogue, IProgress& progress) {
  const std::optional<std::string> bytes = ReadFileIfPresent(path);
  // The pictures lie beside the file, not beside a link to it; the folder is kept whole (absolute),
  // so that what is found there does not depend on where the program was started or stands later.
  Folder = FolderPart(AbsolutePath(LinkTarget(path)));
  ReadModelDescription(IniFile::Parse(bytes.value_or(std::string())), catalogue, Model, progress);
  RememberOnDisk(path, bytes);
}

namespace {
// FNV-1a: enough to tell one version of a small text file from another.
std::uint64_t HashOf(std::string_view bytes) {
  std::uint64_t h = 14695981039346656037ull;
  for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
  return h;
}

bool SameFile(const std::string& a, const std::string& b) {
  if (a == b) return true;
  std::error_code ec;
  return std::filesystem::equivalent(NativePath(a), NativePath(b), ec);
}
}  // namespace

void ModelDocument::Save(const std::string& path, const EditorCatalogue& catalogue) {
  // The file it came from, unless that is the one written (merged into anyway) or is gone or
  // unreadable since (then the model's keys alone, as into any new file).
  std::optional<std::string> startFrom;
  if (!onDisk_.Path.empty() && !SameFile(path, onDisk_.Path)) startFrom = ReadWholeFile(onDisk_.Path);
  RememberOnDisk(path, WriteModelDescription(path, catalogue, Model, startFrom));
}

void ModelDocument::RememberOnDisk(const std::string& path, const std::optional<std::string>& bytes) {
  onDisk_.Path = path;
  onDisk_.Exists = bytes.has_value();
  onDisk_.Size = bytes ? bytes->size() : 0;
  onDisk_.Hash = bytes ? HashOf(*bytes) : 0;
}

bool ModelDocument::ChangedOnDisk(const std::string& path) const {
  if (onDisk_.Path.empty() || !SameFile(path, onDisk_.Path)) return false;
  std::optional<std::string> now;
  try {
    now = ReadFileIfPresent(path);
  } catch (const EReadError&) {
    return true;
  }
  if (!now) return false;
  return !onDisk_.Exists || now->size() != onDisk_.Size || HashOf(*now) != onDisk_.Hash;
}

// The files one LoadPictures run has read, each by its path, length and time of change (a file
// rewritten meanwhile is read again), with what came of it.
struct ModelDocument::PictureCache {
  enum class Outcome { Loaded, Refused, Unopenable };
  struct Read {
    Outcome outcome;
    TTGAFile picture;  // sharing the pixels of the first store that read it
  };
  using Key = std::tuple<std::string, std::uintmax_t, std::filesystem::file_time_type>;
  std::map<Key, Read> files;

  // The file a store's load of name reads; nullopt when there is none or it cannot be told apart.
  static std::optional<Key> KeyOf(const std::string& name) {
    const std::string file = TTGAFile::FileNameOf(name);
    if (file.empty()) return std::nullopt;
    const std::optional<std::filesystem::path> path = ResolveFile(file);
    if (!path) return std::nullopt;
    std::error_code sizeError, timeError;
    const std::uintmax_t size = std::filesystem::file_size(*path, sizeError);
    const std::filesystem::file_time_type time = std::filesystem::last_write_time(*path, timeError);
    if (sizeError || timeError) return std::nullopt;
    return Key{path->string(), size, time};
  }
};

bool ModelDocument::LoadPicture(TTGAFile& store, const std::string& name) const {
  return LoadPicture(store, name, nullptr);
}

bool ModelDocument::LoadPicture(TTGAFile& store, const std::string& name, PictureCache* cache) const {
  if (name.empty() || name == kNoFile) {
    store.Clear();
    return false;
  }
  // A file that exists but cannot be opened is said, as a format error is, and loading goes on
  // with the model's next picture.
  try {
    // The file the first path reached: run from the model's folder, both paths name it, and a
    // picture the reader refused is not read (nor its refusal said) a second time.
    std::optional<std::filesystem::path> tried;
    for (const std::string& candidate : PicturePaths(name)) {
      const std::optional<std::filesystem::path> file = ResolveFile(TTGAFile::FileNameOf(candidate));
      if (file && tried) {
        std::error_code ec;
        if (std::filesystem::equivalent(*file, *tried, ec)) continue;
      }
      if (file) tried = file;
      const std::optional<PictureCache::Key> key = cache ? PictureCache::KeyOf(candidate) : std::nullopt;
      if (key) {
        if (const auto seen = cache->files.find(*key); seen != cache->files.end()) {
          if (seen->second.outcome == PictureCache::Outcome::Loaded) {
            store.SharePixelsOf(seen->second.picture);
            return true;
          }
          store.Clear();
          if (seen->second.outcome == PictureCache::Outcome::Unopenable) return false;
          continue;
        }
      }
      bool loaded;
      try {
        loaded = store.LoadFromFile(candidate);
      } catch (const EFOpenError&) {
        if (key) cache->files[*key].outcome = PictureCache::Outcome::Unopenable;
        throw;
      }
      if (key) {
        PictureCache::Read& read = cache->files[*key];
        read.outcome = loaded ? PictureCache::Outcome::Loaded : PictureCache::Outcome::Refused;
        if (loaded) read.picture.SharePixelsOf(store);
      }
      if (loaded) return true;
    }
    return false;
  } catch (const EFOpenError& e) {
    store.Clear();
    ShowMessage(e.what());
    return false;
  }
}

std::vector<std::string> ModelDocument::PictureFiles(const std::string& name) const {
  std::vector<std::string> files;
  if (name.empty() || name == kNoFile) return files;
  for (const std::string& path : PicturePaths(name)) files.push_back(TTGAFile::FileNameOf(path));
  return files;
}

bool ModelDocument::PictureExists(const std::string& name) const {
  // As a load looks: a bare name (as every saved model has them) means name.tga.
  for (const std::string& path : PicturePaths(name))
    if (TTGAFile::FileExistsFor(path)) return true;
  return false;
}

void ModelDocument::LoadPictures(const EditorCatalogue& catalogue, IProgress& progress) {
  // Every picture is tried by its own name and then in Folder: the same folders each time.
  ScopedResolverCache folderListings;
  PictureCache read;
  LoadPicture(GibsImage, Model.GibsResource, &read);
  progress.StepProgress();
  LoadPicture(GibsMaskImage, Model.GibsMask, &read);
  progress.StepProgress();
  const std::size_t kinds = catalogue.AnimationKinds.size();
  if (Stores.AnimationSheets.size() < kinds) Stores.AnimationSheets.resize(kinds);
  if (Stores.AnimationMasks.size() < kinds) Stores.AnimationMasks.resize(kinds);
  for (std::size_t i = 0; i < kinds; ++i) {
    const TModelAnimation* a = i < Model.Animations.size() ? &Model.Animations[i] : nullptr;
    if (a) LoadPicture(Stores.AnimationSheets[i], a->Resource, &read);
    progress.StepProgress();
    if (a) LoadPicture(Stores.AnimationMasks[i], a->Mask, &read);
    progress.StepProgress();
  }
}

}  // namespace vesmer
