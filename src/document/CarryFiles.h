#pragma once
// A model saved into another folder than its own takes along the pictures and sounds that would not
// be found beside the saved file.
#include <string>
#include <vector>

namespace vesmer {

// Copies each file of sources (UTF-8 paths) into folder (with its trailing separator) under its own
// file name. A file of that name already there is left as it is. Throws EWriteError naming the first
// copy that failed, "Unable to write to PATH: reason"; the files copied before it stay.
void CopyFilesInto(const std::vector<std::string>& sources, const std::string& folder);

}  // namespace vesmer
