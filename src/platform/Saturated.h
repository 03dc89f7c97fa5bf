#pragma once
// Points and offsets may lie anywhere in the 32-bit range (a hostile file, a slip of the keys): sums
// of them are taken in 64 bits and come back saturated at the range's ends instead of wrapping.
#include <algorithm>
#include <cstdint>
#include <limits>

namespace vesmer {

constexpr std::int32_t SaturatedInt32(std::int64_t v) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

}  // namespace vesmer
