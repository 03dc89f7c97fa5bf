#pragma once
// Memory that runs out on cue, for the window's behaviour when a command meets std::bad_alloc. The
// program that links FailingAllocation.cpp has its operator new replaced; nothing changes until a
// test arms it.
#include <cstddef>

namespace vesmer::testing {

// The next allocation through operator new on this thread of at least bytes throws std::bad_alloc,
// as it would with the memory gone; the ones after it are served again.
void FailNextAllocationOfAtLeast(std::size_t bytes);
// Whether that failure is still to come.
bool AllocationFailurePending();

}  // namespace vesmer::testing
