#pragma once
// Animated GIF output through giflib: whole frames of one size, each with its delay, looping
// forever. Colours are kept exactly wherever a frame's fit a colour table.
#include <optional>
#include <string>
#include <vector>

#include "raster/Canvas.h"

namespace vesmer {

// One frame of the GIF: which picture it shows, and for how long.
struct GifShow {
  int Picture = 0;       // index into the pictures
  int Centiseconds = 2;  // GIF's unit; 2 to 65535
};

struct GifEncoded {
  std::string Bytes;                 // empty when giflib failed
  std::vector<int> ReducedPictures;  // pictures with more than 256 colours, stored reduced (ascending)
};

// The widest and highest GIF: its sizes are 16-bit.
inline constexpr int kMaxGifSide = 65535;

// The shows in order as a GIF looping forever (NETSCAPE2.0), every canvas pixel zoom x zoom GIF
// pixels. The pictures are of one size, at most kMaxGifSide a side once zoomed. One global colour
// table when every picture's colours together fit 256, else a local table per frame: a picture's
// own colours when they fit, otherwise 256 found by median cut (pixel art has few colours; what
// exceeds 256 is a photo behind it or blended rims, where dithering would only add noise that
// flickers from frame to frame and compresses badly).
GifEncoded EncodeGif(const std::vector<Canvas>& pictures, const std::vector<GifShow>& shows, int zoom);

}  // namespace vesmer
