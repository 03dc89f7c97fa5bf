/*
 * Turns mouse positions into point coordinates and steps a selection through a model, keeping no
 * state between calls. A drag calls DragAnchor once and hands its result to each DraggedPoint,
 * which undoes the same sum. WalkFrom works on a copy of the selection and reports separately when
 * a step has nowhere to go.
 */
#include "preview/Pointing.h"

#include <algorithm>
#include <cstdint>

#include "platform/Saturated.h"
#include "preview/Playback.h"

namespace vesmer {

namespace {
// A zoom below 1 counts as 1, so the division cannot be by zero.
int Div(int v, int zoom) { return v / std::max(zoom, 1); }  // truncates toward zero

// The index is not checked here; WalkFrom rejects a bad one before its first call.
int FramesOf(const TModel& model, int animation) {
  return EffectiveFrames(model.Animations[static_cast<std::size_t>(animation)]);
}
}  // namespace

DragOffset DragAnchor(int x, int y, int zoom, int gripX, int gripY, TPoint point) {
  return {std::int64_t(Div(x, zoom)) + gripX - point.X, std::int64_t(Div(y, zoom)) + gripY - point.Y};
}

TPoint DraggedPoint(int x, int y, int zoom, int gripX, int gripY, DragOffset anchor) {
  // With zoom 2, grip 3 and point 5, a press at 10 gives anchor 5 + 3 - 5 = 3; moving to 16 gives
  // 8 + 3 - 3 = 8, three canvas pixels on.
  return {SaturatedInt32(std::int64_t(Div(x, zoom)) + gripX - anchor.X),
          SaturatedInt32(std::int64_t(Div(y, zoom)) + gripY - anchor.Y)};
}

TPoint Nudged(TPoint p, Nudge direction) {
  switch (direction) {
    case Nudge::Left: p.X = SaturatedInt32(std::int64_t(p.X) - 1); break;
    case Nudge::Up: p.Y = SaturatedInt32(std::int64_t(p.Y) - 1); break;
    case Nudge::Right: p.X = SaturatedInt32(std::int64_t(p.X) + 1); break;
    case Nudge::Down: p.Y = SaturatedInt32(std::int64_t(p.Y) + 1); break;
  }
  return p;
}

WalkResult WalkFrom(const TModel& model, int weaponKinds, Selection from, Walk walk) {
  const int M = static_cast<int>(model.Animations.size());
  const int W = weaponKinds;
  WalkResult r{from};
  // An unusable start comes back unchanged with End still None, so it looks different from
  // reaching either end. A weapon at or above W passes, and the forward steps treat it as the
  // last.
  if (M <= 0 || W <= 0 || from.Animation < 0 || from.Animation >= M || from.Weapon < 0) return r;
  // A reference into the result: fields a case does not assign keep their values from the start.
  Selection& to = r.To;
  const int N = FramesOf(model, from.Animation);
  // A frame carried into another animation: kept when that animation has a frame of that number.
  auto carried = [&](int animation) { return FramesOf(model, animation) > from.Frame ? from.Frame : 0; };
  switch (walk) {
    case Walk::StepBack:
      if (from.Frame > 0) {
        to.Frame = from.Frame - 1;
      } else if (from.Weapon > 0) {
        to.Weapon = from.Weapon - 1;
        to.Frame = N - 1;
      } else if (from.Animation > 0) {
        to.Animation = from.Animation - 1;
        to.Weapon = W - 1;
        to.Frame = FramesOf(model, to.Animation) - 1;
      } else {
        r.End = WalkEnd::AtStart;
      }
      break;
    case Walk::StepOn:
      if (from.Frame < N - 1) {
        to.Frame = from.Frame + 1;
      } else if (from.Weapon < W - 1) {
        to.Weapon = from.Weapon + 1;
        to.Frame = 0;
      } else if (from.Animation >= M - 1) {
        r.End = WalkEnd::AtEnd;
      } else {
        // With two weapons and three frames, animation 0, weapon 1, frame 2 goes to animation 1,
        // weapon 0, frame 0.
        to = {from.Animation + 1, 0, 0};
      }
      break;
    case Walk::NextWeapon: to.Weapon = from.Weapon >= W - 1 ? 0 : from.Weapon + 1; break;
    case Walk::PreviousWeapon:
      // The first weapon wraps to the last in every animation, as the next-weapon key wraps at its end.
      to.Weapon = from.Weapon <= 0 ? W - 1 : from.Weapon - 1;
      break;
    case Walk::PreviousAnimation:
      to.Animation = from.Animation <= 0 ? M - 1 : from.Animation - 1;
      to.Frame = carried(to.Animation);
      break;
    case Walk::NextAnimation:
      to.Animation = from.Animation >= M - 1 ? 0 : from.Animation + 1;
      // Frame 7 carried into an animation of five frames becomes 0, not 4.
      to.Frame = carried(to.Animation);
      break;
  }
  return r;
}

}  // namespace vesmer
