// A quick look at a TrueType / OpenType file before it is handed to the font renderer.
//
// The renderer opens a cut-short font file without complaint and then draws nothing: the glyph
// tables lie past the end. The file's table directory says where every table lies, so a file
// too short for its own tables is recognised before use, and the caller falls back to another
// font with one log line. The asset checker applies the same rule.
//
// Header only, with no dependencies: the asset tools use it without linking the engine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace engine {

/// Why the font file `bytes` is unusable, or empty when its tables are all there. Collections
/// ("ttcf") are left to the renderer.
inline std::string whyFontFileIsDamaged(std::span<const uint8_t> bytes) {
    auto be = [&](size_t at, int n) {
        uint64_t v = 0;
        for (int i = 0; i < n; ++i)
            v = (v << 8) | bytes[at + static_cast<size_t>(i)];
        return v;
    };
    if (bytes.size() < 12) return "too short for a font file";
    const uint64_t tag = be(0, 4);
    if (tag == 0x74746366) return {};                                 // "ttcf"
    if (tag != 0x00010000 && tag != 0x4F54544F && tag != 0x74727565)  // 1.0, "OTTO", "true"
        return "not a TrueType or OpenType font";
    const size_t tables = static_cast<size_t>(be(4, 2));
    if (tables == 0) return "a font file with no tables";
    if (bytes.size() < 12 + 16 * tables) return "cut short (its table directory is incomplete)";
    for (size_t i = 0; i < tables; ++i) {
        const size_t record = 12 + 16 * i;
        const uint64_t offset = be(record + 8, 4), length = be(record + 12, 4);
        if (offset + length > bytes.size())
            return "cut short (" + std::to_string(bytes.size()) + " bytes, its tables need " +
                   std::to_string(offset + length) + ")";
    }
    return {};
}

}  // namespace engine
