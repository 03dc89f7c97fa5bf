// Dragging and nudging grip points, and the key walk through frames, weapons and animations.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "preview/PointTools.h"
#include "preview/Pointing.h"

namespace vesmer {
namespace {

TEST(Drag, MovesByTheMouseInCanvasPixelsWhateverTheGripOffset) {
  // Pressed at (20, 30) on a zoom-2 preview with the point at (12, 20), moved to (27, 40):
  // 27 div 2 - 20 div 2 = 3 and 40 div 2 - 30 div 2 = 5.
  for (TPoint grip : {TPoint{0, 0}, TPoint{10, 12}, TPoint{-7, 40}}) {
    const DragOffset anchor = DragAnchor(20, 30, 2, grip.X, grip.Y, {12, 20});
    EXPECT_EQ(DraggedPoint(27, 40, 2, grip.X, grip.Y, anchor), (TPoint{15, 25})) << grip.X << "," << grip.Y;
    EXPECT_EQ(DraggedPoint(20, 30, 2, grip.X, grip.Y, anchor), (TPoint{12, 20}));
  }
  // Positions left of or above the image truncate toward zero, as the division of the window does.
  const DragOffset anchor = DragAnchor(0, 0, 3, 0, 0, {5, 5});
  EXPECT_EQ(DraggedPoint(-5, -2, 3, 0, 0, anchor), (TPoint{4, 5}));
  // A zoom of 0 never divides: it counts as 1.
  EXPECT_EQ(DraggedPoint(9, 9, 0, 0, 0, DragAnchor(0, 0, 0, 0, 0, {0, 0})), (TPoint{9, 9}));
}

TEST(Drag, PointsFarOutsideTheFrameSaturateInsteadOfWrapping) {
  const DragOffset anchor = DragAnchor(0, 0, 1, 0, 0, {INT_MAX, INT_MIN});
  EXPECT_EQ(DraggedPoint(100, -100, 1, 0, 0, anchor), (TPoint{INT_MAX, INT_MIN}));
  // From the edge, a point moves back by the mouse's way alone, whatever the grip offset.
  const DragOffset edge = DragAnchor(50, 50, 1, 113, 40, {INT_MIN, INT_MAX});
  EXPECT_EQ(DraggedPoint(53, 45, 1, 113, 40, edge), (TPoint{INT_MIN + 3, INT_MAX - 5}));
  EXPECT_EQ(Nudged({INT_MAX, INT_MIN}, Nudge::Right), (TPoint{INT_MAX, INT_MIN}));
  EXPECT_EQ(Nudged({INT_MAX, INT_MIN}, Nudge::Up), (TPoint{INT_MAX, INT_MIN}));
}

TEST(Nudge, OnePixelInEachDirectionWithNoFrameLimit) {
  EXPECT_EQ(Nudged({63, 0}, Nudge::Right), (TPoint{64, 0}));
  EXPECT_EQ(Nudged({0, 0}, Nudge::Left), (TPoint{-1, 0}));
  EXPECT_EQ(Nudged({3, 0}, Nudge::Up), (TPoint{3, -1}));
  EXPECT_EQ(Nudged({3, 7}, Nudge::Down), (TPoint{3, 8}));
}

// Three animations of 3, 6 and 5 frames, two weapons.
TModel ThreeAnimations(std::vector<int> frames = {3, 6, 5}) {
  TModel m;
  for (int n : frames) {
    TModelAnimation a;
    a.Frames = static_cast<std::uint8_t>(n);
    m.Animations.push_back(a);
  }
  return m;
}

struct WalkCase {
  Walk walk;
  Selection from, to;
  WalkEnd end = WalkEnd::None;
};

TEST(KeyWalk, EveryKeyAtTheEndsOfTheSequence) {
  const TModel model = ThreeAnimations();
  const std::vector<WalkCase> cases = {
      {Walk::StepOn, {0, 0, 1}, {0, 0, 2}},
      {Walk::StepOn, {0, 0, 2}, {0, 1, 0}},                  // last frame: next weapon, frame 0
      {Walk::StepOn, {0, 1, 2}, {1, 0, 0}},                  // last frame of the last weapon: next animation
      {Walk::StepOn, {2, 1, 4}, {2, 1, 4}, WalkEnd::AtEnd},  // the very end
      {Walk::StepOn, {2, 0, 4}, {2, 1, 0}},
      {Walk::StepBack, {1, 0, 3}, {1, 0, 2}},
      {Walk::StepBack, {0, 1, 0}, {0, 0, 2}},  // previous weapon at the last frame
      {Walk::StepBack, {2, 0, 0}, {1, 1, 5}},  // previous animation, last weapon, last frame
      {Walk::StepBack, {0, 0, 0}, {0, 0, 0}, WalkEnd::AtStart},
      {Walk::NextWeapon, {1, 0, 3}, {1, 1, 3}},
      {Walk::NextWeapon, {1, 1, 3}, {1, 0, 3}},  // wraps, same frame
      {Walk::PreviousWeapon, {1, 1, 3}, {1, 0, 3}},
      {Walk::PreviousWeapon, {0, 0, 1}, {0, 1, 1}},
      {Walk::PreviousWeapon, {2, 0, 1}, {2, 1, 1}},  // wraps in every animation, not only the first
      {Walk::NextAnimation, {2, 0, 2}, {0, 0, 2}},   // last to first; 3 frames hold frame 2
      {Walk::NextAnimation, {1, 1, 5}, {2, 1, 0}},   // 5 frames do not hold frame 5
      {Walk::NextAnimation, {0, 0, 2}, {1, 0, 2}},
      {Walk::PreviousAnimation, {0, 1, 4}, {2, 1, 4}},  // first to last
      {Walk::PreviousAnimation, {1, 0, 4}, {0, 0, 0}},
  };
  for (const WalkCase& c : cases) {
    const WalkResult r = WalkFrom(model, 2, c.from, c.walk);
    EXPECT_EQ(r.To, c.to) << "walk " << static_cast<int>(c.walk) << " from " << c.from.Animation << "/" << c.from.Weapon
                          << "/" << c.from.Frame;
    EXPECT_EQ(r.End, c.end);
  }
}

TEST(KeyWalk, AnimationsWithoutFramesStepAsOneFrameAndNothingIsEverOutOfRange) {
  const TModel model = ThreeAnimations({0, 1, 0});
  EXPECT_EQ(WalkFrom(model, 1, {0, 0, 0}, Walk::StepOn).To, (Selection{1, 0, 0}));
  EXPECT_EQ(WalkFrom(model, 1, {1, 0, 0}, Walk::StepBack).To, (Selection{0, 0, 0}));
  EXPECT_EQ(WalkFrom(model, 1, {0, 0, 0}, Walk::NextWeapon).To, (Selection{0, 0, 0}));
  // No animations or no weapons: nothing moves.
  EXPECT_EQ(WalkFrom(TModel{}, 2, {0, 0, 0}, Walk::StepOn).To, (Selection{0, 0, 0}));
  EXPECT_EQ(WalkFrom(model, 0, {0, 0, 0}, Walk::NextAnimation).To, (Selection{0, 0, 0}));
}

}  // namespace
}  // namespace vesmer


