// The memory a model may cost: any model whose files total under 1 MB opens, renders and packs in
// under 1 GiB resident, however its headers and points lie. Each command runs as a user runs it, its
// peak measured by the system.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/IniFile.h"
#include "support/RunMeasured.h"
#include "support/TempDir.h"
#include "support/TgaHeader.h"

using namespace vesmer::testing;
namespace fs = std::filesystem;

namespace {

constexpr long kMaxResidentKiB = 1L << 20;  // 1 GiB
// A picture costs about what its file holds, so pictures of a few bytes cost nothing to speak of:
// this leaves room for the program itself and a sanitizer's shadow memory, and none for a single
// picture allocated from its header alone (256 MiB at 8192 x 8192).
constexpr long kFewBytesResidentKiB = 128L << 10;

struct Measured {
  int status = -1;
  long residentKiB = 0;  // the command's peak resident set
  std::string err;
};

// Runs vesmer-cli with args in folder, stdout thrown away, stderr kept.
Measured RunCli(const std::string& folder, const std::vector<std::string>& args) {
  const std::string errFile = folder + "/stderr.txt";
  std::vector<std::string> all{VESMER_CLI};
  all.insert(all.end(), args.begin(), args.end());
  const MeasuredRun run = RunMeasured(all, "", errFile, folder);
  return {run.status, run.residentKiB, ReadFile(errFile)};
}

std::string Tga32(int width, int height, char fill) {
  return TgaHeader32(width, height) + std::string(std::size_t(width) * height * 4, fill);
}

long FolderBytes(const fs::path& folder) {
  long total = 0;
  for (const auto& e : fs::recursive_directory_iterator(folder))
    if (e.is_regular_file()) total += static_cast<long>(e.file_size());
  return total;
}

// Models of a few kilobytes each, written against the bundled catalogue: every picture a header
// claiming 8192 x 8192 (256 MiB each once allocated), or a weapon point far off with clip off.
class HostileModel : public ::testing::Test {
 protected:
  TempDir dir;
  const std::string catalogue = VESMER_SOURCE_DIR "/data/vesmer.ini";

  // The bundled catalogue's animation kinds, as the model names them.
  static std::vector<std::string> Kinds() {
    std::vector<std::string> ids;
    const vesmer::IniFile ini = vesmer::IniFile::Load(VESMER_SOURCE_DIR "/data/vesmer.ini");
    for (int n = 1;; ++n) {
      const std::string id = ini.ReadString("Animations", "A" + std::to_string(n) + "ID", "");
      if (id.empty()) return ids;
      ids.push_back(id);
    }
  }
  // Every picture of the model (gibs, then a sheet and a mask per kind) with the same bytes.
  void WritePictures(const std::string& bytes) {
    std::vector<std::string> names = {"gibs", "gibsm"};
    for (const std::string& id : Kinds()) names.insert(names.end(), {id, id + "m"});
    for (const std::string& n : names) WriteFile(dir.file(n + ".tga"), bytes);
  }

  void WriteModel(const std::string& name, const std::string& animationKeys) {
    std::string text = "[Model]\nname=Hostile\n[Gibs]\nResource=gibs\nMask=gibsm\n";
    for (const std::string& id : Kinds())
      text += "[" + id + "Anim]\nresource=" + id + "\nmask=" + id + "m\nframes=3\n" + animationKeys;
    WriteFile(dir.file(name), text);
  }

