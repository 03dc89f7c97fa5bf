#pragma once
// Steps of the model panel: the header's texts, the flag point and its angle.
#include <string>

#include "ui/commands/Command.h"
#include "ui/commands/PointCommands.h"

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
  // A nudge (an arrow key on the preview) merges with the nudges right before it.
  FlagPointCommand(EditorDocument& document, TPoint before, TPoint after, PointMove how = PointMove::Edit);
  int id() const override;
  bool mergeWith(const QUndoCommand* other) override;

 private:
  bool Absorb(const ModelCommand& next) override;
  DocumentChange Apply(bool after) override;
  TPoint before_, after_;
  PointMove how_;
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
