// The "Панели" menu (N9 to N14), "Выход" (N7) and the about box (N15).
#include "ui/vesmeru.h"
#include "ui/vesmeru_internal.h"

using namespace vesmer;

void TForm1::N7Click() { close(); }

void TForm1::N9Click(QAction*) {}
void TForm1::N15Click() {}
