/*
 * Registers LoadQtBitmap as the bitmap decoder by passing its address; registering decodes
 * nothing.
 */
#include "picture/Background.h"
#include "picture/QtBitmap.h"

namespace vesmer {

void UseQtBitmapReader() { SetBitmapDecoder(&LoadQtBitmap); }

}  // namespace vesmer
