#include "raster/PictureMemory.h"

#include <algorithm>
#include <new>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace vesmer {

void* AllocatePictureMemory(std::size_t bytes) {
  bytes = std::max<std::size_t>(bytes, 1);
  void* p = nullptr;
#ifdef __linux__
  constexpr std::size_t kHuge = std::size_t(2) << 20;
  if (bytes >= kHuge) {
    // The part past the last whole huge page is rounded up to one where that adds at most an
    // eighth; otherwise it stays on small pages.
    const std::size_t rounded = (bytes + kHuge - 1) / kHuge * kHuge;
    const std::size_t size = rounded - bytes <= bytes / 8 ? rounded : bytes;
    void* aligned = nullptr;
    if (::posix_memalign(&aligned, kHuge, size) == 0) {
      p = aligned;
      ::madvise(p, size, MADV_HUGEPAGE);
    }
  }
#endif
  if (!p) p = std::malloc(bytes);
  if (!p) throw std::bad_alloc();
  return p;
}

}  // namespace vesmer
