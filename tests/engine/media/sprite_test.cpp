#include "engine/media/Sprite.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/media/SpriteFrameCache.h"
#include "engine/media/TextureCache.h"
#include "support/Harness.h"
#include "support/MediaFiles.h"

using namespace engine;
using testing_support::Harness;
using testing_support::MediaFiles;

namespace {

Ptr<Texture> makeTexture(int w, int h, bool premultiplied = false) {
    return Texture::createFromPixels(w, h, std::vector<uint8_t>(size_t(w) * h * 4, 255), "t",
                                     premultiplied);
}

struct SizeCase {
    const char* name;
    std::function<Ptr<Sprite>()> make;
    Size expected;
};

void PrintTo(const SizeCase& c, std::ostream* os) {
    *os << c.name;
}

class SpriteSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(SpriteSize, ComesFromWhatItShows) {
    Harness h;
    MediaFiles files("sprite_size");
    files.writePng("pic.png", MediaFiles::flat(30, 20, 1, 2, 3));
    Ptr<Sprite> s = GetParam().make();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->getContentSize(), GetParam().expected);
    EXPECT_EQ(s->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(s->getBoundingBox(),
              Rect(-GetParam().expected.width / 2, -GetParam().expected.height / 2,
                   GetParam().expected.width, GetParam().expected.height));
}

INSTANTIATE_TEST_SUITE_P(
    Makers, SpriteSize,
    ::testing::Values(
        SizeCase{"no image", [] { return Sprite::create(); }, {0, 0}},
        SizeCase{"image file", [] { return Sprite::create("pic.png"); }, {30, 20}},
        SizeCase{"rectangle of a file",
                 [] {
                     return Sprite::create("pic.png", {5, 5, 10, 8});
                 },
                 {10, 8}},
        SizeCase{"missing file", [] { return Sprite::create("nope.png"); }, {64, 64}},
        SizeCase{"rectangle of a missing file",
                 [] {
                     return Sprite::create("nope.png", {0, 0, 4, 4});
                 },
                 {64, 64}},
        SizeCase{"texture", [] { return Sprite::createWithTexture(makeTexture(7, 9)); }, {7, 9}},
        SizeCase{"trimmed frame",
                 [] {
                     return Sprite::createWithSpriteFrame(SpriteFrame::createWithTexture(
                         makeTexture(16, 16), {2, 2, 8, 8}, false, {1, 0}, {12, 10}));
                 },
                 {12, 10}},
        SizeCase{"frame by file name",
                 [] { return Sprite::createWithSpriteFrameName("pic.png"); },
                 {30, 20}}),
    [](const auto& p) { return std::to_string(p.index); });

TEST(Sprite, NewTexturesKeepOrReplaceTheRectangle) {
    Harness h;
    struct {
        const char* name;
        std::function<Ptr<Sprite>()> make;
        Rect after;  // rectangle after setTexture(16 x 8 texture)
    } cases[] = {
        {"whole picture follows",
         [] { return Sprite::createWithTexture(makeTexture(4, 4)); },
         {0, 0, 16, 8}},
        {"empty sprite takes the whole picture", [] { return Sprite::create(); }, {0, 0, 16, 8}},
        {"a chosen rectangle stays",
         [] {
             return Sprite::createWithTexture(makeTexture(4, 4), {1, 1, 2, 2});
         },
         {1, 1, 2, 2}},
    };
    for (const auto& k : cases) {
        Ptr<Sprite> s = k.make();
        s->setTexture(makeTexture(16, 8));
        EXPECT_EQ(s->getTextureRect(), k.after) << k.name;
        EXPECT_EQ(s->getContentSize(), k.after.size) << k.name;
    }
}

TEST(Sprite, SwappingTheImageFileShowsAllOfIt) {
    Harness h;
    MediaFiles files("sprite_swap");
    files.writePng("small.png", MediaFiles::flat(4, 4, 0, 0, 0));
    files.writePng("big.png", MediaFiles::flat(10, 6, 0, 0, 0));
    auto s = Sprite::create("small.png", {0, 0, 2, 2});
    s->setTexture("big.png");
    EXPECT_EQ(s->getTextureRect(), Rect(0, 0, 10, 6));
    EXPECT_EQ(s->getTexture(), TextureCache::instance().getTextureForKey("big.png"));
}

TEST(Sprite, FramesRoundTrip) {
    Harness h;
    auto tex = makeTexture(16, 16);
    auto a = SpriteFrame::createWithTexture(tex, {0, 0, 8, 8});
    auto b = SpriteFrame::createWithTexture(tex, {8, 0, 8, 4});
    auto s = Sprite::createWithSpriteFrame(a);
    EXPECT_TRUE(s->isFrameDisplayed(a.get()));
    Ptr<SpriteFrame> saved = s->getSpriteFrame();
    s->setSpriteFrame(b);
    EXPECT_TRUE(s->isFrameDisplayed(b.get()));
    EXPECT_FALSE(s->isFrameDisplayed(a.get()));
    EXPECT_EQ(s->getContentSize(), Size(8, 4));
    s->setSpriteFrame(saved);
    EXPECT_TRUE(s->isFrameDisplayed(a.get()));
    s->setSpriteFrame(Ptr<SpriteFrame>());  // ignored
    EXPECT_TRUE(s->isFrameDisplayed(a.get()));
}

TEST(Sprite, BlendFollowsTheTextureUntilChosen) {
    Harness h;
    auto s = Sprite::createWithTexture(makeTexture(2, 2));
    EXPECT_EQ(s->getBlendFunc(), BlendFunc::alphaNonPremultiplied());
    s->setTexture(makeTexture(2, 2, true));
    EXPECT_EQ(s->getBlendFunc(), BlendFunc::alphaPremultiplied());
    s->setBlendFunc(BlendFunc::additive());
    s->setTexture(makeTexture(2, 2));
    EXPECT_EQ(s->getBlendFunc(), BlendFunc::additive());
}

TEST(Sprite, FlippingLeavesTheBoxAlone) {
    Harness h;
    auto s = Sprite::createWithTexture(makeTexture(10, 4));
    s->setPosition(100, 50);
    const Rect box = s->getBoundingBox();
    s->setFlippedX(true);
    s->setFlippedY(true);
    EXPECT_TRUE(s->isFlippedX() && s->isFlippedY());
    EXPECT_EQ(s->getBoundingBox(), box);
}

TEST(SpriteFrameCache, NamesFramesAndFallsBackToFiles) {
    MediaFiles files("frame_cache");
    files.writePng("leaf.png", MediaFiles::flat(5, 3, 0, 0, 0));
    SpriteFrameCache& cache = SpriteFrameCache::instance();
    auto frame = SpriteFrame::createWithTexture(makeTexture(8, 8), {0, 0, 4, 4});
    cache.addSpriteFrame(frame, "corner");
    EXPECT_EQ(cache.getSpriteFrameByName("corner"), frame.get());
    SpriteFrame* leaf = cache.getSpriteFrameByName("leaf.png");
    ASSERT_NE(leaf, nullptr);
    EXPECT_EQ(leaf->getRect(), Rect(0, 0, 5, 3));
    EXPECT_EQ(cache.getSpriteFrameByName("leaf.png"), leaf);
    EXPECT_TRUE(cache.getSpriteFrameByName("gone.png")->getTexture()->isPlaceholder());
    EXPECT_EQ(cache.getSpriteFrameByName(""), nullptr);
    cache.removeSpriteFrameByName("corner");
    EXPECT_FALSE(cache.hasSpriteFrame("corner"));
    cache.removeSpriteFrames();
    EXPECT_EQ(cache.size(), 0u);
}

}  // namespace
