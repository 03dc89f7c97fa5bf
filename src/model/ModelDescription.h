#pragma once
// The model description file: reading it into the model record and writing the record back.
#include <string>
#include <string_view>

#include "model/Model.h"
#include "platform/Progress.h"

namespace vesmer {

// Fills the model from the file. Never fails: a missing or unreadable file reads as one without
// keys, and every missing or malformed value takes its default.
void ReadModelDescription(const std::string& cp1251Path, const EditorCatalogue& catalogue, TModel& model,
                          IProgress& progress);

// Merges the model into the file at path (created when missing), keeping every key it does not
// write, and writes the whole file at once. Throws EWriteError "Unable to write to <path>".
void WriteModelDescription(const std::string& cp1251Path, const EditorCatalogue& catalogue, const TModel& model);

// The bare resource name of a file path: the file name without folder, cut at its first "."; a name
// without "." is put in capitals (ASCII letters only). "N/A" comes out unchanged.
std::string ResourceName(std::string_view path);

// The point list text "x:y,x:y,..." of the first count points.
std::string FormatPointList(const std::vector<TPoint>& points, std::size_t count);

}  // namespace vesmer
