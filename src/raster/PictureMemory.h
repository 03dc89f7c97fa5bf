#pragma once
// Memory for large pictures: not initialised, and on huge pages where the system offers them, so the
// first touch of each small page does not dominate decoding a big picture. Freed with std::free.
#include <cstddef>
#include <cstdlib>
#include <memory>

namespace vesmer {

// Room for bytes (at least one), not initialised. Throws std::bad_alloc.
void* AllocatePictureMemory(std::size_t bytes);

struct PictureMemoryFree {
  void operator()(void* p) const { std::free(p); }
};
template <class T>
using PictureMemory = std::unique_ptr<T[], PictureMemoryFree>;

}  // namespace vesmer
