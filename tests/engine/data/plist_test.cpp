/*
 * Covers the property list reader and writer: lenient reading of exporter files, one-line errors
 * for malformed ones, the nesting limit, exact round trips and loading through the search roots.
 * Most tests put a fragment into the standard header with one helper, parse it and query the
 * resulting value tree. A parse that fails yields a null value, and its error text also goes to
 * the log, so tests capture the log beside the result. The round-trip test builds random trees
 * from a seeded generator, so a failure can be repeated.
 */
#include "engine/data/Plist.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/data/FileUtils.h"
#include "support/TempFolder.h"

using engine::LogCapture;
using engine::parsePlist;
using engine::PlistResult;
using engine::PlistValue;
using engine::writePlist;

namespace {

std::string wrap(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n" +
           body + "\n</plist>\n";
}

// An emitter file the way exporters write them: mixed <integer>/<real> for the same kinds of
// key, an empty <integer>, a comment, entities, CDATA and nested containers.
const char* const kEmitter = R"(<dict>
  <!-- exported -->
  <key>maxParticles</key><real>60.0</real>
  <key>emitterType</key><integer></integer>
  <key>duration</key><integer>-1</integer>
  <key>angle</key><real>+90</real>
  <key>speed</key><real>1.2e2</real>
  <key>blendFuncSource</key><integer> 770 </integer>
  <key>rotationIsDir</key><true/>
  <key>yCoordFlipped</key><string>-1</string>
  <key>configName</key><string>  sun &amp; rain &#x263C; </string>
  <key>quoted</key><string><![CDATA[a<b>]]>&lt;c</string>
  <key>blank</key><string/>
  <key>textureImageData</key><data>
    aGVs
    bG8=
  </data>
  <key>made</key><date> 2015-04-01T12:00:00Z </date>
  <key>speed</key><real>130</real>
  <key>nested</key>
  <dict>
    <key>list</key>
    <array><integer>1</integer><string>two</string><array/><dict/></array>
  </dict>
</dict>)";

TEST(Plist, ReadsValuesTheWayExportersWriteThem) {
    // Created before the parse, so that the check below proves a good file logs nothing.
    LogCapture log;
    PlistResult r = parsePlist(wrap(kEmitter), "emitter.plist");
    ASSERT_TRUE(r.ok()) << r.error;
    const PlistValue& v = r.value;
    EXPECT_TRUE(log.records().empty());

    EXPECT_EQ(v.getInt("maxParticles"), 60);         // a real where an integer is meant
    EXPECT_EQ(v.getInt("emitterType", 7), 0);        // empty integer is 0, not missing
    EXPECT_FLOAT_EQ(v.getFloat("duration"), -1.0f);  // an integer where a real is meant
    EXPECT_FLOAT_EQ(v.getFloat("angle"), 90.0f);
    EXPECT_FLOAT_EQ(v.getFloat("speed"), 130.0f);  // the last of a repeated key
    EXPECT_EQ(v.getInt("blendFuncSource"), 770);
    EXPECT_TRUE(v.getBool("rotationIsDir"));
    EXPECT_EQ(v.getInt("rotationIsDir"), 1);
    EXPECT_EQ(v.getInt("yCoordFlipped"), -1);  // a numeric string
    // Strings keep their outer spaces, whereas the padded integer and date above are trimmed. The
    // character reference becomes the three UTF-8 bytes of U+263C.
    EXPECT_EQ(v.getString("configName"), "  sun & rain \xE2\x98\xBC ");
    // The CDATA section and the escaped text after it join into one string.
    EXPECT_EQ(v.getString("quoted"), "a<b><c");
    EXPECT_TRUE(v.has("blank"));
    // The default "x" must not appear: an empty string is a value, not a missing key.
    EXPECT_EQ(v.getString("blank", "x"), "");
    // The base64 text is spread over two indented lines, "aGVs" and "bG8=", which decode together
    // to "hello".
    EXPECT_EQ(v.get("textureImageData").asData(), (PlistValue::Bytes{'h', 'e', 'l', 'l', 'o'}));
    EXPECT_EQ(v.getString("made"), "2015-04-01T12:00:00Z");

    const PlistValue::Array& list = v.getDict("nested").getArray("list");
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0].asInt(), 1);
    EXPECT_EQ(list[1].asString(), "two");
    EXPECT_TRUE(list[2].isArray());
    EXPECT_TRUE(list[3].isDict());

    // Lookups that miss give defaults, however deep.
    EXPECT_FALSE(v.has("missing"));
    EXPECT_FLOAT_EQ(v.getFloat("missing", 2.5f), 2.5f);
    // A missing dictionary still gives something that can be queried, so chained lookups need no
    // check at each step.
    EXPECT_EQ(v.getDict("missing").getDict("deeper").getString("x", "d"), "d");
    EXPECT_TRUE(v.getArray("configName").empty());  // not an array
    EXPECT_EQ(v.getInt("configName", 3), 3);        // not a number
    // The list has four entries; at() with an index past the end gives null instead of failing.
    EXPECT_TRUE(v.getDict("nested").get("list").at(9).isNull());
}

