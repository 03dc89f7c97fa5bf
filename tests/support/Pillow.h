#pragma once
// Pictures written and decoded by Pillow (python3-pil) through tests/support/pictures.py: the outside
// judge of the converter. A test target using it calls vesmer_use_pillow (tests/support/Pillow.cmake).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "raster/TGA.h"
#include "support/RunTool.h"
#include "support/TempDir.h"

namespace vesmer::testing {

// A picture's pixels as red, green, blue, alpha bytes, the top row first.
struct Rgba {
  int width = 0, height = 0;
  std::vector<std::uint8_t> bytes;
  friend bool operator==(const Rgba&, const Rgba&) = default;
};

inline bool PillowAtHand() { return std::string(VESMER_PILLOW_PYTHON) != ""; }

// Every kind of picture pictures.py writes, into folder; false after a failure is added.
inline bool WritePictures(const std::string& folder) {
  if (!PillowAtHand()) {
    ADD_FAILURE() << "these tests need Pillow (the Debian package python3-pil)";
    return false;
  }
  const ToolResult r = RunTool(VESMER_PILLOW_PYTHON, {VESMER_PICTURES_SCRIPT, "write", folder});
  EXPECT_EQ(r.status, 0) << r.err;
  return r.status == 0;
}

// The pictures in files as Pillow decodes them, in one run of it (an empty one after a failure is added).
inline std::vector<Rgba> PillowDecode(const std::vector<std::string>& files) {
  std::vector<Rgba> pictures(files.size());
  if (!PillowAtHand()) {
    ADD_FAILURE() << "these tests need Pillow (the Debian package python3-pil)";
    return pictures;
  }
  std::vector<std::string> args = {VESMER_PICTURES_SCRIPT, "decode"};
  for (const std::string& file : files) args.insert(args.end(), {file, file + ".pillow"});
  const ToolResult r = RunTool(VESMER_PILLOW_PYTHON, args);
  EXPECT_EQ(r.status, 0) << r.err;
  for (std::size_t i = 0; i < files.size(); ++i) {
    const std::string decoded = files[i] + ".pillow";
    const std::string bytes = ReadFile(decoded);
    std::filesystem::remove(decoded);
    const std::size_t line = bytes.find('\n');
    if (line == std::string::npos) continue;
    Rgba& out = pictures[i];
    out.width = std::atoi(bytes.c_str());
    out.height = std::atoi(bytes.c_str() + bytes.find(' ') + 1);
    out.bytes.assign(bytes.begin() + static_cast<std::ptrdiff_t>(line) + 1, bytes.end());
    EXPECT_EQ(out.bytes.size(), std::size_t(out.width) * out.height * 4) << files[i];
  }
  return pictures;
}
inline Rgba PillowDecode(const std::string& file) { return PillowDecode(std::vector<std::string>{file})[0]; }

// A store's picture in the same form.
inline Rgba PixelsOf(const TTGAFile& picture) {
  Rgba out{picture.Width, picture.Height, {}};
  for (int y = 0; y < picture.Height; ++y)
    for (int x = 0; x < picture.Width; ++x) {
      const TGAPixel& p = picture.Row(y)[x];
      out.bytes.insert(out.bytes.end(), {p.Red, p.Green, p.Blue, p.Alpha});
    }
  return out;
}

// The largest difference of one channel between two pictures of the same size (256 when the sizes differ).
inline int LargestDifference(const Rgba& a, const Rgba& b) {
  if (a.width != b.width || a.height != b.height || a.bytes.size() != b.bytes.size()) return 256;
  int largest = 0;
  for (std::size_t i = 0; i < a.bytes.size(); ++i) largest = std::max(largest, std::abs(a.bytes[i] - b.bytes[i]));
  return largest;
}

}  // namespace vesmer::testing
