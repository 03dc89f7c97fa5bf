/*
 * Each class keeps the value from both sides of one change, and the flag passed to Apply chooses
 * between them. The two flag steps also override Absorb, which lets a following step be folded
 * into this one; the text step leaves that to ModelCommand.
 */
#pragma once
// Steps of the model panel: the header's texts, the flag point and its angle.
#include <string>

#include "ui/commands/Command.h"

namespace vesmer::ui {

enum class HeaderText { Name, Author, Description };

class HeaderTextCommand final : public ModelCommand {
 public:
  HeaderTextCommand(EditorDocument& document, HeaderText field, std::string before, std::string after);

 private:
  DocumentChange Apply(bool after) override;
  HeaderText field_;
  std::string before_, after_;
};

class FlagPointCommand final : public ModelCommand {
 public:
  FlagPointCommand(EditorDocument& document, TPoint before, TPoint after);

 private:
  bool Absorb(const ModelCommand& next) override;
  DocumentChange Apply(bool after) override;
  TPoint before_, after_;
};

class FlagAngleCommand final : public ModelCommand {
 public:
  FlagAngleCommand(EditorDocument& document, std::int32_t before, std::int32_t after);

 private:
  bool Absorb(const ModelCommand& next) override;
  DocumentChange Apply(bool after) override;
  std::int32_t before_, after_;
};

}  // namespace vesmer::ui
