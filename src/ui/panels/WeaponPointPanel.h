#pragma once
// [4] pSprite: the shown frame's grip point of the shown weapon as two numbers, the pick button that
// lets the mouse drag it, and the preview itself (ScrollBox2 around Image), whose mouse and keys the
// window hands to its preview tool.
#include "ui/panels/Panel.h"

namespace vesmer::ui {

class WeaponPointPanel final : public Panel {
 public:
  WeaponPointPanel(PanelHost& host, ControlMaker& make, QWidget* client);
  TPanel* Frame() const override { return pSprite; }
  // The point edits show the shown frame's grip point.
  void Refresh() override;

  TPanel* pSprite;
  TLabel* Label27;
  TSpinEdit *seWeapX, *seWeapY;
  TSpeedButton* sbWeapPick;
  TScrollBox* ScrollBox2;
  TPreviewImage* Image;

  void seWeapXChange();
  void seWeapYChange();

 private:
  void Changed(const DocumentChange& change) override;
};

}  // namespace vesmer::ui
