/*
 * Shows and edits the model's two sound lists, pain and death, with the same code for both. Each
 * control's handler builds a Half, which ties one list's controls, selection and model entries
 * together, and passes it to a shared method. Edits are worked out on a copy of the list and
 * pushed to the host as undo steps; the model's change notice then comes back through Changed,
 * which refills the list concerned. The selection lives in the preview state, so Select has to run
 * before Rename, Level or Play can act on a row.
 */
#include "ui/panels/SoundsPanel.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>
#include <utility>

#include "archive/PackModel.h"
#include "platform/Paths.h"

#include "ui/commands/Commands.h"

namespace vesmer::ui {

SoundsPanel::SoundsPanel(PanelHost& host, ControlMaker& make, QWidget* client) : Panel(host) {
  pSounds = make.Panel(client, "pSounds", 312, 216, 305, 193, 2);
  Label6 = make.Label(pSounds, "Label6", 9, 1, 112, 13, "[6] Список звуков:", true);
  sbAddPain = make.Speed(pSounds, "sbAddPain", 1, 24, 23, 22, Glyph::Add, nullptr);
  sbAddDie = make.Speed(pSounds, "sbAddDie", 153, 24, 23, 22, Glyph::Add, "Добавить звук");
  Label7 = make.Label(pSounds, "Label7", 25, 25, 77, 13, "Ранение (PAIN)");
  Label16 = make.Label(pSounds, "Label16", 177, 25, 65, 13, "Смерть (DIE)");
  lbPain = make.Add(new TListBox(pSounds, "lbPain"));
  lbPain->setGeometry(1, 45, 144, 81);
  lbDie = make.Add(new TListBox(pSounds, "lbDie"));
  lbDie->setGeometry(152, 45, 146, 81);
  sbPainOpen = make.Speed(pSounds, "sbPainOpen", 121, 128, 23, 22, Glyph::Open, "Открыть");
  sbDieOpen = make.Speed(pSounds, "sbDieOpen", 273, 128, 23, 22, Glyph::Open, "Открыть");
  edPainName = make.Edit(pSounds, "edPainName", 1, 129, 120, 21, "");
  edDieName = make.Edit(pSounds, "edDieName", 152, 129, 122, 21, "");
  Label8 = make.Label(pSounds, "Label8", 1, 153, 74, 13, "Уровень боли:");
  Label17 = make.Label(pSounds, "Label17", 153, 153, 87, 13, "Уровень смерти:");
  cbPainLevel = make.Combo(pSounds, "cbPainLevel", 1, 169, 144, 21);
  cbDieLevel = make.Combo(pSounds, "cbDieLevel", 152, 169, 146, 21);
  sbPainPlay = make.Speed(pSounds, "sbPainPlay", 122, 24, 23, 22, Glyph::Play, "Прослушать");
  sbDiePlay = make.Speed(pSounds, "sbDiePlay", 275, 24, 23, 22, Glyph::Play, "Прослушать");
  odWAV = {"odWAV", "WAV|*.wav", "*.wav", {}};

  sbAddPain->OnClick = [this] { sbAddPainClick(); };
  sbAddDie->OnClick = [this] { sbAddDieClick(); };
  lbPain->OnClick = [this] { lbPainClick(); };
  lbPain->OnKeyDown = [this](int k, Qt::KeyboardModifiers m) { lbPainKeyDown(k, m); };
  lbDie->OnClick = [this] { lbDieClick(); };
  lbDie->OnKeyDown = [this](int k, Qt::KeyboardModifiers m) { lbDieKeyDown(k, m); };
  sbPainOpen->OnClick = [this] { sbPainOpenClick(); };
  sbDieOpen->OnClick = [this] { sbDieOpenClick(); };
  edPainName->OnExit = [this] { edPainNameExit(); };
  edPainName->OnKeyPress = [this](QChar c) { edPainNameKeyPress(c); };
  edDieName->OnExit = [this] { edDieNameExit(); };
  edDieName->OnKeyPress = [this](QChar c) { edDieNameKeyPress(c); };
  sbPainPlay->OnClick = [this] { sbPainPlayClick(); };
  sbDiePlay->OnClick = [this] { sbDiePlayClick(); };
  // Guarded because Select also sets these boxes. An entry whose level is past the names leaves
  // its box with no item, and handling that as a user's choice would store level 0 over the real
  // one.
  cbPainLevel->OnChange = Guarded([this] { cbPainLevelChange(); });
  cbDieLevel->OnChange = Guarded([this] { cbDieLevelChange(); });
}

// Defined here, where QSoundEffect is a complete type, as the unique_ptr that holds the player
// needs when it deletes it.
SoundsPanel::~SoundsPanel() = default;

// Built afresh for every event and not kept. Selected refers to the preview's own index, so
// assigning it through a const Half still changes the shared selection.
SoundsPanel::Half SoundsPanel::PainHalf() {
  TModel& m = Model();
  return {lbPain, edPainName, cbPainLevel, Preview().SelectedPain, {m.PainSounds, m.PainCount}, true};
}
SoundsPanel::Half SoundsPanel::DieHalf() {
  TModel& m = Model();
  return {lbDie, edDieName, cbDieLevel, Preview().SelectedDie, {m.DieSounds, m.DieCount}, false};
}

// The order of the catalogue's names is their meaning: the item at position 0 stands for level 1.
// No entry's level is selected again after the refill.
void SoundsPanel::ShowLevelNames() {
  const EditorCatalogue& catalogue = host_.Catalogue();
  cbDieLevel->Clear();
  for (const std::string& n : catalogue.DieLevelNames) cbDieLevel->AddItem(ToQt(n));
  cbPainLevel->Clear();
  for (const std::string& n : catalogue.PainLevelNames) cbPainLevel->AddItem(ToQt(n));
}

namespace {
// A row shows the file's name; the model keeps the name as it was given (a whole path included).
QString Row(const TSoundRec& entry) {
  // A row for snd/ouch.wav at level 2 reads "ouch.wav:2". The kNoFile marker is not a path, so it
  // is shown uncut.
  const std::string shown = entry.FileName == kNoFile ? entry.FileName : FileNamePart(entry.FileName);
  return QString::fromStdString(shown) + ':' + QString::number(entry.Level);
}
// Levels count from 1; no chosen item is level 0.
std::uint8_t ChosenLevel(const TComboBox* level) { return static_cast<std::uint8_t>(level->ItemIndex() + 1); }
// The list as it is, to be edited into what a step makes of it.
SoundListValue Copy(const SoundList& sounds, int selected) { return {sounds.Sounds, sounds.Count, selected}; }
}  // namespace

void SoundsPanel::Refresh() {
  // A list read from a file may be shorter than its count: only entries that exist are listed.
  for (const Half& h : {PainHalf(), DieHalf()}) Fill(h);
}

void SoundsPanel::Changed(const DocumentChange& c) {
  using What = DocumentChange::What;
  // Handlers that push a step leave the list alone, since the refill happens here. A change to a
  // single entry also rebuilds its whole half.
  if (c.Kind == What::Sounds || c.Kind == What::Sound) ShowList(c.Pain, c.Index);
}

void SoundsPanel::Fill(const Half& h) {
  h.List->Clear();
  for (int i = 0; i < h.Sounds.Size(); ++i) h.List->AddItem(Row(h.Sounds.Sounds[static_cast<std::size_t>(i)]));
  h.List->SetItemIndex(-1);
}

void SoundsPanel::ShowList(bool pain, int selected) {
  // Only the half that changed: the other one's name edit may hold text not yet taken.
  const Half h = pain ? PainHalf() : DieHalf();
  Fill(h);
  // Cleared before the check, so that after a removal, which carries index -1, no stale index
  // stays behind for Rename or Level to write to.
  h.Selected = -1;
  if (!h.Sounds.Has(selected)) return;
  h.List->SetItemIndex(selected);
  Select(h);
}

void SoundsPanel::Select(const Half& h) {
  h.Selected = h.List->ItemIndex();
  if (!h.Sounds.Has(h.Selected)) return;
  const TSoundRec& entry = h.Sounds.Sounds[static_cast<std::size_t>(h.Selected)];
  // Held until the end of the method, so it covers both the level box and the name edit.
  GuardScope guard(Preview().UpdatingControls);
  h.Level->SetItemIndex(entry.Level - 1);  // level 0, or one past the names, selects none
  h.Name->SetText(ToQt(entry.FileName));
}

// Runs on Enter and again when the edit is left. The second run finds the entry equal to the
// stored one and pushes nothing, so one rename makes one undo step.
void SoundsPanel::Rename(const Half& h) {
  if (!h.Sounds.Has(h.Selected)) return;
  const std::optional<std::string> name = host_.FromQt(h.Name->Text(), true);
  if (!name) return;
  SoundListValue after = Copy(h.Sounds, h.Selected);
  // This SoundList works on the copy's members, so the model stays as it was until the step runs.
  SoundList{after.Sounds, after.Count}.Rename(h.Selected, *name);
  const TSoundRec& now = h.Sounds.Sounds[static_cast<std::size_t>(h.Selected)];
  const TSoundRec& renamed = after.Sounds[static_cast<std::size_t>(h.Selected)];
  if (renamed != now) host_.Push(new SoundEntryCommand(host_.Editor(), "Имя звука", h.Pain, h.Selected, now, renamed));
}

void SoundsPanel::Add(const Half& h) {
  // With no name typed, + asks for the file rather than adding an empty row.
  if (h.Name->Text().trimmed().isEmpty()) {
    Open(h);
    // Open only fills the edit, so a cancelled dialog leaves it blank and nothing is added.
    if (h.Name->Text().trimmed().isEmpty()) return;
  }
  const std::optional<std::string> name = host_.FromQt(h.Name->Text(), true);
  if (!name) return;
  SoundListValue after = Copy(h.Sounds, -1);
  // The result becomes the selection of the new list; a negative one means the entry was not
  // added.
  after.Selected = SoundList{after.Sounds, after.Count}.Add({*name, ChosenLevel(h.Level)});
  if (after.Selected < 0) {
    host_.Dialogs().ShowMessage(host_.Message("SoundListFull", "В списке уже 255 звуков, больше в нём не поместится."));
    return;
  }
  // The list before the step carries the old selection and the list after it the new row.
  host_.Push(new SoundListCommand(host_.Editor(), "Добавление звука", h.Pain, Copy(h.Sounds, h.Selected),
                                  std::move(after)));
}

void SoundsPanel::Level(const Half& h) {
  SoundListValue after = Copy(h.Sounds, h.Selected);
  // With no entry selected this returns before the indexing below. The chosen level then just
  // waits in the box, where Add reads it.
  if (!SoundList{after.Sounds, after.Count}.SetLevel(h.Selected, ChosenLevel(h.Level))) return;
  // The row shows the entry as it is stored, so the list always shows what a save writes.
  const TSoundRec& now = h.Sounds.Sounds[static_cast<std::size_t>(h.Selected)];
  const TSoundRec& levelled = after.Sounds[static_cast<std::size_t>(h.Selected)];
  if (levelled != now)
    host_.Push(new SoundEntryCommand(host_.Editor(), "Уровень звука", h.Pain, h.Selected, now, levelled));
}

void SoundsPanel::Remove(const Half& h) {
  // Takes the row from the list itself, not from the stored selection.
  const int index = h.List->ItemIndex();
  SoundListValue after = Copy(h.Sounds, -1);
  if (!SoundList{after.Sounds, after.Count}.Remove(index)) return;
  host_.Push(new SoundListCommand(host_.Editor(), "Удаление звука", h.Pain, Copy(h.Sounds, index), std::move(after)));
}

void SoundsPanel::Open(const Half& h) {
  // The path reaches the model when the edit is left (the selected entry) or added (a new one).
  if (const std::optional<std::string> path = host_.ChooseFile(odWAV, false)) h.Name->SetText(ToQt(*path));
}

void SoundsPanel::Key(const Half& h, int key) {
  if (key == Qt::Key_Delete) {
    Remove(h);
    return;
  }
  if (key == Qt::Key_Space) {
    // Play reads the stored selection, so the list's current row has to be taken over first.
    Select(h);
    Play(h);
    return;
  }
  Select(h);
}

std::string SoundsPanel::SoundFile(const std::string& name) const {
  // A copy, because the resolver writes the path it found into its argument. An empty result tells
  // Play that there is no file.
  std::string path = name;
  return ResolveResourceFile(path, ".WAV", host_.Editor().Document().Folder) ? path : std::string();
}

void SoundsPanel::Play(const Half& h) {
  // Reset first, so each early return below leaves it false. What plays is the stored name, not
  // text still being typed in the edit.
  played_ = false;
  if (!h.Sounds.Has(h.Selected)) return;
  const std::string& name = h.Sounds.Sounds[static_cast<std::size_t>(h.Selected)].FileName;
  const std::string file = SoundFile(name);
  if (file.empty()) {
    host_.Dialogs().ShowMessage(host_.Message("SoundNotFound", "Звук «%1» не найден.").arg(ToQt(name)));
    return;
  }
  // Without a device to play on, the editor says so once and goes on.
  if (QMediaDevices::audioOutputs().isEmpty()) {
    if (!noDeviceSaid_)
      host_.Dialogs().ShowMessage(host_.Message("SoundNoDevice",
                                                "Звук не воспроизвести: в системе нет устройства вывода звука."));
    noDeviceSaid_ = true;
    return;
  }
  // Created on first use and kept as a member, because play() returns at once and a local player
  // would be destroyed before the sound was heard.
  if (!effect_) effect_ = std::make_unique<QSoundEffect>();
  effect_->stop();
  // Made absolute because a file URL built from a relative path would not point to the file.
  effect_->setSource(QUrl::fromLocalFile(ToQt(AbsolutePath(file))));
  effect_->play();
  // Means that playback was requested, not that the sound has finished.
  played_ = true;
}

void SoundsPanel::sbPainPlayClick() { Play(PainHalf()); }
void SoundsPanel::sbDiePlayClick() { Play(DieHalf()); }

void SoundsPanel::lbPainClick() { Select(PainHalf()); }
void SoundsPanel::lbDieClick() { Select(DieHalf()); }
void SoundsPanel::lbPainKeyDown(int key, Qt::KeyboardModifiers) { Key(PainHalf(), key); }
void SoundsPanel::lbDieKeyDown(int key, Qt::KeyboardModifiers) { Key(DieHalf(), key); }
void SoundsPanel::edPainNameExit() { Rename(PainHalf()); }
void SoundsPanel::edDieNameExit() { Rename(DieHalf()); }
void SoundsPanel::edPainNameKeyPress(QChar key) {
  // Character 13 is Enter, which takes the name without the edit losing focus.
  if (key == QChar(13)) edPainNameExit();
}
void SoundsPanel::edDieNameKeyPress(QChar key) {
  if (key == QChar(13)) edDieNameExit();
}
void SoundsPanel::sbAddPainClick() { Add(PainHalf()); }
void SoundsPanel::sbAddDieClick() { Add(DieHalf()); }
void SoundsPanel::cbPainLevelChange() { Level(PainHalf()); }
void SoundsPanel::cbDieLevelChange() { Level(DieHalf()); }
void SoundsPanel::sbPainOpenClick() { Open(PainHalf()); }
void SoundsPanel::sbDieOpenClick() { Open(DieHalf()); }

}  // namespace vesmer::ui
