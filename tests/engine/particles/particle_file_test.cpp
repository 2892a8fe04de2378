// Emitter files: every key, the texture rule, and damaged or hostile files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "ParticleStage.h"
#include "engine/base/Log.h"
#include "engine/data/Base64.h"
#include "engine/data/Compression.h"
#include "engine/data/FileUtils.h"
#include "engine/data/Plist.h"
#include "engine/particles/ParticleTexture.h"
#include "support/TempFolder.h"

using engine::BlendFactor;
using engine::CompressionFormat;
using engine::EmitterMode;
using engine::FileUtils;
using engine::LogCapture;
using particle_test::Color4B;
using particle_test::ParticleSystem;
using particle_test::pngFile;
using particle_test::Stage;
using testing_support::TempFolder;

namespace {

// Builds emitter plists as text, lets the particle system read them, and checks the resulting
// values, texture, log and drawing. The text is put together from key() and embedded() inside
// plistOf(); most tests save it in the temporary search root held by Assets, while the packing
// tests parse it straight from memory. Tests that check the log start capturing before the emitter
// is created, and after any files are written. Where two images compete for one emitter, red and
// blue pixels tell which was chosen.
constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kBlue{0, 0, 255, 255};

// The keys go into the root dictionary unescaped and unchecked, so a caller can pass faulty
// elements on purpose. With no keys the body is exactly "<dict>", a newline and "</dict>", 14
// characters, and the array-root case below replaces that span by its length.
std::string plistOf(const std::string& keys) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n<dict>\n" +
           keys + "</dict>\n</plist>\n";
}

// The value comes with its own element tags, which lets a case choose an unexpected type, such as
// a string for a number or a dictionary for a count.
std::string key(const std::string& name, const std::string& valueElement) {
    return "  <key>" + name + "</key>" + valueElement + "\n";
}

// Packs the image first and then encodes it as base64, so a reader has to undo the steps in the
// opposite order. Passing nullopt skips the packing and encodes the file's own bytes.
std::string embedded(const std::vector<uint8_t>& file,
                     std::optional<CompressionFormat> packed = CompressionFormat::Gzip) {
    return key("textureImageData",
               "<string>" +
                   engine::base64Encode(packed ? engine::compressBytes(file, *packed) : file) +
                   "</string>");
}

/// A gravity emitter written the way exporters write them: integers for reals, a numeric
/// string, a boolean, and keys the reader does not know.
const std::string kGravityKeys =
    key("configName", "<string>sparkle</string>") + key("emitterType", "<integer>0</integer>") +
    key("maxParticles", "<real>60</real>") + key("duration", "<real>-1</real>") +
    key("particleLifespan", "<real>1.2</real>") +
    key("particleLifespanVariance", "<real>0.3</real>") + key("angle", "<integer>90</integer>") +
    key("angleVariance", "<string>25</string>") + key("speed", "<real>120</real>") +
    key("speedVariance", "<real>30</real>") + key("gravityx", "<real>5</real>") +
    key("gravityy", "<real>-150</real>") + key("radialAcceleration", "<real>-3</real>") +
    key("radialAccelVariance", "<real>1</real>") +
    key("tangentialAcceleration", "<real>20</real>") +
    key("tangentialAccelVariance", "<real>10</real>") + key("sourcePositionx", "<real>160</real>") +
    key("sourcePositiony", "<real>240</real>") + key("sourcePositionVariancex", "<real>8</real>") +
    key("sourcePositionVariancey", "<real>2</real>") + key("startParticleSize", "<real>24</real>") +
    key("startParticleSizeVariance", "<real>6</real>") +
    key("finishParticleSize", "<real>4</real>") +
    key("finishParticleSizeVariance", "<real>1</real>") + key("rotationStart", "<real>10</real>") +
    key("rotationStartVariance", "<real>180</real>") + key("rotationEnd", "<real>90</real>") +
    key("rotationEndVariance", "<real>45</real>") + key("startColorRed", "<real>1</real>") +
    key("startColorGreen", "<real>0.9</real>") + key("startColorBlue", "<real>0.4</real>") +
    key("startColorAlpha", "<true/>") + key("startColorVarianceGreen", "<real>0.1</real>") +
    key("finishColorRed", "<real>1</real>") + key("finishColorGreen", "<real>0.5</real>") +
    key("finishColorBlue", "<real>0.8</real>") + key("finishColorAlpha", "<integer/>") +
    key("finishColorVarianceBlue", "<real>0.2</real>") +
    key("blendFuncSource", "<integer>770</integer>") +
    key("blendFuncDestination", "<integer>1</integer>") + key("rotationIsDir", "<true/>") +
    key("yCoordFlipped", "<integer>-1</integer>") + key("someNewEditorKey", "<array/>") +
    key("textureFileName", "<string>spark.png</string>");