namespace vesmer {
namespace {

TEST(PointTools, CopyShiftAndCarryPointsWithinTheList) {
  const PointList three = {{1, 2}, {3, 4}, {5, 6}};
  EXPECT_EQ(CopyToNextFrame(three, 0), (PointList{{1, 2}, {1, 2}, {5, 6}}));
  EXPECT_EQ(CopyToNextFrame(three, 2), three) << "nothing after the last frame";
  EXPECT_EQ(CopyToNextFrame(three, 7), three);
  EXPECT_EQ(CopyToEveryFrame(three, 1), (PointList{{3, 4}, {3, 4}, {3, 4}}));
  EXPECT_EQ(CopyToEveryFrame(three, -1), three);
  EXPECT_EQ(ShiftEveryFrame(three, 2, -3), (PointList{{3, -1}, {5, 1}, {7, 3}}));
  EXPECT_EQ(ShiftEveryFrame({{INT_MAX, INT_MIN}}, 5, -5), (PointList{{INT_MAX, INT_MIN}}));
  // Another weapon's list takes the animation's frame count; frames the source lacks read as 0:0.
  EXPECT_EQ(CopyWithOffset(three, 4, 10, 0), (PointList{{11, 2}, {13, 4}, {15, 6}, {10, 0}}));
  EXPECT_EQ(CopyWithOffset(three, 2, 0, 0), (PointList{{1, 2}, {3, 4}}));
}

}  // namespace
}  // namespace vesmer
