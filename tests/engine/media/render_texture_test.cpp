/*
 * Draws nodes into an off-screen target and checks the picture that comes back by three routes:
 * pixels read directly, the target's own texture and sprite, and a saved PNG. A drawing pass runs
 * from beginWithClear through render calls to end, and pixels can be read inside or outside such a
 * pass. Rows count from the bottom in the target but from the top in a decoded image, and colours
 * are premultiplied in the target but straight in the file.
 */
#include "engine/media/RenderTexture.h"

#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/render/software/SoftwareRenderer.h"
#include "support/Harness.h"
#include "support/Pictures.h"
#include "support/TempFolder.h"

using namespace engine;
using testing_support::Harness;
using testing_support::TempFolder;

namespace {

// Builds a square of one colour by filling every four-byte texel with `c`. The anchor moves to the
// lower left corner so that `at` names the pixel the square starts on; with a sprite's usual
// centre anchor a 1 x 1 dot would straddle pixel borders.
Ptr<Sprite> dot(Color4B c, Vec2 at, int size = 1) {
    std::vector<uint8_t> px(static_cast<size_t>(size) * static_cast<size_t>(size) * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = c.r;
        px[i + 1] = c.g;
        px[i + 2] = c.b;
        px[i + 3] = c.a;
    }
    auto s = Sprite::createWithTexture(Texture::createFromPixels(size, size, px, "dot"));
    s->setAnchorPoint({0, 0});
    s->setPosition(at);
    return s;
}

TEST(RenderTexture, ReadsBackWorldRectanglesBottomRowFirst) {
    Harness h;
    auto rt = RenderTexture::create(4, 4);
    rt->setPosition(900, 900);  // where the target itself sits does not matter
    auto low = dot({255, 0, 0, 255}, {1, 0});
    auto high = dot({0, 0, 255, 255}, {1, 3});
    // The clear colour is given in floats from 0 to 1, unlike the byte colours of the dots, so
    // this green reads back as 0, 255, 0, 255.
    rt->beginWithClear({0, 1, 0, 1});
    rt->render(low);
    rt->render(high);
    // One column of four pixels is 4 * 4 = 16 bytes. Row 0 comes first, so bytes 0 to 3 are the
    // red dot, bytes 4 to 7 the clear colour of row 1, and the last four the blue dot at row 3.
    const std::vector<uint8_t> col = rt->readPixels(1, 0, 1, 4);
    ASSERT_EQ(col.size(), 16u);
    EXPECT_EQ((std::vector<uint8_t>(col.begin(), col.begin() + 4)),
              (std::vector<uint8_t>{255, 0, 0, 255}));
    EXPECT_EQ((std::vector<uint8_t>(col.begin() + 4, col.begin() + 8)),
              (std::vector<uint8_t>{0, 255, 0, 255}));
    EXPECT_EQ((std::vector<uint8_t>(col.end() - 4, col.end())),
              (std::vector<uint8_t>{0, 0, 255, 255}));
    // Outside the target reads as transparent black; no area, no pixels.
    const std::vector<uint8_t> edge = rt->readPixels(3, 3, 2, 1);
    // The 2 x 1 rectangle starts at x = 3 in a target 4 wide, so only its second pixel, bytes 4 to
    // 7, lies outside.
    EXPECT_EQ((std::vector<uint8_t>(edge.begin() + 4, edge.end())),
              (std::vector<uint8_t>{0, 0, 0, 0}));
    EXPECT_TRUE(rt->readPixels(0, 0, 0, 3).empty());
    EXPECT_TRUE(rt->readPixels(0, 0, -2, 3).empty());
    rt->end();
    EXPECT_FALSE(rt->isDrawing());
}

TEST(RenderTexture, DrawsNodesWithTheirParentsTransformAndSkipsHiddenOnes) {
    Harness h;
    auto parent = Node::create();
    parent->setPosition(2, 1);
    auto child = dot({255, 255, 255, 255}, {0, 0});
    auto hidden = dot({255, 0, 0, 255}, {1, 1});
    hidden->setVisible(false);
    parent->addChild(child);
    parent->addChild(hidden);
    auto rt = RenderTexture::create(4, 4);
    rt->beginWithClear({0, 0, 0, 0});
    rt->render(child);
    rt->render(parent);
    // The parent's (2, 1) plus the child's (0, 0) gives this pixel. The hidden dot would land on
    // (2 + 1, 1 + 1) = (3, 2), which has to keep the clear colour.
    EXPECT_EQ(rt->readPixels(2, 1, 1, 1), (std::vector<uint8_t>{255, 255, 255, 255}));
    EXPECT_EQ(rt->readPixels(3, 2, 1, 1), (std::vector<uint8_t>{0, 0, 0, 0}));
    rt->end();
}

TEST(RenderTexture, ItsSpriteShowsTheResultWithCorrectAlpha) {
    Harness h;
    auto rt = RenderTexture::create(2, 2);
    rt->beginWithClear({0, 0, 0, 0});
    // Red 255 at alpha 128 is stored as 255 * 128 / 255 = 128, so the texel packed as red, green,
    // blue, alpha is 0x80000080.
    rt->render(dot({255, 0, 0, 128}, {0, 0}, 2));
    rt->end();
    // The target holds premultiplied red; shown over white it is the plain "over" result.
    EXPECT_EQ(rt->getTexture()->pixelAt(0, 0), 0x80000080u);
    SoftwareRenderer screen(2, 2);
    screen.setClearColor({255, 255, 255, 255});
    rt->setAnchorPoint({0, 0});
    screen.beginFrame();
    rt->visit(screen, VisitState{});
    screen.endFrame();
    // Over white, red is 128 + 127 = 255, while green and blue are 0 + 127. Multiplying the stored
    // red by its alpha a second time would leave about 64 + 127 = 191 instead.
    const Color4B p = screen.canvas().at(0, 0);
    EXPECT_EQ(p, Color4B(255, 127, 127, 255));
    // A sprite made from its texture shows the same.
    auto copy = Sprite::createWithTexture(rt->getTexture());
    // The sprite picks its blend mode from the texture's premultiplied flag, so nobody has to set
    // it by hand.
    EXPECT_EQ(copy->getBlendFunc(), BlendFunc::alphaPremultiplied());
}

// A fresh target's picture is transparent black, whether it is shown, read or replaced first
// (its pixels are only made when something reads them).
TEST(RenderTexture, AFreshTargetsPictureIsTransparentBlackHoweverItIsFirstUsed) {
    Harness h;
    enum class First { Shown, Read, Replaced, ReplacedBadly };
    // Each round uses a new target, so the chosen action really is the first thing to touch the
    // pixels. Read has no branch of its own: the common checks at the end of the loop are its
    // first use.
    for (First first : {First::Shown, First::Read, First::Replaced, First::ReplacedBadly}) {
        SCOPED_TRACE(static_cast<int>(first));
        auto rt = RenderTexture::create(3, 2);
        Texture* t = rt->getTexture();
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->getPixelsWide(), 3);
        EXPECT_EQ(t->getPixelsHigh(), 2);
        EXPECT_TRUE(t->isPremultiplied());
        // Taken before the first use so that a successful replacement can be seen to add exactly
        // one and a refused one nothing.
        const uint64_t version = t->getVersion();
        if (first == First::Shown) {
            SoftwareRenderer screen(3, 2);
            screen.setClearColor({10, 20, 30, 255});
            rt->setAnchorPoint({0, 0});
            screen.beginFrame();
            rt->visit(screen, VisitState{});
            screen.endFrame();
            for (int y = 0; y < 2; ++y)
                for (int x = 0; x < 3; ++x)
                    EXPECT_EQ(screen.canvas().at(x, y), Color4B(10, 20, 30, 255));
        } else if (first == First::Replaced) {
            std::vector<uint8_t> px(3 * 2 * 4, 255);
            ASSERT_TRUE(t->setPixels(px));
            EXPECT_EQ(t->getVersion(), version + 1);
            EXPECT_EQ(t->pixelAt(2, 1), 0xffffffffu);
            EXPECT_TRUE(t->isOpaque());
            // The texels are now opaque white, so the shared checks for transparent black do not
            // apply to this round.
            continue;
        } else if (first == First::ReplacedBadly) {
            // A 3 x 2 texture needs 3 * 2 * 4 = 24 bytes. Five are refused, and the picture must
            // still read as untouched below.
            EXPECT_FALSE(t->setPixels(std::vector<uint8_t>(5, 255)));
            EXPECT_EQ(t->getVersion(), version);
        }
        EXPECT_EQ(t->getPixels(), std::vector<uint8_t>(3 * 2 * 4, 0));
        EXPECT_EQ(t->pixelAt(1, 1), 0u);
        EXPECT_FALSE(t->isOpaque());
    }
}