/// A radial emitter with the keys older files leave out missing.
const std::string kRadialKeys =
    key("emitterType", "<integer>1</integer>") + key("maxParticles", "<integer>20</integer>") +
    key("duration", "<real>2.5</real>") + key("particleLifespan", "<real>2</real>") +
    key("angle", "<real>45</real>") + key("maxRadius", "<real>100</real>") +
    key("maxRadiusVariance", "<real>10</real>") + key("minRadius", "<real>5</real>") +
    key("rotatePerSecond", "<real>-90</real>") + key("rotatePerSecondVariance", "<real>15</real>") +
    key("startParticleSize", "<real>12</real>") + key("startColorRed", "<real>0.2</real>") +
    key("startColorAlpha", "<real>0.7</real>") + key("rotationStart", "<real>30</real>") +
    key("textureFileName", "<string>missing.png</string>");

// Gives a test its own search root. FileUtils is one shared instance, so it is reset on both sides
// of the test to keep search paths from passing between tests.
class Assets {
  public:
    Assets() {
        FileUtils::reset();
        FileUtils::instance().addSearchPath(folder.str());
        // Opening an output stream does not create folders, so this one must exist before a test
        // writes "effects/...".
        std::filesystem::create_directories(folder.path() / "effects");
    }
    // The body runs before the members are destroyed, so FileUtils lets go of the search path
    // while the folder object still exists.
    ~Assets() { FileUtils::reset(); }
    // Binary mode keeps line-ending translation from altering image bytes. The stream is a
    // temporary, so the file is flushed and closed by the end of the statement and can be read at
    // once. Writing an existing name replaces its content.
    void write(const std::string& name, const std::string& bytes) {
        std::ofstream(folder / name, std::ios::binary) << bytes;
    }
    void write(const std::string& name, const std::vector<uint8_t>& bytes) {
        write(name, std::string(bytes.begin(), bytes.end()));
    }

    TempFolder folder;
};

// The getter is a plain function pointer, so the lambdas that fill it cannot capture anything; the
// system under test comes in as the argument.
struct Value {
    const char* name;
    float (*get)(const ParticleSystem&);
    float expected;
};

// The checks are non-fatal, so one run reports every wrong value by name. The comparison allows a
// few units in the last place, which absorbs the rounding of decimal text and of derived values
// such as 60 / 1.2.
void expectValues(const ParticleSystem& s, std::initializer_list<Value> values) {
    for (const Value& v : values)
        EXPECT_FLOAT_EQ(v.get(s), v.expected) << v.name;
}

// Converts each result to float so that counts and reals fit one table. The integers used here are
// small enough for a float to hold exactly.
#define GET(expr) [](const ParticleSystem& s) -> float { return s.expr; }

