// Packing a full-size model (39 files: 16 sheets of 16320 x 64, two gibs pictures, 20 WAVs of
// 200 KB, the description file) against zlib's compress2 at level 9 over the same bytes on one
// thread. With 4 cores or more, PackModel should take at most 0.4 x the anchor's time.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "archive/PackModel.h"
#include "platform/Messages.h"
#include "support/TgaHeader.h"

namespace fs = std::filesystem;
using namespace vesmer;

namespace {
// Builds the picture in memory as a header followed by four bytes per pixel in TGA's order: blue,
// green, red, alpha. The noise comes from the caller's generator, so the result depends on what
// was drawn from it before.
std::string Tga(int width, int height, std::mt19937& rng) {
  std::string f = vesmer::testing::TgaHeader32(width, height);
  // 18 is the length of a TGA header. Widening width first makes the whole product std::size_t; a
  // 16320 x 64 sheet needs 4,177,920 bytes of pixels.
  f.reserve(18 + std::size_t(width) * height * 4);
  // A figure in every 64-pixel frame over a transparent background, shaded with a little noise,
  // as a drawn sprite sheet is.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const int fx = x % 64 - 32, fy = y - 32, frame = x / 64;
      // An upright ellipse whose limit grows from 200 to 320 over seven frames, so neighbouring
      // frames differ. In the middle row (fy = 0) frame 0 reaches 19 pixels to each side (361 / 2
      // = 180), frame 6 reaches 25 (625 / 2 = 312).
      const bool body = fx * fx / 2 + fy * fy / 4 < 200 + (frame % 7) * 20;
      if (!body) {
        f.append(4, '\0');
        continue;
      }
      const int noise = static_cast<int>(rng() % 6);
      // The sums stay within a byte: blue 8 to 76, green 58 to 136, red 150 to 165. No shade wraps
      // round into a sudden jump.
      f += static_cast<char>(40 + fy + noise);
      f += static_cast<char>(90 + fx + frame % 16);
      f += static_cast<char>(150 + noise * 3);
      f += static_cast<char>(255);
    }
  return f;
}

std::string Wav(std::size_t size, std::mt19937& rng) {
  std::string f = "RIFF\0\0\0\0WAVEfmt ";
  for (std::size_t i = 0; f.size() < size; ++i) {
    const int sample =
        static_cast<int>(60 * std::sin(i * 0.05) + 20 * std::sin(i * 0.31)) + static_cast<int>(rng() % 9);
    // Samples run from about -80 to 88; the mask keeps the low byte, so -3 is stored as 0xFD.
    f += static_cast<char>(sample & 0xFF);
  }
  return f;
}

struct Fixture {
  fs::path dir = fs::temp_directory_path() / ("vesmer-bench-archive-" + std::to_string(std::random_device{}()));
  // Joining an empty name adds the trailing separator, so folder + name is a full path. The
  // members below are built from this one and must stay declared after it.
  std::string folder = (dir / "").string();
  std::string description = folder + "model.txt";
  std::string archive = folder + "out.wad";
  EditorCatalogue catalogue;
  TModel model;
  std::vector<std::string> contents;  // every packed file's bytes, for the anchor
  std::size_t bytes = 0;

  Fixture() {
    fs::create_directories(dir);
    std::mt19937 rng(42);
    // Keeps disk and memory in step: PackModel reads the files, the anchor reads contents, and
    // bytes counts both. The size must be taken before data is moved away.
    auto put = [&](const std::string& name, std::string data) {
      std::ofstream(folder + name, std::ios::binary) << data;
      bytes += data.size();
      contents.push_back(std::move(data));
    };
    put("model.txt", "[Model]\nname=Bench\n");
    const char* kinds[] = {"Stand", "Walk", "Run", "Jump", "Attack", "AimUp", "Pain", "Die"};
    for (const char* id : kinds) catalogue.AnimationKinds.push_back({id, id, 0, true});
    SetDefaultModelData(model, catalogue);
    model.PainCount = 12;
    model.DieCount = 8;
    model.PainSounds.clear();
    model.DieSounds.clear();
    for (int i = 0; i < 20; ++i) {
      std::string name = "sound" + std::to_string(i);
      // The file gets the extension, the model only the bare name. The split at 12 matches
      // PainCount and DieCount above.
      put(name + ".wav", Wav(200 * 1024, rng));
      (i < 12 ? model.PainSounds : model.DieSounds).push_back({name, 1});
    }
    put("gibs.tga", Tga(256, 64, rng));
    put("gibsmask.tga", Tga(256, 64, rng));
    model.GibsResource = "gibs";
    model.GibsMask = "gibsmask";
    // kinds is indexed by the animation's position, so Animations may hold no more entries than
    // kinds.
    for (std::size_t a = 0; a < model.Animations.size(); ++a) {
      put(std::string(kinds[a]) + ".tga", Tga(16320, 64, rng));
      put(std::string(kinds[a]) + "_mask.tga", Tga(16320, 64, rng));
      model.Animations[a].Resource = kinds[a];
      model.Animations[a].Mask = std::string(kinds[a]) + "_mask";
    }
  }
  ~Fixture() {
    std::error_code ec;
    // The error_code overload reports a failed removal without throwing; an exception leaving a
    // destructor would end the program.
    fs::remove_all(dir, ec);
  }
};

// Built on the first call and shared by every benchmark here, so all work on the same bytes; the
// folder goes when the static is destroyed at exit.
Fixture& Model() {
  static Fixture f;
  return f;
}

void Pack(benchmark::State& state, unsigned threads) {
  Fixture& f = Model();
  ScopedMessageSink quiet([](const std::string& m) { std::fprintf(stderr, "%s\n", m.c_str()); });
  for (auto _ : state)
    if (!PackModel(f.description, f.folder, f.catalogue, f.model, f.archive, threads)) state.SkipWithError("failed");
  // Counts input bytes, not archive bytes, so the rate compares directly with the anchor's.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.bytes));
  state.counters["files"] = static_cast<double>(f.contents.size());
  state.counters["cores"] = std::thread::hardware_concurrency();
}

void BM_PackModel_AllCores(benchmark::State& state) { Pack(state, 0); }
void BM_PackModel_OneThread(benchmark::State& state) { Pack(state, 1); }

// The anchor: zlib's compress2 at level 9 over the same files, in memory, on one thread.
void BM_Compress2_Level9_OneThread(benchmark::State& state) {
  Fixture& f = Model();
  std::vector<Bytef> out;
  for (auto _ : state)
    for (const std::string& c : f.contents) {
      // size goes in as the room available and comes back as the compressed length, so it is set
      // afresh for each file. compressBound gives the worst case, so the buffer cannot be too
      // short.
      uLongf size = compressBound(static_cast<uLong>(c.size()));
      out.resize(size);
      if (compress2(out.data(), &size, reinterpret_cast<const Bytef*>(c.data()), static_cast<uLong>(c.size()), 9) !=
          Z_OK)
        state.SkipWithError("compress2 failed");
      benchmark::DoNotOptimize(out.data());
    }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.bytes));
}
}  // namespace

// Real time matters for PackModel: work on other threads would not show in the main thread's CPU
// time. The anchor uses the same clock so the figures compare.
BENCHMARK(BM_Compress2_Level9_OneThread)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_PackModel_OneThread)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_PackModel_AllCores)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK_MAIN();
