// vesmer-cli.exe, run under Wine, beside the Linux build's vesmer-cli: every command on the demo model
// ends with the same status, prints the same bytes and leaves the same files, byte for byte.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "background/JpegFiles.h"
#include "support/RunMeasured.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using namespace vesmer::testing;

namespace {

struct Outcome {
  int status = -1;
  std::string out, err;
  std::map<std::string, std::string> files;  // every file of the folder, by its name there
};

// A photograph-like JPEG, so that the Windows build's libjpeg (built without SIMD code) decodes
// smooth colour and detail, chroma subsampled, as Linux's does.
std::string Photo() {
  constexpr int kWidth = 150, kHeight = 100;
  std::vector<std::uint8_t> samples;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      samples.insert(samples.end(),
                     {std::uint8_t(x * 255 / kWidth), std::uint8_t((x * y) % 256), std::uint8_t(255 - y * 2)});
  return EncodeJpeg(kWidth, kHeight, samples, JpegOptions{JCS_RGB, 80});
}

class SameAsLinux : public ::testing::Test {
 protected:
  TempDir dir;

  // Each program works in a folder of its own holding the demo model, the bundled catalogue, its
  // weapon sprites and a photo, named from there, so that nothing either prints names the folder.
  void SetUp() override {
    const std::string photo = Photo();
    for (const char* side : {"linux", "windows"}) {
      const fs::path folder = dir.path() / side;
      fs::create_directories(folder);
      fs::copy(VESMER_SOURCE_DIR "/data/demo", folder / "demo", fs::copy_options::recursive);
      fs::copy(VESMER_SOURCE_DIR "/data/Weapons", folder / "Weapons", fs::copy_options::recursive);
      fs::copy_file(VESMER_SOURCE_DIR "/data/vesmer.ini", folder / "vesmer.ini");
      WriteFile((folder / "photo.jpg").string(), photo);
    }
  }

  Outcome Run(const char* side, const char* program, const std::vector<std::string>& args) {
    const fs::path folder = dir.path() / side;
    std::vector<std::string> argv = {program};
    argv.insert(argv.end(), args.begin(), args.end());
    const std::string out = dir.file(std::string(side) + ".out"), err = dir.file(std::string(side) + ".err");
    Outcome o;
    o.status = RunMeasured(argv, out, err, folder.string()).status;
    o.out = ReadFile(out);
    o.err = ReadFile(err);
    for (const auto& e : fs::recursive_directory_iterator(folder))
      if (e.is_regular_file()) o.files[fs::relative(e.path(), folder).generic_string()] = ReadFile(e.path().string());
    return o;
  }
};

TEST_F(SameAsLinux, EveryCommandOnTheDemoModelGivesTheSameBytes) {
  const std::string model = "demo/demo.txt";
  const std::vector<std::string> catalogue = {"--catalogue", "vesmer.ini"};
  auto with = [&](std::vector<std::string> args) {
    args.insert(args.end(), catalogue.begin(), catalogue.end());
    return args;
  };
  // In order: the later ones read what the earlier ones wrote.
  const std::vector<std::vector<std::string>> commands = {
      with({"check", model}),
      with({"check", model, "--strict"}),
      with({"show", model}),
      with({"render", model, "--out", "frame.png"}),
      with({"render", model, "--animation", "Walk", "--weapon", "rifle", "--frame", "2", "--zoom", "3", "--onion",
            "--out", "walk.png"}),
      with({"render", model, "--animation", "Run", "--no-clip", "--background", "photo.jpg", "--player-colour",
            "20A040", "--out", "photo.png"}),
      with({"render", model, "--gibs", "--out", "gibs.png"}),
      with({"export", model, "--animation", "Attack", "--out", "attack.png"}),
      with({"export", model, "--animation", "Run", "--background", "photo.jpg", "--out", "run.gif"}),
      with({"track", model, "--animation", "Walk", "--weapon", "pistol", "--frame", "1", "--backward", "--all-weapons",
            "--out", "tracked.txt"}),
      with({"resave", model, "resaved.txt"}),
      with({"new", "new.txt"}),
      with({"pack", model, "demo.wad"}),
      {"list", "demo.wad"},
      {"list", "demo.wad", "--json", "--sizes"},
      {"extract", "demo.wad", "unpacked"},
      {"convert", "demo/walk.tga", "converted.tga"},
      // Failures too: the same status and words.
      with({"render", model, "--animation", "Nothing", "--out", "none.png"}),
      with({"render", model, "--background", "demo/none.jpg", "--out", "none.png"}),
      {"extract", "demo.wad", "demo/demo.txt"},
  };
  for (const std::vector<std::string>& command : commands) {
    std::string line;
    for (const std::string& a : command) line += " " + a;
    SCOPED_TRACE("vesmer-cli" + line);
    const Outcome linux = Run("linux", VESMER_LINUX_CLI, command);
    const Outcome windows = Run("windows", VESMER_CLI, command);
    EXPECT_EQ(windows.status, linux.status);
    EXPECT_EQ(windows.out, linux.out);
    EXPECT_EQ(windows.err, linux.err);
    ASSERT_EQ(windows.files.size(), linux.files.size());
    for (const auto& [name, bytes] : linux.files) {
      const auto other = windows.files.find(name);
      ASSERT_NE(other, windows.files.end()) << name << " is missing";
      EXPECT_TRUE(other->second == bytes)
          << name << " differs: " << other->second.size() << " bytes, not " << bytes.size();
    }
  }
}

}  // namespace
