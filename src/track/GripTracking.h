#pragma once
// Grip points found instead of placed: by following the hand from frame to frame of a sheet, or from
// a marker picture drawn over the sheet. Each gives a new point list for one weapon kind and says,
// frame by frame, what it did; the window and the command line apply the list (the window as one
// step of the history). Free of widgets.
#include <string>
#include <vector>

#include "model/Model.h"
#include "raster/TGA.h"

namespace vesmer {

using PointList = std::vector<TPoint>;

struct TrackSettings {
  // The defaults come from trying them on drawn figures (the demo model's sheets) and on shapes over
  // noise: a 9-pixel patch holds a hand with a ring of wrist or outline around it, enough to tell it
  // from its neighbours while the body beside it moving otherwise spoils little of the match (a
  // larger patch takes in the torso and misses hands that move against it); a radius of 8 takes the
  // 6-pixel jumps of a jump animation with room; matches of a hand that only changed its pose came
  // out at 19 or less, and of a hand hidden or erased at 34 or more, so 26 lies between the two.

  // The side of the square patch around the point that is looked for again (odd; an even side is
  // taken as the next odd one). 1 to kMaxPatch.
  int Patch = 9;
  // How far from the last frame's point a frame's point is looked for, in pixels each way (a square
  // search). 0 to kMaxRadius.
  int Radius = 8;
  // The poorest match still taken, as the mean difference of a patch pixel (premultiplied colour
  // and alpha, each 0 to 255) from the patch it is matched against, over the pixels that are not
  // clear in both; worse than this stops the tracking. 0 to 255.
  double Threshold = 26.0;

  // A patch as large as a frame, and a hand that moves half a frame between two frames, are the
  // most that means anything; the bounds also keep a whole animation's search to a second or so.
  static constexpr int kMaxPatch = 63;
  static constexpr int kMaxRadius = 32;
};

enum class TrackStatus {
  Set,       // the frame's point was set
  Lost,      // the best match was poor: tracking stopped at this frame (its point kept)
  NoMarker,  // the marker picture has no marker in this frame (its point kept)
  Several,   // the marker picture's opaque pixels in this frame are too far apart to be one marker
};

struct TrackStep {
  int Frame = 0;
  TrackStatus Status = TrackStatus::Set;
  TPoint Point;           // the point set, or the point kept
  TPoint Previous;        // the frame's point before (0:0 where the list had none)
  double Mismatch = 0.0;  // following the hand: the match's mean difference
};

// What an Error is about, for a caller that words it in its own language.
enum class TrackFailure {
  None,
  SheetNotLoaded,
  NoFrames,
  SheetTooNarrow,
  StartOutside,
  BadSettings,
  NothingToFollow,  // every pixel around the start point is clear
  MarkerNotLoaded,
  MarkerSize,    // the marker picture is not of the sheet's size
  MarkerOpaque,  // the marker picture has no transparent pixel
};

struct TrackResult {
  PointList Points;                           // the whole list afterwards, at least `frames` long
  std::vector<TrackStep> Steps;               // the frames visited, in the order visited
  int Start = -1;                             // following the hand: the frame followed from (its step is Set, first)
  int StoppedAt = -1;                         // the first frame where tracking stopped (Lost), -1 when none
  std::string Error;                          // non-empty: nothing was done, and why (a message for the user)
  TrackFailure Failure = TrackFailure::None;  // set with Error
  bool Changed() const;                       // some frame was set to a point other than its old one
};

// Follows the hand from frame `start`'s point through every following frame of the sheet (and, with
// alsoBackward, through every earlier one, from start - 1 down to 0), each frame searched around the
// previous frame's point for the previous frame's patch. Pixels outside a frame count as clear,
// never as the neighbouring frame's; a clear pixel's colour does not matter. Of equal matches the
// smallest move wins. Stops in a direction at the first frame whose best match is poorer than the
// threshold, or holds nothing at all (the hand left the frame); that frame keeps its point, and so
// does every frame beyond it. The start frame is the first step (Set, its own point), then the
// frames after it, then those before it.
// Errors: the sheet not loaded or narrower than frames x 64, start outside 0 to frames - 1,
// settings out of their bounds, nothing but clear pixels around the start point.
TrackResult FollowHand(const TTGAFile& sheet, int frames, const PointList& points, int start, bool alsoBackward,
                       const TrackSettings& settings = {});

// Each frame's point from the marker picture (of the sheet's size): the centre of the frame's opaque
// pixels (alpha 128 or more), rounded. Frames without one keep their point (NoMarker); opaque pixels
// spread wider or higher than kMaxMarkerSide are Several, the point kept. Every frame is a step.
// Errors: the marker not loaded, of another size than the sheet, without a single pixel that is not
// opaque (it must be drawn on a transparent layer); the sheet narrower than frames x 64.
inline constexpr int kMaxMarkerSide = 8;
TrackResult PointsFromMarker(const TTGAFile& marker, int sheetWidth, int sheetHeight, int frames,
                             const PointList& points);

// The found points put into an animation's lists: into `weapon`'s list, or with allWeapons into
// every weapon kind's (each keeps its own points of the frames not set). Each list changed is made
// at least as long as the animation's frames. Returns the lists afterwards (unchanged for a result
// with an Error, or a weapon that has no list).
std::vector<PointList> ApplyFound(const TModelAnimation& animation, int weapon, bool allWeapons,
                                  const TrackResult& result);

// One line per step for the user, such as "frame 3: 41:33" or "frame 7: lost (mismatch 51.2)".
// Nothing for a result with an Error (the Error is the message).
std::vector<std::string> ReportLines(const TrackResult& result);

}  // namespace vesmer