TEST(ParticleFile, ReadsEveryKeyOfAGravityEmitter) {
    Stage stage;
    Assets assets;
    assets.write("effects/spark.plist", plistOf(kGravityKeys + embedded(pngFile(1, 1, kBlue))));
    assets.write("effects/spark.png", pngFile(2, 3, kRed));
    LogCapture log;
    auto s = ParticleSystem::create("effects/spark.plist");

    // The message is evaluated only on failure, when at least one record exists, so front() is not
    // reached on an empty list. An empty log also shows that the unknown key, the numeric string
    // and the unused embedded image are accepted without a warning.
    EXPECT_TRUE(log.records().empty()) << log.lines().front();
    EXPECT_TRUE(s->isLoaded());
    EXPECT_EQ(s->getSourceName(), "effects/spark.plist");
    EXPECT_EQ(s->getEmitterMode(), EmitterMode::Gravity);
    EXPECT_EQ(s->getConfig().configName, "sparkle");
    // Most rows repeat a number from the file. The emission rate has no key of its own: it is the
    // pool size divided by the lifespan, 60 / 1.2 = 50. The source position becomes the node's
    // position, and an absent variance reads as 0.
    expectValues(*s, {
                         {"maxParticles", GET(getTotalParticles()), 60},
                         {"emission rate = 60 / 1.2", GET(getEmissionRate()), 50},
                         {"duration", GET(getDuration()), -1},
                         {"life", GET(getLife()), 1.2f},
                         {"lifeVar", GET(getLifeVar()), 0.3f},
                         {"angle", GET(getAngle()), 90},
                         {"angleVar", GET(getAngleVar()), 25},
                         {"speed", GET(getSpeed()), 120},
                         {"speedVar", GET(getSpeedVar()), 30},
                         {"gravity x", GET(getGravity().x), 5},
                         {"gravity y", GET(getGravity().y), -150},
                         {"radialAccel", GET(getRadialAccel()), -3},
                         {"radialAccelVar", GET(getRadialAccelVar()), 1},
                         {"tangentialAccel", GET(getTangentialAccel()), 20},
                         {"tangentialAccelVar", GET(getTangentialAccelVar()), 10},
                         {"source x, the initial position", GET(getPosition().x), 160},
                         {"source y", GET(getPosition().y), 240},
                         {"posVar x", GET(getPosVar().x), 8},
                         {"posVar y", GET(getPosVar().y), 2},
                         {"startSize", GET(getStartSize()), 24},
                         {"startSizeVar", GET(getStartSizeVar()), 6},
                         {"endSize", GET(getEndSize()), 4},
                         {"endSizeVar", GET(getEndSizeVar()), 1},
                         {"startSpin", GET(getStartSpin()), 10},
                         {"startSpinVar", GET(getStartSpinVar()), 180},
                         {"endSpin", GET(getEndSpin()), 90},
                         {"endSpinVar", GET(getEndSpinVar()), 45},
                         {"start red", GET(getStartColor().r), 1},
                         {"start green", GET(getStartColor().g), 0.9f},
                         {"start blue", GET(getStartColor().b), 0.4f},
                         {"start alpha from <true/>", GET(getStartColor().a), 1},
                         {"start green var", GET(getStartColorVar().g), 0.1f},
                         {"end green", GET(getEndColor().g), 0.5f},
                         {"end blue", GET(getEndColor().b), 0.8f},
                         {"end alpha from <integer/>", GET(getEndColor().a), 0},
                         {"end blue var", GET(getEndColorVar().b), 0.2f},
                         {"end red var, missing", GET(getEndColorVar().r), 0},
                     });
    // The factor pair 770 and 1 in the file must compare equal to the engine's additive blend.
    EXPECT_EQ(s->getBlendFunc(), engine::BlendFunc::additive());
    EXPECT_TRUE(s->isRotationIsDir());
    EXPECT_EQ(s->getConfig().yCoordFlipped, -1);

    // The file next to the plist wins over the embedded image.
    const engine::Texture* t = s->getTexture();
    // The two candidates differ in name, size and colour: the file is 2 by 3 and red, the embedded
    // image 1 by 1 and blue. Pixel (1, 2) is the last one of the file's image, so reading it also
    // checks that the rows were decoded to the end.
    EXPECT_EQ(t->getName(), "effects/spark.png");
    EXPECT_EQ(t->getPixelsWide(), 2);
    EXPECT_EQ(t->getPixelsHigh(), 3);
    EXPECT_EQ(t->pixelAt(1, 2), 0xFF0000FFu);
}

