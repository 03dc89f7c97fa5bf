#pragma once
// What every step of the edit history shares. A step holds the value before and after and names
// its target by indices (never a pointer into the model, which a sheet's new frame count or a sound
// list's growth would leave dangling); it writes the document and says what it changed, and names
// no control: the window shows the change when the document announces it.
#include <QUndoCommand>
#include <cstdint>
#include <optional>

#include "model/Model.h"
#include "ui/EditorDocument.h"

namespace vesmer::ui {

// The ids under which QUndoStack merges steps.
enum class MergeId : int {
  None = -1,
  Nudge = 1,  // arrow-key nudges of one point in a row
  Typed = 2,  // values typed into one spin edit while it keeps the focus
};

// Where in the model a step changed something: animation, weapon kind, frame (-1: none of its own).
struct StepPlace {
  int Animation = -1, Weapon = -1, Frame = -1;
};

class ModelCommand : public QUndoCommand {
 public:
  // Where the change is, so that undoing it can show that place first; nullopt: no place (the header).
  virtual std::optional<StepPlace> Place() const { return std::nullopt; }
  void redo() final;
  void undo() final;
  // Values typed into one spin edit while it keeps the focus are one step ("123" is not three): the
  // edit, and which of its times with the focus this is.
  void TypedIn(const void* edit, unsigned long long focusTime);
  int id() const override;
  bool mergeWith(const QUndoCommand* other) override;

 protected:
  ModelCommand(EditorDocument& document, const char* text);
  // Writes the value after (after = true) or before into the model and returns what changed.
  virtual DocumentChange Apply(bool after) = 0;
  // A later step of the same class typed into the same edit: takes its value after as this step's
  // own (the step is obsolete when that is the value before); false when it changes another target.
  virtual bool Absorb(const ModelCommand& next) {
    (void)next;
    return false;
  }
  template <class Value>
  bool TakeAfter(Value& after, const Value& before, const Value& nextAfter) {
    after = nextAfter;
    setObsolete(after == before);
    return true;
  }
  TModel& Model() { return document_.Model(); }

 private:
  void Run(bool after, bool madeHere);
  EditorDocument& document_;
  bool pushed_ = false;
  const void* typedIn_ = nullptr;
  unsigned long long focusTime_ = 0;
};

// The animation an index names, or null when the model no longer has it (a step's target is checked
// each time, so a stale step changes nothing rather than writing out of bounds).
TModelAnimation* AnimationAt(TModel& model, int animation);

// A grip point: animation, weapon kind, frame.
struct PointAt {
  int Animation = -1, Weapon = -1, Frame = -1;
  friend bool operator==(const PointAt&, const PointAt&) = default;
};
// The point an index names, or null when the model has no such point.
TPoint* PointIn(TModel& model, PointAt at);

}  // namespace vesmer::ui
