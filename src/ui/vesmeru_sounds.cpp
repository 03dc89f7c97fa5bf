// [6] pSounds: lbPain, lbDie, edPainName, edDieName, sbPainOpen, sbDieOpen, sbAddPain, sbAddDie, cbPainLevel,
// cbDieLevel.
#include "ui/vesmeru.h"
#include "ui/vesmeru_internal.h"

using namespace vesmer;

void TForm1::sbAddPainClick() {}
void TForm1::sbAddDieClick() {}
void TForm1::lbPainClick() {}
void TForm1::lbPainKeyDown(int, Qt::KeyboardModifiers) {}
void TForm1::lbDieClick() {}
void TForm1::lbDieKeyDown(int, Qt::KeyboardModifiers) {}
void TForm1::sbPainOpenClick() {}
void TForm1::sbDieOpenClick() {}
void TForm1::edPainNameExit() {}
void TForm1::edPainNameKeyPress(QChar) {}
void TForm1::edDieNameExit() {}
void TForm1::edDieNameKeyPress(QChar) {}
void TForm1::cbPainLevelChange() {}
void TForm1::cbDieLevelChange() {}
