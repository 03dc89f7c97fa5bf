#include "preview/PointTools.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace vesmer {

namespace {
std::int32_t Moved(std::int32_t v, int d) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t(v) + d, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}
bool Has(const PointList& points, int frame) { return frame >= 0 && frame < static_cast<int>(points.size()); }
}  // namespace

PointList CopyToNextFrame(PointList points, int frame) {
  if (Has(points, frame) && Has(points, frame + 1)) points[static_cast<std::size_t>(frame) + 1] = points[static_cast<std::size_t>(frame)];
  return points;
}

PointList CopyToEveryFrame(PointList points, int frame) {
  if (!Has(points, frame)) return points;
  const TPoint p = points[static_cast<std::size_t>(frame)];
  std::fill(points.begin(), points.end(), p);
  return points;
}

PointList ShiftEveryFrame(PointList points, int dx, int dy) {
  for (TPoint& p : points) p = {Moved(p.X, dx), Moved(p.Y, dy)};
  return points;
}

PointList CopyWithOffset(const PointList& from, int frames, int dx, int dy) {
  PointList to(static_cast<std::size_t>(std::max(frames, 0)));
  for (std::size_t f = 0; f < to.size(); ++f) {
    const TPoint p = f < from.size() ? from[f] : TPoint{};
    to[f] = {Moved(p.X, dx), Moved(p.Y, dy)};
  }
  return to;
}

}  // namespace vesmer
