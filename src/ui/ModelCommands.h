#pragma once
// The edit history's steps: one class per kind of change the window makes to the model. Each holds
// the value before and after and names its target by indices (never a pointer into the model,
// which a sheet's new frame count or a sound list's growth would leave dangling); it writes the
// model through the window and then has the window show what it wrote.
#include <QUndoCommand>
#include <cstdint>
#include <string>
#include <vector>

#include "model/Model.h"

class TForm1;

namespace vesmer::ui {

// What every step shares: the window, and whether the next redo is the first one, which runs while
// the control that made the change still shows it (rewriting a spin edit then would disturb what
// the user is typing there).
class ModelCommand : public QUndoCommand {
 public:
  void redo() final;
  void undo() final;
  // Values typed into one spin edit while it keeps the focus are one step ("123" is not three): the
  // edit, and which of its times with the focus this is.
  void TypedIn(const void* edit, unsigned long long focusTime);
  int id() const override;
  bool mergeWith(const QUndoCommand* other) override;

 protected:
  ModelCommand(TForm1& form, const char* text);
  // Writes the value after (after = true) or before; refresh: the controls show it too.
  virtual void Apply(bool after, bool refresh) = 0;
  // A later step of the same class typed into the same edit: takes its value after as this step's
  // own (the step is obsolete when that is the value before); false when it changes another target.
  virtual bool Absorb(const ModelCommand& next) {
    (void)next;
    return false;
  }
  TForm1& form_;

 private:
  bool pushed_ = false;
  const void* typedIn_ = nullptr;
  unsigned long long focusTime_ = 0;
};

enum class HeaderText { Name, Author, Description };

class HeaderTextCommand final : public ModelCommand {
 public:
  HeaderTextCommand(TForm1& form, HeaderText field, std::string before, std::string after);

 private:
  void Apply(bool after, bool refresh) override;
  HeaderText field_;
  std::string before_, after_;
};

class FlagPointCommand final : public ModelCommand {
 public:
  FlagPointCommand(TForm1& form, TPoint before, TPoint after);

 private:
  bool Absorb(const ModelCommand& next) override;
  void Apply(bool after, bool refresh) override;
  TPoint before_, after_;
};

class FlagAngleCommand final : public ModelCommand {
 public:
  FlagAngleCommand(TForm1& form, std::int32_t before, std::int32_t after);

 private:
  bool Absorb(const ModelCommand& next) override;
  void Apply(bool after, bool refresh) override;
  std::int32_t before_, after_;
};

// A grip point: animation, weapon kind, frame.
struct PointAt {
  int Animation = 0;
  int Weapon = 0;
  int Frame = 0;
  friend bool operator==(const PointAt&, const PointAt&) = default;
};
// The point an index names, or null when the model has no such point.
TPoint* PointIn(TModel& model, PointAt at);

// How a grip point was moved: arrow-key nudges of the same point in a row are one step.
enum class PointMove { Edit, Drag, Nudge };

class GripPointCommand final : public ModelCommand {
 public:
  GripPointCommand(TForm1& form, PointAt at, TPoint before, TPoint after, PointMove how);
  int id() const override;
  bool mergeWith(const QUndoCommand* other) override;

 private:
  bool Absorb(const ModelCommand& next) override;
  void Apply(bool after, bool refresh) override;
  PointAt at_;
  TPoint before_, after_;
  PointMove how_;
};

// A whole weapon's point list of one animation, as the point tools change it.
class PointListCommand final : public ModelCommand {
 public:
  PointListCommand(TForm1& form, const char* text, int animation, int weapon, std::vector<TPoint> before,
                   std::vector<TPoint> after);

 private:
  void Apply(bool after, bool refresh) override;
  int animation_, weapon_;
  std::vector<TPoint> before_, after_;
};

// Every weapon kind's point lists of one animation, as grip tracking sets them for one or all.
class AnimationPointsCommand final : public ModelCommand {
 public:
  AnimationPointsCommand(TForm1& form, const char* text, int animation, std::vector<std::vector<TPoint>> before,
                         std::vector<std::vector<TPoint>> after);

 private:
  void Apply(bool after, bool refresh) override;
  int animation_;
  std::vector<std::vector<TPoint>> before_, after_;
};

// An animation's sheet with what its width decides, or its mask (then only the name counts).
struct SheetValue {
  std::string Name;
  std::uint8_t Frames = 0;
  std::vector<std::vector<TPoint>> Points;
  friend bool operator==(const SheetValue&, const SheetValue&) = default;
};

class SheetCommand final : public ModelCommand {
 public:
  SheetCommand(TForm1& form, int animation, bool mask, SheetValue before, SheetValue after);

 private:
  void Apply(bool after, bool refresh) override;
  int animation_;
  bool mask_;
  SheetValue before_, after_;
};

class DelayCommand final : public ModelCommand {
 public:
  DelayCommand(TForm1& form, int animation, std::uint16_t before, std::uint16_t after);

 private:
  bool Absorb(const ModelCommand& next) override;
  void Apply(bool after, bool refresh) override;
  int animation_;
  std::uint16_t before_, after_;
};

class PlaybackOrderCommand final : public ModelCommand {
 public:
  PlaybackOrderCommand(TForm1& form, int animation, std::uint8_t before, std::uint8_t after);

 private:
  void Apply(bool after, bool refresh) override;
  int animation_;
  std::uint8_t before_, after_;
};

// A whole sound list with its count: adding drops entries kept past the count, so only the whole
// list puts them back.
struct SoundListValue {
  std::vector<TSoundRec> Sounds;
  std::uint8_t Count = 0;
  int Selected = -1;  // the row shown selected with this value
};

class SoundListCommand final : public ModelCommand {
 public:
  SoundListCommand(TForm1& form, const char* text, bool pain, SoundListValue before, SoundListValue after);

 private:
  void Apply(bool after, bool refresh) override;
  bool pain_;
  SoundListValue before_, after_;
};

// One entry of a sound list: its name or its level.
class SoundEntryCommand final : public ModelCommand {
 public:
  SoundEntryCommand(TForm1& form, const char* text, bool pain, int index, TSoundRec before, TSoundRec after);

 private:
  void Apply(bool after, bool refresh) override;
  bool pain_;
  int index_;
  TSoundRec before_, after_;
};

class GibsPictureCommand final : public ModelCommand {
 public:
  GibsPictureCommand(TForm1& form, bool mask, std::string before, std::string after);

 private:
  void Apply(bool after, bool refresh) override;
  bool mask_;
  std::string before_, after_;
};

class GibsCountCommand final : public ModelCommand {
 public:
  GibsCountCommand(TForm1& form, std::int32_t before, std::int32_t after);

 private:
  bool Absorb(const ModelCommand& next) override;
  void Apply(bool after, bool refresh) override;
  std::int32_t before_, after_;
};

// The unique piece; -1 is none (the box unchecked).
class GibsOnceCommand final : public ModelCommand {
 public:
  GibsOnceCommand(TForm1& form, std::int32_t before, std::int32_t after);

 private:
  void Apply(bool after, bool refresh) override;
  std::int32_t before_, after_;
};

}  // namespace vesmer::ui
