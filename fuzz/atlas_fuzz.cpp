// The skeleton atlas reader (.atlas text: pages and the regions packed in them).
#include <cmath>

#include "engine/skeleton/Atlas.h"
#include "fuzz/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    engine::Ptr<engine::Atlas> atlas =
        engine::Atlas::parse(fuzz::text(data, size), "fuzz.atlas", "", nullptr);
    if (!atlas) return 0;
    for (const engine::AtlasRegion& r : atlas->regions()) {
        fuzz::check(r.page >= 0 && size_t(r.page) < atlas->pages().size());
        (void)atlas->pageOf(r);
        (void)atlas->findRegion(r.name);
        const engine::Vec2 uv = r.pageUV(0.5f, 0.5f);
        (void)std::isfinite(uv.x);
    }
    return 0;
}
