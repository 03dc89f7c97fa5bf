#include "document/ModelDocument.h"

#include "model/ModelDescription.h"
#include "platform/Messages.h"
#include "platform/Paths.h"

namespace vesmer {

void ModelDocument::New(const EditorCatalogue& catalogue) { SetDefaultModelData(Model, catalogue); }

void ModelDocument::Open(const std::string& path, const EditorCatalogue& catalogue, IProgress& progress) {
  Folder = FolderPart(path);
  ReadModelDescription(path, catalogue, Model, progress);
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
