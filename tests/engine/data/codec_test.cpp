/*
 * Runs base64, the compression formats and the embedded-file decoder over known answers, round
 * trips and damaged input. The layers build on each other: the embedded-file test feeds the
 * decoder text made with the encoder and compressor that the earlier tests cover. Tests that use
 * random bytes seed the shared generator first, so their data repeats between runs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Random.h"
#include "engine/data/Base64.h"
#include "engine/data/Compression.h"

using engine::base64Decode;
using engine::base64Encode;
using engine::CompressionFormat;

namespace {

using Bytes = std::vector<uint8_t>;

Bytes bytesOf(std::string_view s) {
    return Bytes(s.begin(), s.end());
}

// Draws from the shared generator, so the result depends on the last seed and on what was drawn
// since.
Bytes randomBytes(size_t n) {
    Bytes b(n);
    for (auto& x : b)
        x = static_cast<uint8_t>(engine::Random::random32());
    return b;
}

TEST(Base64, MatchesTheStandardVectorsBothWays) {
    // The last pair reaches the top of the alphabet: FF FE FD splits into the six-bit values 63,
    // 63, 59 and 61, which are '/', '/', '7' and '9'.
    const std::pair<const char*, const char*> vectors[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {"\xFF\xFE\xFD", "//79"},
    };
    for (auto [plain, encoded] : vectors) {
        EXPECT_EQ(base64Encode(std::string_view(plain)), encoded);
        EXPECT_EQ(base64Decode(encoded), bytesOf(plain)) << encoded;
    }
}

TEST(Base64, DecodingSkipsWhitespaceAndRefusesEverythingElse) {
    const std::pair<const char*, const char*> accepted[] = {
        {"Zm9v\nYmFy", "foobar"},
        {"  Zm 9v\r\n\tYg==\n", "foob"},
        {"Zm9vYg", "foob"},  // padding left out
        {"Zm9vYmE", "fooba"},
    };
    for (auto [text, plain] : accepted)
        EXPECT_EQ(base64Decode(text), bytesOf(plain)) << text;

    // Between them: characters outside the alphabet, data after padding, a lone leftover character
    // (six bits cannot make a byte), too little, too much or misplaced padding, the URL-safe
    // alphabet, and a byte above 0x7F.
    for (const char* bad :
         {"Zm9v!", "Zg==Zg==", "Z", "Zm9vY", "Zg=", "Zg===", "=Zg", "Zm-_", "Zm9v\x80"}) {
        EXPECT_FALSE(base64Decode(bad).has_value()) << bad;
    }
}

TEST(Base64, RoundTripsAnyBytes) {
    engine::Random::seed(7);
    // Lengths 0 to 69 meet each remainder modulo 3, so no, one and two padding characters all
    // occur.
    for (size_t n = 0; n < 70; ++n) {
        Bytes b = randomBytes(n);
        EXPECT_EQ(base64Decode(base64Encode(b)), b) << n;
    }
}

constexpr CompressionFormat kFormats[] = {CompressionFormat::Gzip, CompressionFormat::Zlib,
                                          CompressionFormat::RawDeflate};

TEST(Compression, EachFormatRoundTripsAndIsRecognisedWhereItHasAHeader) {
    engine::Random::seed(3);
    const Bytes inputs[] = {Bytes{}, bytesOf("hello hello hello hello"), randomBytes(200000)};
    for (CompressionFormat format : kFormats) {
        for (const Bytes& in : inputs) {
            Bytes packed = engine::compressBytes(in, format);
            ASSERT_FALSE(packed.empty());
            auto detected = engine::detectCompression(packed);
            if (format == CompressionFormat::RawDeflate) {
                // Raw deflate has no signature to recognise, yet inflateAuto below must still
                // unpack it.
                EXPECT_FALSE(detected.has_value());
            } else {
                EXPECT_EQ(detected, format);
            }
            auto r = engine::inflateBytes(packed, format);
            ASSERT_TRUE(r.ok()) << r.error;
            EXPECT_EQ(r.bytes, in);
            EXPECT_EQ(engine::inflateAuto(packed).bytes, in);
        }
    }
}

// A gzip file may hold several members back to back; stopping after the first would lose "second".
TEST(Compression, JoinsConcatenatedGzipMembers) {
    Bytes a = engine::compressBytes(bytesOf("first "), CompressionFormat::Gzip);
    Bytes b = engine::compressBytes(bytesOf("second"), CompressionFormat::Gzip);
    a.insert(a.end(), b.begin(), b.end());
    EXPECT_EQ(engine::inflateBytes(a, CompressionFormat::Gzip).bytes, bytesOf("first second"));
}

TEST(Compression, DamagedOrOversizedStreamsFailWithAReason) {
    engine::Random::seed(5);
    Bytes text = randomBytes(5000);
    for (CompressionFormat format : kFormats) {
        Bytes packed = engine::compressBytes(text, format);
        Bytes cut(packed.begin(), packed.begin() + static_cast<long>(packed.size() / 2));
        auto r = engine::inflateBytes(cut, format);
        EXPECT_EQ(r.error, "truncated data");
        // A failed call hands back no partial output, even though half the stream was readable.
        EXPECT_TRUE(r.bytes.empty());

        Bytes garbled = packed;
        // Starting at 2 keeps the gzip magic and the whole zlib header intact, so the damage lies
        // beyond the first signature bytes.
        for (size_t i = 2; i < 12 && i < garbled.size(); ++i)
            garbled[i] ^= 0xA5;
        EXPECT_FALSE(engine::inflateBytes(garbled, format).ok());
    }

    // A bomb: 16 MiB of zeros packs into about 16 KiB; the limit stops it early.
    Bytes zeros(size_t{16} << 20, 0);
    Bytes bomb = engine::compressBytes(zeros, CompressionFormat::Gzip, 9);
    ASSERT_LT(bomb.size(), size_t{20000});
    // The limit is 1048576 bytes, a sixteenth of the real content.
    auto r = engine::inflateBytes(bomb, CompressionFormat::Gzip, 1 << 20);
    EXPECT_EQ(r.error, "inflated size exceeds 1048576 bytes");
    EXPECT_TRUE(r.bytes.empty());
}

TEST(EmbeddedFile, DecodesGzipZlibAndRawFiles) {
    const Bytes png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 1, 2, 3, 4, 5, 6, 7, 8};
    // Raw bytes that merely look like a zlib header, as a stored image may.
    const Bytes zlibLookalike = {0x78, 0x9C, 0xFF, 0xFF, 0xFF, 0x00, 0x01};
    struct Case {
        const char* name;
        std::string text;
        Bytes bytes;
        std::optional<CompressionFormat> inflated;
    };
    auto packed = [&](CompressionFormat f) {
        std::string t = base64Encode(engine::compressBytes(png, f));
        // Ten is not a multiple of four, so the break falls inside a base64 group.
        return t.substr(0, 10) + "\n  " + t.substr(10);  // files wrap the text
    };
    const Case cases[] = {
        {"gzip", packed(CompressionFormat::Gzip), png, CompressionFormat::Gzip},
        {"zlib", packed(CompressionFormat::Zlib), png, CompressionFormat::Zlib},
        {"raw image", base64Encode(png), png, std::nullopt},
        {"raw, zlib-like", base64Encode(zlibLookalike), zlibLookalike, std::nullopt},
    };
    for (const Case& c : cases) {
        engine::EmbeddedFile f = engine::decodeEmbeddedFile(c.text);
        ASSERT_TRUE(f.ok()) << c.name << ": " << f.error;
        EXPECT_EQ(f.bytes, c.bytes) << c.name;
        // The lookalike passes the zlib header check, as 0x789C is 30876, a multiple of 31, but
        // 0xFF then opens a reserved block type. Inflation fails, and the decoded bytes must come
        // back untouched with no format set.
        EXPECT_EQ(f.inflated, c.inflated) << c.name;
    }
    EXPECT_EQ(engine::decodeEmbeddedFile("").error, "no data");
    EXPECT_EQ(engine::decodeEmbeddedFile("iVBOR*").error, "not valid base64");
}

}  // namespace
