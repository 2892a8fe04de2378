// The counting operator new of AllocationCounter.h: every form of operator new counts one and
// hands the request to malloc (aligned_alloc for over-aligned types); every delete frees.
#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "support/AllocationCounter.h"

namespace {

// Relaxed order is enough: each increment is atomic, so no count is lost between threads, and no
// other data is published through this number.
std::atomic<uint64_t> gAllocations{0};
std::atomic<bool> gTrace{false};

// The stack written with backtrace_symbols_fd, which takes no memory from operator new; the
// guard keeps an allocation made while writing one (the unwinder loading on first use) from
// writing another.
void trace(std::size_t size) {
    // Each thread has its own flag, so one thread's trace does not silence another's. The nested
    // allocation skipped here is still counted, because count() adds before it traces.
    thread_local bool writing = false;
    if (writing) return;
    writing = true;
    char line[64];
    // The buffer cannot overflow or cut the text: 14 characters, at most 20 digits for a 64-bit
    // size, 8 more and the terminator make 43.
    const int n = std::snprintf(line, sizeof line, "allocation of %zu bytes:\n", size);
    if (n > 0) (void)!write(STDERR_FILENO, line, static_cast<std::size_t>(n));
    void* frames[48];
    backtrace_symbols_fd(frames, backtrace(frames, 48), STDERR_FILENO);
    writing = false;
}

// Runs before the memory is asked for, so a request that then fails is counted too.
void count(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (gTrace.load(std::memory_order_relaxed)) trace(size);
}

void* allocate(std::size_t size) {
    count(size);
    // malloc(0) may return null, which would look like a failure here, while operator new must
    // give a real pointer even for size 0.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

void* allocateAligned(std::size_t size, std::align_val_t align) {
    count(size);
    // Rounding up, worked through: 33 bytes at alignment 32 become (33 + 31) / 32 * 32 = 64, and 0
    // bytes become 32.
    const auto a = static_cast<std::size_t>(align);
    // aligned_alloc wants a size that is a multiple of the alignment.
    const std::size_t rounded = ((size ? size : 1) + a - 1) / a * a;
    if (void* p = std::aligned_alloc(a, rounded)) return p;
    throw std::bad_alloc();
}

}  // namespace

namespace testing_support {

// A running total over all threads that nothing here resets; to measure a stretch of code,
// subtract a reading before it from one after.
uint64_t allocationCount() {
    return gAllocations.load(std::memory_order_relaxed);
}

void traceAllocations(bool on) {
    gTrace.store(on, std::memory_order_relaxed);
}

}  // namespace testing_support

void* operator new(std::size_t size) {
    return allocate(size);
}
void* operator new[](std::size_t size) {
    return allocate(size);
}
// allocate() reports failure by throwing, and an exception leaving a noexcept function would end
// the program, so it becomes null here.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t size, std::align_val_t align) {
    return allocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return allocateAligned(size, align);
}
void* operator new(std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    try {
        return allocateAligned(size, align);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    try {
        return allocateAligned(size, align);
    } catch (...) {
        return nullptr;
    }
}

// free() accepts memory from both malloc and aligned_alloc, so all the deletes can ignore size and
// alignment, and it does nothing for null.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
// The language calls the nothrow deletes when a constructor throws inside a nothrow new
// expression.
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}
