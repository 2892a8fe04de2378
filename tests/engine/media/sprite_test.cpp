/*
 * Checks what a sprite shows and how large it is when it is made from, or switched to, a texture,
 * an image file or a sprite frame, and that what it draws keeps up with later changes. Much of it
 * is driven by tables whose rows hold functions that make or change a sprite, called only inside a
 * running test. The drawing check visits sprites into a render queue and compares the queued
 * vertices. The last test covers the shared frame cache, which it leaves empty.
 */
#include "engine/media/Sprite.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/media/SpriteFrameCache.h"
#include "engine/media/TextureCache.h"
#include "engine/render/RenderQueue.h"
#include "support/Harness.h"
#include "support/MediaFiles.h"

using namespace engine;
using testing_support::Harness;
using testing_support::MediaFiles;

namespace {

// Every byte is 255, so the texels are opaque white and the same data is valid as straight or
// premultiplied; only the flag differs.
Ptr<Texture> makeTexture(int w, int h, bool premultiplied = false) {
    return Texture::createFromPixels(w, h, std::vector<uint8_t>(size_t(w) * h * 4, 255), "t",
                                     premultiplied);
}

// Holds a function instead of a finished sprite because the table is built before any test body
// runs, when neither the Harness nor pic.png exists yet.
struct SizeCase {
    const char* name;
    std::function<Ptr<Sprite>()> make;
    Size expected;
};

// GoogleTest finds this through the argument's type, so it has to stay in the same namespace as
// SizeCase. Failures then show the row's name.
void PrintTo(const SizeCase& c, std::ostream* os) {
    *os << c.name;
}

class SpriteSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(SpriteSize, ComesFromWhatItShows) {
    Harness h;
    MediaFiles files("sprite_size");
    // Must be written before make() runs, since several rows load this file.
    files.writePng("pic.png", MediaFiles::flat(30, 20, 1, 2, 3));
    Ptr<Sprite> s = GetParam().make();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->getContentSize(), GetParam().expected);
    EXPECT_EQ(s->getAnchorPoint(), Vec2(0.5f, 0.5f));
    // A sprite at the origin with a centre anchor reaches half its size to each side: 30 x 20
    // gives a box from (-15, -10) with size 30 x 20.
    EXPECT_EQ(s->getBoundingBox(),
              Rect(-GetParam().expected.width / 2, -GetParam().expected.height / 2,
                   GetParam().expected.width, GetParam().expected.height));
}

// The index serves as the test name because GoogleTest does not allow the spaces found in the row
// names.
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
                     // The 4 x 4 rectangle is not applied to the placeholder, which is shown whole
                     // at 64 x 64.
                     return Sprite::create("nope.png", {0, 0, 4, 4});
                 },
                 {64, 64}},
        SizeCase{"texture", [] { return Sprite::createWithTexture(makeTexture(7, 9)); }, {7, 9}},
        SizeCase{"trimmed frame",
                 [] {
                     // The frame shows 8 x 8 texels of a picture that was 12 x 10 before trimming.
                     // The sprite reports the untrimmed size, so trimming does not disturb layout.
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
             // A rectangle passed in explicitly survives the change of texture, while one that
             // merely covered the whole old picture grows from 4 x 4 to 16 x 8.
             return Sprite::createWithTexture(makeTexture(4, 4), {1, 1, 2, 2});
         },
         {1, 1, 2, 2}},
    };
    for (const auto& k : cases) {
        Ptr<Sprite> s = k.make();
        s->setTexture(makeTexture(16, 8));
        EXPECT_EQ(s->getTextureRect(), k.after) << k.name;
        // The size follows the rectangle, not the texture: the row with a chosen rectangle stays 2
        // x 2 on a 16 x 8 texture.
        EXPECT_EQ(s->getContentSize(), k.after.size) << k.name;
    }
}

TEST(Sprite, SwappingTheImageFileShowsAllOfIt) {
    Harness h;
    MediaFiles files("sprite_swap");
    files.writePng("small.png", MediaFiles::flat(4, 4, 0, 0, 0));
    files.writePng("big.png", MediaFiles::flat(10, 6, 0, 0, 0));
    auto s = Sprite::create("small.png", {0, 0, 2, 2});
    // Setting a texture by file name drops the chosen 2 x 2 rectangle, unlike setting a texture
    // object, which keeps it.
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
    // The saved frame has to go on describing `a` after the sprite moves to `b`. Whether it is the
    // same object as `a` is not asked, only that restoring it counts as displaying `a`.
    Ptr<SpriteFrame> saved = s->getSpriteFrame();
    s->setSpriteFrame(b);
    EXPECT_TRUE(s->isFrameDisplayed(b.get()));
    // Both frames use one texture, so comparing textures alone could not tell them apart; the
    // rectangle has to count as well.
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
    // An explicit choice ends the automatic one: the straight-alpha texture set next would
    // otherwise bring back the non-premultiplied mode.
    s->setBlendFunc(BlendFunc::additive());
    s->setTexture(makeTexture(2, 2));
    EXPECT_EQ(s->getBlendFunc(), BlendFunc::additive());
}

