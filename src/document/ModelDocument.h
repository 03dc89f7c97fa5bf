#pragma once
// The model being edited with what belongs to it: the record, the folder its description file was
// opened from, and the pictures it names. The window and the command line hold one each, so both
// open models and find their pictures the same way.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/EditorCatalogue.h"
#include "model/Model.h"
#include "platform/Progress.h"
#include "raster/TGA.h"

namespace vesmer {

// Which of the model's pictures a store holds, for the messages that name it.
struct PictureSlot {
  enum TKind { Unnamed, GibsPicture, GibsMask, Sheet, Mask } Kind = Unnamed;
  std::size_t Animation = 0;  // Sheet, Mask: the animation kind's index
  std::string AnimationID;    // and its ID in the catalogue ("" when the catalogue has none there)
  bool IsMask() const { return Kind == GibsMask || Kind == Mask; }
};

// A picture the reader refused: what it said, the file, and which picture it was read for.
struct PictureRefusal {
  std::string ReaderMessage;  // the reader's own words, as it shows them
  std::string Path;           // the file it refused
  PictureSlot Slot;
};

// The reader's words as the first line, then what the picture is and its file ("Walk sheet:
// /m/walk.png"), then how to mend it (vesmer-cli convert with the paths): as vesmer-cli says it.
std::string EnglishRefusalText(const PictureRefusal& refusal);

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
  // Reads a description file into the record (every key missing takes its default); the folder of
  // the file it names (through a symbolic link: the linked file's) becomes Folder. Loads no picture.
  // A file that is there but cannot be read throws EReadError and changes nothing.
  void Open(const std::string& path, const EditorCatalogue& catalogue, IProgress& progress);

  // Writes the model into the description file at path as a save does: merged into the file there,
  // or, when there is none, into a copy of the file this document was read from or last written, so
  // that a save under a new name keeps what the model does not hold (comments, other keys and
  // sections). Remembers what it wrote. Throws EWriteError (ENotCp1251Error) as the writer does.
  void Save(const std::string& path, const EditorCatalogue& catalogue);

  // What the description file held when this document last read or wrote it, so that a save can
  // tell whether another program (or another editor's window) wrote it since.
  void RememberOnDisk(const std::string& path, const std::optional<std::string>& bytes);
  // Whether path is the file remembered and another program changed its content since: it is there
  // now with other bytes, or it appeared where there was none. A file gone is no change (the save
  // makes it again); one that cannot be read counts as changed.
  bool ChangedOnDisk(const std::string& path) const;

  // How a picture the reader refuses is said, once per load, for the first file it refused; by
  // default EnglishRefusalText. The window words it in its own language.
  std::function<std::string(const PictureRefusal&)> RefusalText = EnglishRefusalText;

  // A picture the model names: by its name as stored, then from Folder followed by the name. "N/A"
  // and "" name no file: the store is emptied. False when neither load gave a picture. A refusal is
  // said naming the slot: the one given, else the store's when it is one of the document's, else
  // the first of the model's pictures of that name.
  bool LoadPicture(TTGAFile& store, const std::string& name) const;
  bool LoadPicture(TTGAFile& store, const std::string& name, const PictureSlot& slot) const;
  // The slot of one of the model's pictures, with its animation's ID.
  PictureSlot Slot(PictureSlot::TKind kind, std::size_t animation = 0) const;
  // The files a load of name tries, in order, as the TGA reader opens them (".tga" added to a name
  // without a dot); none for "N/A" and "". For saying where a picture was looked for.
  std::vector<std::string> PictureFiles(const std::string& name) const;
  // Whether a load would find a file of that name, by the same two paths and as a load looks (a name
  // without a dot means name.tga).
  bool PictureExists(const std::string& name) const;
  // The gibs picture and mask, then the sheet and mask of every animation kind, one progress step
  // each (2 x A + 2 steps; the caller has started the progress). The gibs pictures are read whole;
  // a sheet or mask only has its header and length checked, which says what a load would refuse,
  // and its store stays empty until EnsureDecoded asks for it. A file named more than once is
  // checked once: a refusal is said once.
  void LoadPictures(const EditorCatalogue& catalogue, IProgress& progress);
  // Decodes the animation's sheet and mask where LoadPictures (or an eviction) left them waiting,
  // and counts the animation as the one used last. Then, while the decoded sheets and masks exceed
  // PictureBudget, the pictures of the animation used longest ago (never this one) are given back:
  // their stores are emptied and wait to be decoded again. Whatever reads an animation's stores
  // (the preview, tracking, export) calls it first.
  void EnsureDecoded(int animation);
  // Whether one of the animation's stores waits to be decoded.
  bool WaitsForDecode(int animation) const;
  // The bytes the decoded sheets and masks hold (pixels shared between stores counted per store).
  std::size_t DecodedBytes() const;
  std::size_t PictureBudget = std::size_t(256) << 20;

 private:
  // Where a picture the model names is looked for, in order.
  std::array<std::string, 2> PicturePaths(const std::string& name) const { return {name, Folder + name}; }

  struct DiskState {
    std::string Path;  // "" before a file was read or written
    bool Exists = false;
    std::uint64_t Size = 0;
    std::uint64_t Hash = 0;
  };
  DiskState onDisk_;
  std::vector<std::string> animationIDs_;  // the catalogue's, from the last New or Open
  // Per animation kind: which of its stores wait to be decoded, and when it was last used.
  struct Deferred {
    bool Sheet = false;
    bool Mask = false;
    std::uint64_t LastUse = 0;
  };
  mutable std::vector<Deferred> deferred_;  // a load by name ends a wait (LoadPicture is const)
  std::uint64_t useClock_ = 0;
  void StopWaiting(const TTGAFile& store) const;
  void Decode(TTGAFile& store, const std::string& name, const PictureSlot& slot) const;
  void GiveBackBeyondBudget(std::size_t kept);
  struct PictureCache;
  PictureSlot SlotOf(const TTGAFile& store, const std::string& name) const;
  bool LoadPicture(TTGAFile& store, const std::string& name, const PictureSlot& slot, PictureCache* cache) const;
};

}  // namespace vesmer
