#pragma once
// Animated GIF output: frames of one size, each with its delay, looping forever, each after the first
// only the rectangle that changed. Colours are kept exactly wherever a frame's fit a colour table.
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
  std::string Bytes;                 // empty when the pictures or shows are not as EncodeGif takes them
  std::vector<int> ReducedPictures;  // pictures with more than 256 colours, stored reduced (ascending)
};

// The widest and highest GIF: its sizes are 16-bit.
inline constexpr int kMaxGifSide = 65535;

// The shows in order as a GIF looping forever (NETSCAPE2.0), every canvas pixel zoom x zoom GIF
// pixels. The pictures are of one size, at most kMaxGifSide a side once zoomed. One global colour
// table when every picture's colours together fit 256, else a local table per frame of the colours
// it draws, from its picture's own when they fit, otherwise from 256 found by median cut (pixel art has few colours; what
// exceeds 256 is a photo behind it or blended rims, where dithering would only add noise that
// flickers from frame to frame and compresses badly).
// Each frame after the first holds the rectangle around the pixels that differ from what the frame
// before shows, over which it is drawn ("do not dispose"); inside it, the pixels that stay are
// transparent where an index is spare, or written as they are where that makes longer LZW strings.
// The first covers the screen, so that the loop and every viewer, whatever screen it starts from,
// show each picture exactly as it is (as reduced, for a reduced one).
GifEncoded EncodeGif(const std::vector<Canvas>& pictures, const std::vector<GifShow>& shows, int zoom);

}  // namespace vesmer
