// Grip points found by following the hand through a sheet, or read from a marker picture; and the
// found points put into an animation's lists.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "raster/TGA.h"
#include "raster/TgaFiles.h"
#include "support/TempDir.h"
#include "track/GripTracking.h"
#include "track/HandSheets.h"

namespace vesmer {

void PrintTo(const TPoint& p, std::ostream* os) { *os << p.X << ":" << p.Y; }

namespace {

using testing::Backdrop;
using testing::HandSheet;
using testing::Path;
using testing::Px;

// Steps of every direction, up to the default radius of 8 each way.
const std::vector<TPoint> kSteps = {{3, 0}, {0, -2}, {5, 4}, {-8, 0}, {0, 8}, {-1, -1}, {2, -7}, {1, 1}};

std::vector<int> FramesVisited(const TrackResult& r) {
  std::vector<int> frames;
  for (const TrackStep& s : r.Steps) frames.push_back(s.Frame);
  return frames;
}

TEST(FollowHand, FindsTheExactPointsOverAnyBackdrop) {
  const std::vector<TPoint> hands = Path({20, 30}, 9, kSteps);
  for (Backdrop backdrop : {Backdrop::Clear, Backdrop::ClearColour, Backdrop::Noise, Backdrop::StaticNoise}) {
    SCOPED_TRACE(static_cast<int>(backdrop));
    const TTGAFile sheet = HandSheet(hands, backdrop);
    // Only the start frame's point is given: the others read as 0:0 and the list grows to 9.
    const TrackResult r = FollowHand(sheet, 9, {hands[0]}, 0, false);
    ASSERT_EQ(r.Error, "");
    EXPECT_EQ(r.Points, hands);
    EXPECT_EQ(r.StoppedAt, -1);
    EXPECT_EQ(r.Start, 0);
    EXPECT_EQ(FramesVisited(r), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    for (const TrackStep& s : r.Steps) {
      EXPECT_EQ(s.Status, TrackStatus::Set) << s.Frame;
      EXPECT_EQ(s.Previous, (s.Frame == 0 ? hands[0] : TPoint{})) << s.Frame;
      if (backdrop == Backdrop::Clear || backdrop == Backdrop::ClearColour) {
        EXPECT_EQ(s.Mismatch, 0.0) << s.Frame;
      }
    }
    EXPECT_TRUE(r.Changed());
  }
}

TEST(FollowHand, FollowsAHandThatChangesSlowly) {
  // Lighter by 8 in every frame: each frame is close to the one before, though the last is far from
  // the first.
  const std::vector<TPoint> hands = Path({20, 30}, 12, {{2, 1}, {1, 0}, {0, 1}});
  const TrackResult r = FollowHand(HandSheet(hands, Backdrop::Clear, {}, 8), 12, {hands[0]}, 0, false);
  ASSERT_EQ(r.Error, "");
  EXPECT_EQ(r.StoppedAt, -1);
  EXPECT_EQ(r.Points, hands);
}

TEST(FollowHand, BackwardFromTheMiddleAndOnlyWhenAsked) {
  const std::vector<TPoint> hands = Path({40, 20}, 8, kSteps);
  const TTGAFile sheet = HandSheet(hands);
  PointList given(8, TPoint{1, 1});
  given[5] = hands[5];

  const TrackResult both = FollowHand(sheet, 8, given, 5, true);
  ASSERT_EQ(both.Error, "");
  EXPECT_EQ(both.Points, hands);
  EXPECT_EQ(FramesVisited(both), (std::vector<int>{5, 6, 7, 4, 3, 2, 1, 0}));

  const TrackResult forward = FollowHand(sheet, 8, given, 5, false);
  EXPECT_EQ(FramesVisited(forward), (std::vector<int>{5, 6, 7}));
  for (int f = 0; f < 5; ++f) EXPECT_EQ(forward.Points[f], (TPoint{1, 1})) << f;

  // From the last frame forward there is nothing to follow, and nothing is changed.
  given[7] = hands[7];
  const TrackResult last = FollowHand(sheet, 8, given, 7, false);
  EXPECT_EQ(FramesVisited(last), (std::vector<int>{7}));
  EXPECT_FALSE(last.Changed());
}

TEST(FollowHand, StopsWhereTheHandIsHiddenAndLeavesTheFramesBeyond) {
  const std::vector<TPoint> hands = Path({20, 20}, 9, {{2, 1}});
  const PointList given(9, TPoint{5, 6});
  struct Case {
    const char* what;
    TTGAFile sheet;
  };
  std::vector<Case> cases;
  cases.push_back({"hand missing", HandSheet(hands, Backdrop::Clear, {4})});
  cases.push_back({"hand missing over noise", HandSheet(hands, Backdrop::Noise, {4})});
  // Covered by something opaque of another colour, such as the body turned in front of it.
  TTGAFile covered = HandSheet(hands);
  for (int y = 10; y < 40; ++y)
    for (int x = 15; x < 45; ++x) covered.Row(y)[4 * kFrameSide + x] = Px(200, 200, 200);
  cases.push_back({"hand covered", std::move(covered)});

  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (bool backward : {false, true}) {
      PointList from = given;
      const int start = backward ? 7 : 1;
      from[static_cast<std::size_t>(start)] = hands[static_cast<std::size_t>(start)];
      const TrackResult r = FollowHand(c.sheet, 9, from, start, backward);
      ASSERT_EQ(r.Error, "");
      EXPECT_EQ(r.StoppedAt, 4);
      ASSERT_FALSE(r.Steps.empty());
      const TrackStep& lost = r.Steps.back();
      EXPECT_EQ(lost.Frame, 4);
      EXPECT_EQ(lost.Status, TrackStatus::Lost);
      EXPECT_EQ(lost.Point, given[4]);
      EXPECT_GT(lost.Mismatch, TrackSettings{}.Threshold);
      EXPECT_EQ(r.Points[4], given[4]);
      if (backward) {
        // Forward from 7 reaches 8; backward from 7 stops at 4, and 0 to 3 are untouched.
        EXPECT_EQ(FramesVisited(r), (std::vector<int>{7, 8, 6, 5, 4}));
        for (int f = 5; f < 9; ++f) EXPECT_EQ(r.Points[f], hands[f]) << f;
        for (int f = 0; f < 4; ++f) EXPECT_EQ(r.Points[f], given[f]) << f;
      } else {
        EXPECT_EQ(FramesVisited(r), (std::vector<int>{1, 2, 3, 4}));
        for (int f = 1; f < 4; ++f) EXPECT_EQ(r.Points[f], hands[f]) << f;
        for (int f = 5; f < 9; ++f) EXPECT_EQ(r.Points[f], given[f]) << f;
      }
    }
  }
}

TEST(FollowHand, OfEqualMatchesTheSmallestMoveWins) {
  // A stripe across the whole frame, 2 pixels lower each frame: every sideways move matches as
  // well as none, so the point only goes down.
  TTGAFile sheet;
  sheet.Allocate(4 * kFrameSide, kFrameSide);
  for (int f = 0; f < 4; ++f)
    for (int y = 10 + 2 * f; y < 13 + 2 * f; ++y)
      for (int x = 0; x < kFrameSide; ++x) sheet.Row(y)[f * kFrameSide + x] = Px(50, 90 + 20 * (y - 10 - 2 * f), 30);
  const TrackResult r = FollowHand(sheet, 4, {{30, 11}}, 0, false);
  ASSERT_EQ(r.Error, "");
  EXPECT_EQ(r.Points, (PointList{{30, 11}, {30, 13}, {30, 15}, {30, 17}}));
}

TEST(FollowHand, AFrameNeverSeesItsNeighboursPixels) {
  // The hand rides a frame edge, cut by it alike in every frame; just over that edge, the
  // neighbouring frame holds something bright, different in every frame, that a patch reaching
  // over the edge would take in.
  for (bool right : {true, false}) {
    SCOPED_TRACE(right ? "right edge" : "left edge");
    const int x = right ? 62 : 1;
    const std::vector<TPoint> hands = {{x, 20}, {x, 23}, {x, 27}, {x, 22}, {x, 20}};
    TTGAFile sheet = HandSheet(hands);
    for (int f = 0; f < 5; ++f)
      for (int y = 0; y < kFrameSide; ++y)
        for (int c = 0; c < 4; ++c)
          sheet.Row(y)[f * kFrameSide + (right ? c : kFrameSide - 1 - c)] = Px(40 * f, 255, 255 - 60 * c);
    const TrackResult r = FollowHand(sheet, 5, {hands[0]}, 0, false);
    ASSERT_EQ(r.Error, "");
    EXPECT_EQ(r.Points, hands);
    for (const TrackStep& s : r.Steps) EXPECT_EQ(s.Mismatch, 0.0) << s.Frame;

    // Around a point just past the edge lie only the neighbour's pixels: nothing to follow.
    PointList past(5);
    past[2] = {right ? 69 : -6, 20};
    EXPECT_NE(FollowHand(sheet, 5, past, 2, true).Error.find("nothing to follow"), std::string::npos);
  }

  // A hand that leaves the frame is lost where it is gone, even when any match is taken.
  const std::vector<TPoint> leaving = {{56, 30}, {60, 30}, {64, 30}, {69, 30}};
  TrackSettings lenient;
  lenient.Threshold = 255;
  const TrackResult out = FollowHand(HandSheet(leaving), 4, {leaving[0]}, 0, false, lenient);
  ASSERT_EQ(out.Error, "");
  EXPECT_EQ(out.StoppedAt, 3);
  EXPECT_EQ(out.Steps.back().Status, TrackStatus::Lost);
  EXPECT_EQ(out.Points[3], (TPoint{}));
}

TEST(FollowHand, RefusesWhatItCannotFollow) {
  const std::vector<TPoint> hands = Path({20, 20}, 3, {{1, 0}});
  const TTGAFile sheet = HandSheet(hands);
  TTGAFile none;
  auto with = [](auto change) {
    TrackSettings s;
    change(s);
    return s;
  };
  struct Case {
    const char* what;
    const TTGAFile& sheet;
    int frames;
    PointList points;
    int start;
    TrackSettings settings;
    const char* said;
  };
  const std::vector<Case> cases = {
      {"no sheet", none, 3, {hands[0]}, 0, {}, "not loaded"},
      {"sheet too narrow", sheet, 4, {hands[0]}, 0, {}, "192 pixels wide, too narrow for 4 frames"},
      {"no frames", sheet, 0, {}, 0, {}, "no frames"},
      {"start before 0", sheet, 3, {hands[0]}, -1, {}, "frames are 0 to 2"},
      {"start past the last", sheet, 3, {hands[0]}, 3, {}, "frames are 0 to 2"},
      {"start point in a clear spot", sheet, 3, {{50, 50}}, 0, {}, "nothing to follow around the point 50:50"},
      {"start point missing from the list", sheet, 3, {hands[0]}, 2, {}, "point 0:0 of frame 2"},
      {"start point at the top of the range", sheet, 3, {{INT_MAX, INT_MAX}}, 0, {}, "nothing to follow"},
      {"start point at the bottom of the range", sheet, 3, {{INT_MIN, INT_MIN}}, 0, {}, "nothing to follow"},
      {"patch 0", sheet, 3, {hands[0]}, 0, with([](TrackSettings& s) { s.Patch = 0; }), "patch"},
      {"patch past the most", sheet, 3, {hands[0]}, 0, with([](TrackSettings& s) { s.Patch = 64; }), "patch"},
      {"radius below 0", sheet, 3, {hands[0]}, 0, with([](TrackSettings& s) { s.Radius = -1; }), "radius"},
      {"radius past the most", sheet, 3, {hands[0]}, 0, with([](TrackSettings& s) { s.Radius = 33; }), "radius"},
      {"threshold below 0", sheet, 3, {hands[0]}, 0, with([](TrackSettings& s) { s.Threshold = -1; }), "threshold"},
      {"threshold not a number",
       sheet,
       3,
       {hands[0]},
       0,
       with([](TrackSettings& s) { s.Threshold = std::nan(""); }),
       "threshold"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TrackResult r = FollowHand(c.sheet, c.frames, c.points, c.start, true, c.settings);
    EXPECT_NE(r.Error.find(c.said), std::string::npos) << r.Error;
    EXPECT_NE(r.Failure, TrackFailure::None);  // what the window words in its own language
    EXPECT_TRUE(r.Steps.empty());
    EXPECT_TRUE(ReportLines(r).empty());
  }
  // The largest settings still find the hand (an even patch taken as the next odd side).
  const TrackResult largest = FollowHand(sheet, 3, {hands[0]}, 0, false, with([](TrackSettings& s) {
                                           s.Patch = 62;
                                           s.Radius = TrackSettings::kMaxRadius;
                                         }));
  EXPECT_EQ(largest.Error, "");
  EXPECT_EQ(largest.Points, hands);
}

// The demo model's figure, drawn with its arm to the hand: following the hand from the first frame
// with the default settings gives back the points the drawing used, also where the body leans
// (Attack) or the figure crouches and rises (Jump).
TEST(FollowHand, FindsTheDemoFiguresHands) {
  struct Case {
    const char* sheet;
    PointList hands;
  };
  const std::vector<Case> cases = {
      {"walk", {{41, 34}, {41, 33}, {41, 34}, {41, 33}}},
      {"run", {{43, 33}, {43, 31}, {43, 33}, {43, 31}}},
      {"jump", {{41, 35}, {41, 29}, {41, 26}}},
      {"attack", {{41, 33}, {38, 32}, {40, 33}}},
      {"aimdown", {{41, 42}, {41, 43}}},
      {"fall", {{43, 27}, {43, 25}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sheet);
    TTGAFile sheet;
    ASSERT_TRUE(sheet.LoadFromFile(std::string(VESMER_DEMO_DIR "/") + c.sheet + ".tga"));
    const int frames = static_cast<int>(c.hands.size());
    const TrackResult r = FollowHand(sheet, frames, {c.hands[0]}, 0, false);
    ASSERT_EQ(r.Error, "");
    EXPECT_EQ(r.Points, c.hands);
    PointList last(c.hands.size());
    last.back() = c.hands.back();
    const TrackResult back = FollowHand(sheet, frames, last, frames - 1, true);
    ASSERT_EQ(back.Error, "");
    EXPECT_EQ(back.Points, c.hands);
  }
}

// A marker picture of 6 frames: a pixel, a blob with a faint halo, none, two dots apart, a blob
// whose centre lies halfway (rounded up), a pixel in the frame's last column.
TTGAFile Markers(int width = 6 * kFrameSide, int height = kFrameSide) {
  TTGAFile m;
  m.Allocate(static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height));
  auto put = [&](int frame, int x, int y, int alpha) { m.Row(y)[frame * kFrameSide + x] = Px(255, 0, 0, alpha); };
  put(0, 10, 20, 255);
  for (int y = 39; y <= 43; ++y)
    for (int x = 29; x <= 33; ++x) put(1, x, y, x >= 30 && x <= 32 && y >= 40 && y <= 42 ? 200 : 127);
  put(1, 45, 41, 100);  // far off, but too faint to count
  put(3, 5, 5, 255);
  put(3, 20, 5, 255);
  put(4, 10, 10, 128);
  put(4, 11, 10, 128);
  put(4, 10, 11, 128);
  put(4, 11, 11, 128);
  put(5, 63, 0, 255);
  return m;
}

TEST(PointsFromMarker, EachFramesMarkerCentreOrItsPointKept) {
  const PointList given = {{1, 1}, {2, 2}, {3, 3}, {4, 4}};  // shorter than the 6 frames
  const TrackResult r = PointsFromMarker(Markers(), 6 * kFrameSide, kFrameSide, 6, given);
  ASSERT_EQ(r.Error, "");
  EXPECT_EQ(r.Points, (PointList{{10, 20}, {31, 41}, {3, 3}, {4, 4}, {11, 11}, {63, 0}}));
  std::vector<TrackStatus> statuses;
  for (const TrackStep& s : r.Steps) statuses.push_back(s.Status);
  EXPECT_EQ(statuses, (std::vector<TrackStatus>{TrackStatus::Set, TrackStatus::Set, TrackStatus::NoMarker,
                                                TrackStatus::Several, TrackStatus::Set, TrackStatus::Set}));
  EXPECT_EQ(r.StoppedAt, -1);
  EXPECT_EQ(ReportLines(r),
            (std::vector<std::string>{"frame 0: 10:20 (was 1:1)", "frame 1: 31:41 (was 2:2)",
                                      "frame 2: no marker, 3:3 kept", "frame 3: several markers, 4:4 kept",
                                      "frame 4: 11:11 (was 0:0)", "frame 5: 63:0 (was 0:0)"}));
  // A blob of exactly the widest side is one marker; one pixel more is several.
  TTGAFile wide;
  wide.Allocate(2 * kFrameSide, kFrameSide);
  wide.Row(0)[0] = wide.Row(0)[kMaxMarkerSide - 1] = Px(0, 0, 0);
  wide.Row(0)[kFrameSide] = wide.Row(kMaxMarkerSide)[kFrameSide] = Px(0, 0, 0);
  const TrackResult w = PointsFromMarker(wide, 2 * kFrameSide, kFrameSide, 2, {});
  ASSERT_EQ(w.Steps.size(), 2u);
  EXPECT_EQ(w.Steps[0].Status, TrackStatus::Set);
  EXPECT_EQ(w.Steps[0].Point, (TPoint{4, 0}));
  EXPECT_EQ(w.Steps[1].Status, TrackStatus::Several);
}

TEST(PointsFromMarker, RefusesAMarkerOfAnotherSizeOrWithoutTransparency) {
  testing::TempDir dir;
  // A 24-bit file reads as opaque throughout.
  std::string rgb = testing::TgaHeader(2, 2 * kFrameSide, kFrameSide, 24, 32);
  rgb.append(std::size_t(2) * kFrameSide * kFrameSide * 3, '\x40');
  testing::WriteFile(dir.file("marker24.tga"), rgb);
  TTGAFile file24;
  ASSERT_TRUE(file24.LoadFromFile(dir.file("marker24.tga")));
  // Every pixel at least half opaque: each would count as a marker.
  const TTGAFile halfOpaque = testing::Solid(2 * kFrameSide, kFrameSide, Px(0, 0, 0, 128));
  const TTGAFile none;

  struct Case {
    const char* what;
    const TTGAFile& marker;
    int width, frames;
    const char* said;
  };
  const TTGAFile markers = Markers();
  const std::vector<Case> cases = {
      {"another size", markers, 5 * kFrameSide, 5, "the marker picture is 384 x 64 pixels, the sheet 320 x 64"},
      {"24 bits", file24, 2 * kFrameSide, 2, "transparent layer"},
      {"no pixel below half opaque", halfOpaque, 2 * kFrameSide, 2, "transparent layer"},
      {"not loaded", none, 2 * kFrameSide, 2, "not loaded"},
      {"sheet too narrow", markers, 6 * kFrameSide, 7, "too narrow for 7 frames"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TrackResult r = PointsFromMarker(c.marker, c.width, kFrameSide, c.frames, {{9, 9}});
    EXPECT_NE(r.Error.find(c.said), std::string::npos) << r.Error;
    EXPECT_NE(r.Failure, TrackFailure::None);
    EXPECT_TRUE(r.Steps.empty());
  }
}

TEST(ApplyFound, IntoOneWeaponOrEveryWeaponEachKeepingTheFramesNotSet) {
  TModelAnimation animation;
  animation.Frames = 4;
  animation.Points = {{{1, 1}, {1, 1}, {1, 1}, {1, 1}}, {{2, 2}}, {{3, 3}, {3, 3}, {3, 3}, {3, 3}, {3, 3}}};
  TrackResult found;
  found.Steps = {{1, TrackStatus::Set, {10, 11}, {2, 2}, 0.0},
                 {2, TrackStatus::Set, {12, 13}, {2, 2}, 0.0},
                 {3, TrackStatus::Lost, {2, 2}, {2, 2}, 80.0}};

  const std::vector<PointList> one = ApplyFound(animation, 1, false, found);
  EXPECT_EQ(one[0], animation.Points[0]);
  EXPECT_EQ(one[1], (PointList{{2, 2}, {10, 11}, {12, 13}, {0, 0}}));
  EXPECT_EQ(one[2], animation.Points[2]);

  const std::vector<PointList> every = ApplyFound(animation, 1, true, found);
  EXPECT_EQ(every[0], (PointList{{1, 1}, {10, 11}, {12, 13}, {1, 1}}));
  EXPECT_EQ(every[1], one[1]);
  EXPECT_EQ(every[2], (PointList{{3, 3}, {10, 11}, {12, 13}, {3, 3}, {3, 3}}));

  EXPECT_EQ(ApplyFound(animation, 3, false, found), animation.Points);
  found.Error = "refused";
  EXPECT_EQ(ApplyFound(animation, 1, true, found), animation.Points);
}

TEST(ReportLines, SayWhatEachFrameGot) {
  const std::vector<TPoint> hands = {{20, 20}, {20, 20}, {23, 20}, {23, 20}};
  const TTGAFile sheet = HandSheet(hands, Backdrop::Clear, {3});
  const TrackResult r = FollowHand(sheet, 4, {{20, 20}, {20, 20}, {7, 7}, {8, 8}}, 0, false);
  const std::vector<std::string> lines = ReportLines(r);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "frame 0: 20:20 (start)");
  EXPECT_EQ(lines[1], "frame 1: 20:20");
  EXPECT_EQ(lines[2], "frame 2: 23:20 (was 7:7)");
  EXPECT_EQ(lines[3].rfind("frame 3: lost (mismatch ", 0), 0u) << lines[3];
  EXPECT_NE(lines[3].find("), stopped here; 8:8 kept"), std::string::npos) << lines[3];
  EXPECT_NE(lines[3].find('.'), std::string::npos) << lines[3];
}

}  // namespace
}  // namespace vesmer
