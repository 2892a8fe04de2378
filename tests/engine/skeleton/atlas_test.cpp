/*
 * Parses atlas texts held in memory and checks the pages, regions and texture coordinates that
 * come out, or the log message when a text is refused. A recording loader supplies the textures,
 * so no image is read from disk and the requested paths can be compared. The same first page is
 * written in both syntaxes and must pass the same checks.
 */
#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/AtlasNumber.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"

using engine::Atlas;
using engine::Ptr;
using engine::Texture;

namespace {

// The older syntax: leading blank line, xy/size/orig/offset, two pages.
constexpr const char* kOldSyntax = R"(
critter.png
size: 256,128
format: RGBA8888
filter: Linear,Linear
repeat: none
body
  rotate: false
  xy: 2, 2
  size: 60, 80
  orig: 60, 80
  offset: 0, 0
  index: -1
eyes-open
  rotate: true
  xy: 64, 2
  size: 30, 12
  orig: 32, 14
  offset: 1, 1
  index: -1

critter2.png
size: 64,64
format: RGBA8888
filter: Nearest,Nearest
repeat: none
tail
  rotate: false
  xy: 0, 0
  size: 35, 12
  orig: 35, 12
  offset: 0, 0
  index: -1
)";

// The newer syntax for the same first page, with CRLF line ends.
constexpr const char* kNewSyntax =
    "critter.png\r\n  size: 256, 128\r\n  filter: Linear, Linear\r\n  pma: true\r\n"
    "body\r\n  bounds: 2, 2, 60, 80\r\neyes-open\r\n  bounds: 64, 2, 30, 12\r\n"
    "  offsets: 1, 1, 32, 14\r\n  rotate: 90\r\n";

struct LoaderLog {
    std::vector<std::string> paths;
    // The returned loader keeps this object's address, so the LoaderLog must outlive its use.
    // Whatever the path, the texture is 8 by 4 opaque white pixels.
    engine::TextureLoader loader() {
        return [this](const std::string& path) {
            paths.push_back(path);
            return Texture::createFromPixels(8, 4, std::vector<uint8_t>(8 * 4 * 4, 255), path);
        };
    }
};

class AtlasSyntax : public ::testing::TestWithParam<const char*> {};

