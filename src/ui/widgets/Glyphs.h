#pragma once
// The speed buttons' small pictures, drawn in code: a normal and a disabled (greyed) state.
#include <QIcon>
#include <QPixmap>

namespace vesmer {

enum class Glyph {
  None,
  New,     // a blank page with a folded corner
  Open,    // an opened folder
  Save,    // a floppy disk
  Pack,    // a tied box (save into an archive)
  Play,    // a triangle pointing right
  Stop,    // a square
  Back,    // a triangle pointing left with a bar
  Forth,   // a triangle pointing right with a bar
  Zoom,    // a magnifying glass
  Colour,  // three colour drops
  Add,     // a plus
  Remove,  // a minus
  Pick,    // a cross-hair over an arrow tip
};

constexpr int kGlyphSize = 16;

// The glyph in its normal or disabled state, kGlyphSize square, transparent around it.
QPixmap GlyphPixmap(Glyph glyph, bool enabled = true);
// Both states in one icon (QIcon::Normal and QIcon::Disabled).
QIcon GlyphIcon(Glyph glyph);

}  // namespace vesmer
