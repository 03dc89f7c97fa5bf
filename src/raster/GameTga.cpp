#include "raster/GameTga.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "platform/AtomicFileWriter.h"
#include "platform/Paths.h"

namespace vesmer {

void WriteGameTga(const TTGAFile& picture, const std::string& path) {
  if (!picture.Loaded || picture.Width == 0 || picture.Height == 0)
    throw std::invalid_argument("no picture to write to " + path);
  const std::size_t width = picture.Width, height = picture.Height;
  std::uint8_t header[18] = {};
  header[2] = 2;  // uncompressed true colour
  header[12] = static_cast<std::uint8_t>(width & 0xFF);
  header[13] = static_cast<std::uint8_t>(width >> 8);
  header[14] = static_cast<std::uint8_t>(height & 0xFF);
  header[15] = static_cast<std::uint8_t>(height >> 8);
  header[16] = 32;
  header[17] = 8;  // 8 alpha bits, the bottom row first: the only 32-bit form the game takes
  AtomicFileWriter file(path, UnableToWrite(path));
  file.Write(header, sizeof header);
  // Rows go out bottom first, a batch at a time: a large sheet is never held twice in memory.
  const std::size_t rowBytes = width * 4;
  const std::size_t batchRows = std::max<std::size_t>(1, (std::size_t(256) << 10) / rowBytes);
  std::vector<std::uint8_t> batch(std::min(batchRows, height) * rowBytes);
  for (std::size_t done = 0; done < height;) {
    const std::size_t rows = std::min(batchRows, height - done);
    std::uint8_t* out = batch.data();
    for (std::size_t r = 0; r < rows; ++r) {
      const TGAPixel* row = picture.Row(static_cast<int>(height - 1 - (done + r)));
      for (std::size_t x = 0; x < width; ++x, out += 4) {
        out[0] = row[x].Blue;
        out[1] = row[x].Green;
        out[2] = row[x].Red;
        out[3] = row[x].Alpha;
      }
    }
    file.Write(batch.data(), rows * rowBytes);
    done += rows;
  }
  file.Commit();
}

namespace {

// A path as a shell word: as it is when it holds nothing a shell reads otherwise, else in single quotes.
// On Windows a backslash is plain and the quotes are double ones, which cmd and PowerShell both take
// (no Windows name holds one).
std::string ShellWord(std::string_view text) {
#ifdef _WIN32
  constexpr std::string_view kPlain = "_./\\+-,:@%=";
#else
  constexpr std::string_view kPlain = "_./+-,:@%=";
#endif
  const bool plain = !text.empty() && std::all_of(text.begin(), text.end(), [&](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           kPlain.find(c) != std::string_view::npos || static_cast<unsigned char>(c) >= 0x80;
  });
  if (plain) return std::string(text);
#ifdef _WIN32
  return "\"" + std::string(text) + "\"";
#else
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
#endif
}

bool EndsWithTga(std::string_view name) {
  if (name.size() < 4) return false;
  std::string tail(name.substr(name.size() - 4));
  for (char& c : tail)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return tail == ".tga";
}

}  // namespace

TConversionHint ConversionHintFor(std::string_view path, bool mask) {
  TConversionHint hint;
  const std::string folder = FolderPart(path);
  const std::string name = FileNamePart(path);
  std::string command = "vesmer-cli convert ";
  if (mask) command += "--mask ";
  if (EndsWithTga(name)) {
    hint.Output = std::string(path);
    command += "--force ";
  } else {
    const std::size_t dot = name.rfind('.');
    hint.Output = folder + (dot == std::string::npos || dot == 0 ? name : name.substr(0, dot)) + ".tga";
    hint.NewName = true;
  }
  hint.Command = command + ShellWord(path) + " " + ShellWord(hint.Output);
  return hint;
}

}  // namespace vesmer
