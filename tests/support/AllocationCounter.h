// AllocationCounter: counts the heap allocations of the whole process (every thread), for tests
// and profilers that check a steady frame allocates nothing.
//
//   const uint64_t before = testing_support::allocationCount();
//   director.step(1.0f / 60);
//   EXPECT_EQ(testing_support::allocationCount() - before, 0u);
//
// Counting replaces the global operator new, so it is built apart from the rest of the test
// support and linked only into the programs that ask for it (florimo_allocation_counter).
// The counter is a count, never a timing: a test may check it.
#pragma once

#include <cstdint>

namespace testing_support {

/// Calls of operator new (every form) since the process started.
uint64_t allocationCount();

/// While on, every allocation also writes its size and the call stack that made it to stderr
/// (raw return addresses, for addr2line), so that a frame that should allocate nothing tells
/// where it did. Off at the start.
void traceAllocations(bool on);

}  // namespace testing_support
