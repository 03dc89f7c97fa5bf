// Decoding TGA files beside stb_image loading the same files, and the memory a load needs.
//   sheet: a 16320 x 64 32-bit sprite sheet (255 frames), the largest a model uses;
//   big:   a 4096 x 4096 24-bit picture, far beyond any background.
// And the first draw of one frame of a freshly loaded sheet, as the first preview after opening a
// model makes it: on its own, and with the load before it, to set beside the load alone.
// Memory is the growth of the process's resident set during one load (the high-water mark is
// reset through /proc/self/clear_refs first), so it counts every allocation, ours and stb's alike;
// "peak/decoded" divides it by the decoded picture's bytes (4 per pixel, as the store holds them).
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <string>

#include "platform/Messages.h"
#include "raster/Canvas.h"
#include "raster/TGA.h"
#include "support/TgaHeader.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_TGA
#include <stb/stb_image.h>

namespace fs = std::filesystem;
using namespace vesmer;

namespace {

struct File {
  std::string path;
  int width, height, depth;
  std::size_t decodedBytes() const { return std::size_t(width) * height * 4; }
};

File Make(const char* name, int width, int height, int depth) {
  File f{(fs::temp_directory_path() / name).string(), width, height, depth};
  const std::string header = vesmer::testing::TgaHeader(2, std::uint16_t(width), std::uint16_t(height),
                                                        std::uint8_t(depth), depth == 32 ? 8 : 32);
  std::string pixels(std::size_t(width) * height * (depth / 8), '\0');
  std::mt19937 rng(1);
  for (auto& c : pixels) c = char(rng());
  std::ofstream(f.path, std::ios::binary) << header << pixels;
  return f;
}

const File& Sheet() {
  static const File f = Make("vesmer-bench-sheet.tga", 16320, 64, 32);
  return f;
}
const File& Big() {
  static const File f = Make("vesmer-bench-big.tga", 4096, 4096, 24);
  return f;
}

long StatusKiB(const char* key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(key, 0) == 0) return std::atol(line.c_str() + std::string(key).size());
  return -1;
}

// The resident-set growth while load runs, in bytes; -1 where the system cannot tell.
double PeakGrowth(const std::function<void()>& load) {
  malloc_trim(0);  // memory freed by earlier loads would otherwise be reused without growing the set
  {
    std::ofstream reset("/proc/self/clear_refs");
    reset << "5";
    if (!reset) return -1;
  }
  const long base = StatusKiB("VmRSS:");
  load();
  const long peak = StatusKiB("VmHWM:");
  return base < 0 || peak < 0 ? -1 : double(peak - base) * 1024;
}

void Report(benchmark::State& state, const File& f, double peak) {
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(f.decodedBytes()));
  state.counters["peak_MB"] = peak / (1 << 20);
  state.counters["peak/decoded"] = peak / double(f.decodedBytes());
}

void Ours(benchmark::State& state, const File& f) {
  ScopedMessageSink quiet([](const std::string&) {});
  auto load = [&] {
    TTGAFile t;
    if (!t.LoadFromFile(f.path)) state.SkipWithError("load failed");
    benchmark::DoNotOptimize(t.Row(0));
  };
  const double peak = PeakGrowth(load);
  for (auto _ : state) load();
  Report(state, f, peak);
}

void Stb(benchmark::State& state, const File& f, int channels) {
  auto load = [&] {
    int w, h, n;
    stbi_uc* data = stbi_load(f.path.c_str(), &w, &h, &n, channels);
    if (!data) state.SkipWithError(stbi_failure_reason());
    benchmark::DoNotOptimize(data);
    stbi_image_free(data);
  };
  const double peak = PeakGrowth(load);
  for (auto _ : state) load();
  Report(state, f, peak);
}

// Frame 200 of the sheet onto a 64 x 64 canvas with the growth bound the fixed-size preview uses;
// with a tint, as the mask is drawn.
void DrawFrame(const TTGAFile& t, Canvas& c, bool tinted) {
  const TTGAFile::TRect frame{200 * 64, 0, 200 * 64 + 63, 63};
  if (tinted)
    t.DrawTintedRectWithin(c, 0, 0, RGBColour(220, 40, 40), frame, 64, 64);
  else
    t.DrawRectWithin(c, 0, 0, frame, 64, 64);
  benchmark::DoNotOptimize(c.Bits());
}

// The first draw alone: each round loads the sheet anew, untimed.
void FirstFrame(benchmark::State& state, bool tinted) {
  ScopedMessageSink quiet([](const std::string&) {});
  std::unique_ptr<TTGAFile> t;
  Canvas c(64, 64, kFuchsia);
  for (auto _ : state) {
    state.PauseTiming();
    t = std::make_unique<TTGAFile>();
    if (!t->LoadFromFile(Sheet().path)) state.SkipWithError("load failed");
    c.Fill();
    state.ResumeTiming();
    DrawFrame(*t, c, tinted);
  }
}

// Load and first draw, timed together: beside BM_Sheet32_Ours, what the draw adds to the load.
void BM_Sheet32_Ours_ThenFirstFrame(benchmark::State& state) {
  ScopedMessageSink quiet([](const std::string&) {});
  Canvas c(64, 64, kFuchsia);
  for (auto _ : state) {
    TTGAFile t;
    if (!t.LoadFromFile(Sheet().path)) state.SkipWithError("load failed");
    DrawFrame(t, c, false);
  }
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(Sheet().decodedBytes()));
}

void BM_Sheet32_Ours(benchmark::State& s) { Ours(s, Sheet()); }
void BM_Sheet32_FirstFrame(benchmark::State& s) { FirstFrame(s, false); }
void BM_Sheet32_FirstFrameTinted(benchmark::State& s) { FirstFrame(s, true); }
void BM_Sheet32_Stb(benchmark::State& s) { Stb(s, Sheet(), 0); }
void BM_Big24_Ours(benchmark::State& s) { Ours(s, Big()); }
void BM_Big24_Stb(benchmark::State& s) { Stb(s, Big(), 0); }
// stb asked for four channels, as our store always has them.
void BM_Big24_Stb_RGBA(benchmark::State& s) { Stb(s, Big(), 4); }

BENCHMARK(BM_Sheet32_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sheet32_Stb)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sheet32_Ours_ThenFirstFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sheet32_FirstFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Sheet32_FirstFrameTinted)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Big24_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Big24_Stb)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Big24_Stb_RGBA)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Every large block comes fresh from the system and goes back when freed, for both readers
  // alike: as in the editor, where a load is a one-off, not a loop reusing the last load's memory.
  mallopt(M_MMAP_THRESHOLD, 256 << 10);
  mallopt(M_TRIM_THRESHOLD, 256 << 10);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ec;
  fs::remove(Sheet().path, ec);
  fs::remove(Big().path, ec);
  return 0;
}
