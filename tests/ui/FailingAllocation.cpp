/*
 * Replaces the global operator new and delete with malloc and free, and lets a test make one
 * allocation on its own thread fail. Arming stores a size threshold; the throwing and nothrow
 * forms of new both go through Allocate, which throws at the first request reaching it.
 */
#include "ui/FailingAllocation.h"

#include <cstdlib>
#include <new>

namespace {
thread_local std::size_t failAtLeast = 0;  // 0: no failure armed

void* Allocate(std::size_t bytes) {
  if (failAtLeast != 0 && bytes >= failAtLeast) {
    // Disarmed before the throw, so handling the exception can allocate. Armed with 1000, a
    // request for 999 passes, the next for 1000 fails, and another for 1000 is served.
    failAtLeast = 0;
    throw std::bad_alloc();
  }
  // malloc(0) may return null, which would be taken here for exhausted memory.
  if (void* p = std::malloc(bytes ? bytes : 1)) return p;
  throw std::bad_alloc();
}
}  // namespace

namespace vesmer::testing {
void FailNextAllocationOfAtLeast(std::size_t bytes) { failAtLeast = bytes; }
bool AllocationFailurePending() { return failAtLeast != 0; }
}  // namespace vesmer::testing

// Every form the program and the libraries it loads use, so that each allocation and release meet.
void* operator new(std::size_t bytes) { return Allocate(bytes); }
void* operator new[](std::size_t bytes) { return Allocate(bytes); }
void* operator new(std::size_t bytes, const std::nothrow_t&) noexcept {
  try {
    return Allocate(bytes);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](std::size_t bytes, const std::nothrow_t& tag) noexcept { return operator new(bytes, tag); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
