#pragma once
// Steps of the gibs panel: the picture or its mask, the count and the unique piece.
#include <string>

#include "ui/commands/Command.h"

namespace vesmer::ui {

class GibsPictureCommand final : public ModelCommand {
 public:
  GibsPictureCommand(EditorDocument& document, bool mask, std::string before, std::string after);

 private:
  DocumentChange Apply(bool after) override;
  bool mask_;
  std::string before_, after_;
};

class GibsCountCommand final : public ModelCommand {
 public:
  GibsCountCommand(EditorDocument& document, std::int32_t before, std::int32_t after);

 private:
  bool Absorb(const ModelCommand& next) override;
  DocumentChange Apply(bool after) override;
  std::int32_t before_, after_;
};

// The unique piece; -1 is none (the box unchecked).
class GibsOnceCommand final : public ModelCommand {
 public:
  GibsOnceCommand(EditorDocument& document, std::int32_t before, std::int32_t after);

 private:
  DocumentChange Apply(bool after) override;
  std::int32_t before_, after_;
};

}  // namespace vesmer::ui
