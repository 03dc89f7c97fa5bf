// Decoding a 4096 x 4096 JPEG background with the loader, beside libjpeg-turbo's own plain decode
// of the same bytes into a buffer of its own (the anchor: the loader's goal is within 1.1 x).
//   Loader:     LoadJpeg from memory onto a canvas, as a background load does after reading the file;
//   LoaderFile: the same through LoadBackgroundPicture, the file read included;
//   Libjpeg:    jpeg_read_scanlines into a fresh, uninitialised RGB buffer, nothing else;
//   Canvas:     a 4096 x 4096 canvas made and freed, no decoding: where the loader's excess goes.
// Compare medians: run with --benchmark_repetitions=10 --benchmark_report_aggregates_only=true.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "background/Background.h"
#include "background/JpegFiles.h"

namespace fs = std::filesystem;
using namespace vesmer;

namespace {

constexpr int kSide = 4096;

// Something like a photograph: smooth shading with grain, at a usual quality.
const std::string& Picture() {
  static const std::string jpeg = [] {
    std::vector<std::uint8_t> rgb(std::size_t(kSide) * kSide * 3);
    std::mt19937 rng(7);
    std::size_t i = 0;
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) {
        const int grain = int(rng() % 17) - 8;
        const int r = (x * 255 / kSide + ((x / 64 + y / 64) % 5) * 12) % 256, g = y * 255 / kSide,
                  b = ((x ^ y) >> 4) & 0xFF;
        for (int v : {r, g, b}) rgb[i++] = std::uint8_t(std::clamp(v + grain, 0, 255));
      }
    return testing::EncodeJpeg(kSide, kSide, rgb, {JCS_RGB, 90});
  }();
  return jpeg;
}

const std::string& PictureFile() {
  static const std::string path = [] {
    const std::string p = (fs::temp_directory_path() / "vesmer-bench-background.jpg").string();
    std::ofstream(p, std::ios::binary) << Picture();
    return p;
  }();
  return path;
}

void Report(benchmark::State& state) {
  state.SetItemsProcessed(std::int64_t(state.iterations()) * kSide * kSide);
  state.counters["MB_jpeg"] = double(Picture().size()) / (1 << 20);
}

void BM_Jpeg4096_Loader(benchmark::State& state) {
  const std::string& jpeg = Picture();
  Canvas canvas;
  for (auto _ : state) {
    if (auto error = LoadJpeg(reinterpret_cast<const std::uint8_t*>(jpeg.data()), jpeg.size(), canvas))
      state.SkipWithError(error->c_str());
    benchmark::DoNotOptimize(canvas.Bits());
  }
  Report(state);
}

void BM_Jpeg4096_LoaderFile(benchmark::State& state) {
  const std::string& path = PictureFile();
  Canvas canvas;
  for (auto _ : state) {
    if (auto error = LoadBackgroundPicture(path, canvas)) state.SkipWithError(error->c_str());
    benchmark::DoNotOptimize(canvas.Bits());
  }
  Report(state);
}

void BM_Jpeg4096_Libjpeg(benchmark::State& state) {
  const std::string& jpeg = Picture();
  for (auto _ : state) {
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(jpeg.data()), jpeg.size());
    jpeg_read_header(&cinfo, TRUE);
    jpeg_start_decompress(&cinfo);
    const std::size_t stride = std::size_t(cinfo.output_width) * cinfo.output_components;
    std::unique_ptr<std::uint8_t[]> pixels(new std::uint8_t[stride * cinfo.output_height]);
    while (cinfo.output_scanline < cinfo.output_height) {
      JSAMPROW row = pixels.get() + stride * cinfo.output_scanline;
      jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    benchmark::DoNotOptimize(pixels.get());
  }
  Report(state);
}

// What the canvas alone costs: sized and filled before the first row is decoded (its constructor
// clears and fills every byte), where the anchor writes its buffer only once, while decoding.
void BM_Canvas4096_Construct(benchmark::State& state) {
  for (auto _ : state) {
    Canvas canvas(kSide, kSide, 0);
    benchmark::DoNotOptimize(canvas.Bits());
  }
  state.SetItemsProcessed(std::int64_t(state.iterations()) * kSide * kSide);
}

BENCHMARK(BM_Jpeg4096_Loader)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Jpeg4096_LoaderFile)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Jpeg4096_Libjpeg)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Canvas4096_Construct)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  // Every large block comes fresh from the system and goes back when freed, for the loader and the
  // anchor alike: a background load is a one-off, not a loop reusing the last load's memory.
  mallopt(M_MMAP_THRESHOLD, 256 << 10);
  mallopt(M_TRIM_THRESHOLD, 256 << 10);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ec;
  fs::remove(PictureFile(), ec);
  return 0;
}
