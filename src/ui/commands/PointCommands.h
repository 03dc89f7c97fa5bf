#pragma once
// Steps of grip points: one point moved (typed or nudged), a weapon's whole list (the point
// tools), and every weapon's lists of an animation (grip tracking).
#include <vector>

#include "ui/commands/Command.h"

namespace vesmer::ui {

// How a grip point was moved (typed, or nudged with the arrows): nudges of the same point in a row
// are one step. A drag is a step of whole point lists (PointListCommand).
enum class PointMove { Edit, Nudge };

class GripPointCommand final : public ModelCommand {
 public:
  std::optional<StepPlace> Place() const override { return StepPlace{at_.Animation, at_.Weapon, at_.Frame}; }
  GripPointCommand(EditorDocument& document, PointAt at, TPoint before, TPoint after, PointMove how);
  int id() const override;
  bool mergeWith(const QUndoCommand* other) override;

 private:
  bool Absorb(const ModelCommand& next) override;
  DocumentChange Apply(bool after) override;
  PointAt at_;
  TPoint before_, after_;
  PointMove how_;
};

// A whole weapon's point list of one animation, as the point tools and a drag change it.
class PointListCommand final : public ModelCommand {
 public:
  std::optional<StepPlace> Place() const override { return StepPlace{animation_, weapon_}; }
  PointListCommand(EditorDocument& document, const char* text, int animation, int weapon, std::vector<TPoint> before,
                   std::vector<TPoint> after);

 private:
  DocumentChange Apply(bool after) override;
  int animation_, weapon_;
  std::vector<TPoint> before_, after_;
};

// Every weapon kind's point lists of one animation, as grip tracking sets them for one or all.
class AnimationPointsCommand final : public ModelCommand {
 public:
  std::optional<StepPlace> Place() const override { return StepPlace{animation_}; }
  AnimationPointsCommand(EditorDocument& document, const char* text, int animation,
                         std::vector<std::vector<TPoint>> before, std::vector<std::vector<TPoint>> after);

 private:
  DocumentChange Apply(bool after) override;
  int animation_;
  std::vector<std::vector<TPoint>> before_, after_;
};

}  // namespace vesmer::ui
