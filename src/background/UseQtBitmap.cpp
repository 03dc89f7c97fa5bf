/*
 * Registers LoadQtBitmap as the bitmap decoder by address; nothing is decoded here.
 */
#include "background/Background.h"
#include "background/QtBitmap.h"

namespace vesmer {

void UseQtBitmapReader() { SetBitmapDecoder(&LoadQtBitmap); }

}  // namespace vesmer
