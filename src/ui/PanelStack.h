#pragma once
// The six group panels of the window and how the visible ones stack in their columns. Free of
// widgets, so the stacking is tested on its own.
#include <vector>

namespace vesmer::ui {

// A panel's position in the panels menu and in PanelList, counted from 1 as the menu items' tags.
enum class PanelId { Model = 1, Anim, RenderOpts, Sprite, Gibs, Sounds, Frames };
inline int PanelIndex(PanelId id) { return static_cast<int>(id) - 1; }

struct PanelSlot {
  int Column = 1;  // the panel's own tag: 1 left, 2 right
  int Top = 0;
  int Height = 0;
  bool Visible = true;
};

// The panels' tops after re-stacking, in the order given: in each column the visible panels
// close up from firstTop with gap pixels between them; hidden panels keep their tops.
std::vector<int> StackedTops(const std::vector<PanelSlot>& panels, int firstTop = 40, int gap = 8);

}  // namespace vesmer::ui
