// Memory for actions: the blocks of actions that ended wait on free lists, one per size, for
// the next ones, rather than going back to the heap.
//
// Scenes make their idle rounds' actions anew every few seconds (a sequence of two scalings,
// a call-back at its end); with the blocks recycled, a round that has been played once takes
// nothing from the heap when it comes back. Action objects come from here (Action's own
// operator new), and so do the lists inside them and the manager's (ActionAllocator).
// New blocks are cut from large chunks, so the actions made together lie together. The lists
// only grow to the most blocks of a size alive at once, and nothing goes back to the heap;
// every chunk is linked from a plain pointer, so what they hold is still reachable at exit.
// Blocks larger than kMaxBlock are plain heap blocks.
#pragma once

#include <cstddef>

namespace engine {

namespace action_memory {

inline constexpr size_t kGranule = 16;
inline constexpr size_t kMaxBlock = 512;

/// A block of at least `bytes`, aligned for any object the way operator new aligns them.
void* take(size_t bytes);
/// Gives back a block that take(`bytes`) returned.
void give(void* p, size_t bytes) noexcept;

}  // namespace action_memory

/// A standard allocator over action_memory, for the lists that actions and the manager keep.
template <class T>
struct ActionAllocator {
    using value_type = T;
    ActionAllocator() = default;
    template <class U>
    ActionAllocator(const ActionAllocator<U>&) {}  // NOLINT: rebinding converts

    T* allocate(size_t n) { return static_cast<T*>(action_memory::take(n * sizeof(T))); }
    void deallocate(T* p, size_t n) noexcept { action_memory::give(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const ActionAllocator<U>&) const {
        return true;
    }
};

}  // namespace engine
