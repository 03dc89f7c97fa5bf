/*
 * Undo steps that write stored points straight into the model: Apply puts in the after or the
 * before side, then returns a DocumentChange naming the place. Places are held as indices and
 * looked up afresh on each Apply, so one that is not found is skipped. Only the single point's
 * step defines its own merging.
 */
#include "ui/commands/PointCommands.h"

namespace vesmer::ui {

using What = DocumentChange::What;

GripPointCommand::GripPointCommand(EditorDocument& document, PointAt at, TPoint before, TPoint after, PointMove how)
    : ModelCommand(document, "Точка оружия"), at_(at), before_(before), after_(after), how_(how) {}

// QUndoStack offers a new command to mergeWith only when both ids are equal and not -1, so nudges
// share one id and other moves keep the base's.
int GripPointCommand::id() const {
  return how_ == PointMove::Nudge ? static_cast<int>(MergeId::Nudge) : ModelCommand::id();
}

// A nudge from 10 to 11 and then one from 11 to 12 become one step from 10 to 12, as before_ stays
// the first nudge's.
bool GripPointCommand::mergeWith(const QUndoCommand* other) {
  if (how_ != PointMove::Nudge) return ModelCommand::mergeWith(other);
  const auto* next = dynamic_cast<const GripPointCommand*>(other);
  if (!next || next->how_ != PointMove::Nudge || next->at_ != at_) return false;
  return TakeAfter(after_, before_, next->after_);  // nudged back where it was: no step is left
}

// The cast is unchecked, so next must already be known to be a GripPointCommand.
bool GripPointCommand::Absorb(const ModelCommand& next) {
  const auto& n = static_cast<const GripPointCommand&>(next);
  if (n.at_ != at_ || n.how_ != how_) return false;
  return TakeAfter(after_, before_, n.after_);
}

DocumentChange GripPointCommand::Apply(bool after) {
  if (TPoint* p = PointIn(Model(), at_)) *p = after ? after_ : before_;
  return {What::Point, at_.Animation, at_.Weapon, at_.Frame};
}

PointListCommand::PointListCommand(EditorDocument& document, const char* text, int animation, int weapon,
                                   std::vector<TPoint> before, std::vector<TPoint> after)
    : ModelCommand(document, text),
      animation_(animation),
      weapon_(weapon),
      before_(std::move(before)),
      after_(std::move(after)) {}

DocumentChange PointListCommand::Apply(bool after) {
  TModelAnimation* a = AnimationAt(Model(), animation_);
  // The sign is tested before the cast, since -1 as size_t would be a huge index.
  if (a && weapon_ >= 0 && weapon_ < static_cast<int>(a->Points.size()))
    a->Points[static_cast<std::size_t>(weapon_)] = after ? after_ : before_;
  return {What::Points, animation_, weapon_};
}

AnimationPointsCommand::AnimationPointsCommand(EditorDocument& document, const char* text, int animation,
                                               std::vector<std::vector<TPoint>> before,
                                               std::vector<std::vector<TPoint>> after)
    : ModelCommand(document, text), animation_(animation), before_(std::move(before)), after_(std::move(after)) {}

DocumentChange AnimationPointsCommand::Apply(bool after) {
  if (TModelAnimation* a = AnimationAt(Model(), animation_)) a->Points = after ? after_ : before_;
  return {What::Points, animation_};
}

}  // namespace vesmer::ui
