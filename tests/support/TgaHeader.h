#pragma once
// The 18-byte header of a TGA file, for tests and benchmarks that write small pictures.
#include <cstdint>
#include <string>

namespace vesmer::testing {

inline std::string TgaHeader(std::uint8_t type, std::uint16_t width, std::uint16_t height, std::uint8_t depth,
                             std::uint8_t descriptor, std::uint8_t idLength = 0, std::uint8_t colourMapType = 0) {
  std::string h(18, '\0');
  h[0] = static_cast<char>(idLength);
  h[1] = static_cast<char>(colourMapType);
  h[2] = static_cast<char>(type);
  h[12] = static_cast<char>(width & 0xFF);
  h[13] = static_cast<char>(width >> 8);
  h[14] = static_cast<char>(height & 0xFF);
  h[15] = static_cast<char>(height >> 8);
  h[16] = static_cast<char>(depth);
  h[17] = static_cast<char>(descriptor);
  return h;
}

// The header of the editor's usual picture: uncompressed true colour, 32 bits, descriptor 8.
inline std::string TgaHeader32(int width, int height) {
  return TgaHeader(2, static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height), 32, 8);
}

}  // namespace vesmer::testing
