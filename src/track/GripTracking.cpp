#include "track/GripTracking.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/Saturated.h"

namespace vesmer {

namespace {

// A pixel as it is compared: colour premultiplied by alpha, then alpha, so that every clear pixel is
// the same four zeros whatever colour it was stored with.
constexpr int kChannels = 4;

std::uint8_t Premultiplied(std::uint8_t colour, std::uint8_t alpha) {
  return static_cast<std::uint8_t>((colour * alpha + 127) / 255);
}

// The result's list: the given one, at least `frames` long.
PointList Padded(const PointList& points, int frames) {
  PointList out = points;
  if (out.size() < static_cast<std::size_t>(std::max(frames, 0))) out.resize(static_cast<std::size_t>(frames));
  return out;
}

std::string WidthError(const char* what, int width, int frames) {
  return std::string(what) + " is " + std::to_string(width) + " pixels wide, too narrow for " + std::to_string(frames) +
         " frames of " + std::to_string(kFrameSide) + " (" + std::to_string(std::int64_t(frames) * kFrameSide) +
         " pixels)";
}

// A square of side `side` of one frame, premultiplied, whose top-left pixel is (left, top) in the
// frame's own coordinates. What lies outside the frame is clear: the neighbouring frames share the
// sheet's rows, but a frame never sees them. Rows below the frame's 64 belong to no frame either.
class FrameWindow {
 public:
  void Take(const TTGAFile& sheet, int frame, std::int64_t left, std::int64_t top, int side) {
    side_ = side;
    // Room past the last pixel for a whole 16-byte read, of which only the wanted bytes count.
    pixels_.assign(static_cast<std::size_t>(side) * side * kChannels + 16, 0);
    opaque_ = 0;
    const std::int64_t rows = std::min<std::int64_t>(kFrameSide, sheet.Height);
    const std::int64_t x0 = std::max<std::int64_t>(left, 0), x1 = std::min<std::int64_t>(left + side, kFrameSide);
    const std::int64_t y0 = std::max<std::int64_t>(top, 0), y1 = std::min<std::int64_t>(top + side, rows);
    for (std::int64_t y = y0; y < y1; ++y) {
      const TGAPixel* row = sheet.Row(static_cast<int>(y)) + static_cast<std::size_t>(frame) * kFrameSide;
      std::uint8_t* out =
          &pixels_[(static_cast<std::size_t>(y - top) * side + static_cast<std::size_t>(x0 - left)) * kChannels];
      for (std::int64_t x = x0; x < x1; ++x, out += kChannels) {
        const TGAPixel p = row[x];
        out[0] = Premultiplied(p.Red, p.Alpha);
        out[1] = Premultiplied(p.Green, p.Alpha);
        out[2] = Premultiplied(p.Blue, p.Alpha);
        out[3] = p.Alpha;
        opaque_ += p.Alpha != 0;
      }
    }
  }
  const std::uint8_t* Pixel(int x, int y) const {
    return &pixels_[(static_cast<std::size_t>(y) * side_ + static_cast<std::size_t>(x)) * kChannels];
  }
  int Side() const { return side_; }
  bool Empty() const { return opaque_ == 0; }

