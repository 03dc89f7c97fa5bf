/*
 * Builds the coordinate edits, the pick button and the preview image, and turns a typed coordinate
 * into a step of the history. The edits' handlers read the current point from the model, replace
 * one coordinate and push a command if the point differs. Refresh goes the other way, from the
 * model into the edits.
 */
#include "ui/panels/WeaponPointPanel.h"

#include "preview/Playback.h"
#include "ui/commands/Commands.h"

namespace vesmer::ui {

WeaponPointPanel::WeaponPointPanel(PanelHost& host, ControlMaker& make, QWidget* client) : Panel(host) {
  pSprite = make.Panel(client, "pSprite", 0, 536, 153, 114, 1);
  Label27 = make.Label(pSprite, "Label27", 9, 1, 143, 13, "[4] Координаты оружия:", true);
  seWeapX = make.Spin(pSprite, "seWeapX", 1, 16, 57, 22, 0, 63, 0);
  seWeapY = make.Spin(pSprite, "seWeapY", 57, 16, 57, 22, 0, 0, 0);
  sbWeapPick = make.Speed(pSprite, "sbWeapPick", 115, 16, 23, 22, Glyph::Pick, "Указать точку вручную", true);
  // The button starts down because GripPointTool::Move does nothing while it is up.
  sbWeapPick->SetDown(true);
  ScrollBox2 = make.Add(new TScrollBox(pSprite, "ScrollBox2"));
  ScrollBox2->setGeometry(2, 45, 68, 68);
  Image = make.Add(new TPreviewImage(nullptr, "Image"));
  Image->setGeometry(0, 0, 64, 64);
  ScrollBox2->SetContent(Image);

  seWeapX->OnChange = Guarded([this] { seWeapXChange(); });
  seWeapY->OnChange = Guarded([this] { seWeapYChange(); });
}

void WeaponPointPanel::Refresh() {
  if (const TPoint* p = CurrentPoint(Model(), Preview())) {
    // seWeapX holds 0 to 63, so a point at X 70 shows as 63; without the flag that 63 could be
    // pushed as an edit.
    GuardScope guard(Preview().UpdatingControls);
    seWeapX->SetValue(p->X);
    seWeapY->SetValue(p->Y);
  }
}

void WeaponPointPanel::Changed(const DocumentChange& c) {
  using What = DocumentChange::What;
  // A point typed here shows already; one moved by the mouse, a key or an undo shows now.
  if ((c.Kind == What::Point && !c.MadeHere) || c.Kind == What::Points) Refresh();
}

void WeaponPointPanel::seWeapXChange() {
  const TPoint* p = CurrentPoint(Model(), Preview());
  if (!p) return;
  const TPoint after{seWeapX->Value(), p->Y};
  if (after != *p)
    host_.Push(new GripPointCommand(host_.Editor(), CurrentPointAt(Preview()), *p, after, PointMove::Edit));
}

void WeaponPointPanel::seWeapYChange() {
  const TPoint* p = CurrentPoint(Model(), Preview());
  if (!p) return;
  // X comes from the model, not from seWeapX: with the point at (70, 5), typing 8 gives (70, 8),
  // not (63, 8).
  const TPoint after{p->X, seWeapY->Value()};
  if (after != *p)
    host_.Push(new GripPointCommand(host_.Editor(), CurrentPointAt(Preview()), *p, after, PointMove::Edit));
}

}  // namespace vesmer::ui
