#include "platform/FileIO.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/AtomicFileWriter.h"
#include "platform/Paths.h"

namespace fs = std::filesystem;

namespace vesmer {

std::optional<std::string> ReadWholeFile(std::string_view path, std::size_t maxBytes) {
  fs::path p = NativePath(path);
  std::error_code ec;
  if (!fs::is_regular_file(p, ec)) return std::nullopt;
  std::ifstream in(p, std::ios::binary);
  if (!in) return std::nullopt;
  std::uintmax_t size = fs::file_size(p, ec);
  std::string data;
  if (!ec) data.resize(static_cast<std::size_t>(std::min<std::uintmax_t>(size, maxBytes)));
  in.read(data.data(), static_cast<std::streamsize>(data.size()));
  data.resize(static_cast<std::size_t>(in.gcount()));
  if (in.bad()) return std::nullopt;
  return data;
}

void WriteFileAtomic(std::string_view path, std::string_view data, const std::string& failureText) {
  AtomicFileWriter out(path, failureText);
  out.Write(data);
  out.Commit();
}

}  // namespace vesmer
