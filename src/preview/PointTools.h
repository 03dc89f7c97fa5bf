#pragma once
// The point tools for one animation and weapon: copy the current point forward or to every frame,
// shift every frame's point, copy one weapon's points to another. Each gives the new list; the
// window applies it (as one step the user can take back). Free of widgets, tested on its own.
#include <vector>

#include "model/Model.h"

namespace vesmer {

using PointList = std::vector<TPoint>;

// The point of frame `frame` copied onto the next frame (nothing after the last frame).
PointList CopyToNextFrame(PointList points, int frame);
// The point of frame `frame` on every frame.
PointList CopyToEveryFrame(PointList points, int frame);
// Every point moved by (dx, dy); sums saturate at the 32-bit range.
PointList ShiftEveryFrame(PointList points, int dx, int dy);
// `from`'s points, each moved by (dx, dy), as many as `frames` (missing ones read as 0:0).
PointList CopyWithOffset(const PointList& from, int frames, int dx, int dy);

}  // namespace vesmer
