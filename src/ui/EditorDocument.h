#pragma once
// The model being edited, as the window holds it: the model document, the edit history and the state
// last saved. Commands change the document and say what they changed; whoever shows the document
// listens to Changed and shows it again. Nothing here names a control.
#include <QObject>
#include <QUndoStack>

#include "document/ModelDocument.h"

namespace vesmer::ui {

// One change of the document, with the indices of what changed.
struct DocumentChange {
  enum class What {
    Whole,  // the whole model: opened or new, its pictures read
    Name,
    Author,
    Description,  // the header's texts
    FlagPoint,
    FlagAngle,
    Point,   // one grip point (Animation, Weapon, Frame)
    Points,  // point lists of an animation (Animation; Weapon -1: every weapon kind's)
    Sheet,
    Mask,
    Delay,
    PlaybackOrder,  // an animation's (Animation)
    Sounds,         // a whole sound list (Pain); Index: the row to show selected
    Sound,          // one entry of a sound list (Pain, Index)
    GibsPicture,
    GibsMask,
    GibsCount,
    GibsOnce,
  };
  What Kind;
  int Animation = -1;
  int Weapon = -1;
  int Frame = -1;
  bool Pain = false;
  int Index = -1;
  // The first redo of a step just made: the control that made the change shows it already, and
  // setting it again would disturb what the user is typing there.
  bool MadeHere = false;
};

class EditorDocument final : public QObject {
  Q_OBJECT
 public:
  explicit EditorDocument(QObject* parent = nullptr);

  ModelDocument& Document() { return document_; }
  const ModelDocument& Document() const { return document_; }
  TModel& Model() { return document_.Model; }
  const TModel& Model() const { return document_.Model; }
  QUndoStack& History() { return history_; }

  // What was last saved or opened: the model differs from it while there are unsaved edits.
  void MarkSaved() { saved_ = document_.Model; }
  bool Modified() const { return document_.Model != saved_; }

  // Tells the listeners: every command calls it after changing the model.
  void Notify(const DocumentChange& change) { emit Changed(change); }

 signals:
  void Changed(const vesmer::ui::DocumentChange& change);

 private:
  ModelDocument document_;
  QUndoStack history_;
  TModel saved_;
};

}  // namespace vesmer::ui