TEST_P(AtlasSyntax, ReadsPagesRegionsAndTextureCoordinates) {
    LoaderLog log;
    Ptr<Atlas> atlas = Atlas::parse(GetParam(), "critter.atlas", "art", log.loader());
    ASSERT_TRUE(atlas);
    // The old text has a second page and the new one does not.
    ASSERT_GE(atlas->pages().size(), 1u);
    EXPECT_EQ(atlas->pages()[0].name, "critter.png");
    EXPECT_EQ(atlas->pages()[0].width, 256);
    EXPECT_TRUE(atlas->pages()[0].linear);
    EXPECT_EQ(log.paths.front(), "art/critter.png");

    const engine::AtlasRegion* body = atlas->findRegion("body");
    ASSERT_TRUE(body);
    EXPECT_EQ(body->originalWidth, 60);  // defaults to the packed size
    EXPECT_EQ(body->degrees, 0);

    // The stored-sideways, trimmed region: covers 12 x 30 pixels from (64, 2).
    const engine::AtlasRegion* eyes = atlas->findRegion("eyes-open");
    ASSERT_TRUE(eyes);
    // "rotate: true" and "rotate: 90" must give the same angle. The width stays the upright 30,
    // though the region takes up 12 pixels across the page.
    EXPECT_EQ(eyes->degrees, 90);
    EXPECT_EQ(eyes->width, 30);
    EXPECT_EQ(eyes->originalHeight, 14);
    EXPECT_EQ(eyes->offsetX, 1);
    // On the 256 by 128 page, u runs from 64 / 256 to (64 + 12) / 256 and v from 2 / 128 to (2 +
    // 30) / 128.
    EXPECT_FLOAT_EQ(eyes->u0, 0.25f);
    EXPECT_FLOAT_EQ(eyes->v0, 0.015625f);
    EXPECT_FLOAT_EQ(eyes->u1, 0.296875f);
    EXPECT_FLOAT_EQ(eyes->v1, 0.25f);
    // The image's top edge runs up the left side of the packed rectangle: going right from (0, 0)
    // to (1, 0) keeps u0 and moves from v1 to v0.
    const engine::Vec2 topLeft = eyes->pageUV(0, 0), topRight = eyes->pageUV(1, 0);
    EXPECT_FLOAT_EQ(topLeft.x, eyes->u0);
    EXPECT_FLOAT_EQ(topLeft.y, eyes->v1);
    EXPECT_FLOAT_EQ(topRight.x, eyes->u0);
    EXPECT_FLOAT_EQ(topRight.y, eyes->v0);
    EXPECT_EQ(atlas->findRegion("missing"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(BothGenerations, AtlasSyntax, ::testing::Values(kOldSyntax, kNewSyntax));

TEST(Atlas, SeveralPagesAndTheirFlags) {
    LoaderLog log;
    Ptr<Atlas> old = Atlas::parse(kOldSyntax, "critter.atlas", "", log.loader());
    ASSERT_TRUE(old);
    ASSERT_EQ(old->pages().size(), 2u);
    // Has to come before the last parse in this test, which adds another path to the same log.
    EXPECT_EQ(log.paths, (std::vector<std::string>{"critter.png", "critter2.png"}));
    EXPECT_EQ(old->pageOf(*old->findRegion("tail")).name, "critter2.png");
    EXPECT_FALSE(old->pages()[1].linear);
    EXPECT_FALSE(old->pages()[0].premultiplied);
    EXPECT_TRUE(Atlas::parse(kNewSyntax, "n.atlas", "", log.loader())->pages()[0].premultiplied);
}

TEST(Atlas, APageWithoutSizeTakesTheImageSize) {
    LoaderLog log;
    Ptr<Atlas> atlas =
        Atlas::parse("p.png\nr\n  xy: 4, 2\n  size: 4, 2\n", "p.atlas", "", log.loader());
    ASSERT_TRUE(atlas);
    EXPECT_EQ(atlas->pages()[0].width, 8);
    // The loader's image is 8 by 4, so u0 is 4 / 8 and v1 is (2 + 2) / 4.
    EXPECT_FLOAT_EQ(atlas->findRegion("r")->u0, 0.5f);
    EXPECT_FLOAT_EQ(atlas->findRegion("r")->v1, 1.0f);
}

struct BadAtlas {
    const char* text;
    const char* reason;
};

class AtlasErrors : public ::testing::TestWithParam<BadAtlas> {};

TEST_P(AtlasErrors, AreLoggedWithTheFileAndRejected) {
    engine::LogCapture capture;
    LoaderLog log;
    EXPECT_FALSE(Atlas::parse(GetParam().text, "bad.atlas", "", log.loader()));
    ASSERT_EQ(capture.records().size(), 1u);
    EXPECT_NE(capture.records()[0].text.find("bad.atlas"), std::string::npos);
    EXPECT_NE(capture.records()[0].text.find(GetParam().reason), std::string::npos)
        << capture.records()[0].text;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AtlasErrors,
    ::testing::Values(BadAtlas{"p.png\nsize: 64,64\nr\n  xy: 0, zero\n", "line 4"},
                      BadAtlas{"p.png\nsize: 64\n", "needs 2 values"},
                      BadAtlas{"p.png\nr\n  rotate: 45\n", "not a multiple of 90"},
                      BadAtlas{"\n\n", "no pages"},
                      // Values that once overflowed while the reader added them up.
                      BadAtlas{"p.png\nr\n  xy: 2000000000, 0\n  size: 2000000000, 4\n",
                               "line 3: 'xy' has a value that is out of range"},
                      BadAtlas{"p.png\nr\n  size: 4e+09, 4\n",
                               "line 3: 'size' has a value that is out of range (\"4e+09\""},
                      BadAtlas{"p.png\nr\n  bounds: 0, 0, 1e400, 1\n", "out of range"},
                      BadAtlas{"p.png\nsize: -16777217, 64\n", "out of range"},
                      BadAtlas{"p.png\nr\n  index: nan\n", "not a number"}));

TEST(Atlas, AZeroedFileIsRefusedNamingTheFile) {
    engine::LogCapture capture;
    LoaderLog log;
    EXPECT_FALSE(Atlas::parse(std::string(64, '\0'), "zero.atlas", "", log.loader()));
    EXPECT_FALSE(
        Atlas::parse(std::string("p.png\nsize: 64,64\n\0\0", 20), "tail.atlas", "", log.loader()));
    ASSERT_EQ(capture.records().size(), 2u);
    EXPECT_EQ(capture.records()[0].text, "zero.atlas: line 1: a NUL byte: not an atlas");
    EXPECT_EQ(capture.records()[1].text, "tail.atlas: line 3: a NUL byte: not an atlas");
}

TEST(Atlas, TheLargestValuesAcceptedAddUpSafely) {
    engine::LogCapture capture;
    LoaderLog log;
    const std::string edge = std::to_string(engine::kMaxAtlasNumber);
    auto atlas = Atlas::parse("p.png\nsize: " + edge + "," + edge + "\nr\n  xy: " + edge + ", " +
                                  edge + "\n  size: " + edge + ", " + edge + "\n  rotate: 90\n",
                              "edge.atlas", "", log.loader());
    ASSERT_TRUE(atlas);
    // Page, position and size all equal the limit, so u1 is (edge + edge) / edge = 2: a region
    // reaching past its page is still accepted.
    EXPECT_FLOAT_EQ(atlas->findRegion("r")->u1, 2.0f);
    EXPECT_TRUE(capture.records().empty());
}

}  // namespace
