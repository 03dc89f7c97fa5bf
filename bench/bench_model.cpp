// Reading and writing a large model description file (30 animation kinds x 30 weapon kinds x 255
// frames), beside a plain read of the same bytes into memory: the physical floor for the reader.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "catalogue/EditorCatalogue.h"
#include "model/ModelDescription.h"
#include "platform/FileIO.h"
#include "platform/IniFile.h"

namespace fs = std::filesystem;
using namespace vesmer;

namespace {
struct Fixture {
  EditorCatalogue cat;
  TModel model;
  std::string path;
  std::size_t bytes = 0;
  double plainReadSeconds = 0;

  Fixture() {
    for (int a = 0; a < 30; ++a) cat.AnimationKinds.push_back({"Anim" + std::to_string(a), "", 0, true});
    cat.WeaponKinds.resize(30);
    for (int w = 0; w < 30; ++w) cat.WeaponKinds[w].ID = "weapon" + std::to_string(w);
    // Both catalogue lists are filled first, because the default model is made from them.
    SetDefaultModelData(model, cat);
    for (auto& anim : model.Animations) {
      anim.Resource = "sheet";
      anim.Frames = 255;
      for (auto& points : anim.Points) {
        points.resize(255);
        // Spreads the points over 0 to 63 on both axes, so the numbers vary in value and length:
        // frame 10 gives (10, 70 % 64 = 6).
        for (int f = 0; f < 255; ++f) points[f] = {f % 64, (f * 7) % 64};
      }
    }
    path = (fs::temp_directory_path() / "vesmer-bench-model.txt").string();
    // The file name is fixed, so a file left by an earlier run is removed first; the write then
    // starts from nothing. A missing file is no error here.
    fs::remove(path);
    WriteModelDescription(path, cat, model);
    bytes = fs::file_size(path);
    // The floor, measured in this run on this machine.
    auto start = std::chrono::steady_clock::now();
    const int runs = 50;
    for (int i = 0; i < runs; ++i) benchmark::DoNotOptimize(ReadWholeFile(path));
    // The mean of the runs, in seconds; Report divides by it.
    plainReadSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / runs;
  }
};

// One instance serves all the benchmarks, so they share the file, its size and the plain-read
// time.
Fixture& Data() {
  static Fixture f;
  return f;
}

// Call it after the loop, when the iteration count is complete; start must be taken just before
// the loop. For example, 0.02 s per iteration on a 4,000,000-byte file gives 5 ms_per_MB, and with
// a plain read of 0.002 s x_plain_read is 10. MB means a million bytes here.
void Report(benchmark::State& state, std::chrono::steady_clock::time_point start) {
  const Fixture& f = Data();
  double perIteration =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / state.iterations();
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.bytes));
  state.counters["MB"] = f.bytes / 1e6;
  state.counters["ms_per_MB"] = perIteration * 1e3 / (f.bytes / 1e6);
  state.counters["x_plain_read"] = perIteration / f.plainReadSeconds;
}

void BM_PlainRead(benchmark::State& state) {
  auto start = std::chrono::steady_clock::now();
  for (auto _ : state) benchmark::DoNotOptimize(ReadWholeFile(Data().path));
  Report(state, start);
}

void BM_ParseIni(benchmark::State& state) {
  auto start = std::chrono::steady_clock::now();
  for (auto _ : state) benchmark::DoNotOptimize(IniFile::Load(Data().path));
  Report(state, start);
}

void BM_ReadModelDescription(benchmark::State& state) {
  // Fetched before the clock starts, so building the fixture is not counted in this benchmark.
  Fixture& f = Data();
  // The same model is passed to every read, so from the second iteration on the reader is given
  // one that was already filled.
  TModel m;
  NullProgress progress;
  auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    ReadModelDescription(f.path, f.cat, m, progress);
    benchmark::DoNotOptimize(m);
  }
  Report(state, start);
}

void BM_WriteModelDescription(benchmark::State& state) {
  Fixture& f = Data();
  // A separate file, so the one the reading benchmarks use stays untouched.
  const std::string out = f.path + ".out";
  auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    state.PauseTiming();
    // Each write must find no file, or it would measure the overwriting case that has its own
    // benchmark below.
    fs::remove(out);
    state.ResumeTiming();
    WriteModelDescription(out, f.cat, f.model);
  }
  Report(state, start);
  fs::remove(out);
}

// Saving over the existing file: every key is found and replaced in place.
void BM_WriteModelDescriptionOverExisting(benchmark::State& state) {
  Fixture& f = Data();
  auto start = std::chrono::steady_clock::now();
  // Writes the same catalogue and model the fixture wrote to this path, so the file goes on
  // describing the same data.
  for (auto _ : state) WriteModelDescription(f.path, f.cat, f.model);
  Report(state, start);
}
}  // namespace

// Benchmarks run in the order they are registered; the one that rewrites the shared file comes
// last, after those that read it.
BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseIni)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadModelDescription)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteModelDescription)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteModelDescriptionOverExisting)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
