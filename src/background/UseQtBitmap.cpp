/*
 * Installs the Qt-based loaders as the decoders for bitmaps and other pictures.
 */
#include "background/Background.h"
#include "background/Convert.h"
#include "background/QtBitmap.h"

namespace vesmer {

void UseQtBitmapReader() {
  SetBitmapDecoder(&LoadQtBitmap);
  SetPictureDecoder(&LoadQtPicture);
}

}  // namespace vesmer
