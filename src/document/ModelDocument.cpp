#include "document/ModelDocument.h"

#include <algorithm>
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
#include "raster/GameTga.h"

namespace vesmer {

namespace {
std::vector<std::string> AnimationIDs(const EditorCatalogue& catalogue) {
  std::vector<std::string> ids;
  for (const AnimationKind& kind : catalogue.AnimationKinds) ids.push_back(kind.ID);
  return ids;
}
}  // namespace

std::string EnglishRefusalText(const PictureRefusal& refusal) {
  const PictureSlot& slot = refusal.Slot;
  const std::string animation = slot.AnimationID.empty() ? "Animation" : slot.AnimationID;
  std::string what = "Picture";
  switch (slot.Kind) {
    case PictureSlot::Unnamed: break;
    case PictureSlot::GibsPicture: what = "Gibs picture"; break;
    case PictureSlot::GibsMask: what = "Gibs mask"; break;
    case PictureSlot::Sheet: what = animation + " sheet"; break;
    case PictureSlot::Mask: what = animation + " mask"; break;
  }
  const TConversionHint hint = ConversionHintFor(refusal.Path, slot.IsMask());
  return refusal.ReaderMessage + "\n" + what + ": " + refusal.Path +
         "\nSave it as a 32-bit uncompressed TGA, or convert it: " + hint.Command +
         (hint.NewName ? ", then name " + hint.Output + " in the model" : "");
}

void ModelDocument::New(const EditorCatalogue& catalogue) {
  SetDefaultModelData(Model, catalogue);
  onDisk_ = DiskState{};
  animationIDs_ = AnimationIDs(catalogue);
}

void ModelDocument::Open(const std::string& path, const EditorCatalogue& catalogue, IProgress& progress) {
  animationIDs_ = AnimationIDs(catalogue);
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
  // Only the header and length are checked: a store that passes stays empty.
  bool headersOnly = false;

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

PictureSlot ModelDocument::Slot(PictureSlot::TKind kind, std::size_t animation) const {
  PictureSlot slot;
  slot.Kind = kind;
  if (kind == PictureSlot::Sheet || kind == PictureSlot::Mask) {
    slot.Animation = animation;
    if (animation < animationIDs_.size()) slot.AnimationID = animationIDs_[animation];
  }
  return slot;
}

PictureSlot ModelDocument::SlotOf(const TTGAFile& store, const std::string& name) const {
  if (&store == &GibsImage) return Slot(PictureSlot::GibsPicture);
  if (&store == &GibsMaskImage) return Slot(PictureSlot::GibsMask);
  for (std::size_t i = 0; i < Stores.AnimationSheets.size(); ++i)
    if (&store == &Stores.AnimationSheets[i]) return Slot(PictureSlot::Sheet, i);
  for (std::size_t i = 0; i < Stores.AnimationMasks.size(); ++i)
    if (&store == &Stores.AnimationMasks[i]) return Slot(PictureSlot::Mask, i);
  if (name == Model.GibsResource) return Slot(PictureSlot::GibsPicture);
  if (name == Model.GibsMask) return Slot(PictureSlot::GibsMask);
  for (std::size_t i = 0; i < Model.Animations.size(); ++i) {
    if (name == Model.Animations[i].Resource) return Slot(PictureSlot::Sheet, i);
    if (name == Model.Animations[i].Mask) return Slot(PictureSlot::Mask, i);
  }
  return {};
}

bool ModelDocument::LoadPicture(TTGAFile& store, const std::string& name) const {
  StopWaiting(store);
  return LoadPicture(store, name, SlotOf(store, name), nullptr);
}

bool ModelDocument::LoadPicture(TTGAFile& store, const std::string& name, const PictureSlot& slot) const {
  StopWaiting(store);
  return LoadPicture(store, name, slot, nullptr);
}

void ModelDocument::StopWaiting(const TTGAFile& store) const {
  // A store loaded by name holds what it was asked for: a decode waiting for it would read it again
  // (and say its refusal a second time).
  for (std::size_t i = 0; i < deferred_.size(); ++i) {
    if (i < Stores.AnimationSheets.size() && &store == &Stores.AnimationSheets[i]) deferred_[i].Sheet = false;
    if (i < Stores.AnimationMasks.size() && &store == &Stores.AnimationMasks[i]) deferred_[i].Mask = false;
  }
}

namespace {
// The file a load of name reads, as it is on disk (another letter case found for it included), whole:
// the command a message suggests for it must work from wherever it is typed.
std::string FileReadFor(const std::string& name) {
  const std::string file = TTGAFile::FileNameOf(name);
  const std::optional<std::filesystem::path> path = ResolveFile(file);
  return AbsolutePath(path ? FromNativePath(*path).value_or(file) : file);
}
}  // namespace

bool ModelDocument::LoadPicture(TTGAFile& store, const std::string& name, const PictureSlot& slot,
                                PictureCache* cache) const {
  if (name.empty() || name == kNoFile || (cache && cache->headersOnly)) store.Clear();
  if (name.empty() || name == kNoFile) return false;
  const bool headersOnly = cache && cache->headersOnly;
  // What the reader says is held back and said once, for the first file it refused, with what the
  // picture is, its file and the fix: one message however many paths were tried.
  std::optional<PictureRefusal> refused;
  auto sayRefusal = [&] {
    if (refused) ShowMessage(RefusalText ? RefusalText(*refused) : refused->ReaderMessage);
    refused.reset();
  };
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
            if (!headersOnly) store.SharePixelsOf(seen->second.picture);
            sayRefusal();
            return true;
          }
          store.Clear();
          if (seen->second.outcome == PictureCache::Outcome::Unopenable) break;
          continue;
        }
      }
      bool loaded;
      std::string said;
      try {
        ScopedMessageSink capture([&](const std::string& m) { said += (said.empty() ? "" : "\n") + m; });
        TTGAFile::Header header;
        loaded = headersOnly ? TTGAFile::ReadHeader(candidate, header) : store.LoadFromFile(candidate);
      } catch (const EFOpenError&) {
        if (key) cache->files[*key].outcome = PictureCache::Outcome::Unopenable;
        throw;
      }
      if (!loaded && !said.empty() && !refused) refused = PictureRefusal{said, FileReadFor(candidate), slot};
      if (key) {
        PictureCache::Read& read = cache->files[*key];
        read.outcome = loaded ? PictureCache::Outcome::Loaded : PictureCache::Outcome::Refused;
        if (loaded && !headersOnly) read.picture.SharePixelsOf(store);
      }
      if (loaded) {
        sayRefusal();
        return true;
      }
    }
    sayRefusal();
    return false;
  } catch (const EFOpenError& e) {
    store.Clear();
    sayRefusal();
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
  animationIDs_ = AnimationIDs(catalogue);
  LoadPicture(GibsImage, Model.GibsResource, Slot(PictureSlot::GibsPicture), &read);
  progress.StepProgress();
  LoadPicture(GibsMaskImage, Model.GibsMask, Slot(PictureSlot::GibsMask), &read);
  progress.StepProgress();
  const std::size_t kinds = catalogue.AnimationKinds.size();
  if (Stores.AnimationSheets.size() < kinds) Stores.AnimationSheets.resize(kinds);
  if (Stores.AnimationMasks.size() < kinds) Stores.AnimationMasks.resize(kinds);
  // Decoding every sheet up front costs the pixels of every animation at once, most never shown:
  // the headers say now what a load would refuse, and the pixels come when the animation is shown.
  PictureCache checked;
  checked.headersOnly = true;
  deferred_.assign(kinds, Deferred{});
  useClock_ = 0;
  for (std::size_t i = 0; i < kinds; ++i) {
    const TModelAnimation* a = i < Model.Animations.size() ? &Model.Animations[i] : nullptr;
    if (a)
      deferred_[i].Sheet = LoadPicture(Stores.AnimationSheets[i], a->Resource, Slot(PictureSlot::Sheet, i), &checked);
    progress.StepProgress();
    if (a) deferred_[i].Mask = LoadPicture(Stores.AnimationMasks[i], a->Mask, Slot(PictureSlot::Mask, i), &checked);
    progress.StepProgress();
  }
}

