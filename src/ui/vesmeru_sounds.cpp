// [6] pSounds: lbPain, lbDie, edPainName, edDieName, sbPainOpen, sbDieOpen, sbAddPain, sbAddDie, cbPainLevel,
// cbDieLevel.
#include "ui/vesmeru.h"
#include "ui/vesmeru_internal.h"

#include "model/SoundList.h"

#include <utility>

using namespace vesmer;
using vesmer::ui::GuardScope;

// One half of the panel: its controls, its remembered selection and its list in the model.
struct TForm1::SoundHalf {
  TListBox* List;
  TEdit* Name;
  TComboBox* Level;
  std::int32_t& Selected;
  SoundList Sounds;
  bool Pain;
};

TForm1::SoundHalf TForm1::PainHalf() {
  return {lbPain, edPainName, cbPainLevel, Preview.SelectedPain, {Model.PainSounds, Model.PainCount}, true};
}
TForm1::SoundHalf TForm1::DieHalf() {
  return {lbDie, edDieName, cbDieLevel, Preview.SelectedDie, {Model.DieSounds, Model.DieCount}, false};
}

namespace {
QString Row(const TSoundRec& entry) { return TForm1::ToQt(entry.FileName) + ':' + QString::number(entry.Level); }
// Levels count from 1; no chosen item is level 0.
std::uint8_t ChosenLevel(const TComboBox* level) { return static_cast<std::uint8_t>(level->ItemIndex() + 1); }
}  // namespace

void TForm1::ShowSoundLists() {
  // A list read from a file may be shorter than its count: only entries that exist are listed.
  for (const SoundHalf& h : {PainHalf(), DieHalf()}) FillSoundList(h);
}

void TForm1::FillSoundList(const SoundHalf& h) {
  h.List->Clear();
  for (int i = 0; i < h.Sounds.Size(); ++i) h.List->AddItem(Row(h.Sounds.Sounds[static_cast<std::size_t>(i)]));
  h.List->SetItemIndex(-1);
}

void TForm1::ShowSounds(bool pain, int selected) {
  // Only the half that changed: the other one's name edit may hold text not yet taken.
  const SoundHalf h = pain ? PainHalf() : DieHalf();
  FillSoundList(h);
  h.Selected = -1;
  if (!h.Sounds.Has(selected)) return;
  h.List->SetItemIndex(selected);
  SoundSelect(h);
}

namespace {
// The list as it is, to be edited into what a step makes of it.
ui::SoundListValue Copy(const SoundList& sounds, int selected) { return {sounds.Sounds, sounds.Count, selected}; }
}  // namespace

void TForm1::SoundSelect(const SoundHalf& h) {
  h.Selected = h.List->ItemIndex();
  if (!h.Sounds.Has(h.Selected)) return;
  const TSoundRec& entry = h.Sounds.Sounds[static_cast<std::size_t>(h.Selected)];
  GuardScope guard(Preview.UpdatingControls);
  h.Level->SetItemIndex(entry.Level - 1);  // level 0, or one past the names, selects none
  h.Name->SetText(ToQt(entry.FileName));
}

void TForm1::SoundRename(const SoundHalf& h) {
  if (!h.Sounds.Has(h.Selected)) return;
  const std::optional<std::string> name = FromQt(h.Name->Text(), true);
  if (!name) return;
  ui::SoundListValue after = Copy(h.Sounds, h.Selected);
  SoundList{after.Sounds, after.Count}.Rename(h.Selected, *name);
  const TSoundRec& now = h.Sounds.Sounds[static_cast<std::size_t>(h.Selected)];
  const TSoundRec& renamed = after.Sounds[static_cast<std::size_t>(h.Selected)];
  if (renamed != now) Push(new ui::SoundEntryCommand(Editor, "Имя звука", h.Pain, h.Selected, now, renamed));
}

void TForm1::SoundAdd(const SoundHalf& h) {
  const std::optional<std::string> name = FromQt(h.Name->Text(), true);
  if (!name) return;
  ui::SoundListValue after = Copy(h.Sounds, -1);
  after.Selected = SoundList{after.Sounds, after.Count}.Add({*name, ChosenLevel(h.Level)});
  if (after.Selected < 0) {
    Dialogs().ShowMessage(Message("SoundListFull", "В списке уже 255 звуков, больше в нём не поместится."));
    return;
  }
  Push(new ui::SoundListCommand(Editor, "Добавление звука", h.Pain, Copy(h.Sounds, h.Selected), std::move(after)));
}

void TForm1::SoundLevel(const SoundHalf& h) {
  ui::SoundListValue after = Copy(h.Sounds, h.Selected);
  if (!SoundList{after.Sounds, after.Count}.SetLevel(h.Selected, ChosenLevel(h.Level))) return;
  // The row shows the entry as it is stored, so the list always shows what a save writes.
  const TSoundRec& now = h.Sounds.Sounds[static_cast<std::size_t>(h.Selected)];
  const TSoundRec& levelled = after.Sounds[static_cast<std::size_t>(h.Selected)];
  if (levelled != now) Push(new ui::SoundEntryCommand(Editor, "Уровень звука", h.Pain, h.Selected, now, levelled));
}

void TForm1::SoundRemove(const SoundHalf& h) {
  const int index = h.List->ItemIndex();
  ui::SoundListValue after = Copy(h.Sounds, -1);
  if (!SoundList{after.Sounds, after.Count}.Remove(index)) return;
  Push(new ui::SoundListCommand(Editor, "Удаление звука", h.Pain, Copy(h.Sounds, index), std::move(after)));
}

void TForm1::SoundOpen(const SoundHalf& h) {
  // The path reaches the model when the edit is left (the selected entry) or added (a new one).
  if (const std::optional<std::string> path = ChooseFile(odWAV, false)) h.Name->SetText(ToQt(*path));
}

void TForm1::SoundKey(const SoundHalf& h, int key) {
  if (key == Qt::Key_Delete) {
    SoundRemove(h);
    return;
  }
  SoundSelect(h);
}

void TForm1::lbPainClick() { SoundSelect(PainHalf()); }
void TForm1::lbDieClick() { SoundSelect(DieHalf()); }
void TForm1::lbPainKeyDown(int key, Qt::KeyboardModifiers) { SoundKey(PainHalf(), key); }
void TForm1::lbDieKeyDown(int key, Qt::KeyboardModifiers) { SoundKey(DieHalf(), key); }
void TForm1::edPainNameExit() { SoundRename(PainHalf()); }
void TForm1::edDieNameExit() { SoundRename(DieHalf()); }
void TForm1::edPainNameKeyPress(QChar key) {
  if (key == QChar(13)) edPainNameExit();
}
void TForm1::edDieNameKeyPress(QChar key) {
  if (key == QChar(13)) edDieNameExit();
}
void TForm1::sbAddPainClick() { SoundAdd(PainHalf()); }
void TForm1::sbAddDieClick() { SoundAdd(DieHalf()); }
void TForm1::cbPainLevelChange() { SoundLevel(PainHalf()); }
void TForm1::cbDieLevelChange() { SoundLevel(DieHalf()); }
void TForm1::sbPainOpenClick() { SoundOpen(PainHalf()); }
void TForm1::sbDieOpenClick() { SoundOpen(DieHalf()); }
