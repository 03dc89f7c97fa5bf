/*
 * Sets up a tool button that shows only its glyph and forwards the user's clicks to OnClick.
 */
#include "ui/widgets/SpeedButton.h"

namespace vesmer {

TSpeedButton::TSpeedButton(QWidget* parent, const QString& name, Glyph glyph) : QToolButton(parent) {
  setObjectName(name);
  setFocusPolicy(Qt::NoFocus);
  setIconSize(QSize(kGlyphSize, kGlyphSize));
  setToolButtonStyle(Qt::ToolButtonIconOnly);
  SetGlyph(glyph);
  // clicked comes from the user only; setChecked does not emit it.
  connect(this, &QToolButton::clicked, this, [this] { Raise(OnClick); });
}

void TSpeedButton::SetGlyph(Glyph glyph) {
  glyph_ = glyph;
  setIcon(GlyphIcon(glyph));
}

void TSpeedButton::SetToggle(bool toggle) {
  // Released while still checkable, because setChecked has no effect on a button that is not.
  if (!toggle) setChecked(false);
  setCheckable(toggle);
}

void TSpeedButton::SetDown(bool down) {
  if (isCheckable()) setChecked(down);
}

}  // namespace vesmer