// One element and what each accessor makes of it. The test passes -1 as the default for the
// numbers, so -1 here means that the value does not convert.
struct Conversion {
    const char* element;
    double asDouble;
    int asInt;
    bool asBool;
};

TEST(Plist, ConvertsBetweenNumberKindsLeniently) {
    // Fractions are cut toward zero, so -2.9 gives -2, and values beyond the int range stop at its
    // ends: 1e30 gives 2147483647. The lower end is written as a subtraction because 2147483648
    // does not fit an int. Words such as YES convert to a boolean but not to a number, and "12px"
    // is refused whole instead of being read as 12.
    const Conversion cases[] = {
        {"<real>2.9</real>", 2.9, 2, true},
        {"<real>-2.9</real>", -2.9, -2, true},
        {"<real>1e30</real>", 1e30, 2147483647, true},
        {"<integer>-9000000000</integer>", -9e9, -2147483647 - 1, true},
        {"<integer>3.5</integer>", 3.5, 3, true},
        {"<real></real>", 0, 0, false},
        {"<false/>", 0, 0, false},
        {"<string>YES</string>", -1, -1, true},
        {"<string>no</string>", -1, -1, false},
        {"<string> 12 </string>", 12, 12, true},
        {"<string>12px</string>", -1, -1, false},
        {"<date>2015</date>", -1, -1, false},
    };
    for (const Conversion& c : cases) {
        PlistResult r = parsePlist(wrap(c.element));
        ASSERT_TRUE(r.ok()) << c.element << ": " << r.error;
        EXPECT_DOUBLE_EQ(r.value.asDouble(-1), c.asDouble) << c.element;
        EXPECT_EQ(r.value.asInt(-1), c.asInt) << c.element;
        // The default is false, so an expected false is also what a value that does not convert
        // gives.
        EXPECT_EQ(r.value.asBool(false), c.asBool) << c.element;
    }
}

struct BadPlist {
    const char* text;
    const char* error;  // the whole line, name and line number included
};

TEST(Plist, MalformedInputGivesOneLineNamingTheFileLineAndReason) {
    const BadPlist cases[] = {
        {"", "bad.plist:1: No document element found"},
        {"bplist00\x01\x02", "bad.plist:1: binary property lists are not supported"},
        {"<plist>\n<dict>\n<key>a</key>\n", "bad.plist:3: Start-end tags mismatch"},
        {"<dict/>", "bad.plist:1: the root element is <dict>, not <plist>"},
        {"<plist>\n</plist>", "bad.plist:1: <plist> holds no value"},
        {"<plist><dict/>\n<dict/></plist>", "bad.plist:2: <plist> holds more than one value"},
        {"<plist><dict>\n<key>a</key>\n</dict></plist>", "bad.plist:2: key \"a\" has no value"},
        {"<plist><dict>\n<key>a</key>\n<key>b</key><true/></dict></plist>",
         "bad.plist:2: key \"a\" has no value"},
        {"<plist><dict>\n<string>x</string></dict></plist>",
         "bad.plist:2: <string> in a <dict> without a <key>"},
        {"<plist><array>\n\n<integer>12a</integer></array></plist>",
         "bad.plist:3: <integer> holds \"12a\", which is not a number"},
        {"<plist><real>nan</real></plist>",
         "bad.plist:1: <real> holds \"nan\", which is not a number"},
        {"<plist><array><data>a$b=</data></array></plist>",
         "bad.plist:1: <data> is not valid base64"},
        {"<plist><array>\n<key>k</key></array></plist>", "bad.plist:2: <key> outside a <dict>"},
        {"<plist><set/></plist>", "bad.plist:1: unknown element <set>"},
    };
    for (const BadPlist& c : cases) {
        LogCapture log;
        PlistResult r = parsePlist(c.text, "bad.plist");
        EXPECT_FALSE(r.ok()) << c.text;
        EXPECT_EQ(r.error, c.error);
        EXPECT_TRUE(r.value.isNull()) << c.text;
        // One record per failure, carrying the same text as the result, so callers need not log it
        // again.
        ASSERT_EQ(log.records().size(), 1u) << c.text;
        EXPECT_EQ(log.records()[0].tag, "plist");
        EXPECT_EQ(log.records()[0].text, c.error);
    }
}

