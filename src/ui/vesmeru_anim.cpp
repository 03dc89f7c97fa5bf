// [2] pAnim: edAnimFile, sbAnimFileOpen, edAnimMask, sbAnimMaskOpen, edAnimFrames, seAnimDelay, lbAnimDelay,
// cbBackAnim.
#include "ui/vesmeru.h"
#include "ui/vesmeru_internal.h"

#include "preview/Playback.h"

using namespace vesmer;

// ---------------------------------------------------------------------------------------------
// Playback order of the animation (stored on a click, also when code changes the box).

void TForm1::cbBackAnimClick() {
  if (TModelAnimation* a = CurrentAnimation(Model, Preview)) a->BackAnim = cbBackAnim->Checked() ? 1 : 0;
}
void TForm1::cbBackAnimExit() { cbBackAnimClick(); }
void TForm1::cbBackAnimKeyPress(QChar) { cbBackAnimClick(); }

void TForm1::edAnimFileExit() {}
void TForm1::edAnimFileKeyPress(QChar) {}
void TForm1::sbAnimFileOpenClick() {}
void TForm1::edAnimMaskExit() {}
void TForm1::edAnimMaskKeyPress(QChar) {}
void TForm1::sbAnimMaskOpenClick() {}
void TForm1::seAnimDelayChange() {}
