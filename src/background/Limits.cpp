// The size bound every background obeys, and its message.
#include <string>

#include "background/Decoders.h"

namespace vesmer::picture_detail {
std::string TooLargeMessage(std::uint64_t width, std::uint64_t height) {
  return "Picture too large (" + std::to_string(width) + " x " + std::to_string(height) + "): at most " +
         std::to_string(Canvas::kMaxSide) + " pixels a side and " + std::to_string(TTGAFile::kMaxPixels) +
         " pixels supported";
}
}  // namespace vesmer::picture_detail
