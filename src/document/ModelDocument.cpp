#include "document/ModelDocument.h"

#include <filesystem>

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
  // The pictures lie beside the file, not beside a link to it.
  Folder = FolderPart(LinkTarget(path));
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

bool ModelDocument::LoadPicture(TTGAFile& store, const std::string& name) const {
  if (name.empty() || name == kNoFile) {
    store.Clear();
    return false;
  }
  // A file that exists but cannot be opened is said, as a format error is, and loading goes on
  // with the model's next picture.
  try {
    return store.LoadFromFile(name) || store.LoadFromFile(Folder + name);
  } catch (const EFOpenError& e) {
    store.Clear();
    ShowMessage(e.what());
    return false;
  }
}

void ModelDocument::LoadPictures(const EditorCatalogue& catalogue, IProgress& progress) {
  // Every picture is tried by its own name and then in Folder: the same folders each time.
  ScopedResolverCache folderListings;
  LoadPicture(GibsImage, Model.GibsResource);
  progress.StepProgress();
  LoadPicture(GibsMaskImage, Model.GibsMask);
  progress.StepProgress();
  const std::size_t kinds = catalogue.AnimationKinds.size();
  if (Stores.AnimationSheets.size() < kinds) Stores.AnimationSheets.resize(kinds);
  if (Stores.AnimationMasks.size() < kinds) Stores.AnimationMasks.resize(kinds);
  for (std::size_t i = 0; i < kinds; ++i) {
    const TModelAnimation* a = i < Model.Animations.size() ? &Model.Animations[i] : nullptr;
    if (a) LoadPicture(Stores.AnimationSheets[i], a->Resource);
    progress.StepProgress();
    if (a) LoadPicture(Stores.AnimationMasks[i], a->Mask);
    progress.StepProgress();
  }
}

}  // namespace vesmer
