#pragma once
// What the six group panels share: the window they sit in, the way they make their controls (each
// recorded, so the catalogue's interface texts find it by name) and the guard of their handlers.
#include <QObject>
#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ui/EditorDocument.h"
#include "ui/commands/Command.h"
#include "ui/panels/PanelHost.h"
#include "ui/widgets/Widgets.h"

namespace vesmer::ui {

// Makes controls at their designed places and records each in creation order.
class ControlMaker {
 public:
  explicit ControlMaker(std::vector<QWidget*>& made) : made_(made) {}
  template <class T>
  T* Add(T* control) {
    made_.push_back(control);
    return control;
  }
  TLabel* Label(QWidget* parent, const char* name, int x, int y, int w, int h, const char* caption, bool bold = false);
  TSpeedButton* Speed(QWidget* parent, const char* name, int x, int y, int w, int h, Glyph glyph, const char* hint,
                      bool toggle = false);
  TEdit* Edit(QWidget* parent, const char* name, int x, int y, int w, int h, const char* text);
  TSpinEdit* Spin(QWidget* parent, const char* name, int x, int y, int w, int h, int min, int max, int value);
  TComboBox* Combo(QWidget* parent, const char* name, int x, int y, int w, int h);
  TCheckBox* Check(QWidget* parent, const char* name, int x, int y, int w, int h, const char* caption, bool checked,
                   bool wrap = false);
  TButton* Button(QWidget* parent, const char* name, int x, int y, int w, int h, const char* caption);
  TColourShape* Shape(QWidget* parent, const char* name, int x, int y, int w, int h, TColor colour);
  TPanel* Panel(QWidget* client, const char* name, int x, int y, int w, int h, int tag);
  // An edit the user cannot type into, looking like one.
  static void ReadOnlyLook(TEdit* edit);

 private:
  std::vector<QWidget*>& made_;
};

class Panel : public QObject {
 public:
  explicit Panel(PanelHost& host);
  // The panel's frame (pModel, pAnim, ...).
  virtual TPanel* Frame() const = 0;
  // Shows the whole model, as after opening one.
  virtual void Refresh() = 0;

 protected:
  // What the document says changed, as far as this panel shows it (a whole new model: Refresh).
  virtual void Changed(const DocumentChange& change) = 0;
  // A handler that does nothing while code fills the controls (the guard flag is set), so that
  // filling them never writes back into the model.
  std::function<void()> Guarded(std::function<void()> handler);
  // An edit's text for a model string (a file name: only its bare name must fit Windows-1251);
  // nullopt, the edit showing field again, when it does not fit.
  std::optional<std::string> TakeFileName(TEdit* edit, const std::string& field);
  std::optional<std::string> TakeEditText(TEdit* edit, const std::string& field);
  // A picked, typed or dropped picture the game's reader refuses (a PNG, a run-length coded TGA):
  // says why with the fix and offers to convert it to <name>.tga beside it (asking before replacing
  // a file). The name to use: the converted file's, else name as it was.
  std::string OfferConversion(const std::string& name, const PictureSlot& slot);
  // Says that a typed or chosen picture name names no file, with the files looked for.
  void SayPictureNotFound(const std::string& name);
  TModel& Model() { return host_.Editor().Model(); }
  PreviewState& Preview() { return host_.Preview(); }
  static QString ToQt(const std::string& utf8) { return QString::fromStdString(utf8); }

  PanelHost& host_;
};

// Reads a picture as the game would, saying nothing (a file caught half-written, a trial before an
// offer); what the reader would have said goes into said. False when refused.
bool ReadPictureQuietly(TTGAFile& picture, const std::string& file, std::string* said = nullptr);

// Sets the guard flag for a scope and puts back what it was, also when a handler throws; scopes nest.
struct GuardScope {
  bool& flag;
  bool previous;
  explicit GuardScope(bool& f) : flag(f), previous(f) { flag = true; }
  ~GuardScope() { flag = previous; }
};

// The point the preview shows, as a step names it.
inline PointAt CurrentPointAt(const PreviewState& s) { return {s.CurrentAnimation, s.CurrentWeapon, s.CurrentFrame}; }

}  // namespace vesmer::ui
