#include "engine/media/TextureCache.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/base/Log.h"
#include "engine/media/Sprite.h"
#include "support/Harness.h"
#include "support/MediaFiles.h"

using namespace engine;
using testing_support::Harness;
using testing_support::MediaFiles;

namespace {

TEST(TextureCache, DecodesEachNameOnceAndShares) {
    MediaFiles files("cache_once");
    files.writePng("a.png", MediaFiles::flat(3, 2, 10, 20, 30));
    TextureCache& cache = TextureCache::instance();
    Ptr<Texture> first = cache.addImage("a.png");
    Ptr<Texture> second = cache.addImage("a.png");
    EXPECT_EQ(first.get(), second.get());
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_FALSE(first->isPlaceholder());
    EXPECT_EQ(first->getContentSize(), Size(3, 2));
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
    EXPECT_NE(cache.addImage("a.png")->getId(), firstId);
    cache.removeAllTextures();
    EXPECT_EQ(cache.size(), 0u);
    cache.addTexture("made", Texture::createFromPixels(1, 1, {1, 2, 3, 4}, "made"));
    cache.removeTexture(cache.getTextureForKey("made"));
    EXPECT_EQ(cache.size(), 0u);
}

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
    cache.addImage(k.name);
    cache.removeAllTextures();  // asking again after a clear does not repeat the line
    Ptr<Texture> again = cache.addImage(k.name);

    ASSERT_TRUE(t);
    EXPECT_TRUE(t->isPlaceholder());
    EXPECT_TRUE(again->isPlaceholder());
    EXPECT_EQ(t->getContentSize(), Size(64, 64));
    EXPECT_EQ(t->pixelAt(0, 0), 0x404040FFu);  // checker: grey, then magenta
    EXPECT_EQ(t->pixelAt(8, 0), 0xFF00FFFFu);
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

TEST(TextureCache, AnImageTooLargeIsRefusedUnreadWithOneLine) {
    // The header of a 20000 x 20000 PNG: decoding it would take 1.6 GB.
    std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x4e\x20\0\0\x4e\x20\x08\x06\0\0\0", 29);
    MediaFiles files("cache_huge");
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
    Ptr<Texture> t = cache.addImageData(
        "embedded", {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
    ASSERT_TRUE(t);
    EXPECT_EQ(t->pixelAt(0, 0), 0x01020304u);
    EXPECT_EQ(cache.getTextureForKey("embedded"), t.get());
    const uint8_t junk[] = {1, 2, 3};
    EXPECT_FALSE(cache.addImageData("junk", junk));
    EXPECT_FALSE(cache.addImageData("junk", junk));
    EXPECT_EQ(log.records().size(), 1u);
}

}  // namespace
