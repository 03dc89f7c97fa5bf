/*
 * Gives a model record its starting values and holds two rules for later edits: how the flag angle
 * wraps and how an animation's frames follow its sheet's width.
 */
#include "model/Model.h"

#include <algorithm>

#include "catalogue/EditorCatalogue.h"
#include "platform/Paths.h"

namespace vesmer {

void SetDefaultModelData(TModel& m, const EditorCatalogue& cat) {
  m.Name = "Untitled";
  m.Author = kNoFile;
  m.Description = kNoFile;
  m.Version = 1;
  m.FlagPoint = {0, 0};
  m.FlagAngle = 20;
  m.PainCount = 5;
  // The count includes these placeholders; WriteSounds skips them, so saving an untouched model
  // writes just the terminator.
  m.PainSounds.assign(5, TSoundRec{std::string(kNoFile), 1});
  m.DieCount = 4;
  m.DieSounds.assign(4, TSoundRec{std::string(kNoFile), 1});
  m.GibsResource = kNoFile;
  m.GibsMask = kNoFile;
  m.GibsCount = 0;
  m.GibsOnce = -1;  // no unique piece
  const std::size_t W = cat.WeaponKinds.size();
  m.Animations.assign(cat.AnimationKinds.size(), TModelAnimation{});
  for (TModelAnimation& a : m.Animations) {
    a.Resource = kNoFile;
    a.Mask = kNoFile;
    a.Frames = 1;
    a.WaitCount = 1;
    a.BackAnim = 0;
    // One list per weapon kind with a spare point, and a last empty list, as the editor always made them.
    a.Points.assign(W + 1, std::vector<TPoint>(2));
    a.Points.back().clear();
  }
}

std::int32_t WrappedFlagAngle(std::int32_t angle) {
  if (angle == -1) return 359;
  if (angle == -360 || angle == 360) return 0;
  return angle;
}

int FitFramesToSheet(int sheetWidth, std::uint8_t& frames, std::vector<std::vector<TPoint>>& points) {
  // Integer division drops a partial frame: 200 pixels give 3, and 40 give 0, raised to 1.
  const int count = std::max(1, sheetWidth / kFrameSide);
  // Checked before the cast, as 256 would become 0 in the byte.
  if (count > kMaxFrames) return count;
  frames = static_cast<std::uint8_t>(count);
  for (std::vector<TPoint>& list : points) list.resize(static_cast<std::size_t>(count));
  return count;
}

}  // namespace vesmer
