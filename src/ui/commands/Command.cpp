/*
 * Runs the steps of the edit history and decides which ones merge. Redo and undo both go through
 * Run, which has the subclass write the model and then notifies the document. Typed steps merge
 * through Absorb once edit, focus period and class agree. The lookups at the end turn indices into
 * pointers, or null when out of range.
 */
#include "ui/commands/Command.h"

#include <typeinfo>

namespace vesmer::ui {

ModelCommand::ModelCommand(EditorDocument& document, const char* text) : document_(document) {
  setText(QString::fromUtf8(text));
}

void ModelCommand::Run(bool after, bool madeHere) {
  DocumentChange change = Apply(after);
  change.MadeHere = madeHere;
  document_.Notify(change);
}

void ModelCommand::redo() {
  // QUndoStack::push calls redo itself, so the first run is the edit being made, and only that one
  // is marked MadeHere.
  Run(true, !pushed_);
  pushed_ = true;
}

void ModelCommand::undo() { Run(false, false); }

void ModelCommand::TypedIn(const void* edit, unsigned long long focusTime) {
  typedIn_ = edit;
  focusTime_ = focusTime;
}

// QUndoStack tries a merge only when both ids are equal and not -1, so an untagged step stays
// separate.
int ModelCommand::id() const { return static_cast<int>(typedIn_ ? MergeId::Typed : MergeId::None); }

bool ModelCommand::mergeWith(const QUndoCommand* other) {
  const auto* next = dynamic_cast<const ModelCommand*>(other);
  if (!next || !typedIn_ || next->typedIn_ != typedIn_ || next->focusTime_ != focusTime_ ||
      typeid(*next) != typeid(*this))
    return false;
  // The later step's redo has already written the model by now, so absorbing it only updates
  // stored values.
  return Absorb(*next);
}

TModelAnimation* AnimationAt(TModel& model, int animation) {
  // The negative test must come before the cast, which would turn -1 into a huge index.
  if (animation < 0 || static_cast<std::size_t>(animation) >= model.Animations.size()) return nullptr;
  return &model.Animations[static_cast<std::size_t>(animation)];
}

TPoint* PointIn(TModel& model, PointAt at) {
  TModelAnimation* a = AnimationAt(model, at.Animation);
  if (!a || at.Weapon < 0 || static_cast<std::size_t>(at.Weapon) >= a->Points.size()) return nullptr;
  auto& points = a->Points[static_cast<std::size_t>(at.Weapon)];
  if (at.Frame < 0 || static_cast<std::size_t>(at.Frame) >= points.size()) return nullptr;
  return &points[static_cast<std::size_t>(at.Frame)];
}

}  // namespace vesmer::ui
