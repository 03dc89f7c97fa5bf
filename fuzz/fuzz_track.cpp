// Any bytes as a sheet, its points and the tracking's settings: following the hand and reading a
// marker must never read outside the picture or the lists, and what they give must keep their word.
// Following: every point set lies within the radius of the point before it in the order visited,
// frames are visited at most once, and a stop names a lost frame. Markers: every point set lies in
// its frame. Either way the list holds at least the frames, and only what was set changed.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <set>

#include "FuzzSupport.h"
#include "track/GripTracking.h"

namespace {

using vesmer::fuzz::Check;

struct Bytes : vesmer::fuzz::ByteReader {
  std::int32_t Int() {
    // Mostly small coordinates near the frame, now and then the ends of the range.
    const std::uint8_t kind = Next();
    if (kind == 255) return std::numeric_limits<std::int32_t>::max();
    if (kind == 254) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(Next()) - 96;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vesmer::fuzz::Quiet();
  Bytes in{data, size};
  const int frames = in.Next() % 6;  // 0 to 5
  const int narrower = in.Next() % 4 == 0 ? in.Next() % 64 : 0;
  const int width = std::max(1, frames * vesmer::kFrameSide - narrower);
  const int height = 1 + in.Next() % 80;
  vesmer::TrackSettings settings;
  settings.Patch = in.Next() % 70;
  settings.Radius = in.Next() % 36 - 1;
  settings.Threshold = in.Next() * 1.1 - 10.0;
  const int start = static_cast<int>(in.Next() % 7) - 1;
  const bool backward = in.Next() & 1;
  vesmer::PointList points(in.Next() % 7);
  for (vesmer::TPoint& p : points) p = {in.Int(), in.Int()};

  // The rest is the pixels, over and over: shapes that repeat from frame to frame.
  vesmer::TTGAFile sheet;
  sheet.Allocate(static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height));
  const std::uint8_t* pixels = in.data;
  const std::size_t count = in.size;
  for (int y = 0; y < height; ++y) {
    vesmer::TGAPixel* row = sheet.Row(y);
    for (int x = 0; x < width; ++x) {
      if (count == 0) break;
      const std::size_t at = (static_cast<std::size_t>(y) * 64 + static_cast<std::size_t>(x % 64)) * 4 % count;
      std::uint8_t px[4];
      for (int b = 0; b < 4; ++b) px[b] = pixels[(at + static_cast<std::size_t>(b)) % count];
      row[x] = {px[0], px[1], px[2], px[3]};
    }
  }
  sheet.Loaded = true;

  const vesmer::TrackResult followed = vesmer::FollowHand(sheet, frames, points, start, backward, settings);
  if (followed.Error.empty()) {
    Check(followed.Failure == vesmer::TrackFailure::None);
    Check(followed.Points.size() >= static_cast<std::size_t>(frames));
    std::set<int> seen;
    const int radius = settings.Radius;
    for (std::size_t i = 0; i < followed.Steps.size(); ++i) {
      const vesmer::TrackStep& s = followed.Steps[i];
      Check(s.Frame >= 0 && s.Frame < frames && seen.insert(s.Frame).second);
      if (s.Status == vesmer::TrackStatus::Set && s.Frame != followed.Start) {
        // Searched around the neighbour frame's point, the one nearer the start.
        const int from = s.Frame > followed.Start ? s.Frame - 1 : s.Frame + 1;
        const vesmer::TPoint before = followed.Points[static_cast<std::size_t>(from)];
        Check(std::llabs(std::int64_t(s.Point.X) - before.X) <= radius &&
              std::llabs(std::int64_t(s.Point.Y) - before.Y) <= radius);
      }
      if (s.Status == vesmer::TrackStatus::Set) {
        Check(followed.Points[static_cast<std::size_t>(s.Frame)] == s.Point);
      } else {
        Check(s.Status == vesmer::TrackStatus::Lost && s.Point == s.Previous);
      }
    }
    if (followed.StoppedAt >= 0) Check(seen.count(followed.StoppedAt) == 1);
  } else {
    Check(followed.Failure != vesmer::TrackFailure::None && followed.Steps.empty());
  }

  const vesmer::TrackResult marked = vesmer::PointsFromMarker(sheet, width, height, frames, points);
  if (marked.Error.empty()) {
    Check(marked.Points.size() >= static_cast<std::size_t>(frames));
    for (const vesmer::TrackStep& s : marked.Steps) {
      Check(s.Frame >= 0 && s.Frame < frames);
      if (s.Status == vesmer::TrackStatus::Set)
        Check(s.Point.X >= 0 && s.Point.X < vesmer::kFrameSide && s.Point.Y >= 0 && s.Point.Y < height);
      else
        Check(marked.Points[static_cast<std::size_t>(s.Frame)] == s.Previous);
    }
  }

  // The found points into an animation of three weapons, one of them without a list.
  vesmer::TModelAnimation animation;
  animation.Frames = static_cast<std::uint8_t>(frames);
  animation.Points = {points, {}, points};
  for (const bool all : {false, true}) {
    const auto lists = vesmer::ApplyFound(animation, 0, all, followed);
    Check(lists.size() == animation.Points.size());
  }
  (void)vesmer::ReportLines(followed);
  (void)vesmer::ReportLines(marked);
  return 0;
}
