// The desktop edition's input script (--script).
#include "desktop/lib/Script.h"
#include "fuzz/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    desktop::ParsedScript s = desktop::parseScript(fuzz::text(data, size));
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    fuzz::check(s.ok() || s.error.rfind("script:", 0) == 0);
    return 0;
}