TEST(ParticleFile, ReadsARadialEmitterAndFillsWhatOldFilesLeaveOut) {
    Stage stage;
    Assets assets;
    assets.write("ring.plist", plistOf(kRadialKeys + embedded(pngFile(3, 2, kBlue))));
    LogCapture log;
    auto s = ParticleSystem::create("ring.plist");

    EXPECT_TRUE(log.records().empty()) << "a missing file with an embedded image is normal";
    EXPECT_EQ(s->getEmitterMode(), EmitterMode::Radial);
    // The file's maxRadius is the start radius and its minRadius the end radius, so particles go
    // from 100 in to 5. Missing keys do not share one default: a missing variance is 0, a missing
    // finish colour or rotation copies the start value, and a missing finish size is stored as -1.
    expectValues(*s, {
                         {"maxParticles", GET(getTotalParticles()), 20},
                         {"emission rate = 20 / 2", GET(getEmissionRate()), 10},
                         {"duration", GET(getDuration()), 2.5f},
                         {"maxRadius", GET(getStartRadius()), 100},
                         {"maxRadiusVariance", GET(getStartRadiusVar()), 10},
                         {"minRadius", GET(getEndRadius()), 5},
                         {"minRadiusVariance, missing", GET(getEndRadiusVar()), 0},
                         {"rotatePerSecond", GET(getRotatePerSecond()), -90},
                         {"rotatePerSecondVariance", GET(getRotatePerSecondVar()), 15},
                         {"finish size, missing: same as start", GET(getEndSize()), -1},
                         {"finish red, missing: the start value", GET(getEndColor().r), 0.2f},
                         {"finish alpha, missing: the start value", GET(getEndColor().a), 0.7f},
                         {"rotationEnd, missing: the start value", GET(getEndSpin()), 30},
                         {"gravity, missing", GET(getGravity().y), 0},
                     });
    EXPECT_EQ(s->getBlendFunc(), engine::BlendFunc::alphaNonPremultiplied());
    EXPECT_EQ(s->getTexture()->getPixelsWide(), 3);
    // Pixels are packed with red in the highest byte and alpha in the lowest, so opaque blue reads
    // 0x0000FFFF. Pixel (2, 1) is the last of the 3 by 2 image.
    EXPECT_EQ(s->getTexture()->pixelAt(2, 1), 0x0000FFFFu);

    stage.add(s);
    stage.h.advance(2.0);
    EXPECT_EQ(s->getParticleCount(), 20u) << "2 s lives at 10 per s fill the pool of 20";
    // This brings the running time to 2 + 1 = 3 s, past the duration of 2.5 s, so emission must
    // have ended by itself.
    stage.h.advance(1.0);
    EXPECT_FALSE(s->isActive()) << "its 2.5 s are over";
}

#undef GET

class EmbeddedImage : public ::testing::TestWithParam<std::optional<CompressionFormat>> {};

// No key names the packing, so the reader has to recognise gzip, zlib or a bare image from the
// bytes themselves. The dictionary holds nothing but the image, and the empty log shows that the
// absent emitter keys are not reported either.
TEST_P(EmbeddedImage, DecodesPackedAndPlainImages) {
    Stage stage;
    LogCapture log;
    engine::PlistResult r =
        engine::parsePlist(plistOf(embedded(pngFile(4, 4, kBlue), GetParam())), "dot.plist");
    auto s = ParticleSystem::createWithDictionary(r.value, "dot.plist");
    EXPECT_TRUE(log.records().empty());
    EXPECT_FALSE(s->getTexture()->isPlaceholder());
    EXPECT_EQ(s->getTexture()->pixelAt(3, 3), 0x0000FFFFu);
}

INSTANTIATE_TEST_SUITE_P(Packing, EmbeddedImage,
                         ::testing::Values(CompressionFormat::Gzip, CompressionFormat::Zlib,
                                           std::nullopt),
                         [](const auto& p) {
                             // The empty case must be handled before *p.param is read, because
                             // dereferencing an empty optional is undefined.
                             if (!p.param) return std::string("Raw");
                             return std::string(*p.param == CompressionFormat::Gzip ? "Gzip"
                                                                                    : "Zlib");
                         });

// The same plist is loaded twice. At first leaf.png exists in the root alone, so the search falls
// back to it; once a second leaf.png lies beside the plist, that one must win. The earlier result
// must therefore not be reused for the second load.
TEST(ParticleFile, TextureFileIsLookedForNextToThePlistThenInTheRoots) {
    Stage stage;
    Assets assets;
    assets.write("effects/a.plist", plistOf(key("textureFileName", "<string>leaf.png</string>")));
    assets.write("leaf.png", pngFile(1, 1, kRed));
    auto fromRoot = ParticleSystem::create("effects/a.plist");
    EXPECT_EQ(fromRoot->getTexture()->getName(), "leaf.png");

    assets.write("effects/leaf.png", pngFile(1, 1, kBlue));
    auto nextTo = ParticleSystem::create("effects/a.plist");
    EXPECT_EQ(nextTo->getTexture()->getName(), "effects/leaf.png");
    EXPECT_EQ(nextTo->getTexture()->pixelAt(0, 0), 0x0000FFFFu);
}