 private:
  std::vector<std::uint8_t> pixels_;
  int side_ = 0;
  int opaque_ = 0;
};

struct Offset {
  int dx, dy;
};

// Every move within the radius, the smallest first (then upwards, then leftwards, so that the order
// and with it the choice among equal matches is fixed).
std::vector<Offset> MovesByLength(int radius) {
  std::vector<Offset> moves;
  for (int dy = -radius; dy <= radius; ++dy)
    for (int dx = -radius; dx <= radius; ++dx) moves.push_back({dx, dy});
  std::stable_sort(moves.begin(), moves.end(), [](const Offset& a, const Offset& b) {
    return a.dx * a.dx + a.dy * a.dy < b.dx * b.dx + b.dy * b.dy;
  });
  return moves;
}

// The sum of absolute differences of the patch against the area's square at (x, y), or a value at
// least `bound` once it is clear the square cannot beat it (checked row by row).
std::uint32_t Difference(const FrameWindow& patch, const FrameWindow& area, int x, int y, std::uint32_t bound) {
  const int side = patch.Side();
  const int bytes = side * kChannels;
  std::uint32_t sum = 0;
#if defined(__SSE2__)
  // 16 bytes at a time; the row's last 4, 8 or 12 bytes through a mask, so that the next row's
  // bytes read with them count for nothing.
  const int whole = bytes / 16 * 16;
  alignas(16) std::uint8_t keep[16] = {};
  for (int i = 0; i < bytes - whole; ++i) keep[i] = 0xFF;
  const __m128i mask = _mm_load_si128(reinterpret_cast<const __m128i*>(keep));
  for (int row = 0; row < side; ++row) {
    const std::uint8_t* a = patch.Pixel(0, row);
    const std::uint8_t* b = area.Pixel(x, y + row);
    __m128i total = _mm_setzero_si128();
    int i = 0;
    for (; i < whole; i += 16)
      total = _mm_add_epi64(total, _mm_sad_epu8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i)),
                                                _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i))));
    if (i < bytes)
      total =
          _mm_add_epi64(total,
                        _mm_sad_epu8(_mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i)), mask),
                                     _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i)), mask)));
    sum += static_cast<std::uint32_t>(_mm_cvtsi128_si32(total) + _mm_cvtsi128_si32(_mm_srli_si128(total, 8)));
    if (sum >= bound) return sum;
  }
#else
  for (int row = 0; row < side; ++row) {
    const std::uint8_t* a = patch.Pixel(0, row);
    const std::uint8_t* b = area.Pixel(x, y + row);
    std::uint32_t rowSum = 0;
    for (int i = 0; i < bytes; ++i) rowSum += static_cast<std::uint32_t>(std::abs(int(a[i]) - int(b[i])));
    sum += rowSum;
    if (sum >= bound) return sum;
  }
#endif
  return sum;
}

// The mean difference of a channel over the pixels that are not clear in both squares: how much of
// the patch is clear around the hand then does not water the difference down.
double MeanDifference(const FrameWindow& patch, const FrameWindow& area, int x, int y, std::uint32_t sum) {
  const int side = patch.Side();
  int counted = 0;
  for (int row = 0; row < side; ++row)
    for (int col = 0; col < side; ++col)
      counted += patch.Pixel(col, row)[3] != 0 || area.Pixel(x + col, y + row)[3] != 0;
  return counted == 0 ? 0.0 : double(sum) / (double(counted) * kChannels);
}

// Follows the hand from `from` (whose point is in result.Points) frame by frame in direction `step`
// until the end of the frames or a lost match.
void Follow(const TTGAFile& sheet, int frames, int from, int step, const TrackSettings& settings,
            const std::vector<Offset>& moves, TrackResult& result) {
  const int side = settings.Patch;
  const int half = side / 2;
  const int reach = settings.Radius + half;
  FrameWindow patch, area, next;
  TPoint point = result.Points[static_cast<std::size_t>(from)];
  patch.Take(sheet, from, std::int64_t(point.X) - half, std::int64_t(point.Y) - half, side);
  for (int frame = from + step; frame >= 0 && frame < frames; frame += step) {
    area.Take(sheet, frame, std::int64_t(point.X) - reach, std::int64_t(point.Y) - reach, 2 * reach + 1);
    std::uint32_t best = std::numeric_limits<std::uint32_t>::max();
    Offset found{0, 0};
    for (const Offset& m : moves) {
      const std::uint32_t d = Difference(patch, area, settings.Radius + m.dx, settings.Radius + m.dy, best);
      if (d < best) {
        best = d;
        found = m;
        if (d == 0) break;  // nothing later can be better, and later moves are longer
      }
    }
    const int x = settings.Radius + found.dx, y = settings.Radius + found.dy;
    TrackStep s;
    s.Frame = frame;
    s.Previous = result.Points[static_cast<std::size_t>(frame)];
    s.Mismatch = MeanDifference(patch, area, x, y, best);
    const TPoint moved{SaturatedInt32(std::int64_t(point.X) + found.dx),
                       SaturatedInt32(std::int64_t(point.Y) + found.dy)};
    next.Take(sheet, frame, std::int64_t(moved.X) - half, std::int64_t(moved.Y) - half, side);
    // A match with nothing in it is no hand, however little the patch held that it differs from.
    if (s.Mismatch > settings.Threshold || next.Empty()) {
      s.Status = TrackStatus::Lost;
      s.Point = s.Previous;
      result.Steps.push_back(s);
      if (result.StoppedAt < 0) result.StoppedAt = frame;
      return;
    }
    s.Status = TrackStatus::Set;
    s.Point = moved;
    result.Points[static_cast<std::size_t>(frame)] = moved;
    result.Steps.push_back(s);
    point = moved;
    std::swap(patch, next);
  }
}

