// EncodeGif alone on an animation's frames, read from a PNG strip (frames of one size side by side,
// as `vesmer-cli export --out X.png` writes them), for bench/gif_vs_anchors.sh to set beside Pillow
// encoding the same frames. The strip is decoded before timing; only the encoding is timed.
//   bench_gif [benchmark flags] STRIP.png FRAMES ZOOM ORDER DELAYS [OUT.gif]
// ORDER and DELAYS are comma lists, one entry per GIF frame: the strip frame shown, and for how
// many hundredths of a second. OUT, when given, receives the GIF the timed runs wrote.
#include <benchmark/benchmark.h>
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "export/Gif.h"
#include "raster/Canvas.h"

using namespace vesmer;

namespace {

std::vector<int> Numbers(const std::string& list) {
  std::vector<int> out;
  std::stringstream in(list);
  for (std::string item; std::getline(in, item, ',');) out.push_back(std::stoi(item));
  return out;
}

// The strip's frames as canvases (blue, green, red), or none when it cannot be read.
std::vector<Canvas> Frames(const std::string& path, int frames) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
  image.format = PNG_FORMAT_BGR;
  std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return {};
  const int width = static_cast<int>(image.width) / frames, height = static_cast<int>(image.height);
  std::vector<Canvas> out;
  for (int f = 0; f < frames; ++f) {
    Canvas c(width, height, 0);
    for (int y = 0; y < height; ++y)
      std::copy_n(pixels.data() + (static_cast<std::size_t>(y) * image.width + std::size_t(f) * width) * 3, width * 3,
                  c.ScanLine(y));
    out.push_back(std::move(c));
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (argc < 6 || argc > 7) {
    std::fprintf(stderr,
                 "usage: bench_gif [benchmark flags] STRIP.png FRAMES ZOOM ORDER DELAYS [OUT.gif]\n"
                 "(bench/gif_vs_anchors.sh runs it on the demo's animations)\n");
    return 2;
  }
  const int frames = std::atoi(argv[2]), zoom = std::atoi(argv[3]);
  const std::vector<Canvas> pictures = Frames(argv[1], frames);
  if (pictures.empty()) {
    std::fprintf(stderr, "bench_gif: cannot read %s\n", argv[1]);
    return 1;
  }
  std::vector<GifShow> shows;
  const std::vector<int> order = Numbers(argv[4]), delays = Numbers(argv[5]);
  for (std::size_t i = 0; i < order.size() && i < delays.size(); ++i) shows.push_back({order[i], delays[i]});

  std::string written;
  benchmark::RegisterBenchmark("EncodeGif",
                               [&](benchmark::State& state) {
                                 for (auto _ : state) {
                                   GifEncoded gif = EncodeGif(pictures, shows, zoom);
                                   if (gif.Bytes.empty()) state.SkipWithError("EncodeGif failed");
                                   written = std::move(gif.Bytes);
                                 }
                                 state.counters["bytes"] = static_cast<double>(written.size());
                               })
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (argc == 7) std::ofstream(argv[6], std::ios::binary) << written;
  return 0;
}
