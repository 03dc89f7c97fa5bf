/*
 * Restacks panels one column at a time: each visible panel takes the column's running top, and the
 * rest keep the top they came with.
 */
#include "ui/PanelStack.h"

namespace vesmer::ui {

std::vector<int> StackedTops(const std::vector<PanelSlot>& panels, int firstTop, int gap) {
  std::vector<int> tops;
  tops.reserve(panels.size());
  for (const PanelSlot& p : panels) tops.push_back(p.Top);
  for (int column : {1, 2}) {
    int y = firstTop;
    for (std::size_t i = 0; i < panels.size(); ++i) {
      if (!panels[i].Visible || panels[i].Column != column) continue;
      // With the default arguments, heights 100 and 50 in one column get tops 40 and 148.
      tops[i] = y;
      y += panels[i].Height + gap;
    }
  }
  return tops;
}

}  // namespace vesmer::ui
