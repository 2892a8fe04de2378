// The font file check that runs before a caption font is opened (FontFile.h).
#include <span>

#include "engine/media/FontFile.h"
#include "fuzz/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    (void)engine::whyFontFileIsDamaged(std::span<const uint8_t>(data, size));
    return 0;
}