bool ModelDocument::WaitsForDecode(int animation) const {
  if (animation < 0 || static_cast<std::size_t>(animation) >= deferred_.size()) return false;
  const Deferred& d = deferred_[static_cast<std::size_t>(animation)];
  return d.Sheet || d.Mask;
}

void ModelDocument::Decode(TTGAFile& store, const std::string& name, const PictureSlot& slot) const {
  // A file another decoded store of the model reads (the same file, length and time of change) is
  // shared, not read again, as when every picture was read at open.
  ScopedResolverCache folderListings;
  auto fileOf = [&](const std::string& n) -> std::optional<PictureCache::Key> {
    if (n.empty() || n == kNoFile) return std::nullopt;
    for (const std::string& candidate : PicturePaths(n))
      if (std::optional<PictureCache::Key> key = PictureCache::KeyOf(candidate)) return key;
    return std::nullopt;
  };
  const std::optional<PictureCache::Key> file = fileOf(name);
  auto share = [&](const TTGAFile& other, const std::string& otherName) {
    if (!file || &other == &store || !other.Loaded || fileOf(otherName) != file) return false;
    store.SharePixelsOf(other);
    return true;
  };
  if (file) {
    if (share(GibsImage, Model.GibsResource) || share(GibsMaskImage, Model.GibsMask)) return;
    for (std::size_t i = 0; i < Model.Animations.size(); ++i) {
      const TModelAnimation& a = Model.Animations[i];
      if (i < Stores.AnimationSheets.size() && share(Stores.AnimationSheets[i], a.Resource)) return;
      if (i < Stores.AnimationMasks.size() && share(Stores.AnimationMasks[i], a.Mask)) return;
    }
  }
  LoadPicture(store, name, slot, nullptr);
}