TEST(Plist, RefusesNestingThatWouldExhaustTheStack) {
    std::string deep;
    for (int i = 0; i < 100000; ++i)
        deep += "<array>";
    LogCapture log;
    // The arrays are never closed, so the closing plist tag meets an open array and the text fails
    // as malformed XML, before the depth limit is reported.
    PlistResult r = parsePlist("<plist>" + deep + "</plist>", "deep.plist");
    EXPECT_EQ(r.error, "deep.plist:1: Start-end tags mismatch");

    std::string closed;
    // Wraps from the inside out and stays balanced, so the XML itself is well formed and only the
    // depth, one past the limit, can be the reason for refusal.
    for (int i = 0; i < engine::kMaxPlistDepth + 1; ++i)
        closed = "<array>" + closed + "</array>";
    r = parsePlist(wrap(closed), "deep.plist");
    EXPECT_NE(r.error.find("nested deeper than 256 levels"), std::string::npos) << r.error;

    // Drops one outer pair: 7 characters of opening tag at the front and 8 of closing tag at the
    // end, 15 in total. That leaves exactly kMaxPlistDepth levels, which must still parse.
    closed = closed.substr(7, closed.size() - 15);  // one level less is fine
    EXPECT_TRUE(parsePlist(wrap(closed)).ok());
}

/// A value tree with every type and awkward text, drawn from the seeded generator.
PlistValue randomValue(int depth) {
    using engine::Random;
    auto text = [] {
        std::string s;
        int n = static_cast<int>(Random::randomModulo(12));
        for (int i = 0; i < n; ++i) {
            // These pieces are awkward for XML: markup characters, the CDATA terminator, a
            // carriage return that a parser would turn into a newline if written raw, and \x01,
            // which XML 1.0 does not allow. The writer has to carry them so that they read back
            // unchanged.
            static constexpr const char* kPieces[] = {
                "a", " ",    "\t",   "\n",  "\r",
                "&", "<",    ">",    "]]>", "\"",
                "'", "\x01", "\x7F", "é",   "\xF0\x9F\x8C\xB8",
                "=", "%"};
            s += kPieces[Random::randomModulo(std::size(kPieces))];
        }
        return s;
    };
    // Kinds 7 and 8 are the containers. Past depth 3 they are no longer drawn, so a tree started
    // at depth 0 has containers at depths 0 to 3, leaves at depth 4 at the latest, and the
    // recursion ends.
    uint32_t kind = Random::randomModulo(depth > 3 ? 7 : 9);
    switch (kind) {
        case 0:
            return PlistValue::string(text());
        case 1:
            // Spans from about -1.4e14 to 4.3e9, well past 32 bits on both sides but far from the
            // int64 limits, so the arithmetic cannot overflow.
            return PlistValue::integer(static_cast<int64_t>(Random::random32()) -
                                       (int64_t{1} << 31) * (Random::random32() & 0xFFFF));
        case 2:
            // Up to 500000 either way, divided by 1 to 97, which gives long fractions. The round
            // trip compares exactly, so the writer must print enough digits to restore the same
            // double.
            return PlistValue::real((Random::unit() - 0.5) * 1e6 / (1 + Random::randomModulo(97)));
        case 3:
            return PlistValue::boolean(Random::randomMask(1) != 0);
        case 4: {
            // Between 0 and 39 bytes, so empty data and each base64 padding length can occur.
            PlistValue::Bytes b(Random::randomModulo(40));
            for (auto& x : b)
                x = static_cast<uint8_t>(Random::random32());
            return PlistValue::data(std::move(b));
        }
        case 5:
            return PlistValue::date("2015-04-01T12:00:00Z");
        case 6:
            // text() comes out empty only about once in twelve; a kind of its own makes empty
            // strings more frequent.
            return PlistValue::string("");
        case 7: {
            PlistValue a = PlistValue::array();
            for (uint32_t i = Random::randomModulo(5); i > 0; --i)
                a.push(randomValue(depth + 1));
            return a;
        }
        default: {
            PlistValue d = PlistValue::dict();
            // Keys use the same awkward text as the values, so they may be empty, need escaping or
            // repeat.
            for (uint32_t i = Random::randomModulo(6); i > 0; --i)
                d.set(text(), randomValue(depth + 1));
            return d;
        }
    }
}

