// Text crossing the Java boundary: UTF-16 from the host (any code units, lone surrogates
// included) into UTF-8, and UTF-8 from the game into UTF-16. Whatever comes in, what goes out
// is well formed: converting it again gives it back unchanged.
#include <cstring>
#include <string>

#include "engine/host/Utf16.h"
#include "fuzz/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    std::u16string units(size / 2, u'\0');
    if (!units.empty()) std::memcpy(units.data(), data, units.size() * 2);
    const std::string utf8 = engine::utf16ToUtf8(units);
    fuzz::check(engine::utf16ToUtf8(engine::utf8ToUtf16(utf8)) == utf8);

    const std::u16string utf16 = engine::utf8ToUtf16(fuzz::text(data, size));
    fuzz::check(engine::utf8ToUtf16(engine::utf16ToUtf8(utf16)) == utf16);
    return 0;
}
