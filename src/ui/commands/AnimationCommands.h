#pragma once
// Steps of the animation panel: the sheet (with what its width decides) or the mask, the delay and
// the playback order.
#include <string>
#include <vector>

#include "ui/commands/Command.h"

namespace vesmer::ui {

// An animation's sheet with what its width decides, or its mask (then only the name counts).
struct SheetValue {
  std::string Name;
  std::uint8_t Frames = 0;
  std::vector<std::vector<TPoint>> Points;
  friend bool operator==(const SheetValue&, const SheetValue&) = default;
};

class SheetCommand final : public ModelCommand {
 public:
  std::optional<StepPlace> Place() const override { return StepPlace{animation_}; }
  // text: the step's name, when not the edit's own ("Лист анимации").
  SheetCommand(EditorDocument& document, int animation, bool mask, SheetValue before, SheetValue after,
               const char* text = nullptr);

 private:
  DocumentChange Apply(bool after) override;
  int animation_;
  bool mask_;
  SheetValue before_, after_;
};

class DelayCommand final : public ModelCommand {
 public:
  std::optional<StepPlace> Place() const override { return StepPlace{animation_}; }
  DelayCommand(EditorDocument& document, int animation, std::uint16_t before, std::uint16_t after);

 private:
  bool Absorb(const ModelCommand& next) override;
  DocumentChange Apply(bool after) override;
  int animation_;
  std::uint16_t before_, after_;
};

class PlaybackOrderCommand final : public ModelCommand {
 public:
  std::optional<StepPlace> Place() const override { return StepPlace{animation_}; }
  PlaybackOrderCommand(EditorDocument& document, int animation, std::uint8_t before, std::uint8_t after);

 private:
  DocumentChange Apply(bool after) override;
  int animation_;
  std::uint8_t before_, after_;
};

}  // namespace vesmer::ui
