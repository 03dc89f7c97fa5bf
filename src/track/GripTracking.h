#pragma once
// Grip points found instead of placed: by following the hand from frame to frame of a sheet, or from
// a marker picture drawn over the sheet. Each gives a new point list for one weapon kind and says,
// frame by frame, what it did; the window and the command line apply the list (the window as one
// step of the history). Free of widgets.
#include <string>
#include <vector>

#include "image/TGA.h"
#include "model/Model.h"

namespace vesmer {

using PointList = std::vector<TPoint>;

struct TrackSettings {
  // The side of the square patch around the point that is looked for again (odd; an even side is
  // taken as the next odd one).
  int Patch = 11;
  // How far from the last frame's point a frame's point is looked for, in pixels each way.
  int Radius = 8;
  // The poorest match still taken, as the mean difference of a patch pixel (colour and alpha, each
  // 0 to 255) from the patch it is matched against; worse than this stops the tracking.
  double Threshold = 24.0;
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
  TPoint Point;             // the point set, or the point kept
  double Mismatch = 0.0;    // following the hand: the match's mean difference
};

struct TrackResult {
  PointList Points;               // the whole list afterwards, at least `frames` long
  std::vector<TrackStep> Steps;   // the frames visited, in the order visited
  int StoppedAt = -1;             // the first frame where tracking stopped (Lost), -1 when none
  std::string Error;              // non-empty: nothing was done, and why (a message for the user)
  bool Changed() const;           // some frame was set to a point other than its old one
};

// Follows the hand from frame `start`'s point through every following frame of the sheet (and, with
// alsoBackward, through every earlier one, from start - 1 down to 0), each frame searched around the
// previous frame's point. Pixels outside a frame count as clear, never as the neighbouring frame's.
// Stops in a direction at the first frame whose best match is poorer than the threshold.
TrackResult FollowHand(const TTGAFile& sheet, int frames, const PointList& points, int start, bool alsoBackward,
                       const TrackSettings& settings = {});

// Each frame's point from the marker picture (of the sheet's size): the centre of the frame's opaque
// pixels. Frames without one keep their point.
TrackResult PointsFromMarker(const TTGAFile& marker, int sheetWidth, int sheetHeight, int frames,
                             const PointList& points);

// The found points put into an animation's lists: into `weapon`'s list, or with allWeapons into
// every weapon kind's (each keeps its own points of the frames not set). Returns the lists afterwards.
std::vector<PointList> ApplyFound(const TModelAnimation& animation, int weapon, bool allWeapons,
                                  const TrackResult& result);

// One line per step for the user, such as "frame 3: 41:33" or "frame 7: lost (mismatch 51.2)".
std::vector<std::string> ReportLines(const TrackResult& result);

}  // namespace vesmer
