#pragma once
// [6] pSounds: the pain and death sound lists, each with its name edit, open button, add button and
// level list. The two halves run the same code over their own controls and list.
#include <QChar>
#include <cstdint>
#include <memory>
#include <string>

#include "model/SoundList.h"
#include "ui/panels/Panel.h"

class QSoundEffect;

namespace vesmer::ui {

class SoundsPanel final : public Panel {
 public:
  SoundsPanel(PanelHost& host, ControlMaker& make, QWidget* client);
  ~SoundsPanel() override;
  TPanel* Frame() const override { return pSounds; }
  // Fills both lists from the model, no row selected.
  void Refresh() override;

  TPanel* pSounds;
  TLabel *Label6, *Label7, *Label16, *Label8, *Label17;
  TSpeedButton *sbAddPain, *sbAddDie, *sbPainOpen, *sbDieOpen;
  TSpeedButton *sbPainPlay, *sbDiePlay;  // play the selected sound (Space in a list does too)
  TListBox *lbPain, *lbDie;
  TEdit *edPainName, *edDieName;
  TComboBox *cbPainLevel, *cbDieLevel;
  FileDialogSpec odWAV;

  // The level names of the catalogue into the two level lists.
  void ShowLevelNames();

  void sbAddPainClick();
  void sbAddDieClick();
  void lbPainClick();
  void lbPainKeyDown(int key, Qt::KeyboardModifiers modifiers);
  void lbDieClick();
  void lbDieKeyDown(int key, Qt::KeyboardModifiers modifiers);
  void sbPainOpenClick();
  void sbDieOpenClick();
  void edPainNameExit();
  void edPainNameKeyPress(QChar key);
  void edDieNameExit();
  void edDieNameKeyPress(QChar key);
  void cbPainLevelChange();
  void cbDieLevelChange();
  void sbPainPlayClick();
  void sbDiePlayClick();
  // The file a sound entry names, found as packing finds it; "" when there is none.
  std::string SoundFile(const std::string& name) const;
  // Whether the last play had a device to play on (false also before any play).
  bool Played() const { return played_; }

 private:
  // One half of the panel: its controls, its remembered selection and its list in the model.
  struct Half {
    TListBox* List;
    TEdit* Name;
    TComboBox* Level;
    std::int32_t& Selected;
    SoundList Sounds;
    bool Pain;
  };
  Half PainHalf();
  Half DieHalf();
  void Changed(const DocumentChange& change) override;
  void Fill(const Half& half);
  // One list from the model, `selected` its selected row (-1: none).
  void ShowList(bool pain, int selected);
  void Select(const Half& half);
  void Rename(const Half& half);
  void Add(const Half& half);
  void Level(const Half& half);
  void Remove(const Half& half);
  void Open(const Half& half);
  void Key(const Half& half, int key);
  void Play(const Half& half);
  std::unique_ptr<QSoundEffect> effect_;
  bool noDeviceSaid_ = false;
  bool played_ = false;
};

}  // namespace vesmer::ui
