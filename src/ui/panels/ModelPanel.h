#pragma once
// [1] pModel: the model's header (name, author, description, version), the flag point and angle, and
// the file buttons (open, save, new, pack), which the window binds to its file commands.
#include "ui/commands/HeaderCommands.h"
#include "ui/panels/Panel.h"

namespace vesmer::ui {

class ModelPanel final : public Panel {
 public:
  ModelPanel(PanelHost& host, ControlMaker& make, QWidget* client);
  TPanel* Frame() const override { return pModel; }
  void Refresh() override;

  // The flag point edits show the model's flag point.
  void ShowFlagPoint();

  TPanel* pModel;
  TLabel *Label9, *Label10, *Label11, *Label12, *Label13, *Label14, *Label15;
  TSpeedButton *sbMOpen, *sbMSave, *sbMNew, *sbSaveQVPAK;
  // Down: the mouse and the arrow keys on the preview move the flag point (the window's flag tool).
  TSpeedButton* sbFlagPick;
  TEdit *edMName, *edMAuthor, *edMDescription, *edMVersion;
  TSpinEdit *seMFlagX, *seMFlagY, *seFlagAngle;

  void edMNameExit();
  void edMAuthorExit();
  void edMDescriptionExit();
  void seMFlagXChange();
  void seMFlagYChange();
  void seFlagAngleChange();

 private:
  void Changed(const DocumentChange& change) override;
  void HeaderEdited(TEdit* edit, HeaderText field);
};

}  // namespace vesmer::ui
