/*
 * Undoable steps on the model's header: one of its three texts, the flag point and the flag's
 * angle. Apply writes the value before or after straight into the model, with no index to check
 * since these fields exist once. Flag point steps merge in two ways: nudges in mergeWith here,
 * typed values through the base class and Absorb.
 */
#include "ui/commands/HeaderCommands.h"

namespace vesmer::ui {

using What = DocumentChange::What;

HeaderTextCommand::HeaderTextCommand(EditorDocument& document, HeaderText field, std::string before, std::string after)
    : ModelCommand(document, "Текст модели"), field_(field), before_(std::move(before)), after_(std::move(after)) {}

DocumentChange HeaderTextCommand::Apply(bool after) {
  const std::string& value = after ? after_ : before_;
  TModel& m = Model();
  switch (field_) {
    case HeaderText::Name: m.Name = value; return {What::Name};
    case HeaderText::Author: m.Author = value; return {What::Author};
    case HeaderText::Description: break;
  }
  m.Description = value;
  return {What::Description};
}

FlagPointCommand::FlagPointCommand(EditorDocument& document, TPoint before, TPoint after, PointMove how)
    : ModelCommand(document, "Точка флага"), before_(before), after_(after), how_(how) {}

int FlagPointCommand::id() const {
  return how_ == PointMove::Nudge ? static_cast<int>(MergeId::Nudge) : ModelCommand::id();
}

bool FlagPointCommand::mergeWith(const QUndoCommand* other) {
  if (how_ != PointMove::Nudge) return ModelCommand::mergeWith(other);
  // Equal ids do not prove the class, so the cast is checked, and a step that is no nudge ends the
  // run. Nudges from X 10 to 11 and from 11 to 12 become one step from 10 to 12.
  const auto* next = dynamic_cast<const FlagPointCommand*>(other);
  if (!next || next->how_ != PointMove::Nudge) return false;
  return TakeAfter(after_, before_, next->after_);
}

// There is no target to compare, as the model has a single flag point.
bool FlagPointCommand::Absorb(const ModelCommand& next) {
  return TakeAfter(after_, before_, static_cast<const FlagPointCommand&>(next).after_);
}

DocumentChange FlagPointCommand::Apply(bool after) {
  Model().FlagPoint = after ? after_ : before_;
  return {What::FlagPoint};
}

FlagAngleCommand::FlagAngleCommand(EditorDocument& document, std::int32_t before, std::int32_t after)
    : ModelCommand(document, "Угол флага"), before_(before), after_(after) {}

bool FlagAngleCommand::Absorb(const ModelCommand& next) {
  return TakeAfter(after_, before_, static_cast<const FlagAngleCommand&>(next).after_);
}

DocumentChange FlagAngleCommand::Apply(bool after) {
  Model().FlagAngle = after ? after_ : before_;
  return {What::FlagAngle};
}

}  // namespace vesmer::ui
