// The property-list reader (every .plist the game opens: particles, shapes, sprite sheets).
#include "engine/data/Plist.h"
#include "fuzz/FuzzTarget.h"

namespace {

// Reads every value the way the game's readers do, so lookups on hostile trees run too.
size_t walk(const engine::PlistValue& v, int depth) {
    if (depth > engine::kMaxPlistDepth + 1) std::abort();  // the reader promised a limit
    size_t n = 1;
    if (v.isDict()) {
        for (const auto& [key, member] : v.members()) {
            n += walk(member, depth + 1);
            (void)v.getString(key);
            (void)v.getFloat(key);
            (void)v.getInt(key);
        }
    } else if (v.isArray()) {
        for (const auto& item : v.items())
            n += walk(item, depth + 1);
    }
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    engine::PlistResult r = engine::parsePlist(fuzz::text(data, size), "fuzz.plist");
    fuzz::check(r.ok() || r.value.isNull());
    if (r.ok()) {
        walk(r.value, 0);
        (void)engine::writePlist(r.value);
    }
    return 0;
}
