/*
 * Steps the preview through an animation's frames and finds the animation and grip point selected.
 * All of it works on the indices in PreviewState, which the lookups check against the model on
 * each call, so an outdated selection gives nullptr.
 */
#include "preview/Playback.h"

#include <algorithm>

namespace vesmer {

bool PlaybackTick(PreviewState& state, const TModelAnimation& animation) {
  const int frames = EffectiveFrames(animation);
  state.WaitTicks = static_cast<std::uint8_t>(state.WaitTicks + 1);  // wraps from 255 to 0
  // With a delay of 3, ticks 1 and 2 return here and the third steps. With 300 the byte wraps to 0
  // first, and 0 % 300 is 0, so the step comes after 256 ticks.
  if (state.WaitTicks % EffectiveWaitCount(animation) != 0) return false;
  state.WaitTicks = 0;
  state.CurrentFrame += state.PlayingBackward ? -1 : 1;
  if (state.CurrentFrame < 0) {
    state.CurrentFrame = 0;
    state.PlayingBackward = false;
  } else if (state.CurrentFrame >= frames) {
    // ">=": a frame left beyond a sheet that became shorter ends the pass as well.
    if (animation.BackAnim == 1) {
      // With 3 frames, stepping from 2 reaches 3 and is set back to 2, which shows the end frame a
      // second time before 1 follows.
      state.CurrentFrame = frames - 1;
      state.PlayingBackward = true;
    } else {
      state.CurrentFrame = 0;
      state.PlayingBackward = false;
    }
  }
  return true;
}

int ClampFrame(int value, const TModelAnimation& animation) {
  return std::clamp(value, 0, EffectiveFrames(animation) - 1);
}

TModelAnimation* CurrentAnimation(TModel& model, const PreviewState& state) {
  if (state.CurrentAnimation < 0 || static_cast<std::size_t>(state.CurrentAnimation) >= model.Animations.size())
    return nullptr;
  return &model.Animations[state.CurrentAnimation];
}

const TPoint* CurrentPoint(const TModel& model, const PreviewState& state) {
  if (state.CurrentAnimation < 0 || static_cast<std::size_t>(state.CurrentAnimation) >= model.Animations.size())
    return nullptr;
  const TModelAnimation& a = model.Animations[state.CurrentAnimation];
  if (state.CurrentWeapon < 0 || static_cast<std::size_t>(state.CurrentWeapon) >= a.Points.size()) return nullptr;
  const auto& points = a.Points[state.CurrentWeapon];
  if (state.CurrentFrame < 0 || static_cast<std::size_t>(state.CurrentFrame) >= points.size()) return nullptr;
  return &points[state.CurrentFrame];
}

TPoint* CurrentPoint(TModel& model, const PreviewState& state) {
  // The cast to const picks the other overload; without it this would call itself. Removing const
  // afterwards is valid because the model came in as non-const.
  return const_cast<TPoint*>(CurrentPoint(static_cast<const TModel&>(model), state));
}

}  // namespace vesmer
