// Truncated, garbled and huge inputs to the plist reader and the store file: whatever comes
// in, the readers return a value or an error, never crash, hang or run out of memory.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/data/KeyValueStore.h"
#include "engine/data/Plist.h"
#include "engine/data/StoreFile.h"
#include "support/TempFolder.h"

using engine::Random;

namespace {

const char* const kPlistSample = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
	<key>metadata</key>
	<dict><key>format</key><integer>1</integer><key>ptm_ratio</key><real>32</real></dict>
	<key>bodies</key>
	<dict>
		<key>Ph1_season_orbit</key>
		<dict>
			<key>anchorpoint</key><string>{ 0.5,0.5 }</string>
			<key>fixtures</key>
			<array><dict>
				<key>density</key><real>2</real><key>isSensor</key><false/>
				<key>fixture_type</key><string>POLYGON</string>
				<key>polygons</key><array><array><string>{1,2}</string><string>{3,-4}</string></array></array>
			</dict></array>
		</dict>
	</dict>
	<key>textureImageData</key><data>H4sIAAAAAAAAA8tIzcnJBwCGphA2BQAAAA==</data>
	<key>when</key><date>2015-04-01T12:00:00Z</date>
	<key>text</key><string>a &amp; b &#x263C; <![CDATA[<c>]]></string>
</dict>
</plist>
)";

const char* const kStoreSample =
    "florimo-store 1\n"
    "IsLocalAppLanguage=true\n"
    "MyMultiLanguageID=13\n"
    "greeting=two%0Alines = fine\n"
    "\xC3\xA9t\xC3\xA9=%FF\n"
    "end 4\n";

/// One random change of the kinds real damage and hostile files show.
std::string mutate(std::string s) {
    static constexpr const char* kTokens[] = {
        "<",   ">", "</", "/>", "<dict>", "</dict>", "<key>", "<array>",  "<![CDATA[",
        "]]>", "&", "&#", "=",  "%",      "\n",      "end ",  "\xFF\xFE", "\0"};
    size_t at = s.empty() ? 0 : Random::randomModulo(static_cast<uint32_t>(s.size()));
    switch (Random::randomModulo(6)) {
        case 0:  // truncate
            s.resize(at);
            break;
        case 1:  // flip bits
            for (int i = 0; i < 4 && !s.empty(); ++i)
                s[Random::randomModulo(static_cast<uint32_t>(s.size()))] ^=
                    static_cast<char>(1 << Random::randomModulo(8));
            break;
        case 2: {  // insert a token from the formats' own syntax
            const char* t = kTokens[Random::randomModulo(std::size(kTokens))];
            s.insert(at, t, t[0] ? std::char_traits<char>::length(t) : 1);
            break;
        }
        case 3: {  // duplicate a slice
            size_t len = Random::randomModulo(64);
            s.insert(at, s.substr(at, len));
            break;
        }
        case 4:  // delete a slice
            s.erase(at, Random::randomModulo(32));
            break;
        default:  // random bytes
            for (int i = Random::randomModulo(16); i >= 0; --i)
                s.insert(s.begin() + static_cast<long>(std::min(at, s.size())),
                         static_cast<char>(Random::random32()));
    }
    return s;
}

/// Silences the log's stderr echo while thousands of bad inputs are reported.
class QuietLog {
  public:
    QuietLog() { engine::Log::setEcho(false); }
    ~QuietLog() { engine::Log::setEcho(true); }
};

TEST(BadInput, MutatedPlistsParseOrFailCleanly) {
    QuietLog quiet;
    Random::seed(11);
    int accepted = 0;
    for (int i = 0; i < 3000; ++i) {
        std::string text = kPlistSample;
        for (int n = 1 + Random::randomModulo(3); n > 0; --n)
            text = mutate(text);
        engine::LogCapture log;
        engine::PlistResult r = engine::parsePlist(text, "fuzz.plist");
        if (!r.ok()) {
            ASSERT_TRUE(r.value.isNull());
            ASSERT_EQ(log.records().size(), 1u);
            ASSERT_EQ(r.error.rfind("fuzz.plist:", 0), 0u) << r.error;
            continue;
        }
        ++accepted;
        // Whatever was accepted is a value the writer can carry and the reader takes back.
        engine::PlistResult again = engine::parsePlist(engine::writePlist(r.value));
        ASSERT_TRUE(again.ok()) << again.error;
        ASSERT_TRUE(again.value == r.value) << text;
    }
    EXPECT_GT(accepted, 100);  // the mutations also make harmless changes, which must read
}

TEST(BadInput, MutatedStoreFilesLoadOrAreMovedAside) {
    QuietLog quiet;
    testing_support::TempFolder dir;
    const std::string path = dir / "store.txt";
    Random::seed(12);
    for (int i = 0; i < 1500; ++i) {
        std::string text = kStoreSample;
        for (int n = 1 + Random::randomModulo(3); n > 0; --n)
            text = mutate(text);
        engine::StoreFileResult decoded = engine::decodeStoreFile(text);
        if (decoded.ok()) {
            // Accepted entries survive a write and a read exactly.
            auto again = engine::decodeStoreFile(engine::encodeStoreFile(decoded.entries));
            ASSERT_TRUE(again.ok());
            ASSERT_EQ(again.entries, decoded.entries);
        }
        if (i % 10 != 0) continue;  // the file round trip is slower; sample it
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
        engine::LogCapture log;
        {
            engine::KeyValueStore store(path);
            ASSERT_EQ(store.entries(), decoded.entries);
            ASSERT_EQ(log.records().size(), decoded.ok() ? 0u : 1u);
        }
        std::filesystem::remove_all(dir.path());
        std::filesystem::create_directories(dir.path());
    }
}

TEST(BadInput, HugeInputsAreReadOrRefusedWithoutBlowingUp) {
    QuietLog quiet;
    testing_support::TempFolder dir;
    Random::seed(13);

    std::string garbage(size_t{4} << 20, '\0');
    for (char& c : garbage)
        c = static_cast<char>(Random::random32());
    EXPECT_FALSE(engine::parsePlist(garbage).ok());
    EXPECT_FALSE(engine::decodeStoreFile(garbage).ok());

    // A long string and a wide array are legitimate and read whole.
    std::string longText(size_t{8} << 20, 'x');
    engine::PlistResult r = engine::parsePlist("<plist><string>" + longText + "</string></plist>");
    EXPECT_EQ(r.value.asString().size(), longText.size());
    std::string wide = "<plist><array>";
    for (int i = 0; i < 200000; ++i)
        wide += "<integer>7</integer>";
    EXPECT_EQ(engine::parsePlist(wide + "</array></plist>").value.size(), 200000u);

    // Files past the size limits are refused unread (sparse, so this costs no disk).
    const std::string big = dir / "big.plist";
    std::ofstream(big).put('<');
    std::filesystem::resize_file(big, engine::kMaxPlistFileBytes + 1);
    r = engine::loadPlistFromPath(big);
    EXPECT_EQ(r.error, big + ": larger than 67108864 bytes");

    const std::string store = dir / "store.txt";
    std::filesystem::copy_file(big, store);
    engine::LogCapture log;
    engine::KeyValueStore s(store);
    EXPECT_TRUE(s.entries().empty());
    EXPECT_TRUE(log.contains("larger than 67108864 bytes; moved aside to "));
}

}  // namespace
