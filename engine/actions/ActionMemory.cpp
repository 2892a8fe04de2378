#include "engine/actions/ActionMemory.h"

#include <atomic>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

// Under AddressSanitizer a free block is poisoned until it is handed out again, so an action
// used after it was released is still caught, as it would be with the heap's own blocks.
#if defined(__SANITIZE_ADDRESS__)
#define FLORIMO_ACTION_MEMORY_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FLORIMO_ACTION_MEMORY_ASAN 1
#endif
#endif
#if defined(FLORIMO_ACTION_MEMORY_ASAN)
#include <sanitizer/asan_interface.h>
#define FLORIMO_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define FLORIMO_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define FLORIMO_POISON(p, n) ((void)(p), (void)(n))
#define FLORIMO_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace engine::action_memory {
namespace {

struct FreeBlock {
    FreeBlock* next;
};

constexpr size_t kClasses = kMaxBlock / kGranule;

// Constant-initialised and trivially destroyed, so actions released while the program ends
// (after other statics are gone) still find it.
FreeBlock* freeLists[kClasses] = {};

// Actions live on the main thread; the lock only keeps the lists sound should one be made or
// dropped elsewhere. It is never contended, so it costs an atomic exchange.
std::atomic_flag busy = ATOMIC_FLAG_INIT;

struct Hold {
    Hold() {
        while (busy.test_and_set(std::memory_order_acquire)) {
        }
    }
    ~Hold() { busy.clear(std::memory_order_release); }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;
};

constexpr size_t classOf(size_t bytes) {
    return (bytes + kGranule - 1) / kGranule - 1;
}

// New blocks are cut one after another from large chunks: the actions made together (one
// node's tree of them) lie together, with no heap header between them, so stepping them
// touches fewer cache lines. Each chunk starts with a link to the one before, so that every
// chunk stays reachable from here.
constexpr size_t kChunkBytes = 64 * 1024;
struct Chunk {
    Chunk* previous;
};
constexpr size_t kChunkHeader = (sizeof(Chunk) + kGranule - 1) / kGranule * kGranule;
Chunk* lastChunk = nullptr;
char* cut = nullptr;  // the free rest of lastChunk
size_t cutLeft = 0;
size_t chunkBytesSoFar = 0;

// A scene's actions fit in a few small chunks. Tens of thousands of moving nodes need tens of
// megabytes, which the step walks every frame: there, one large page per chunk spares the
// processor a page-table walk every few nodes (each small page holds only three or four
// nodes' actions).
constexpr size_t kLargePage = 2 * 1024 * 1024;
constexpr size_t kSmallChunksUpTo = 2 * 1024 * 1024;

Chunk* newChunk(size_t& bytes) {
    if (chunkBytesSoFar < kSmallChunksUpTo) {
        bytes = kChunkBytes;
        return static_cast<Chunk*>(::operator new(kChunkBytes));
    }
    bytes = kLargePage;
    void* chunk = ::operator new (kLargePage, std::align_val_t{kLargePage});
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    madvise(chunk, kLargePage, MADV_HUGEPAGE);  // only a hint: without it, small pages
#endif
    return static_cast<Chunk*>(chunk);
}

void* cutBlock(size_t bytes) {
    if (cutLeft < bytes) {
        size_t chunkBytes = 0;
        Chunk* chunk = newChunk(chunkBytes);
        chunkBytesSoFar += chunkBytes;
        chunk->previous = lastChunk;
        lastChunk = chunk;
        cut = reinterpret_cast<char*>(chunk) + kChunkHeader;
        cutLeft = chunkBytes - kChunkHeader;
        FLORIMO_POISON(cut, cutLeft);
    }
    void* block = cut;
    FLORIMO_UNPOISON(block, bytes);
    cut += bytes;
    cutLeft -= bytes;
    return block;
}

}  // namespace

void* take(size_t bytes) {
    if (bytes == 0) bytes = 1;
    if (bytes > kMaxBlock) return ::operator new(bytes);
    const size_t c = classOf(bytes);
    Hold hold;
    if (FreeBlock* block = freeLists[c]) {
        FLORIMO_UNPOISON(block, (c + 1) * kGranule);
        freeLists[c] = block->next;
        return block;
    }
    return cutBlock((c + 1) * kGranule);
}

void give(void* p, size_t bytes) noexcept {
    if (!p) return;
    if (bytes == 0) bytes = 1;
    if (bytes > kMaxBlock) {
        ::operator delete(p);
        return;
    }
    const size_t c = classOf(bytes);
    auto* block = static_cast<FreeBlock*>(p);
    Hold hold;
    block->next = freeLists[c];
    freeLists[c] = block;
    FLORIMO_POISON(block, (c + 1) * kGranule);
}

}  // namespace engine::action_memory
