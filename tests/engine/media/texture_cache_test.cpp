/*
 * Checks how image files become shared textures, and what is shown and logged when they cannot.
 * addImage takes the size from the header and returns a texture whose body may still be pending;
 * reading a pixel, calling settle, leaving the cache or enough settleOverdue steps settles it, and
 * only then is a damaged body reported. A picture read ahead can be handed to the cache and is
 * used by the first ask for its name. The cache is one shared instance, so many tests empty it
 * when they finish, while textures held through a Ptr live on.
 */
#include "engine/media/TextureCache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/media/ImageReadAhead.h"
#include "engine/media/Sprite.h"
#include "engine/render/AlphaRows.h"
#include "support/Harness.h"
#include "support/MediaFiles.h"
#include "support/TempFolder.h"

using namespace engine;
using testing_support::Harness;
using testing_support::MediaFiles;
using testing_support::TempFolder;

namespace {

TEST(TextureCache, DecodesEachNameOnceAndShares) {
    MediaFiles files("cache_once");
    files.writePng("a.png", MediaFiles::flat(3, 2, 10, 20, 30));
    TextureCache& cache = TextureCache::instance();
    Ptr<Texture> first = cache.addImage("a.png");
    Ptr<Texture> second = cache.addImage("a.png");
    EXPECT_EQ(first.get(), second.get());
    // The second ask adds no entry. The count also depends on the cache being empty when the test
    // starts.
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_FALSE(first->isPlaceholder());
    EXPECT_EQ(first->getContentSize(), Size(3, 2));
    // Texels are packed as red, green, blue, alpha from the top byte down: 10, 20, 30, 255 is 0A
    // 14 1E FF.
    EXPECT_EQ(first->pixelAt(2, 1), 0x0A141EFFu);
    EXPECT_EQ(cache.getTextureForKey("a.png"), first.get());
    EXPECT_EQ(cache.getTextureForKey("b.png"), nullptr);  // looking up never loads
}

TEST(TextureCache, RemovedTexturesAreDecodedAgainAndStayAliveWhileUsed) {
    Harness h;
    MediaFiles files("cache_remove");
    files.writePng("a.png", MediaFiles::flat(2, 2, 255, 0, 0));
    files.writePng("b.png", MediaFiles::flat(2, 2, 0, 255, 0));
    TextureCache& cache = TextureCache::instance();
    auto sprite = Sprite::create("a.png");
    const uint64_t firstId = sprite->getTexture()->getId();
    cache.addImage("b.png");
    cache.removeTextureForKey("a.png");
    EXPECT_EQ(cache.getTextureForKey("a.png"), nullptr);
    EXPECT_NE(cache.getTextureForKey("b.png"), nullptr);
    EXPECT_EQ(sprite->getTexture()->pixelAt(0, 0), 0xFF0000FFu);  // still the sprite's
    // The sprite still holds the removed texture, so this ask decodes the file into a second one
    // with an id of its own, and both exist side by side.
    EXPECT_NE(cache.addImage("a.png")->getId(), firstId);
    cache.removeAllTextures();
    EXPECT_EQ(cache.size(), 0u);
    cache.addTexture("made", Texture::createFromPixels(1, 1, {1, 2, 3, 4}, "made"));
    // Removal by pointer has to find the entry whatever key it was stored under.
    cache.removeTexture(cache.getTextureForKey("made"));
    EXPECT_EQ(cache.size(), 0u);
}

// One file the cache cannot show, with a piece of text its log line has to contain.
struct BadFile {
    const char* name;
    const char* contents;  // null: no file at all
    const char* reason;
};

void PrintTo(const BadFile& c, std::ostream* os) {
    *os << c.name;
}

class TextureCacheBadFile : public ::testing::TestWithParam<BadFile> {};

TEST_P(TextureCacheBadFile, ShowsAPlaceholderAndLogsOnce) {
    const BadFile& k = GetParam();
    MediaFiles files("cache_bad");
    if (k.contents) files.writeBytes(k.name, k.contents);
    LogCapture log;
    TextureCache& cache = TextureCache::instance();
    Ptr<Texture> t = cache.addImage(k.name);
    // The name is asked for three times in all, with the cache emptied before the third. What has
    // been reported is therefore remembered apart from the textures themselves.
    cache.addImage(k.name);
    cache.removeAllTextures();  // asking again after a clear does not repeat the line
    Ptr<Texture> again = cache.addImage(k.name);

    ASSERT_TRUE(t);
    EXPECT_TRUE(t->isPlaceholder());
    EXPECT_TRUE(again->isPlaceholder());
    EXPECT_EQ(t->getContentSize(), Size(64, 64));
    EXPECT_EQ(t->pixelAt(0, 0), 0x404040FFu);  // checker: grey, then magenta
    EXPECT_EQ(t->pixelAt(8, 0), 0xFF00FFFFu);
    // An assertion that stops the test, because the first record is read right after it.
    ASSERT_EQ(log.records().size(), 1u) << testing::PrintToString(log.lines());
    const LogRecord& line = log.records()[0];
    EXPECT_EQ(line.level, LogLevel::Error);
    EXPECT_NE(line.text.find(k.name), std::string::npos) << line.text;
    EXPECT_NE(line.text.find(k.reason), std::string::npos) << line.text;
}

INSTANTIATE_TEST_SUITE_P(Files, TextureCacheBadFile,
                         ::testing::Values(BadFile{"missing.png", nullptr, "file not found"},
                                           BadFile{"empty.png", "", "empty file"},
                                           BadFile{"text.png", "not an image at all", ""},
                                           BadFile{"", nullptr, "no file name"}),
                         [](const auto& p) { return std::to_string(p.index); });

// The header is built with an explicit length because it contains zero bytes, at which a plain C
// string would end.
TEST(TextureCache, AnImageTooLargeIsRefusedUnreadWithOneLine) {
    // The header of a 20000 x 20000 PNG: decoding it would take 1.6 GB.
    std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x4e\x20\0\0\x4e\x20\x08\x06\0\0\0", 29);
    MediaFiles files("cache_huge");
    // Only zeros follow the header, so there is no picture to decode. The log line must speak of
    // the size, which shows that the refusal came from the header: 20000 is over the limit of
    // 4096.
    files.writeBytes("huge.png", png + std::string(64, '\0'));
    LogCapture log;
    Ptr<Texture> t = TextureCache::instance().addImage("huge.png");
    ASSERT_TRUE(t);
    EXPECT_TRUE(t->isPlaceholder());
    ASSERT_EQ(log.records().size(), 1u);
    EXPECT_NE(log.records()[0].text.find(
                  "huge.png): a 20000x20000 image, larger than 4096 pixels on a side; drawing a "
                  "placeholder"),
              std::string::npos)
        << log.records()[0].text;
    TextureCache::instance().removeAllTextures();
}

TEST(TextureCache, PlaceholderCarriesTheNameWhenAFontIsInstalled) {
    Ptr<Texture> t = TextureCache::makePlaceholder("ice.png");
    // The middle band is dark with light glyphs; without glyphs it would be the checker.
    int light = 0;
    // Scans all 64 columns of rows 24 to 39. The checker's green values are 0x40 = 64 for grey and
    // 0 for magenta, both under 160, so only light glyph texels are counted.
    for (int x = 0; x < 64; ++x)
        for (int y = 24; y < 40; ++y)
            light += ((t->pixelAt(x, y) >> 16) & 0xFF) > 160;  // green: neither grey nor magenta
    EXPECT_GT(light, 5);
}

TEST(TextureCache, ImageDataIsDecodedUnderItsKey) {
    MediaFiles files("cache_data");
    files.writePng("dot.png", MediaFiles::flat(1, 1, 1, 2, 3, 4));
    std::ifstream in(files.path("dot.png"), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    LogCapture log;
    TextureCache& cache = TextureCache::instance();
    // The view points into `bytes`, which stays alive until the test ends.
    Ptr<Texture> t = cache.addImageData(
        "embedded", {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
    ASSERT_TRUE(t);
    // Alpha 4 with colours 1, 2, 3 shows that the texel is kept straight: premultiplying such
    // faint colours by 4 / 255 would round them all to 0.
    EXPECT_EQ(t->pixelAt(0, 0), 0x01020304u);
    EXPECT_EQ(cache.getTextureForKey("embedded"), t.get());
    const uint8_t junk[] = {1, 2, 3};
    // Data that does not decode gives a null texture, unlike addImage, which returns a
    // placeholder. Failing twice under one key still logs a single line.
    EXPECT_FALSE(cache.addImageData("junk", junk));
    EXPECT_FALSE(cache.addImageData("junk", junk));
    EXPECT_EQ(log.records().size(), 1u);
}

}  // namespace

namespace {

// Opened in binary so that no byte is translated. A file that cannot be opened gives an empty
// string, not an error.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// A sound 40 x 24 PNG whose bytes after the header are then spoiled by `spoil`.
struct DamagedBody {
    const char* label;
    // A plain function pointer, so the lambdas in the table cannot capture anything. The bytes
    // arrive by value and can be changed freely.
    std::string (*spoil)(std::string png);
};

void PrintTo(const DamagedBody& c, std::ostream* os) {
    *os << c.label;
}

// The 33 bytes kept by two of the rows are the PNG signature of 8 bytes and the IHDR chunk of 25:
// length 4, type 4, data 13 and checksum 4. The size can still be read from them, but no image
// data is left.
const DamagedBody kDamagedBodies[] = {
    {"cut in half", [](std::string png) { return png.substr(0, png.size() / 2); }},
    {"header only", [](std::string png) { return png.substr(0, 33); }},
    {"body zeroed",
     [](std::string png) {
         std::fill(png.begin() + 33, png.end(), '\0');
         return png;
     }},
};

class TextureCacheDamagedBody : public ::testing::TestWithParam<DamagedBody> {};

}  // namespace

TEST_P(TextureCacheDamagedBody, KeepsTheHeaderSizeAndLogsOnceWhenSettled) {
    MediaFiles files("cache_body");
    files.writePng("sound.png", MediaFiles::flat(40, 24, 1, 2, 3));
    files.writeBytes("bad.png", GetParam().spoil(readFile(files.path("sound.png"))));
    LogCapture log;
    TextureCache& cache = TextureCache::instance();
    Ptr<Texture> t = cache.addImage("bad.png");
    ASSERT_TRUE(t);
    // The size comes from the header at once; the body is known bad only once settled.
    EXPECT_EQ(t->getContentSize(), Size(40, 24));
    // Has to come before the first pixelAt, since reading a pixel settles the texture and writes
    // the log line.
    EXPECT_TRUE(log.records().empty());
    EXPECT_EQ(t->pixelAt(0, 0), 0x404040FFu);  // the checker, at the header's size
    EXPECT_EQ(t->pixelAt(8, 0), 0xFF00FFFFu);
    EXPECT_TRUE(t->isPlaceholder());
    EXPECT_FALSE(t->isPending());
    // The checker fills the size promised by the header, 40 * 24 * 4 = 3840 bytes, so a size taken
    // before settling remains correct afterwards.
    EXPECT_EQ(t->getPixels().size(), size_t{40} * 24 * 4);
    cache.removeAllTextures();
    // After the clear this is a new load of the same file, settled at once by the explicit call,
    // and the earlier report still stands for it.
    cache.addImage("bad.png")->settle();  // asked for again: no second line
    ASSERT_EQ(log.records().size(), 1u) << testing::PrintToString(log.lines());
    const std::string& line = log.records()[0].text;
    EXPECT_EQ(log.records()[0].level, LogLevel::Error);
    EXPECT_NE(line.find("bad.png"), std::string::npos) << line;
    EXPECT_NE(line.find("a damaged image"), std::string::npos) << line;
    EXPECT_NE(line.find("; drawing a placeholder"), std::string::npos) << line;
    cache.removeAllTextures();
}

INSTANTIATE_TEST_SUITE_P(Files, TextureCacheDamagedBody, ::testing::ValuesIn(kDamagedBodies),
                         [](const auto& p) { return std::to_string(p.index); });

TEST(TextureCache, ADamagedBodyNobodyDrawsIsReportedAFixedNumberOfStepsLater) {
    MediaFiles files("cache_overdue");
    files.writePng("sound.png", MediaFiles::flat(8, 8, 1, 2, 3));
    const std::string png = readFile(files.path("sound.png"));
    // Twenty bytes take away the 12-byte end chunk and 8 more from the chunk before it. The header
    // stays whole, so the damage is found only when the body is decoded.
    files.writeBytes("bad.png", png.substr(0, png.size() - 20));
    files.writeBytes("removed.png", png.substr(0, png.size() - 20));
    LogCapture log;
    TextureCache& cache = TextureCache::instance();
    // Held by the test and never drawn, so nothing but the passing of steps can settle it.
    Ptr<Texture> bad = cache.addImage("bad.png");
    cache.addImage("removed.png");
    cache.removeTextureForKey("removed.png");  // leaving the cache settles it
    ASSERT_EQ(log.records().size(), 1u) << testing::PrintToString(log.lines());
    EXPECT_NE(log.records()[0].text.find("removed.png"), std::string::npos);
    // Runs one step fewer than the limit. The texture must still be pending after these, and the
    // single call that follows is the one that settles it, so the report comes at a fixed step and
    // not whenever decoding happens to end.
    for (uint64_t i = 1; i < Texture::kSettleAfterSteps; ++i)
        Texture::settleOverdue();
    EXPECT_TRUE(bad->isPending());
    EXPECT_EQ(log.records().size(), 1u);
    Texture::settleOverdue();
    EXPECT_FALSE(bad->isPending());
    ASSERT_EQ(log.records().size(), 2u) << testing::PrintToString(log.lines());
    EXPECT_NE(log.records()[1].text.find("bad.png"), std::string::npos);
    cache.removeAllTextures();
}

TEST(TextureCache, PicturesComingDueTogetherAreReportedInTheOrderTheyWereAskedFor) {
    // Settled together, the ones no worker has started are decoded newest first; the damaged
    // ones are still reported oldest first, and the good ones get their own pixels.
    MediaFiles files("cache_due_together");
    files.writePng("good.png", MediaFiles::flat(8, 8, 1, 2, 3));
    const std::string png = readFile(files.path("good.png"));
    constexpr int kCount = 12;
    // Numbers 0, 3, 6 and 9 are damaged and the other eight are good. The good ones differ in
    // width and in red, so pixels given to the wrong texture would be noticed.
    for (int i = 0; i < kCount; ++i) {
        const std::string name = "p" + std::to_string(i) + ".png";
        if (i % 3 == 0)
            files.writeBytes(name, png.substr(0, png.size() - 20));
        else
            files.writePng(name, MediaFiles::flat(8 + i, 8, static_cast<uint8_t>(i), 9, 90));
    }
    LogCapture log;
    TextureCache& cache = TextureCache::instance();
    std::vector<Ptr<Texture>> textures;
    for (int i = 0; i < kCount; ++i)
        textures.push_back(cache.addImage("p" + std::to_string(i) + ".png"));
    // One step passes before good.png is asked for. The loop below then brings the twelve to the
    // limit and leaves good.png one step short of it, still pending.
    Texture::settleOverdue();
    Ptr<Texture> later = cache.addImage("good.png");  // one step younger
    for (uint64_t i = 1; i < Texture::kSettleAfterSteps; ++i)
        Texture::settleOverdue();
    for (const Ptr<Texture>& t : textures)
        EXPECT_FALSE(t->isPending()) << t->getName();
    EXPECT_TRUE(later->isPending());
    ASSERT_EQ(log.records().size(), 4u) << testing::PrintToString(log.lines());
    // Record k must name picture 3 * k, so the order is p0, p3, p6, p9: the order of asking,
    // whatever order the decoding took.
    for (size_t k = 0; k < 4; ++k)
        EXPECT_NE(log.records()[k].text.find("\"p" + std::to_string(3 * k) + ".png\""),
                  std::string::npos)
            << log.records()[k].text;
    for (int i = 0; i < kCount; ++i) {
        const Texture& t = *textures[static_cast<size_t>(i)];
        EXPECT_EQ(t.isPlaceholder(), i % 3 == 0) << t.getName();
        if (i % 3 != 0) {
            // Red is the picture's number, green 9 is 0x09, blue 90 is 0x5A and alpha is full, so
            // picture 5 reads 0x05095AFF.
            EXPECT_EQ(t.pixelAt(0, 0), (uint32_t(i) << 24) | 0x095AFFu) << i;
        }
    }
    // The step that brings good.png to the limit as well.
    Texture::settleOverdue();
    EXPECT_FALSE(later->isPending());
    cache.removeAllTextures();
}

TEST(TextureCache, ManyPicturesDecodedAtOnceGetTheirOwnPixels) {
    MediaFiles files("cache_many");
    constexpr int kCount = 24;
    // Every picture has its own width, 16 to 39, and its own red value, so two results swapped
    // between textures cannot pass.
    for (int i = 0; i < kCount; ++i)
        files.writePng("p" + std::to_string(i) + ".png",
                       MediaFiles::flat(16 + i, 9, static_cast<uint8_t>(i), 7, 200, 128));
    TextureCache& cache = TextureCache::instance();
    std::vector<Ptr<Texture>> textures;
    for (int i = 0; i < kCount; ++i)
        textures.push_back(cache.addImage("p" + std::to_string(i) + ".png"));
    // Waiting in the reverse of the order of asking checks that a texture gets its own result even
    // while earlier ones may be unfinished.
    for (int i = kCount - 1; i >= 0; --i) {  // the last asked for is waited for first
        const Texture& t = *textures[static_cast<size_t>(i)];
        EXPECT_EQ(t.getPixelsWide(), 16 + i);
        // Reads the last texel of the last row. Picture 23 is 39 wide, so this is (38, 8) with
        // 0x1707C880: red 23, green 7, blue 200, alpha 128.
        EXPECT_EQ(t.pixelAt(15 + i, 8), (uint32_t(i) << 24) | 0x07C880u);
        EXPECT_FALSE(t.isOpaque());
        EXPECT_FALSE(t.isPlaceholder());
    }
    cache.removeAllTextures();
}

// ---- Pictures read ahead (ImageReadAhead.h) -----------------------------------------------

TEST(TextureCache, APictureReadAheadIsTakenByTheFirstAskForItsNameOnly) {
    MediaFiles files("cache_ahead");
    files.writePng("a.png", MediaFiles::flat(4, 3, 255, 0, 0));
    // The folders to search are passed in, and the result carries the resolved path and the size
    // from the header. The cache is not involved until keepReadAhead.
    std::optional<ImageReadAhead> ahead = readImageAhead("a.png", {files.dir()});
    ASSERT_TRUE(ahead);
    EXPECT_EQ(ahead->path, files.path("a.png"));
    EXPECT_EQ(ahead->width, 4);
    EXPECT_EQ(ahead->height, 3);
    // The file changes after it was read: what shows is what was read, so it was not read again.
    files.writePng("a.png", MediaFiles::flat(4, 3, 0, 255, 0));
    TextureCache& cache = TextureCache::instance();
    // Moved into the cache, so `ahead` must not be used after this.
    cache.keepReadAhead(std::move(*ahead));
    Ptr<Texture> t = cache.addImage("a.png");
    EXPECT_EQ(t->getContentSize(), Size(4, 3));
    EXPECT_EQ(t->pixelAt(3, 2), 0xFF0000FFu);
    EXPECT_FALSE(t->isPlaceholder());
    // The read-ahead is used up by now; this ask gets the texture already in the cache.
    EXPECT_EQ(cache.addImage("a.png").get(), t.get());
    cache.removeAllTextures();
    EXPECT_EQ(cache.addImage("a.png")->pixelAt(3, 2), 0x00FF00FFu);  // taken once, then read
    cache.removeAllTextures();
}

TEST(TextureCache, AReadAheadIsDroppedWhenItsNameResolvesElsewhereOrTheCacheIsEmptied) {
    TempFolder other;
    MediaFiles files("cache_ahead_dropped");
    files.writePng("a.png", MediaFiles::flat(2, 2, 255, 0, 0));
    files.writePng("b.png", MediaFiles::flat(2, 2, 255, 0, 0));
    std::string reason;
    ASSERT_TRUE(savePng(MediaFiles::flat(2, 2, 0, 0, 255), other / "a.png", reason)) << reason;
    // Resolves a.png in the other folder, where it is blue. The cache finds the red file under the
    // same name, so the path has to decide whether a picture read ahead may be used.
    std::optional<ImageReadAhead> elsewhere = readImageAhead("a.png", {other.str()});
    std::optional<ImageReadAhead> cleared = readImageAhead("b.png", {files.dir()});
    ASSERT_TRUE(elsewhere && cleared);
    // Changed from red to green after the read-ahead was taken, so the colour shown later tells
    // whether the kept bytes or the file were used.
    files.writePng("b.png", MediaFiles::flat(2, 2, 0, 255, 0));
    TextureCache& cache = TextureCache::instance();

    cache.keepReadAhead(std::move(*elsewhere));
    EXPECT_EQ(cache.addImage("a.png")->pixelAt(0, 0), 0xFF0000FFu);  // the run's own a.png
    cache.keepReadAhead(std::move(*cleared));
    // Empties the kept read-aheads along with the textures; otherwise the next ask would show the
    // old red.
    cache.removeAllTextures();
    EXPECT_EQ(cache.addImage("b.png")->pixelAt(0, 0), 0x00FF00FFu);  // read now
    cache.removeAllTextures();
}

TEST(TextureCache, AFileTheCacheWouldRefuseIsNotReadAheadAndIsReportedWhenAskedFor) {
    struct Case {
        const char* name;
        const char* contents;  // null: no file at all
    };
    constexpr Case kCases[] = {
        {"missing.png", nullptr}, {"empty.png", ""}, {"text.png", "not an image at all"}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        MediaFiles files("cache_ahead_refused");
        if (c.contents) files.writeBytes(c.name, c.contents);
        LogCapture log;
        // Reading ahead fails without a log line. The report is left to addImage, so a file that
        // is read ahead but never asked for says nothing.
        EXPECT_FALSE(readImageAhead(c.name, {files.dir()}));
        EXPECT_TRUE(log.records().empty());
        EXPECT_TRUE(TextureCache::instance().addImage(c.name)->isPlaceholder());
        ASSERT_EQ(log.records().size(), 1u) << testing::PrintToString(log.lines());
        EXPECT_NE(log.records()[0].text.find(c.name), std::string::npos);
    }
    MediaFiles files("cache_ahead_no_roots");
    files.writePng("a.png", MediaFiles::flat(2, 2, 1, 2, 3));
    // The file exists, but with no folders to search the name cannot be resolved.
    EXPECT_FALSE(readImageAhead("a.png", {}));
}

TEST(TextureCache, AReadAheadWhoseBodyDoesNotDecodeIsReportedWhenItSettles) {
    MediaFiles files("cache_ahead_damaged");
    files.writePng("sound.png", MediaFiles::flat(40, 24, 1, 2, 3));
    const std::string png = readFile(files.path("sound.png"));
    files.writeBytes("bad.png", png.substr(0, png.size() / 2));
    LogCapture log;
    std::optional<ImageReadAhead> ahead = readImageAhead("bad.png", {files.dir()});
    ASSERT_TRUE(ahead);  // its header is sound
    TextureCache& cache = TextureCache::instance();
    // Only the header was checked while reading ahead. From here a damaged body goes the same way
    // as in an ordinary load: silent in addImage and reported when a pixel is first read.
    cache.keepReadAhead(std::move(*ahead));
    Ptr<Texture> t = cache.addImage("bad.png");
    EXPECT_EQ(t->getContentSize(), Size(40, 24));
    // Must be checked before pixelAt, which settles the texture and logs the damage.
    EXPECT_TRUE(log.records().empty());
    EXPECT_EQ(t->pixelAt(8, 0), 0xFF00FFFFu);  // settled: the checker at the header's size
    EXPECT_TRUE(t->isPlaceholder());
    ASSERT_EQ(log.records().size(), 1u) << testing::PrintToString(log.lines());
    EXPECT_NE(log.records()[0].text.find("bad.png"), std::string::npos);
    EXPECT_NE(log.records()[0].text.find("a damaged image"), std::string::npos);
    cache.removeAllTextures();
}

namespace {

// The decoder classes a picture's rows (the renderer skips by them) as a scan of its pixels
// would, says whether it is opaque, and the classes go with pixels that are replaced.
TEST(TextureCache, DecodedPicturesComeWithTheirRowClasses) {
    MediaFiles files("cache_rows");
    Image banded = MediaFiles::flat(20, 6, 10, 20, 30, 0);
    // One alpha value per row. Row 2 is an even 128 and still counts as mixed, since it is neither
    // fully clear nor fully opaque.
    constexpr uint8_t kAlpha[] = {0, 255, 128, 0, 255, 255};
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 20; ++x)
            banded.rgba[static_cast<size_t>(y * 20 + x) * 4 + 3] = kAlpha[y];
    // The index is (3 * 20 + 19) * 4 + 3 = 319, the alpha byte of the last texel in row 3. It
    // turns that row from clear to mixed, so a scan that stopped early would get it wrong.
    banded.rgba[(3 * 20 + 19) * 4 + 3] = 1;  // one faint texel at the end of a clear row
    files.writePng("banded.png", banded);
    files.writePng("solid.png", MediaFiles::flat(20, 6, 10, 20, 30));
    TextureCache& cache = TextureCache::instance();
    Ptr<Texture> t = cache.addImage("banded.png");
    Ptr<Texture> solid = cache.addImage("solid.png");

    // Points at one class per row, six here. It describes the decoded pixels and is not used again
    // after setPixels below.
    const uint8_t* rows = t->getAlphaRows();
    ASSERT_NE(rows, nullptr);
    EXPECT_FALSE(t->isOpaque());
    // Scans the texture's own pixels, so the decoder's classes are compared with an independent
    // count, and that count in turn with the expected list.
    const std::vector<uint8_t> scanned = classifyAlphaRows(t->getPixels().data(), 20, 6);
    EXPECT_EQ(std::vector<uint8_t>(rows, rows + 6), scanned);
    EXPECT_EQ(scanned, (std::vector<uint8_t>{kRowClear, kRowOpaque, kRowMixed, kRowMixed,
                                             kRowOpaque, kRowOpaque}));
    EXPECT_TRUE(solid->isOpaque());
    EXPECT_EQ(solid->getAlphaRows(), nullptr);  // every row is opaque: nothing to keep

    // The new texels are all transparent, yet the classes become null just as for the opaque
    // picture. Null alone therefore does not mean opaque; isOpaque has to be asked.
    ASSERT_TRUE(t->setPixels(std::vector<uint8_t>(20 * 6 * 4, 0)));
    EXPECT_EQ(t->getAlphaRows(), nullptr);  // they were the decoded pixels'
    cache.removeAllTextures();
}

}  // namespace