// ---- Damaged and hostile files ------------------------------------------------------------

std::vector<uint8_t> pngHeaderClaiming(const char* firstChunk, uint32_t w, uint32_t h) {
    // Signature, the first chunk's length and type, then IHDR's width and height.
    std::vector<uint8_t> b(96, 0);
    // The signature takes bytes 0 to 7 and the length 13, the size of IHDR's data, takes bytes 8
    // to 11. The chunk type follows at 12, the width at 16 and the height at 20.
    constexpr uint8_t kStart[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13};
    std::copy(std::begin(kStart), std::end(kStart), b.begin());
    for (size_t i = 0; i < 4; ++i) {
        b[12 + i] = static_cast<uint8_t>(firstChunk[i]);
        // PNG stores integers with the high byte first, so the shifts run 24, 16, 8, 0. A width of
        // 100000 is 0x000186A0 and becomes 00 01 86 A0.
        b[16 + i] = static_cast<uint8_t>(w >> (24 - 8 * i));
        b[20 + i] = static_cast<uint8_t>(h >> (24 - 8 * i));
    }
    // The remaining bytes stay zero, so there is no pixel data behind the claimed size. At four
    // bytes a pixel, 100000 by 100000 would need 40 GB, which is why the size has to be judged
    // from the header before memory is reserved.
    return b;
}

// Half the file still holds the PNG signature, so it is recognised as a PNG and has to fail later,
// as a damaged image and not as an unknown format.
std::string truncatedPng() {
    auto png = pngFile(16, 16, kRed);
    png.resize(png.size() / 2);
    return embedded(png, std::nullopt);
}

