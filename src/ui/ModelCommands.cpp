/*
 * Carries out the window's undoable edits of the model. Each command keeps the value before and
 * after; redo and undo both end in its Apply, which writes one of the two into the form's model
 * and then has the form show it. Targets are kept as indices and looked up on every run, because
 * other steps may replace the lists in between. Runs of typing or nudging at one target are merged
 * into a single step.
 */
#include "ui/ModelCommands.h"

#include <typeinfo>

#include "ui/vesmeru.h"
#include "ui/vesmeru_internal.h"

namespace vesmer::ui {

namespace {

QString Text(const char* utf8) { return QString::fromUtf8(utf8); }

// The animation an index names, or null when the model no longer has it (a step's target is checked
// each time, so a stale step changes nothing rather than writing out of bounds).
TModelAnimation* AnimationAt(TModel& model, int animation) {
  if (animation < 0 || static_cast<std::size_t>(animation) >= model.Animations.size()) return nullptr;
  return &model.Animations[static_cast<std::size_t>(animation)];
}

}  // namespace

// Checks animation, weapon and frame in turn, and gives null as soon as one does not exist. The
// pointer leads into the model's own list, so it is good only until that list is replaced or
// resized: use it at once and do not keep it.
TPoint* PointIn(TModel& model, PointAt at) {
  TModelAnimation* a = AnimationAt(model, at.Animation);
  if (!a || at.Weapon < 0 || static_cast<std::size_t>(at.Weapon) >= a->Points.size()) return nullptr;
  auto& points = a->Points[static_cast<std::size_t>(at.Weapon)];
  if (at.Frame < 0 || static_cast<std::size_t>(at.Frame) >= points.size()) return nullptr;
  return &points[static_cast<std::size_t>(at.Frame)];
}

ModelCommand::ModelCommand(TForm1& form, const char* text) : form_(form) { setText(Text(text)); }

// Pushing a step onto a QUndoStack runs redo at once. The flag is raised only after Apply, so that
// first run is told apart from later redos, which ask for the controls to be refreshed.
void ModelCommand::redo() {
  Apply(true, pushed_);
  pushed_ = true;
}

// The controls still show the value being taken back, so undo asks for a refresh each time.
void ModelCommand::undo() { Apply(false, true); }

namespace {
constexpr int kTypedId = 2;  // apart from the nudges' id
}

// Marks the step as typed into one edit during one stay of the focus. Call it before the push,
// because the stack reads id() then to decide on merging. The pointer serves only for comparison.
void ModelCommand::TypedIn(const void* edit, unsigned long long focusTime) {
  typedIn_ = edit;
  focusTime_ = focusTime;
}

// The stack offers two steps for merging only when their ids are equal and not -1, so a step that
// was not typed stays on its own.
int ModelCommand::id() const { return typedIn_ ? kTypedId : -1; }

// Called on the older step with the newer one. Edit and focus time must both match, so coming back
// to the same edit later begins a new step.
bool ModelCommand::mergeWith(const QUndoCommand* other) {
  const auto* next = dynamic_cast<const ModelCommand*>(other);
  // All typed kinds share one id, so the exact class has to be compared as well: Absorb casts next
  // to its own class without checking.
  if (!next || !typedIn_ || next->typedIn_ != typedIn_ || next->focusTime_ != focusTime_ ||
      typeid(*next) != typeid(*this))
    return false;
  // The class decides last, since only it knows whether both steps have the same target.
  return Absorb(*next);
}

// The typed steps' Absorb: the target must be the same; the value after is the later step's.
#define VESMER_ABSORB(Class, sameTarget)                 \
  bool Class::Absorb(const ModelCommand& next) {         \
    const auto& n = static_cast<const Class&>(next);     \
    if (!(sameTarget)) return false;                     \
    after_ = n.after_;                                   \
    setObsolete(after_ == before_);                      \
    return true;                                         \
  }
// The first before_ is kept and only after_ moves on: typing 1, 12 and 125 over a count of 100
// leaves one step from 100 to 125. When the typing ends at the old value, the step is marked
// obsolete and the stack drops it. Commands with a single target in the model pass true; the
// others compare their target.
VESMER_ABSORB(FlagPointCommand, true)
VESMER_ABSORB(FlagAngleCommand, true)
VESMER_ABSORB(GripPointCommand, n.at_ == at_ && n.how_ == how_)
VESMER_ABSORB(DelayCommand, n.animation_ == animation_)
VESMER_ABSORB(GibsCountCommand, true)
#undef VESMER_ABSORB

// ---------------------------------------------------------------------------------------------
// Header

HeaderTextCommand::HeaderTextCommand(TForm1& form, HeaderText field, std::string before, std::string after)
    : ModelCommand(form, "Текст модели"), field_(field), before_(std::move(before)), after_(std::move(after)) {}

// The refresh flag is ignored here: model and edit are both set on every run, the first included.
void HeaderTextCommand::Apply(bool after, bool) {
  const std::string& value = after ? after_ : before_;
  TModel& m = form_.Model;
  switch (field_) {
    case HeaderText::Name: m.Name = value; form_.edMName->SetText(TForm1::ToQt(value)); break;
    case HeaderText::Author: m.Author = value; form_.edMAuthor->SetText(TForm1::ToQt(value)); break;
    case HeaderText::Description:
      m.Description = value;
      form_.edMDescription->SetText(TForm1::ToQt(value));
      break;
  }
}

FlagPointCommand::FlagPointCommand(TForm1& form, TPoint before, TPoint after)
    : ModelCommand(form, "Точка флага"), before_(before), after_(after) {}

// The model is written first and the spins are then filled from it, so both show the same point.
void FlagPointCommand::Apply(bool after, bool refresh) {
  form_.Model.FlagPoint = after ? after_ : before_;
  if (refresh) {
    // The guard lasts to the end of this block: it covers both spins and is gone before the
    // preview is redrawn.
    GuardScope guard(form_.Preview.UpdatingControls);
    form_.seMFlagX->SetValue(form_.Model.FlagPoint.X);
    form_.seMFlagY->SetValue(form_.Model.FlagPoint.Y);
  }
  // Redrawn on the first run too: the spins may already show the new point, but the preview has
  // yet to follow.
  form_.RedrawPreview();
}

FlagAngleCommand::FlagAngleCommand(TForm1& form, std::int32_t before, std::int32_t after)
    : ModelCommand(form, "Угол флага"), before_(before), after_(after) {}

// The first run only writes the model; undo and later redos set the spin as well, under the guard.
void FlagAngleCommand::Apply(bool after, bool refresh) {
  form_.Model.FlagAngle = after ? after_ : before_;
  if (!refresh) return;
  GuardScope guard(form_.Preview.UpdatingControls);
  form_.seFlagAngle->SetValue(form_.Model.FlagAngle);
}

// ---------------------------------------------------------------------------------------------
// Grip points

GripPointCommand::GripPointCommand(TForm1& form, PointAt at, TPoint before, TPoint after, PointMove how)
    : ModelCommand(form, "Точка оружия"), at_(at), before_(before), after_(after), how_(how) {}

// Nudges have an id of their own, so the stack never offers a nudge and a typed step to each
// other.
int GripPointCommand::id() const { return how_ == PointMove::Nudge ? 1 : ModelCommand::id(); }

bool GripPointCommand::mergeWith(const QUndoCommand* other) {
  // Nudges come from no edit, so the typed check would refuse them; they need only the same point
  // as target.
  if (how_ != PointMove::Nudge) return ModelCommand::mergeWith(other);
  const auto* next = dynamic_cast<const GripPointCommand*>(other);
  if (!next || next->how_ != PointMove::Nudge || next->at_ != at_) return false;
  // Two nudges, 10:10 to 11:10 and 11:10 to 12:10, become one step from 10:10 to 12:10.
  after_ = next->after_;
  setObsolete(after_ == before_);  // nudged back where it was: no step is left
  return true;
}

void GripPointCommand::Apply(bool after, bool refresh) {
  // The point is looked up on each run, as a list step undone or redone in between may have moved
  // it in memory. When it no longer exists, nothing is written or redrawn.
  TPoint* p = PointIn(form_.Model, at_);
  if (!p) return;
  *p = after ? after_ : before_;
  if (refresh) form_.ShowCurrentPoint();
  form_.RedrawPreview();
}

PointListCommand::PointListCommand(TForm1& form, const char* text, int animation, int weapon,
                                   std::vector<TPoint> before, std::vector<TPoint> after)
    : ModelCommand(form, text), animation_(animation), weapon_(weapon), before_(std::move(before)), after_(std::move(after)) {}

// Replaces one weapon's list as a whole, so its length is restored along with its points.
void PointListCommand::Apply(bool after, bool) {
  TModelAnimation* a = AnimationAt(form_.Model, animation_);
  if (!a || weapon_ < 0 || weapon_ >= static_cast<int>(a->Points.size())) return;
  a->Points[static_cast<std::size_t>(weapon_)] = after ? after_ : before_;
  form_.ShowCurrentPoint();
  form_.RedrawPreview();
}

AnimationPointsCommand::AnimationPointsCommand(TForm1& form, const char* text, int animation,
                                               std::vector<std::vector<TPoint>> before,
                                               std::vector<std::vector<TPoint>> after)
    : ModelCommand(form, text), animation_(animation), before_(std::move(before)), after_(std::move(after)) {}

// Replaces the lists of every weapon kind together, so even the number of lists returns to what it
// was.
void AnimationPointsCommand::Apply(bool after, bool) {
  TModelAnimation* a = AnimationAt(form_.Model, animation_);
  if (!a) return;
  a->Points = after ? after_ : before_;
  form_.ShowCurrentPoint();
  form_.RedrawPreview();
}

// ---------------------------------------------------------------------------------------------
// Animation properties

SheetCommand::SheetCommand(TForm1& form, int animation, bool mask, SheetValue before, SheetValue after)
    : ModelCommand(form, mask ? "Маска анимации" : "Лист анимации"),
      animation_(animation),
      mask_(mask),
      before_(std::move(before)),
      after_(std::move(after)) {}

// A mask step touches only the mask's name. A sheet step restores the name, frame count and grip
// points together, because the points are counted by frame and must fit the sheet they belong to.
void SheetCommand::Apply(bool after, bool) {
  TModelAnimation* a = AnimationAt(form_.Model, animation_);
  if (!a) return;
  const SheetValue& v = after ? after_ : before_;
  if (mask_) {
    a->Mask = v.Name;
  } else {
    a->Resource = v.Name;
    a->Frames = v.Frames;
    a->Points = v.Points;
  }
  form_.ShowSheet(animation_, mask_);
}

DelayCommand::DelayCommand(TForm1& form, int animation, std::uint16_t before, std::uint16_t after)
    : ModelCommand(form, "Задержка анимации"), animation_(animation), before_(before), after_(after) {}

void DelayCommand::Apply(bool after, bool refresh) {
  TModelAnimation* a = AnimationAt(form_.Model, animation_);
  if (!a) return;
  a->WaitCount = after ? after_ : before_;
  // The spin belongs to the animation on show: undoing a delay of animation 2 while 5 is shown
  // changes the model and leaves the spin alone.
  if (!refresh || animation_ != form_.Preview.CurrentAnimation) return;
  GuardScope guard(form_.Preview.UpdatingControls);
  form_.seAnimDelay->SetValue(a->WaitCount);
  form_.ShowDelay(a->WaitCount);
}

PlaybackOrderCommand::PlaybackOrderCommand(TForm1& form, int animation, std::uint8_t before, std::uint8_t after)
    : ModelCommand(form, "Порядок показа"), animation_(animation), before_(before), after_(after) {}

void PlaybackOrderCommand::Apply(bool after, bool) {
  TModelAnimation* a = AnimationAt(form_.Model, animation_);
  if (!a) return;
  const std::uint8_t value = after ? after_ : before_;
  if (animation_ == form_.Preview.CurrentAnimation) {
    // The box stores 1 or 0 when it changes: it is set first, so the value restored is the one kept.
    GuardScope guard(form_.Preview.UpdatingControls);
    form_.cbBackAnim->SetChecked(value == 1);
  }
  // Written outside the test, so an animation that is not on show is restored too. For a stored
  // value of 2 the box is unchecked and may put 0 into the model; this line brings back the 2.
  a->BackAnim = value;
}

// ---------------------------------------------------------------------------------------------
// Sounds

SoundListCommand::SoundListCommand(TForm1& form, const char* text, bool pain, SoundListValue before,
                                   SoundListValue after)
    : ModelCommand(form, text), pain_(pain), before_(std::move(before)), after_(std::move(after)) {}

// The list and its count are separate fields of the model and are set together, so that neither is
// left from the other state. The row selected in that state is shown again.
void SoundListCommand::Apply(bool after, bool) {
  const SoundListValue& v = after ? after_ : before_;
  TModel& m = form_.Model;
  (pain_ ? m.PainSounds : m.DieSounds) = v.Sounds;
  (pain_ ? m.PainCount : m.DieCount) = v.Count;
  form_.ShowSounds(pain_, v.Selected);
}

SoundEntryCommand::SoundEntryCommand(TForm1& form, const char* text, bool pain, int index, TSoundRec before,
                                     TSoundRec after)
    : ModelCommand(form, text), pain_(pain), index_(index), before_(std::move(before)), after_(std::move(after)) {}

void SoundEntryCommand::Apply(bool after, bool) {
  std::vector<TSoundRec>& sounds = pain_ ? form_.Model.PainSounds : form_.Model.DieSounds;
  // Replacing an entry never changes the list's length, so one index serves both undo and redo; an
  // index outside the list changes nothing.
  if (index_ < 0 || static_cast<std::size_t>(index_) >= sounds.size()) return;
  sounds[static_cast<std::size_t>(index_)] = after ? after_ : before_;
  form_.ShowSounds(pain_, index_);
}

// ---------------------------------------------------------------------------------------------
// Gibs

GibsPictureCommand::GibsPictureCommand(TForm1& form, bool mask, std::string before, std::string after)
    : ModelCommand(form, mask ? "Маска кусков" : "Картинка кусков"),
      mask_(mask),
      before_(std::move(before)),
      after_(std::move(after)) {}

void GibsPictureCommand::Apply(bool after, bool) {
  (mask_ ? form_.Model.GibsMask : form_.Model.GibsResource) = after ? after_ : before_;
  form_.ShowGibsPicture(mask_);
}

GibsCountCommand::GibsCountCommand(TForm1& form, std::int32_t before, std::int32_t after)
    : ModelCommand(form, "Число кусков"), before_(before), after_(after) {}

// Works as the flag angle does: the model on every run, the spin only on a refresh.
void GibsCountCommand::Apply(bool after, bool refresh) {
  form_.Model.GibsCount = after ? after_ : before_;
  if (!refresh) return;
  GuardScope guard(form_.Preview.UpdatingControls);
  form_.seGibsCount->SetValue(form_.Model.GibsCount);
}

GibsOnceCommand::GibsOnceCommand(TForm1& form, std::int32_t before, std::int32_t after)
    : ModelCommand(form, "Уникальный кусок"), before_(before), after_(after) {}

// The refresh flag is ignored, so the form shows the value on the first run as well.
void GibsOnceCommand::Apply(bool after, bool) {
  form_.Model.GibsOnce = after ? after_ : before_;
  form_.ShowGibsOnce();
}

}  // namespace vesmer::ui
