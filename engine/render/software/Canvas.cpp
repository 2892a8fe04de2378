#include "engine/render/software/Canvas.h"

#include <cstdlib>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/mman.h>
#define FLORIMO_CANVAS_PAGES 1
#endif

namespace engine {
#ifdef FLORIMO_CANVAS_PAGES
namespace {
// From this size on a canvas gets pages of its own: the heap would hand back memory another
// buffer used, which calloc has to clear by hand.
constexpr size_t kOwnPagesFrom = size_t{1} << 20;
}  // namespace
#endif

void* allocateZeroed(size_t bytes) {
#ifdef FLORIMO_CANVAS_PAGES
    if (bytes >= kOwnPagesFrom) {
        void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED) throw std::bad_alloc();
        return p;
    }
#endif
    if (void* p = std::calloc(bytes ? bytes : 1, 1)) return p;
    throw std::bad_alloc();
}

void freeZeroed(void* p, size_t bytes) {
    if (!p) return;
#ifdef FLORIMO_CANVAS_PAGES
    if (bytes >= kOwnPagesFrom) {
        munmap(p, bytes);
        return;
    }
#else
    (void)bytes;  // the heap knows its blocks' sizes
#endif
    std::free(p);
}

std::vector<uint8_t> Canvas::toBytes() const {
    std::vector<uint8_t> out(pixels.size() * 4);
    for (size_t i = 0; i < pixels.size(); ++i) {
        const uint32_t p = pixels[i];
        out[i * 4 + 0] = static_cast<uint8_t>(p);
        out[i * 4 + 1] = static_cast<uint8_t>(p >> 8);
        out[i * 4 + 2] = static_cast<uint8_t>(p >> 16);
        out[i * 4 + 3] = static_cast<uint8_t>(p >> 24);
    }
    return out;
}

}  // namespace engine