  // status -1: any exit status (the command's verdict is not what is measured).
  void Expect(const std::vector<std::string>& args, int status, long mostKiB = kMaxResidentKiB) {
    SCOPED_TRACE(args[0] + " " + args[1]);
    const Measured m = RunCli(dir.path().string(), args);
    if (status >= 0) {
      EXPECT_EQ(m.status, status) << m.err;
    }
    EXPECT_GT(m.residentKiB, 0);
    EXPECT_LT(m.residentKiB, mostKiB) << m.err;
    std::printf("%s %s: %ld KiB resident\n", args[0].c_str(), args[1].c_str(), m.residentKiB);
  }
};

TEST_F(HostileModel, HeadersClaimingHugePicturesCostNothingTheFileDoesNotHold) {
  WriteModel("m.txt", "pistol_points=10:10,10:10,10:10\n");
  WritePictures(TgaHeader32(8192, 8192));
  ASSERT_LT(FolderBytes(dir.path()), 1 << 20);
  // The pictures are refused: the frame is drawn without them, and the command says so by its status.
  Expect({"render", "m.txt", "--catalogue", catalogue, "--no-clip", "--animation", "Walk", "--out", "w.png"}, 1,
         kFewBytesResidentKiB);
  Expect({"render", "m.txt", "--catalogue", catalogue, "--no-clip", "--gibs", "--out", "g.png"}, 1,
         kFewBytesResidentKiB);
  Expect({"check", "m.txt", "--catalogue", catalogue}, -1, kFewBytesResidentKiB);
  // Its pictures are refused: packed past the check, to measure the packing too.
  Expect({"pack", "m.txt", "m.wad", "--catalogue", catalogue, "--force"}, 0, kFewBytesResidentKiB);
  Expect({"show", "m.txt", "--catalogue", catalogue}, 0, kFewBytesResidentKiB);
}

TEST_F(HostileModel, AFarWeaponPointUnclippedGrowsTheFrameOnlySoFar) {
  WriteModel("m.txt", "pistol_points=16000:16000,2000000000:-5,-2000000000:2000000000\n");
  WritePictures(Tga32(192, 32, '\x40'));  // three frames, half height: the model stays under 1 MB
  ASSERT_LT(FolderBytes(dir.path()), 1 << 20);
  for (const char* frame : {"0", "1", "2"}) {
    Expect({"render", "m.txt", "--catalogue", catalogue, "--no-clip", "--frame", frame, "--out", "f.png"}, 0);
    // IHDR's width and height: the frame grew no further than 4096 pixels past its 64.
    const std::string png = ReadFile(dir.file("f.png"));
    ASSERT_GE(png.size(), 24u);
    auto be32 = [&](std::size_t at) {
      return (std::uint32_t(std::uint8_t(png[at])) << 24) | (std::uint32_t(std::uint8_t(png[at + 1])) << 16) |
             (std::uint32_t(std::uint8_t(png[at + 2])) << 8) | std::uint8_t(png[at + 3]);
    };
    EXPECT_LE(be32(16), 64u + 4096u);
    EXPECT_LE(be32(20), 64u + 4096u);
  }
  Expect({"pack", "m.txt", "m.wad", "--catalogue", catalogue}, 0);
}

// Checking and packing need a picture's header and bytes, never its pixels: a sheet of 144 MiB
// (sparse on disk: its pixels are zero bytes) costs them less than its decoded size.
TEST_F(HostileModel, CheckAndPackReadNoPixels) {
  WriteModel("m.txt", "pistol_points=10:10,10:10,10:10\n");
  WritePictures(Tga32(192, 64, '\x40'));
  const std::string big = Kinds().front();
  WriteFile(dir.file(big + ".tga"), TgaHeader32(6144, 6144));
  fs::resize_file(dir.file(big + ".tga"), 18 + std::uintmax_t(6144) * 6144 * 4);
  Expect({"check", "m.txt", "--catalogue", catalogue}, -1, kFewBytesResidentKiB);
  Expect({"pack", "m.txt", "m.wad", "--catalogue", catalogue, "--force"}, 0, kFewBytesResidentKiB);
}

// Lines that hold nothing cost nothing per line: a description file padded with empty lines of
// every line end reads in a few times its size.
TEST_F(HostileModel, AFloodOfEmptyLinesCostsAboutTheFilesSize) {
  WriteModel("m.txt", "pistol_points=10:10,10:10,10:10\n");
  WritePictures(Tga32(192, 64, '\x40'));
  std::string text = ReadFile(dir.file("m.txt"));
  text += std::string(6u << 20, '\n') + std::string(2u << 20, '\r') + std::string(1u << 20, ' ') +
          "\r\n[Flood]\r\nafter=1\r\n";
  WriteFile(dir.file("m.txt"), text);
  const long fileKiB = static_cast<long>(text.size() >> 10);
  Expect({"show", "m.txt", "--catalogue", catalogue}, 0, 4 * fileKiB + kFewBytesResidentKiB);
  // Saved in place, the flood is kept as every line the writer does not touch.
  Expect({"resave", "m.txt", "m.txt", "--catalogue", catalogue}, 0, 4 * fileKiB + kFewBytesResidentKiB);
  const std::string saved = ReadFile(dir.file("m.txt"));
  EXPECT_GT(saved.size(), text.size() - 4096);
  EXPECT_NE(saved.find("[Flood]\r\nafter=1\r\n"), std::string::npos);
}

// show prints a model's point lists as they are written, not through a value per number: a file of
// points (40 animation kinds x 40 weapon kinds x 255 frames) shows in a few times its size.
TEST_F(HostileModel, ShowOfManyPointsCostsAFewTimesTheFilesSize) {
  const int kinds = 40;
  std::string ini = "[General]\nAnimations=" + std::to_string(kinds) + "\nWeapons=" + std::to_string(kinds) +
                    "\nSuffixN=1\nSuffix0=\n[Animations]\n";
  for (int k = 1; k <= kinds; ++k) ini += "A" + std::to_string(k) + "ID=Anim" + std::to_string(k) + "\n";
  ini += "[Weapons]\n";
  for (int k = 1; k <= kinds; ++k) ini += "W" + std::to_string(k) + "ID=weapon" + std::to_string(k) + "\n";
  WriteFile(dir.file("many.ini"), ini);
  std::string text = "[Model]\nname=Many\n";
  for (int a = 1; a <= kinds; ++a) {
    text += "[Anim" + std::to_string(a) + "Anim]\nresource=s\nmask=N/A\nframes=255\n";
    for (int w = 1; w <= kinds; ++w) {
      text += "weapon" + std::to_string(w) + "_points=";
      for (int f = 0; f < 255; ++f) text += (f ? "," : "") + std::to_string(f % 64) + ":" + std::to_string(f * 7 % 64);
      text += "\n";
    }
  }
  WriteFile(dir.file("many.txt"), text);
  const long fileKiB = static_cast<long>(text.size() >> 10);
  Expect({"show", "many.txt", "--catalogue", dir.file("many.ini")}, 0, 10 * fileKiB + kFewBytesResidentKiB);
}

}  // namespace
