#pragma once
// Frame stepping of the preview's playback and the frame/point arithmetic the window's selection
// handlers share, kept free of widgets so it can be tested on its own; the frame count rule
// (EffectiveFrames) is the one the export and the command line use too.
#include <algorithm>
#include <cstdint>

#include "model/Model.h"
#include "preview/PreviewState.h"

namespace vesmer {

// The playback timer's interval: one tick approximates 1/60 s, the unit of an animation's delay.
inline constexpr int kTickMilliseconds = 16;

// The frame count playback and clamping work with: a model file may give 0 frames, which shows
// (and steps) as one frame.
inline int EffectiveFrames(const TModelAnimation& animation) { return animation.Frames == 0 ? 1 : animation.Frames; }
// The delay in ticks; a delay of 0 counts as 1 so the tick never divides by zero.
inline int EffectiveWaitCount(const TModelAnimation& animation) {
  return animation.WaitCount == 0 ? 1 : animation.WaitCount;
}

// The ticks playback holds each frame: the delay, but the tick count is one byte, so a delay past
// 255 steps each time the count wraps, every 256 ticks. What an export's timing follows.
inline int TicksPerFrame(const TModelAnimation& animation) { return std::min(EffectiveWaitCount(animation), 256); }

// One tick of the 16 ms playback timer. Counts the tick and, every WaitCount ticks, steps
// CurrentFrame in the animation's order: 0, 1, ..., N-1, 0, ... forward only, or with BackAnim 1
// 0, 1, ..., N-1, N-1, ..., 1, 0, 0, 1, ... (each end frame shown for two steps).
// Returns true when the frame stepped (a redraw is due), false when only the tick was counted.
bool PlaybackTick(PreviewState& state, const TModelAnimation& animation);

// A typed frame number taken into 0..N-1.
int ClampFrame(int value, const TModelAnimation& animation);

// The grip point of the selected weapon in the shown frame, or nullptr when no animation or
// weapon is selected or the frame has no point (nothing may then be read or written).
TPoint* CurrentPoint(TModel& model, const PreviewState& state);
const TPoint* CurrentPoint(const TModel& model, const PreviewState& state);

// The selected animation, or nullptr when none is selected.
TModelAnimation* CurrentAnimation(TModel& model, const PreviewState& state);

// The delay shown beside the delay's spin edit: WaitCount ticks of 1/60 s in milliseconds. A typed
// value may be any 32-bit number before the edit clamps it, hence 64 bits.
inline std::int64_t DelayMilliseconds(std::int64_t waitCount) { return waitCount * 1000 / 60; }

}  // namespace vesmer
