#pragma once
// The model being edited with what belongs to it: the record, the folder its description file was
// opened from, and the pictures it names. The window and the command line hold one each, so both
// open models and find their pictures the same way.
#include <string>

#include "app/catalogue/EditorCatalogue.h"
#include "image/TGA.h"
#include "model/Model.h"
#include "platform/Progress.h"

namespace vesmer {

class ModelDocument {
 public:
  TModel Model;
  // The folder of the description file opened last, with its trailing separator ("" before that).
  std::string Folder;
  AnimationStores Stores;  // a sheet and a mask per animation kind, sized by the catalogue
  TTGAFile GibsImage;
  TTGAFile GibsMaskImage;

  // The defaults of a new model; the folder stays as it was.
  void New(const EditorCatalogue& catalogue);
  // Reads a description file into the record (every key missing takes its default); its folder
  // becomes Folder. Loads no picture.
  void Open(const std::string& path, const EditorCatalogue& catalogue, IProgress& progress);

  // A picture the model names: by its name as stored, then from Folder followed by the name. "N/A"
  // and "" name no file: the store is emptied. False when neither load gave a picture.
  bool LoadPicture(TTGAFile& store, const std::string& name) const;
  // The gibs picture and mask, then the sheet and mask of every animation kind, one progress step
  // each (2 x A + 2 steps; the caller has started the progress). A file named more than once is
  // read once: the stores that name it share its pixels, and a refusal is said once.
  void LoadPictures(const EditorCatalogue& catalogue, IProgress& progress);

 private:
  struct PictureCache;
  bool LoadPicture(TTGAFile& store, const std::string& name, PictureCache* cache) const;
};

}  // namespace vesmer
