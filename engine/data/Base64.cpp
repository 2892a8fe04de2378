/*
 * Converts between bytes and base64 text, three bytes to four characters. Encoding indexes the
 * alphabet with 6-bit groups; decoding looks each character up in a table built at compile time
 * from the same alphabet, and rejects bad text as a whole.
 */
#include "engine/data/Base64.h"

#include <array>

namespace engine {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The markers are negative so that they can't collide with the sextet values 0 to 63.
constexpr int8_t kInvalid = -1;
constexpr int8_t kSpace = -2;
constexpr int8_t kPad = -3;

constexpr std::array<int8_t, 256> makeDecodeTable() {
    std::array<int8_t, 256> t{};
    // Zero is the valid value of 'A', so unused entries need an explicit marker.
    for (auto& v : t)
        v = kInvalid;
    for (int i = 0; i < 64; ++i)
        t[static_cast<uint8_t>(kAlphabet[i])] = static_cast<int8_t>(i);
    for (char c : {' ', '\t', '\n', '\r', '\f', '\v'})
        t[static_cast<uint8_t>(c)] = kSpace;
    t['='] = kPad;
    return t;
}
constexpr auto kDecode = makeDecodeTable();

}  // namespace

std::string base64Encode(std::span<const uint8_t> bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        uint32_t v = (uint32_t{bytes[i]} << 16) | (uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    size_t rest = bytes.size() - i;
    if (rest > 0) {
        // Missing bytes count as zero bits and '=' fills the group: the single byte 4D gives
        // indices 19 and 16, so "TQ==".
        uint32_t v = uint32_t{bytes[i]} << 16;
        if (rest == 2) v |= uint32_t{bytes[i + 1]} << 8;
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::string base64Encode(std::string_view bytes) {
    return base64Encode(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

std::optional<std::vector<uint8_t>> base64Decode(std::string_view text) {
    std::vector<uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    uint32_t acc = 0;
    int have = 0;  // sextets in acc
    int pads = 0;
    for (char ch : text) {
        // The cast keeps characters above 127 from becoming negative indices where char is signed.
        int8_t v = kDecode[static_cast<uint8_t>(ch)];
        if (v == kSpace) continue;
        if (v == kInvalid) return std::nullopt;
        if (v == kPad) {
            ++pads;
            continue;
        }
        if (pads > 0) return std::nullopt;  // data after padding
        acc = (acc << 6) | static_cast<uint32_t>(v);
        if (++have == 4) {
            out.push_back(static_cast<uint8_t>(acc >> 16));
            out.push_back(static_cast<uint8_t>(acc >> 8));
            out.push_back(static_cast<uint8_t>(acc));
            acc = 0;
            have = 0;
        }
    }
    // A final group of 2 or 3 sextets carries 1 or 2 bytes; padding may complete it to 4.
    if (have == 1) return std::nullopt;
    // Padding has to complete a started group exactly: "TQ==" and bare "TQ" pass, while "TQ=" and
    // "TWFu=" fail.
    if (pads > 0 && (have == 0 || have + pads != 4)) return std::nullopt;
    // Two sextets hold 12 bits, of which the low 4 are filler: "TQ" gives 1232, and shifting right
    // by 4 gives 77, the byte 4D.
    if (have == 2) out.push_back(static_cast<uint8_t>(acc >> 4));
    if (have == 3) {
        // Three sextets hold 18 bits, two bytes and 2 filler bits.
        out.push_back(static_cast<uint8_t>(acc >> 10));
        out.push_back(static_cast<uint8_t>(acc >> 2));
    }
    return out;
}

}  // namespace engine
