#pragma once
// The arithmetic of editing grip points on the preview (dragging and nudging) and the walk through
// frames, weapons and animations that the window's keys take. Free of widgets, tested on its own.
#include <cstdint>

#include "model/Model.h"

namespace vesmer {

// Mouse-down on the preview: the offset between the mouse (in canvas pixels, grip offset added)
// and the point. x and y are in the preview's own pixels; zoom is the displayed zoom factor (>= 1).
// The offset is kept in 64 bits: for a point at the edge of the 32-bit range it does not fit 32.
struct DragOffset {
  std::int64_t X = 0;
  std::int64_t Y = 0;
};
DragOffset DragAnchor(int x, int y, int zoom, int gripX, int gripY, TPoint point);
// Mouse move during a drag: where the point goes. The grip offset cancels out against the anchor,
// so the point moves by as many canvas pixels as the mouse did since the mouse-down.
TPoint DraggedPoint(int x, int y, int zoom, int gripX, int gripY, DragOffset anchor);

// One arrow-key nudge: one canvas pixel, whatever the zoom, with no limits but the number's own.
enum class Nudge { Left, Up, Right, Down };
TPoint Nudged(TPoint point, Nudge direction);

// Where in the model the preview stands.
struct Selection {
  int Animation = 0;
  int Weapon = 0;
  int Frame = 0;
  friend bool operator==(const Selection&, const Selection&) = default;
};

enum class Walk {
  StepBack,           // Page Up: previous frame, else previous weapon's last frame, else previous animation
  StepOn,             // Page Down: next frame, else next weapon's frame 0, else next animation
  NextWeapon,         // End: next weapon, from the last back to the first; same frame
  PreviousWeapon,     // Home: previous weapon, from the first to the last; same frame
  PreviousAnimation,  // Insert: previous animation, from the first to the last
  NextAnimation,      // Delete: next animation, from the last to the first
};

enum class WalkEnd { None, AtStart, AtEnd };

struct WalkResult {
  Selection To;
  WalkEnd End = WalkEnd::None;  // the walk would leave the sequence: To is the start, unchanged
};

// One step of the walk from `from` over the model's animations (their frame counts) and
// weaponKinds weapons. A frame kept across a change of animation stays when the new animation has
// more frames than its number, else becomes 0; the frame is not clamped otherwise (the window's
// frame edit does that).
WalkResult WalkFrom(const TModel& model, int weaponKinds, Selection from, Walk walk);

}  // namespace vesmer
