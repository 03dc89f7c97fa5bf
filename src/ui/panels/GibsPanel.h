#pragma once
// [5] pGibs: the gibs picture (iGibs in ScrollBox1) and its mask, how many pieces there are and the
// unique piece.
#include <QChar>
#include <string>

#include "ui/panels/Panel.h"

namespace vesmer::ui {

class GibsPanel final : public Panel {
 public:
  GibsPanel(PanelHost& host, ControlMaker& make, QWidget* client);
  TPanel* Frame() const override { return pGibs; }
  void Refresh() override;

  TPanel* pGibs;
  TLabel *Label18, *Label19, *Label20, *Label21;
  TScrollBox* ScrollBox1;
  TPreviewImage* iGibs;
  TEdit *edGibsFile, *edGibsMask, *edGibsOnce;
  TSpeedButton *sbGibsFileOpen, *sbGibsMaskOpen;
  TCheckBox* cbGibsOnce;
  TSpinEdit* seGibsCount;

  void edGibsFileExit();
  void sbGibsFileOpenClick();
  void edGibsMaskExit();
  void sbGibsMaskOpenClick();
  void cbGibsOnceClick();
  void cbGibsOnceKeyDown(int key, Qt::KeyboardModifiers modifiers);
  void seGibsCountChange();
  void seGibsCountExit();
  void edGibsOnceExit();
  // A picture dropped on the panel: into the mask when dropped on the mask's edit, button or label.
  void DropPicture(const std::string& path, const QWidget* under);

 private:
  void Changed(const DocumentChange& change) override;
  void PictureEdited(bool mask);
  // The gibs picture or mask as the model names it, reloaded when it is an existing file (emptied
  // when it names none), its edit and the preview.
  void ShowPicture(bool mask);
  void ShowOnce();
};

}  // namespace vesmer::ui