TEST(RenderTexture, SavesAStraightAlphaPng) {
    Harness h;
    auto rt = RenderTexture::create(3, 2);
    rt->beginWithClear({0, 0, 0, 0});
    // Held premultiplied in the target as 80 00 00 80, this dot has to be divided back to FF 00 00
    // 80 when the file is written.
    rt->render(dot({255, 0, 0, 128}, {0, 0}));
    rt->render(dot({0, 255, 0, 255}, {2, 1}));
    rt->end();
    TempFolder folder;
    const std::string path = folder / "Image_Save.png";
    ASSERT_TRUE(rt->saveToFile(path));
    Image img;
    std::string reason;
    ASSERT_TRUE(decodeImageFile(path, img, reason)) << reason;
    EXPECT_EQ(img.width, 3);
    EXPECT_EQ(img.pixelAt(0, 1), 0xFF000080u);  // bottom-left of the target: last row
    EXPECT_EQ(img.pixelAt(2, 0), 0x00FF00FFu);
    EXPECT_EQ(img.pixelAt(1, 0), 0u);

    LogCapture log;
    // Missing folders are not created: the save returns false and logs one line.
    EXPECT_FALSE(rt->saveToFile(folder / "no/such/folder/x.png"));
    EXPECT_EQ(log.records().size(), 1u);
}

TEST(RenderTexture, RefusesBadSizesAndDrawsOutsideBeginEnd) {
    Harness h;
    LogCapture log;
    EXPECT_FALSE(RenderTexture::create(0, 10));
    EXPECT_FALSE(RenderTexture::create(10, 100000));
    EXPECT_EQ(log.records().size(), 2u);
    auto rt = RenderTexture::create(2, 2);
    log.clear();
    // Draws outside begin and end leave the pixels alone, and two in a row log only one line. The
    // log was cleared first so that the two refused sizes do not count here.
    rt->render(dot({255, 255, 255, 255}, {0, 0}));
    rt->render(dot({255, 255, 255, 255}, {0, 0}));
    EXPECT_EQ(log.records().size(), 1u);
    EXPECT_EQ(rt->readPixels(0, 0, 1, 1), (std::vector<uint8_t>{0, 0, 0, 0}));
}

}  // namespace