std::string PointText(TPoint p) { return std::to_string(p.X) + ":" + std::to_string(p.Y); }

// One decimal, whatever the locale (the program's locale may write a comma).
std::string OneDecimal(double v) {
  char buffer[64];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, 1);
  return ec == std::errc() ? std::string(buffer, end) : std::string("?");
}

}  // namespace

bool TrackResult::Changed() const {
  return std::any_of(Steps.begin(), Steps.end(),
                     [](const TrackStep& s) { return s.Status == TrackStatus::Set && s.Point != s.Previous; });
}

TrackResult FollowHand(const TTGAFile& sheet, int frames, const PointList& points, int start, bool alsoBackward,
                       const TrackSettings& settings) {
  TrackResult result;
  result.Points = Padded(points, frames);
  TrackSettings used = settings;
  if (!sheet.Loaded) {
    result.Error = "the animation's sheet is not loaded";
    result.Failure = TrackFailure::SheetNotLoaded;
  } else if (frames < 1) {
    result.Error = "the animation has no frames";
    result.Failure = TrackFailure::NoFrames;
  } else if (std::int64_t(sheet.Width) < std::int64_t(frames) * kFrameSide) {
    result.Error = WidthError("the sheet", sheet.Width, frames);
    result.Failure = TrackFailure::SheetTooNarrow;
  } else if (start < 0 || start >= frames) {
    result.Error = "frame " + std::to_string(start) + " is outside the animation; its frames are 0 to " +
                   std::to_string(frames - 1);
    result.Failure = TrackFailure::StartOutside;
  } else if (settings.Patch < 1 || settings.Patch > TrackSettings::kMaxPatch) {
    result.Error = "the patch side must be 1 to " + std::to_string(TrackSettings::kMaxPatch);
    result.Failure = TrackFailure::BadSettings;
  } else if (used.Radius < 0 || used.Radius > TrackSettings::kMaxRadius) {
    result.Error = "the search radius must be 0 to " + std::to_string(TrackSettings::kMaxRadius);
    result.Failure = TrackFailure::BadSettings;
  } else if (!(used.Threshold >= 0.0 && used.Threshold <= 255.0)) {
    result.Error = "the threshold must be 0 to 255";
    result.Failure = TrackFailure::BadSettings;
  }
  if (!result.Error.empty()) return result;
  if (used.Patch % 2 == 0) ++used.Patch;  // a patch has a middle pixel: the point

  const TPoint origin = result.Points[static_cast<std::size_t>(start)];
  FrameWindow first;
  first.Take(sheet, start, std::int64_t(origin.X) - used.Patch / 2, std::int64_t(origin.Y) - used.Patch / 2,
             used.Patch);
  if (first.Empty()) {
    result.Error = "nothing to follow around the point " + PointText(origin) + " of frame " + std::to_string(start) +
                   ": every pixel there is clear";
    result.Failure = TrackFailure::NothingToFollow;
    return result;
  }
  result.Start = start;
  result.Steps.push_back({start, TrackStatus::Set, origin, origin, 0.0});
  const std::vector<Offset> moves = MovesByLength(used.Radius);
  Follow(sheet, frames, start, +1, used, moves, result);
  if (alsoBackward) Follow(sheet, frames, start, -1, used, moves, result);
  return result;
}

