/*
 * Derives new point lists from old ones without touching the caller's: each function works on its
 * own copy or a fresh list, and an out-of-range frame yields the list unchanged.
 */
#include "preview/PointTools.h"

#include <algorithm>
#include <cstdint>

#include "platform/Saturated.h"

namespace vesmer {

namespace {
TPoint Moved(TPoint p, int dx, int dy) {
  // Adding in 64 bits lets the sum pass the 32-bit limit before it saturates: 2147483647 + 1 stays
  // 2147483647.
  return {SaturatedInt32(std::int64_t(p.X) + dx), SaturatedInt32(std::int64_t(p.Y) + dy)};
}
bool Has(const PointList& points, int frame) { return frame >= 0 && frame < static_cast<int>(points.size()); }
}  // namespace

PointList CopyToNextFrame(PointList points, int frame) {
  // The first test guards frame + 1 against overflow, as it runs only for a frame below the size.
  if (Has(points, frame) && Has(points, frame + 1))
    points[static_cast<std::size_t>(frame) + 1] = points[static_cast<std::size_t>(frame)];
  return points;
}

PointList CopyToEveryFrame(PointList points, int frame) {
  if (!Has(points, frame)) return points;
  const TPoint p = points[static_cast<std::size_t>(frame)];
  std::fill(points.begin(), points.end(), p);
  return points;
}

PointList ShiftEveryFrame(PointList points, int dx, int dy) {
  for (TPoint& p : points) p = Moved(p, dx, dy);
  return points;
}

PointList CopyWithOffset(const PointList& from, int frames, int dx, int dy) {
  PointList to(static_cast<std::size_t>(std::max(frames, 0)));
  for (std::size_t f = 0; f < to.size(); ++f) to[f] = Moved(f < from.size() ? from[f] : TPoint{}, dx, dy);
  return to;
}

}  // namespace vesmer
