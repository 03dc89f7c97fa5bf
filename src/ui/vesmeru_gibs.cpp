// [5] pGibs: iGibs, ScrollBox1, edGibsFile, sbGibsFileOpen, edGibsMask, sbGibsMaskOpen, cbGibsOnce, seGibsCount,
// edGibsOnce.
#include "ui/vesmeru.h"
#include "ui/vesmeru_internal.h"

using namespace vesmer;

void TForm1::edGibsFileExit() {}
void TForm1::sbGibsFileOpenClick() {}
void TForm1::edGibsMaskExit() {}
void TForm1::sbGibsMaskOpenClick() {}
void TForm1::cbGibsOnceClick() {}
void TForm1::cbGibsOnceKeyDown(int, Qt::KeyboardModifiers) {}
void TForm1::seGibsCountChange() {}
void TForm1::seGibsCountExit() {}
void TForm1::edGibsOnceExit() {}
