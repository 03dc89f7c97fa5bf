#pragma once
// Packing a model into one QVPAK archive: the description file and every file it names, in the
// sections "TEXT", "SOUNDS" and "TEXTURES".
//
// Paths and names are UTF-8; the archive stores its names as Windows-1251 bytes.
//
// The window calls PackModel after its save step with the description file's path (the one its
// save dialog holds, "" when none was saved yet), ModelFolder, the catalogue, the model record and
// the archive's path. Messages go through the platform message sink (ShowMessage) on the caller's
// thread, in table order.
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/EditorCatalogue.h"
#include "model/Model.h"
#include "platform/Progress.h"
#include "platform/Wording.h"

namespace vesmer {

// One record of a packed model, in table order.
struct TPackItem {
  enum TRole { Section, Description, Sound, GibsPicture, GibsMask, Sheet, Mask } Role = Section;
  std::size_t Animation = 0;  // for Sheet and Mask: the animation kind's index in the catalogue
  bool IsSection = false;
  std::string Name;        // the section's name, or the resource's name before the entry-name rule
  std::string StoredName;  // a resource's file name as the model holds it (MODEL: the description path)
  std::string Extension;   // ".WAV" or ".TGA" for files found through ResolveResourceFile; "" for MODEL
  std::string Prefix;      // "[MODEL]", "[SOUNDS]" or "[TEXTURES]": the step a failure is reported under
  std::string Label;       // what the file is, for reports: "pain sound 2", "Walk sheet", ...
  Wording LabelWords;      // the same, to be worded in the interface's language (see CheckTexts.h)
};

// The archive's records for the model: "TEXT", MODEL, "SOUNDS", the first PainCount pain and the
// first DieCount death sounds (never past the end of a list), "TEXTURES", GIBS, GIBSMASK, then the
// sheet and mask of every animation kind of the catalogue (a kind the model has no entry for names
// no file). Sound and animation resources are named by ResourceName of the stored name.
std::vector<TPackItem> ModelPackList(const std::string& descriptionPath, const EditorCatalogue& catalogue,
                                     const TModel& model);

// Finds a file the model names. path is used as it is, then with extension appended when it does not
// contain it (letter case aside), then with modelFolder put in front. Existence tests go through
// the platform resolver, so letter case does not matter. path ends as the last path tried; tried,
// when given, receives every path tried. "N/A" names no file, whatever exists on disk. A relative
// path is taken against the process's current folder. Shows nothing.
bool ResolveResourceFile(std::string& path, std::string_view extension, std::string_view modelFolder,
                         std::vector<std::string>* tried = nullptr);

// A file the model names that is found now (from modelFolder) but would not be from newFolder, where
// a description file saved there with bare resource names would be read and packed.
struct TCarriedResource {
  std::string Label;   // "Walk sheet", "pain sound 1", ...
  Wording LabelWords;  // the same, to be worded in the interface's language
  std::string Source;  // where it is found now
};
std::vector<TCarriedResource> ResourcesNotBeside(const EditorCatalogue& catalogue, const TModel& model,
                                                 const std::string& modelFolder, const std::string& newFolder);

// "File not found: \n\r" followed by the path.
std::string FileNotFoundMessage(std::string_view path);

// The message when there is no description file name at all.
inline constexpr const char* kNoDescriptionFileMessage =
    "[MODEL] QVPAK Error: the model description file has not been saved, so there is nothing to pack as MODEL";

// The CPUs this thread may run on (its affinity mask, where the system has one; else the cores), at
// least 1.
unsigned UsableCpuCount();

// Packs the model into archivePath. Files are read once each and compressed on `threads` threads
// (0: one per CPU it may run on, UsableCpuCount, but none for less than 256 KiB of input: a small
// model gets fewer); the archive is the same whatever the number. Records are written into the
// archive's temporary file as they are ready, in table order, so memory stays about 1 MiB a thread
// (its pieces and zlib's state) and at most 2 MiB a thread of stream held for later records,
// whatever the files' sizes. On
// the first file that cannot be found or added it shows "File not found: \n\r<path>" (when not
// found) and "<prefix> QVPAK Error: <text>" (followed by ": <name>" for a name Windows-1251 cannot
// hold), adds nothing more, writes no archive and returns false. An empty descriptionPath shows
// kNoDescriptionFileMessage and returns false. Returns true once the archive is written.
// Throws what the builder throws: EArchiveError, std::bad_alloc, EWriteError (the archive could not
// be written; an existing file of that name is then left as it was).
// With progress: StartProgress(files + 1), a step as each file is compressed (on the caller's thread,
// which then only waits), and the last step when packing ends, written or not.
bool PackModel(const std::string& descriptionPath, const std::string& modelFolder, const EditorCatalogue& catalogue,
               const TModel& model, const std::string& archivePath, unsigned threads = 0,
               IProgress* progress = nullptr);

}  // namespace vesmer
