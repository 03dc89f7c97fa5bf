#pragma once
// [2] pAnim: the shown animation's sheet and mask, its frame count (from the sheet's width), its
// delay and its playback order.
#include <QChar>
#include <cstdint>
#include <functional>
#include <string>

#include "ui/panels/Panel.h"

namespace vesmer::ui {

class AnimationPanel final : public Panel {
 public:
  AnimationPanel(PanelHost& host, ControlMaker& make, QWidget* client);
  TPanel* Frame() const override { return pAnim; }
  // Shows the selected animation's properties (no playback stop, no frame reset).
  void Refresh() override;

  TPanel* pAnim;
  TLabel *Label3, *Label22, *Label23, *Label24, *Label25, *lbAnimDelay;
  TEdit *edAnimFile, *edAnimMask, *edAnimFrames;
  TSpeedButton *sbAnimFileOpen, *sbAnimMaskOpen;
  TCheckBox* cbBackAnim;
  TSpinEdit* seAnimDelay;

  void edAnimFileExit();
  void edAnimFileKeyPress(QChar key);
  void sbAnimFileOpenClick();
  void edAnimMaskExit();
  void edAnimMaskKeyPress(QChar key);
  void sbAnimMaskOpenClick();
  void cbBackAnimClick();
  void cbBackAnimExit();
  void cbBackAnimKeyPress(QChar key);
  void seAnimDelayChange();
  // A picture dropped on the panel: into the mask when dropped on the mask's edit, button or label.
  void DropPicture(const std::string& path, const QWidget* under);

 private:
  void Changed(const DocumentChange& change) override;
  // The delay label: waitCount ticks in milliseconds, in the unit the label's caption has.
  void ShowDelay(std::int64_t waitCount);
  // Sheet or mask edit left: the picture's new name into the model, the file into its store.
  void SheetEdited(bool mask);
  // An animation's sheet or mask as the model names it: its picture reloaded when the name is an
  // existing file (emptied when it names none), and the panel and preview when it is the one shown.
  void ShowSheet(int animation, bool mask);
};

// A picture's path into an edit, taken as if chosen in the edit's open dialog, and the file dialog
// for it; shared by the animation and gibs panels.
void PutIntoEdit(PreviewState& preview, TEdit* edit, const std::string& path, const std::function<void()>& exit);
void OpenIntoEdit(PanelHost& host, TEdit* edit, const std::function<void()>& exit);

}  // namespace vesmer::ui
