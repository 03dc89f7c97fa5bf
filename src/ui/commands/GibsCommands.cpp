/*
 * Steps for the gibs settings, which belong to the model as a whole, so no index is stored or
 * checked. Each Apply writes one field with the value before or after and returns the matching
 * kind of change for the base class to announce. Only the count merges while it is being typed.
 */
#include "ui/commands/GibsCommands.h"

namespace vesmer::ui {

using What = DocumentChange::What;

GibsPictureCommand::GibsPictureCommand(EditorDocument& document, bool mask, std::string before, std::string after)
    : ModelCommand(document, mask ? "Маска кусков" : "Картинка кусков"),
      mask_(mask),
      before_(std::move(before)),
      after_(std::move(after)) {}

DocumentChange GibsPictureCommand::Apply(bool after) {
  (mask_ ? Model().GibsMask : Model().GibsResource) = after ? after_ : before_;
  return {mask_ ? What::GibsMask : What::GibsPicture};
}

GibsCountCommand::GibsCountCommand(EditorDocument& document, std::int32_t before, std::int32_t after)
    : ModelCommand(document, "Число кусков"), before_(before), after_(after) {}

bool GibsCountCommand::Absorb(const ModelCommand& next) {
  // There is a single count, so no target needs comparing. Typing from 3 to 30 and back to 3
  // leaves the merged step obsolete, and the undo stack drops it.
  return TakeAfter(after_, before_, static_cast<const GibsCountCommand&>(next).after_);
}

DocumentChange GibsCountCommand::Apply(bool after) {
  Model().GibsCount = after ? after_ : before_;
  return {What::GibsCount};
}

GibsOnceCommand::GibsOnceCommand(EditorDocument& document, std::int32_t before, std::int32_t after)
    : ModelCommand(document, "Уникальный кусок"), before_(before), after_(after) {}

DocumentChange GibsOnceCommand::Apply(bool after) {
  Model().GibsOnce = after ? after_ : before_;
  return {What::GibsOnce};
}

}  // namespace vesmer::ui