TEST(Sprite, FlippingLeavesTheBoxAlone) {
    Harness h;
    auto s = Sprite::createWithTexture(makeTexture(10, 4));
    s->setPosition(100, 50);
    // Centred on (100, 50), a 10 x 4 sprite has its box at (95, 48). Flipping mirrors the picture
    // inside that box.
    const Rect box = s->getBoundingBox();
    s->setFlippedX(true);
    s->setFlippedY(true);
    EXPECT_TRUE(s->isFlippedX() && s->isFlippedY());
    EXPECT_EQ(s->getBoundingBox(), box);
}

// The four vertices a sprite queues when visited from the root.
std::vector<Vertex> quadOf(Sprite& s) {
    // A new queue for each call keeps the result to this sprite's vertices. The visit also makes
    // the sprite compute the values it keeps between draws, which the next test relies on.
    RenderQueue queue;
    s.visit(queue, VisitState{});
    return queue.vertices();
}

// Compares exactly, without a tolerance: both sprites reach the same final state by the same
// arithmetic, so any difference points to a stale value.
bool sameVertices(const std::vector<Vertex>& a, const std::vector<Vertex>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!(a[i].position == b[i].position && a[i].texCoord == b[i].texCoord &&
              a[i].color == b[i].color))
            return false;
    return true;
}

// What a sprite keeps from one draw to the next (its transform, the rotation's sine and
// cosine, its texture coordinates) follows every change made after a draw: the sprite then
// draws exactly as one that was given its final state before it ever drew.
TEST(Sprite, DrawsWhatItWasLastToldAfterDrawingOnce) {
    Harness h;
    auto tex = makeTexture(16, 8);
    // The different size matters. The rectangle {0, 0, 8, 8} covers half the width and the full
    // height of the 16 x 8 texture but a quarter each way of this one, so old texture coordinates
    // would show up as wrong.
    auto other = makeTexture(32, 32);
    struct {
        const char* name;
        std::function<void(Sprite&)> change;
    } cases[] = {
        {"flipped across", [](Sprite& s) { s.setFlippedX(true); }},
        {"flipped upside down", [](Sprite& s) { s.setFlippedY(true); }},
        {"another rectangle",
         [](Sprite& s) {
             s.setTextureRect({4, 2, 8, 4});
         }},
        {"a turned rectangle",
         [](Sprite& s) {
             s.setTextureRect({4, 2, 4, 6}, true, {6, 4});
         }},
        {"a trimmed frame",
         [&](Sprite& s) {
             s.setSpriteFrame(
                 SpriteFrame::createWithTexture(tex, {2, 2, 8, 4}, false, {1, -1}, {12, 6}));
         }},
        {"another texture", [&](Sprite& s) { s.setTexture(other); }},
        {"turned further", [](Sprite& s) { s.setRotation(75); }},
        {"turned back straight", [](Sprite& s) { s.setRotation(0); }},
        {"moved and grown",
         [](Sprite& s) {
             s.setPosition(40, 30);
             s.setScale(1.5f, 0.5f);
         }},
        {"skewed", [](Sprite& s) { s.setSkewX(20); }},
        {"tinted",
         [](Sprite& s) {
             s.setColor({255, 128, 0});
             s.setOpacity(100);
         }},
    };
    for (const auto& k : cases) {
        // Starts turned by 30 degrees, so the rows that turn to 75 or back to 0 fail if the old
        // sine and cosine are still used.
        auto make = [&] {
            Ptr<Sprite> s = Sprite::createWithTexture(tex, {0, 0, 8, 8});
            s->setPosition(10, 20);
            s->setRotation(30);
            return s;
        };
        Ptr<Sprite> drawn = make();
        // The vertices are thrown away; this draw is only there to fill what the sprite keeps
        // before the change is made.
        quadOf(*drawn);
        k.change(*drawn);
        Ptr<Sprite> fresh = make();
        k.change(*fresh);
        EXPECT_TRUE(sameVertices(quadOf(*drawn), quadOf(*fresh))) << k.name;
    }
}

TEST(SpriteFrameCache, NamesFramesAndFallsBackToFiles) {
    MediaFiles files("frame_cache");
    files.writePng("leaf.png", MediaFiles::flat(5, 3, 0, 0, 0));
    SpriteFrameCache& cache = SpriteFrameCache::instance();
    auto frame = SpriteFrame::createWithTexture(makeTexture(8, 8), {0, 0, 4, 4});
    cache.addSpriteFrame(frame, "corner");
    EXPECT_EQ(cache.getSpriteFrameByName("corner"), frame.get());
    // A name nobody registered is tried as an image file, and the frame covers the whole 5 x 3
    // picture. Asking again returns the same frame, so it was stored under that name.
    SpriteFrame* leaf = cache.getSpriteFrameByName("leaf.png");
    ASSERT_NE(leaf, nullptr);
    EXPECT_EQ(leaf->getRect(), Rect(0, 0, 5, 3));
    EXPECT_EQ(cache.getSpriteFrameByName("leaf.png"), leaf);
    // A missing file still gives a frame, one that shows the placeholder, so the result can be
    // used without a null check here.
    EXPECT_TRUE(cache.getSpriteFrameByName("gone.png")->getTexture()->isPlaceholder());
    EXPECT_EQ(cache.getSpriteFrameByName(""), nullptr);
    cache.removeSpriteFrameByName("corner");
    EXPECT_FALSE(cache.hasSpriteFrame("corner"));
    cache.removeSpriteFrames();
    EXPECT_EQ(cache.size(), 0u);
}

}  // namespace