TrackResult PointsFromMarker(const TTGAFile& marker, int sheetWidth, int sheetHeight, int frames,
                             const PointList& points) {
  TrackResult result;
  result.Points = Padded(points, frames);
  if (!marker.Loaded) {
    result.Error = "the marker picture is not loaded";
    result.Failure = TrackFailure::MarkerNotLoaded;
  } else if (marker.Width != sheetWidth || marker.Height != sheetHeight) {
    result.Error = "the marker picture is " + std::to_string(marker.Width) + " x " + std::to_string(marker.Height) +
                   " pixels, the sheet " + std::to_string(sheetWidth) + " x " + std::to_string(sheetHeight) +
                   ": the marker must be of the sheet's size";
    result.Failure = TrackFailure::MarkerSize;
  } else if (frames < 1) {
    result.Error = "the animation has no frames";
    result.Failure = TrackFailure::NoFrames;
  } else if (std::int64_t(sheetWidth) < std::int64_t(frames) * kFrameSide) {
    result.Error = WidthError("the sheet", sheetWidth, frames);
    result.Failure = TrackFailure::SheetTooNarrow;
  }
  if (!result.Error.empty()) return result;

  // Without a single see-through pixel every pixel would be a marker: the picture was not drawn on a
  // layer of its own (a 24-bit TGA reads as opaque throughout).
  bool seeThrough = false;
  for (int y = 0; y < marker.Height && !seeThrough; ++y) {
    const TGAPixel* row = marker.Row(y);
    seeThrough = std::any_of(row, row + marker.Width, [](const TGAPixel& p) { return p.Alpha < 128; });
  }
  if (!seeThrough) {
    result.Error =
        "the marker picture has no transparent pixels: draw the markers on a transparent layer of their "
        "own and save it as a 32-bit TGA with alpha";
    result.Failure = TrackFailure::MarkerOpaque;
    return result;
  }

  const int rows = std::min(kFrameSide, int(marker.Height));
  for (int frame = 0; frame < frames; ++frame) {
    std::int64_t sumX = 0, sumY = 0, count = 0;
    int left = kFrameSide, right = -1, top = kFrameSide, bottom = -1;
    for (int y = 0; y < rows; ++y) {
      const TGAPixel* row = marker.Row(y) + static_cast<std::size_t>(frame) * kFrameSide;
      for (int x = 0; x < kFrameSide; ++x) {
        if (row[x].Alpha < 128) continue;
        sumX += x, sumY += y, ++count;
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
    }
    TrackStep s;
    s.Frame = frame;
    s.Previous = result.Points[static_cast<std::size_t>(frame)];
    s.Point = s.Previous;
    if (count == 0) {
      s.Status = TrackStatus::NoMarker;
    } else if (right - left + 1 > kMaxMarkerSide || bottom - top + 1 > kMaxMarkerSide) {
      s.Status = TrackStatus::Several;
    } else {
      // The mean rounded half up; both sums are of coordinates 0 or more.
      s.Point = {static_cast<std::int32_t>((2 * sumX + count) / (2 * count)),
                 static_cast<std::int32_t>((2 * sumY + count) / (2 * count))};
      result.Points[static_cast<std::size_t>(frame)] = s.Point;
    }
    result.Steps.push_back(s);
  }
  return result;
}

std::vector<PointList> ApplyFound(const TModelAnimation& animation, int weapon, bool allWeapons,
                                  const TrackResult& result) {
  std::vector<PointList> lists = animation.Points;
  if (!result.Error.empty()) return lists;
  for (std::size_t w = 0; w < lists.size(); ++w) {
    if (!allWeapons && static_cast<int>(w) != weapon) continue;
    PointList& list = lists[w];
    if (list.size() < std::size_t{animation.Frames}) list.resize(animation.Frames);
    for (const TrackStep& s : result.Steps) {
      if (s.Status != TrackStatus::Set || s.Frame < 0) continue;
      if (static_cast<std::size_t>(s.Frame) >= list.size()) list.resize(static_cast<std::size_t>(s.Frame) + 1);
      list[static_cast<std::size_t>(s.Frame)] = s.Point;
    }
  }
  return lists;
}

std::vector<std::string> ReportLines(const TrackResult& result) {
  std::vector<std::string> lines;
  if (!result.Error.empty()) return lines;
  for (const TrackStep& s : result.Steps) {
    std::string line = "frame " + std::to_string(s.Frame) + ": ";
    switch (s.Status) {
      case TrackStatus::Set:
        line += PointText(s.Point);
        if (s.Frame == result.Start)
          line += " (start)";
        else if (s.Point != s.Previous)
          line += " (was " + PointText(s.Previous) + ")";
        break;
      case TrackStatus::Lost:
        line += "lost (mismatch " + OneDecimal(s.Mismatch) + "), stopped here; " + PointText(s.Point) + " kept";
        break;
      case TrackStatus::NoMarker: line += "no marker, " + PointText(s.Point) + " kept"; break;
      case TrackStatus::Several: line += "several markers, " + PointText(s.Point) + " kept"; break;
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

}  // namespace vesmer
