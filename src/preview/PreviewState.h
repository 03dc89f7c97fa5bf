#pragma once
// The preview's shared state: selection, frame, zoom, playback and the controls guard.
#include <cstdint>

namespace vesmer {

struct PreviewState {
  std::int32_t ZoomFactor = 1;
  std::int32_t CurrentFrame = 0;
  std::uint8_t WaitTicks = 0;
  bool BackgroundIsTGA = false;
  std::int32_t SelectedPain = -1;
  std::int32_t SelectedDie = -1;
  std::int32_t CurrentAnimation = -1;
  std::int32_t CurrentWeapon = -1;
  bool PlayingBackward = false;
  bool UpdatingControls = false;
  // 64 bits: the offset from a point at the edge of the 32-bit range does not fit 32.
  std::int64_t DragOffsetX = 0;
  std::int64_t DragOffsetY = 0;
};

}  // namespace vesmer