TEST(Plist, WriterOutputReadsBackToTheSameValue) {
    engine::Random::seed(42);
    for (int round = 0; round < 200; ++round) {
        PlistValue v = PlistValue::dict();
        for (int i = 0; i < 4; ++i)
            v.set(std::string("k").append(std::to_string(i)), randomValue(0));
        std::string xml = writePlist(v);
        PlistResult back = parsePlist(xml, "written.plist");
        ASSERT_TRUE(back.ok()) << back.error << "\n" << xml;
        ASSERT_TRUE(back.value == v) << xml;
        // Writing the parsed copy must give the same text again, so the output depends on the
        // value and not on how it was built.
        EXPECT_EQ(writePlist(back.value), xml);
    }
}

TEST(Plist, WriterFormatIsTheUsualOne) {
    PlistValue v = PlistValue::dict();
    // The keys go in as b, a, c and come out sorted. Nested levels are indented by one tab each,
    // the top value has no indent, and an empty dictionary is written as a single self-closing
    // tag.
    v.set("b", PlistValue::array({PlistValue::integer(1), PlistValue::real(0.5)}));
    v.set("a", PlistValue::string("x&y"));
    v.set("c", PlistValue::dict());
    EXPECT_EQ(writePlist(v),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
              "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
              "<plist version=\"1.0\">\n"
              "<dict>\n"
              "\t<key>a</key>\n"
              "\t<string>x&amp;y</string>\n"
              "\t<key>b</key>\n"
              "\t<array>\n"
              "\t\t<integer>1</integer>\n"
              "\t\t<real>0.5</real>\n"
              "\t</array>\n"
              "\t<key>c</key>\n"
              "\t<dict/>\n"
              "</dict>\n"
              "</plist>\n");
}

TEST(Plist, LoadsAssetsThroughTheSearchRoots) {
    testing_support::TempFolder dir;
    // This test has no fixture, so it clears the process-wide search roots itself, here and again
    // at the end, when its temporary folder is about to go.
    engine::FileUtils::reset();
    engine::FileUtils::instance().addSearchPath(dir.str());
    std::ofstream(dir / "MultiLanguage.plist")
        << wrap("<dict><key>ph1_water_1</key><array><string>Hello</string></array></dict>");

    PlistResult r = engine::loadPlist("MultiLanguage.plist");
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.value.getArray("ph1_water_1").at(0).asString(), "Hello");

    LogCapture log;
    r = engine::loadPlist("Missing.plist");
    // Nothing was opened, so the message carries the requested name without a line number.
    EXPECT_EQ(r.error, "Missing.plist: not found");
    EXPECT_EQ(log.lines(), std::vector<std::string>{"Missing.plist: not found"});

    // The first two header lines take 142 characters, so cutting at 150 ends the file inside the
    // opening plist tag.
    std::ofstream(dir / "cut.plist") << wrap("<dict><key>a</key>").substr(0, 150);
    // Drops the record of the missing file, so that the count below covers this load alone.
    log.clear();
    r = engine::loadPlist("cut.plist");
    // A file that was found but does not parse is named by its full path, unlike the missing one.
    // Searching backwards from position 0 makes this a test of the prefix.
    EXPECT_EQ(r.error.rfind(dir / "cut.plist:", 0), 0u) << r.error;
    EXPECT_EQ(log.records().size(), 1u);
    engine::FileUtils::reset();
}

}  // namespace
