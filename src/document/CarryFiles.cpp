/*
 * Copies files into one folder in list order, so of two sources sharing a file name the first
 * stays.
 */
#include "document/CarryFiles.h"

#include <filesystem>
#include <system_error>

#include "platform/AtomicFileWriter.h"
#include "platform/FileIO.h"
#include "platform/Paths.h"

namespace vesmer {

// With skip_existing, copy_file returns false for a skipped target as well as a failure, so exists
// is asked first to keep a present file from throwing.
void CopyFilesInto(const std::vector<std::string>& sources, const std::string& folder) {
  for (const std::string& source : sources) {
    const std::string name = folder + FileNamePart(source);
    const std::filesystem::path target = NativePath(name);
    std::error_code ec;
    if (!std::filesystem::exists(target, ec) &&
        !std::filesystem::copy_file(NativePath(source), target, std::filesystem::copy_options::skip_existing, ec))
      throw EWriteError(UnableToWrite(name) + ": " + ec.message());
  }
}

}  // namespace vesmer