void ModelDocument::EnsureDecoded(int animation) {
  if (animation < 0 || static_cast<std::size_t>(animation) >= deferred_.size()) return;
  const std::size_t i = static_cast<std::size_t>(animation);
  deferred_[i].LastUse = ++useClock_;
  if (i < Model.Animations.size()) {
    const TModelAnimation& a = Model.Animations[i];
    if (deferred_[i].Sheet && i < Stores.AnimationSheets.size()) {
      deferred_[i].Sheet = false;
      Decode(Stores.AnimationSheets[i], a.Resource, Slot(PictureSlot::Sheet, i));
    }
    if (deferred_[i].Mask && i < Stores.AnimationMasks.size()) {
      deferred_[i].Mask = false;
      Decode(Stores.AnimationMasks[i], a.Mask, Slot(PictureSlot::Mask, i));
    }
  }
  GiveBackBeyondBudget(i);
}

namespace {
std::size_t BytesOf(const TTGAFile& picture) {
  return picture.Loaded ? std::size_t(picture.Width) * picture.Height * sizeof(TGAPixel) : 0;
}
}  // namespace

std::size_t ModelDocument::DecodedBytes() const {
  std::size_t total = 0;
  for (const TTGAFile& sheet : Stores.AnimationSheets) total += BytesOf(sheet);
  for (const TTGAFile& mask : Stores.AnimationMasks) total += BytesOf(mask);
  return total;
}

void ModelDocument::GiveBackBeyondBudget(std::size_t kept) {
  std::size_t total = DecodedBytes();
  const std::size_t animations = std::min(deferred_.size(), Model.Animations.size());
  while (total > PictureBudget) {
    // The animation used longest ago that holds decoded pixels; the one just used stays.
    std::size_t oldest = animations;
    for (std::size_t i = 0; i < animations; ++i) {
      if (i == kept) continue;
      const std::size_t held = (i < Stores.AnimationSheets.size() ? BytesOf(Stores.AnimationSheets[i]) : 0) +
                               (i < Stores.AnimationMasks.size() ? BytesOf(Stores.AnimationMasks[i]) : 0);
      if (held > 0 && (oldest == animations || deferred_[i].LastUse < deferred_[oldest].LastUse)) oldest = i;
    }
    if (oldest == animations) return;
    if (oldest < Stores.AnimationSheets.size() && Stores.AnimationSheets[oldest].Loaded) {
      total -= BytesOf(Stores.AnimationSheets[oldest]);
      Stores.AnimationSheets[oldest].Clear();
      deferred_[oldest].Sheet = true;
    }
    if (oldest < Stores.AnimationMasks.size() && Stores.AnimationMasks[oldest].Loaded) {
      total -= BytesOf(Stores.AnimationMasks[oldest]);
      Stores.AnimationMasks[oldest].Clear();
      deferred_[oldest].Mask = true;
    }
  }
}

}  // namespace vesmer
