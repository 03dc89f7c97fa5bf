/*
 * Undoable steps on one animation: its sheet or mask, its delay and its playback order. Each keeps
 * the animation's index with both values, and Apply looks the animation up again, writes the
 * chosen value and returns the change to announce. Delay steps can also merge through Absorb.
 */
#include "ui/commands/AnimationCommands.h"

namespace vesmer::ui {

using What = DocumentChange::What;

SheetCommand::SheetCommand(EditorDocument& document, int animation, bool mask, SheetValue before, SheetValue after,
                           const char* text)
    : ModelCommand(document, text   ? text
                             : mask ? "Маска анимации"
                                    : "Лист анимации"),
      animation_(animation),
      mask_(mask),
      before_(std::move(before)),
      after_(std::move(after)) {}

DocumentChange SheetCommand::Apply(bool after) {
  if (TModelAnimation* a = AnimationAt(Model(), animation_)) {
    const SheetValue& v = after ? after_ : before_;
    if (mask_) {
      a->Mask = v.Name;
    } else {
      // Name, frame count and points change together: the points are held per frame, so an undo
      // has to bring back the lists that went with the old sheet.
      a->Resource = v.Name;
      a->Frames = v.Frames;
      a->Points = v.Points;
    }
  }
  return {mask_ ? What::Mask : What::Sheet, animation_};
}

DelayCommand::DelayCommand(EditorDocument& document, int animation, std::uint16_t before, std::uint16_t after)
    : ModelCommand(document, "Задержка анимации"), animation_(animation), before_(before), after_(after) {}

bool DelayCommand::Absorb(const ModelCommand& next) {
  const auto& n = static_cast<const DelayCommand&>(next);
  if (n.animation_ != animation_) return false;
  // Typing 12 over a delay of 5 gives 5 to 1 and then 1 to 12, which end as one step from 5 to 12;
  // ending on 5 again makes the step obsolete.
  return TakeAfter(after_, before_, n.after_);
}

DocumentChange DelayCommand::Apply(bool after) {
  if (TModelAnimation* a = AnimationAt(Model(), animation_)) a->WaitCount = after ? after_ : before_;
  return {What::Delay, animation_};
}

PlaybackOrderCommand::PlaybackOrderCommand(EditorDocument& document, int animation, std::uint8_t before,
                                           std::uint8_t after)
    : ModelCommand(document, "Порядок показа"), animation_(animation), before_(before), after_(after) {}

DocumentChange PlaybackOrderCommand::Apply(bool after) {
  if (TModelAnimation* a = AnimationAt(Model(), animation_)) a->BackAnim = after ? after_ : before_;
  return {What::PlaybackOrder, animation_};
}

}  // namespace vesmer::ui
