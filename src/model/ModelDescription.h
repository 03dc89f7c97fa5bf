#pragma once
// The model description file: reading it into the model record and writing the record back. The
// file is Windows-1251 text; the record and the paths are UTF-8, converted value by value here.
#include <optional>
#include <string>
#include <string_view>

#include "model/Model.h"
#include "platform/FileIO.h"
#include "platform/IniFile.h"
#include "platform/Progress.h"

namespace vesmer {

// A save refused because a text to be written holds a character Windows-1251 cannot hold. The text
// names the file, the field and the value; nothing was written.
class ENotCp1251Error : public EWriteError {
 public:
  using EWriteError::EWriteError;
};

// Fills the model from the file: a missing file reads as one without keys, and every missing or
// malformed value takes its default. A file that is there but cannot be read throws EReadError
// before the model is touched: it must never pass for a blank model.
void ReadModelDescription(const std::string& path, const EditorCatalogue& catalogue, TModel& model,
                          IProgress& progress);
// The same from a file already read. Never fails.
void ReadModelDescription(const IniFile& ini, const EditorCatalogue& catalogue, TModel& model, IProgress& progress);

// Merges the model into the file at path (created when missing), keeping every key it does not
// write, and writes the whole file at once. Throws EWriteError "Unable to write to <path>", or
// ENotCp1251Error before anything is written when a value (a bare resource name, a typed text) or an
// animation or weapon kind's ID holds a character Windows-1251 cannot hold; the file then stays as
// it was. A file not there yet starts from startFrom when given (the file the model was read from,
// so that a save under a new name keeps its comments and the keys the model does not hold). Gives
// the bytes written.
std::string WriteModelDescription(const std::string& path, const EditorCatalogue& catalogue, const TModel& model,
                                  const std::optional<std::string>& startFrom = std::nullopt);

// The bare resource name of a file path: the file name without folder, cut at its first "."; a name
// without "." is put in capitals (ASCII letters only). "N/A" comes out unchanged.
std::string ResourceName(std::string_view path);

// The point list text "x:y,x:y,..." of the first count points.
std::string FormatPointList(const std::vector<TPoint>& points, std::size_t count);

}  // namespace vesmer