struct BadCase {
    const char* name;
    std::optional<std::string> content;  ///< nothing: the file does not exist
    std::vector<std::string> fragments;  ///< all in the one log line
    // True when the emitter stays usable despite the fault, false when nothing could be read and
    // it must remain inert.
    bool loaded;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BadCase. It prints the short name in place of the whole file content.
void PrintTo(const BadCase& c, std::ostream* os) {
    *os << c.name;
}

/// Keys of a working emitter, so that each case shows only its own fault.
std::string working(const std::string& extra, bool withImage = true) {
    // The extra keys come last. Some cases repeat maxParticles there, and their expected messages
    // rely on the later value replacing the 10 given first. The image is included by default
    // because an emitter without one is itself reported.
    return plistOf(
        key("maxParticles", "<integer>10</integer>") + key("particleLifespan", "<real>1</real>") +
        key("startParticleSize", "<real>8</real>") + key("startColorAlpha", "<real>1</real>") +
        (withImage ? embedded(pngFile(1, 1, kRed)) : std::string()) + extra);
}

class BadFile : public ::testing::TestWithParam<BadCase> {};

// Several faults in one file must share a single log line. Creation has to return a system even
// when the file is missing, since it is added to the scene directly. The half second of frames
// checks that running the emitter adds no further messages.
TEST_P(BadFile, IsLoggedOnceAndNeverCrashes) {
    const BadCase& c = GetParam();
    Stage stage;
    Assets assets;
    if (c.content) assets.write("bad.plist", *c.content);
    LogCapture log;
    ParticleSystem* s = stage.add(ParticleSystem::create("bad.plist"));
    stage.h.advance(0.5);

    // Fatal, because the next line reads record 0.
    ASSERT_EQ(log.records().size(), 1u) << ::testing::PrintToString(log.lines());
    const std::string& line = log.records()[0].text;
    EXPECT_NE(line.find("bad.plist"), std::string::npos) << line;
    for (const std::string& f : c.fragments)
        EXPECT_NE(line.find(f), std::string::npos) << "missing \"" << f << "\" in: " << line;
    EXPECT_EQ(s->isLoaded(), c.loaded);
    if (!c.loaded) {
        EXPECT_FALSE(s->isActive());
        EXPECT_EQ(s->getParticleCount(), 0u);
        EXPECT_TRUE(stage.renderer.records().empty());
        s->resetSystem();  // what scenes do with a burst: still nothing, still no crash
        stage.h.advance(0.5);
        EXPECT_EQ(s->getParticleCount(), 0u);
    } else {
        // A loaded emitter may still have no particles, for example when its maxParticles value is
        // unusable, so the expected number of batches depends on the particle count.
        EXPECT_EQ(stage.renderer.records().size(), s->getParticleCount() > 0 ? 1u : 0u);
    }
}

std::string gzipBomb() {
    // Inflates past the embedded-image limit from a few kilobytes.
    std::vector<uint8_t> zeros(engine::kMaxEmbeddedImageBytes + 1024, 0);
    // A long run of zeros compresses to a tiny fraction of its size, so the encoded text stays
    // small while the inflated data passes the limit by 1024 bytes.
    return key("textureImageData",
               "<string>" +
                   engine::base64Encode(engine::compressBytes(zeros, CompressionFormat::Gzip, 9)) +
                   "</string>");
}

// Cases expected not to load have no readable root dictionary; the others keep a working emitter
// around one fault or more. The speed 1e39 is a valid number in text but exceeds the largest
// float, about 3.4e38. The cap of 16384 particles gives 16384 · 4 = 65536 vertices, exactly the
// range of 16-bit indices. An empty fragment list means that just the file name is looked for in
// the log line. Tests are named by index because the case names contain spaces, which GoogleTest
// does not accept.
INSTANTIATE_TEST_SUITE_P(
    Files, BadFile,
    ::testing::Values(
        BadCase{"missing", std::nullopt, {"not found"}, false},
        BadCase{"truncated XML", working("").substr(0, working("").size() / 2), {}, false},
        BadCase{"binary plist", std::string("bplist00\x01\x02", 10), {}, false},
        BadCase{"root is an array",
                plistOf("").replace(plistOf("").find("<dict>"), 14, "<array/>"),
                {"the root is not a dictionary"},
                false},
        BadCase{"keys of the wrong type",
                working(key("maxParticles", "<dict/>") + key("angle", "<string>up</string>")),
                {"angle is not a usable number", "maxParticles is not a usable number"},
                true},
        BadCase{"a number too large for the simulation",
                working(key("speed", "<real>1e39</real>")),
                {"speed is not a usable number"},
                true},
        BadCase{"unknown enum values",
                working(key("emitterType", "<integer>7</integer>") +
                        key("blendFuncSource", "<integer>776</integer>")),
                {"emitterType 7", "blendFuncSource 776 is not a blend factor"},
                true},
        BadCase{"a huge pool",
                working(key("maxParticles", "<integer>1000000000</integer>")),
                {"capped at 16384"},
                true},
        BadCase{"no texture at all", working("", false), {"no texture given", "soft dot"}, true},
        BadCase{"texture file missing and nothing embedded",
                working(key("textureFileName", "<string>gone.png</string>"), false),
                {"\"gone.png\" not found"},
                true},
        BadCase{"texture name reaching outside the roots",
                working(key("textureFileName", "<string>../../etc/passwd</string>"), false),
                {"refused"},
                true},
        BadCase{"bad base64",
                working(key("textureImageData", "<string>@@not base64@@</string>"), false),
                {"textureImageData: not valid base64", "soft dot"},
                true},
        BadCase{"a gzip bomb", working(gzipBomb(), false), {"does not inflate"}, true},
        BadCase{"a platform-optimised PNG",
                working(embedded(pngHeaderClaiming("CgBI", 4, 4), std::nullopt), false),
                {"CgBI", "re-export"},
                true},
        BadCase{"a PNG claiming a huge size",
                working(embedded(pngHeaderClaiming("IHDR", 100000, 100000)), false),
                {"100000x100000"},
                true},
        BadCase{"a damaged PNG", working(truncatedPng(), false), {"damaged image"}, true},
        BadCase{"not an image",
                working(key("textureImageData", "<string>aGVsbG8gd29ybGQ=</string>"), false),
                {"not a PNG, JPEG or TIFF image"},
                true}),
    [](const auto& p) { return std::to_string(p.index); });

}  // namespace
