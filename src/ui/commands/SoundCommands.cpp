/*
 * Undo steps for the pain and die sounds, with one bool choosing the list. Apply copies the stored
 * side into the model and returns a DocumentChange whose Pain and Index tell the window which list
 * and row to show.
 */
#include "ui/commands/SoundCommands.h"

namespace vesmer::ui {

using What = DocumentChange::What;

SoundListCommand::SoundListCommand(EditorDocument& document, const char* text, bool pain, SoundListValue before,
                                   SoundListValue after)
    : ModelCommand(document, text), pain_(pain), before_(std::move(before)), after_(std::move(after)) {}

DocumentChange SoundListCommand::Apply(bool after) {
  const SoundListValue& v = after ? after_ : before_;
  TModel& m = Model();
  (pain_ ? m.PainSounds : m.DieSounds) = v.Sounds;
  (pain_ ? m.PainCount : m.DieCount) = v.Count;
  DocumentChange change{What::Sounds};
  change.Pain = pain_;
  // The row travels with the value, so undo reports the row stored for before the change and redo
  // the one for after it.
  change.Index = v.Selected;
  return change;
}

SoundEntryCommand::SoundEntryCommand(EditorDocument& document, const char* text, bool pain, int index, TSoundRec before,
                                     TSoundRec after)
    : ModelCommand(document, text), pain_(pain), index_(index), before_(std::move(before)), after_(std::move(after)) {}

DocumentChange SoundEntryCommand::Apply(bool after) {
  std::vector<TSoundRec>& sounds = pain_ ? Model().PainSounds : Model().DieSounds;
  // An index outside the list writes nothing, though the change is still reported.
  if (index_ >= 0 && static_cast<std::size_t>(index_) < sounds.size())
    sounds[static_cast<std::size_t>(index_)] = after ? after_ : before_;
  DocumentChange change{What::Sound};
  change.Pain = pain_;
  change.Index = index_;
  return change;
}

}  // namespace vesmer::ui
