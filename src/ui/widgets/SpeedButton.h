#pragma once
// A speed button: a small button with a glyph that never takes the keyboard focus, so clicking
// it leaves the focused control (and its pending OnExit) alone.
//
// A toggle button stays down after a click until clicked again; toggles are independent of each
// other. OnClick is raised by the user's click only, after a toggle has changed its state (so
// the handler sees the new Down()). SetDown by code raises nothing.
#include <QToolButton>

#include "ui/widgets/Events.h"
#include "ui/widgets/Glyphs.h"

namespace vesmer {

class TSpeedButton : public QToolButton {
  Q_OBJECT
 public:
  explicit TSpeedButton(QWidget* parent = nullptr, const QString& name = {}, Glyph glyph = Glyph::None);

  Notify OnClick;

  Glyph GetGlyph() const { return glyph_; }
  void SetGlyph(Glyph glyph);

  bool Toggle() const { return isCheckable(); }
  void SetToggle(bool toggle);  // switching off releases it

  bool Down() const { return isChecked(); }
  void SetDown(bool down);  // toggle buttons only; raises nothing

 private:
  Glyph glyph_ = Glyph::None;
};

}  // namespace vesmer
