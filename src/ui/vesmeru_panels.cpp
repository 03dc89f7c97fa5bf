// The "Панели" menu (N9 to N14), "Выход" (N7) and the about box (N15).
#include <QAction>

#include "ui/vesmeru.h"
#include "ui/vesmeru_internal.h"

#include "platform/Version.h"
#include "ui/PanelStack.h"

using namespace vesmer;

void TForm1::N7Click() { close(); }

void TForm1::N9Click(QAction* item) {
  // The item's tag is the panel's position in panelList_; its check mark has toggled itself.
  const int t = item->data().toInt();
  if (t < 1 || t > static_cast<int>(panelList_.size())) return;
  const auto index = static_cast<std::size_t>(ui::PanelIndex(static_cast<ui::PanelId>(t)));
  TPanel* panel = panelList_[index];
  panel->setHidden(!panel->isHidden());
  panel->move(panel->isHidden() ? QPoint(0, 0) : panelHomes_[index]);
  RestackPanels();
}

void TForm1::RestackPanels() {
  std::vector<ui::PanelSlot> panels;
  for (const TPanel* p : panelList_) panels.push_back({p->Tag(), p->y(), p->height(), !p->isHidden()});
  const std::vector<int> tops = ui::StackedTops(panels);
  for (std::size_t i = 0; i < panelList_.size(); ++i) panelList_[i]->move(panelList_[i]->x(), tops[i]);
  // The preview's box was sized for where its panel stood: moved down, it must give room back.
  ShowPreviewSizes();
  FitToPanels();
}

void TForm1::N15Click() {
  // Four lines, each ended by line feed and carriage return in that order.
  QString text =
      "Kelvrane\n\rModel Editor\n\r\n\r" +
      Message("AboutCredit", "Vesmer %1: сделано командой разработчиков Vesmer, 2026").arg(vesmer::Version());
  // Started without a catalogue, the editor knows no animation or weapon kinds: the box says why.
  if (!CatalogueFound())
    text += "\n\r\n\r" + Message("AboutNoCatalogue",
                                 "Внимание: каталог не найден (%1), виды анимаций и оружия "
                                 "неизвестны.")
                             .arg(ToQt(CataloguePath()));
  Dialogs().ShowMessage(text);
}
