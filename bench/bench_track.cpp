// Following the hand through a whole animation of 255 frames (the most an animation has), each
// frame's hand moved by up to 3 pixels: on sprite art (a clear backdrop), and on opaque noise, new
// in every frame or the same under a moving hand, where no patch matches exactly and every
// candidate move is worked out further before it is given up. Also the largest search the settings
// allow, on the noise, for one frame pair's worth of work.
#include <benchmark/benchmark.h>

#include "track/GripTracking.h"
#include "track/HandSheets.h"

using namespace vesmer;
using vesmer::testing::Backdrop;

namespace {

constexpr int kFrames = kMaxFrames;

const std::vector<TPoint>& Hands() {
  static const std::vector<TPoint> hands =
      vesmer::testing::Path({32, 32}, kFrames, {{3, 0}, {0, 2}, {-3, -1}, {1, -3}, {-1, 2}});
  return hands;
}

void Follow(benchmark::State& state, Backdrop backdrop, TrackSettings settings, int frames) {
  const TTGAFile sheet = vesmer::testing::HandSheet(Hands(), backdrop);
  const PointList start{Hands()[0]};
  for (auto _ : state) {
    TrackResult r = FollowHand(sheet, frames, start, 0, false, settings);
    benchmark::DoNotOptimize(r.Points.data());
    if (r.StoppedAt >= 0 || !r.Error.empty()) state.SkipWithError("the hand was lost");
  }
  state.counters["frames"] = frames;
}

void BM_FollowClear(benchmark::State& state) { Follow(state, Backdrop::Clear, {}, kFrames); }
void BM_FollowNoise(benchmark::State& state) { Follow(state, Backdrop::Noise, {}, kFrames); }
void BM_FollowStaticNoise(benchmark::State& state) { Follow(state, Backdrop::StaticNoise, {}, kFrames); }
void BM_FollowLargestSearchOnePair(benchmark::State& state) {
  TrackSettings largest;
  largest.Patch = TrackSettings::kMaxPatch;
  largest.Radius = TrackSettings::kMaxRadius;
  largest.Threshold = 255;
  Follow(state, Backdrop::Noise, largest, 2);
}

}  // namespace

BENCHMARK(BM_FollowClear)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FollowNoise)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FollowStaticNoise)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FollowLargestSearchOnePair)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
