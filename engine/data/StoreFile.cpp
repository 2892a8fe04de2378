/*
 * Turns the store's map into its line-based text and back. Encoding escapes each key and value so
 * that a raw newline, or a raw '=' in a key, can only be a separator. Decoding walks the text line
 * by line, splits each entry at its first '=' and unescapes the two halves, and an end line whose
 * count matches closes the file. The first problem ends decoding with an error and no entries.
 */
#include "engine/data/StoreFile.h"

#include <optional>

namespace engine {
namespace {

constexpr std::string_view kMagic = "florimo-store 1";
constexpr std::string_view kEnd = "end ";

/// Length of the valid UTF-8 sequence starting at s[i] (2..4), or 0 when there is none.
size_t utf8SequenceLength(std::string_view s, size_t i) {
    // b does no bounds check of its own, so i must be inside s, and the later bytes are read only
    // after cont has found them.
    auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    auto cont = [&](size_t k) { return k < s.size() && (b(k) & 0xC0) == 0x80; };
    unsigned char c = b(i);
    // C0 and C1 are left out because they could only begin overlong forms of ASCII.
    if (c >= 0xC2 && c <= 0xDF) return cont(i + 1) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        if (!cont(i + 1) || !cont(i + 2)) return 0;
        unsigned char c1 = b(i + 1);
        if (c == 0xE0 && c1 < 0xA0) return 0;   // overlong
        if (c == 0xED && c1 >= 0xA0) return 0;  // surrogate
        return 3;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        if (!cont(i + 1) || !cont(i + 2) || !cont(i + 3)) return 0;
        unsigned char c1 = b(i + 1);
        if (c == 0xF0 && c1 < 0x90) return 0;   // overlong
        if (c == 0xF4 && c1 >= 0x90) return 0;  // past U+10FFFF
        return 4;
    }
    return 0;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Returns nullopt for a cut or non-hex escape. Bytes outside escapes pass through unchecked, so
// hand-edited text need not be valid UTF-8.
std::optional<std::string> unescape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // With "%4", i is 0 and 0 + 2 reaches the size 2, so the escape lacks a digit.
        if (i + 2 >= text.size()) return std::nullopt;
        int hi = hexValue(text[i + 1]);
        int lo = hexValue(text[i + 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    return out;
}

}  // namespace

std::string escapeStoreText(std::string_view text, bool isKey) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            if (size_t n = utf8SequenceLength(text, i)) {
                out.append(text.substr(i, n));
                i += n;
                continue;
            }
        } else if (c >= 0x20 && c != 0x7F && c != '%' && !(isKey && c == '=')) {
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        // Only the current byte is escaped, then scanning resumes at the next: a newline, 0x0A,
        // gives %0A, and the encoded surrogate ED A0 80 fails at each byte and becomes %ED%A0%80.
        out += '%';
        out += kHex[c >> 4];
        out += kHex[c & 15];
        ++i;
    }
    return out;
}

std::string encodeStoreFile(const StoreEntries& entries) {
    std::string out;
    out += kMagic;
    out += '\n';
    for (const auto& [key, value] : entries) {
        out += escapeStoreText(key, true);
        out += '=';
        out += escapeStoreText(value, false);
        out += '\n';
    }
    out += kEnd;
    out += std::to_string(entries.size());
    out += '\n';
    return out;
}

StoreFileResult decodeStoreFile(std::string_view text) {
    StoreFileResult r;
    size_t lineNo = 0;
    size_t pos = 0;
    size_t entryLines = 0;
    bool ended = false;
    auto fail = [&](const std::string& why) {
        // Entries read so far are dropped, so a failed result never carries part of a file.
        r.entries.clear();
        r.error = "line " + std::to_string(lineNo) + ": " + why;
        return r;
    };
    while (pos < text.size()) {
        size_t nl = text.find('\n', pos);
        if (nl == std::string_view::npos) {
            ++lineNo;
            return fail("the last line has no line end (file cut short)");
        }
        std::string_view line = text.substr(pos, nl - pos);
        pos = nl + 1;
        ++lineNo;
        // The writer never leaves a raw CR; one at the end comes from an editor.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (ended) return fail("text after the end line");
        if (lineNo == 1) {
            if (line != kMagic) {
                return fail(line.substr(0, 13) == "florimo-store" ? "unsupported version"
                                                                  : "not a store file");
            }
            continue;
        }
        size_t eq = line.find('=');
        if (eq == std::string_view::npos) {
            // An entry whose key begins with "end " still holds '=', so it never gets here and
            // can't be taken for the end line.
            if (line.substr(0, kEnd.size()) != kEnd) return fail("a line without '='");
            std::string_view count = line.substr(kEnd.size());
            if (count != std::to_string(entryLines)) {
                return fail("the end line counts " + std::string(count.substr(0, 20)) +
                            " entries, the file holds " + std::to_string(entryLines));
            }
            ended = true;
            continue;
        }
        auto key = unescape(line.substr(0, eq));
        auto value = unescape(line.substr(eq + 1));
        if (!key || !value) return fail("a bad %-escape");
        // Counts lines, not map entries, so a repeated key counts twice: a=1, a=2 needs "end 2"
        // though one entry remains.
        ++entryLines;
        r.entries.insert_or_assign(std::move(*key), std::move(*value));
    }
    if (lineNo == 0) return fail("empty file");
    if (!ended) return fail("no end line (file cut short)");
    return r;
}

}  // namespace engine
