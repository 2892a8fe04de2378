// The two-sprite hit test: boxes first, then the pixels both sprites draw.
#include "game/outdoor/PixelOverlap.h"

#include <gtest/gtest.h>

#include "engine/media/RenderTexture.h"
#include "engine/media/Sprite.h"
#include "engine/scene/Node.h"
#include "support/Harness.h"
#include "support/Pictures.h"

namespace {

using namespace engine;
using namespace testing_support;

// Checks nodesOverlap with a small probe sprite moved around a bank that has a transparent hole.
// The fixture builds both sprites and one render target, and each check places the probe and
// passes all three on, so successive checks within a test share the target.
const Palette kPalette = {
    {'.', {0, 0, 0, 0}}, {'G', {40, 160, 40, 255}}, {'W', {255, 255, 255, 255}}};

class PixelOverlap : public ::testing::Test {
  protected:
    PixelOverlap() {
        root = Node::create();
        // A bank 8 x 8 with a 4 x 4 pond in the middle, its bottom-left at (10, 10).
        bank = Sprite::createWithTexture(
            textureFromRows({"GGGGGGGG", "GGGGGGGG", "GG....GG", "GG....GG", "GG....GG", "GG....GG",
                             "GGGGGGGG", "GGGGGGGG"},
                            kPalette));
        // Placed by its centre, the bank spans 10 to 18 on both axes and the pond 12 to 16. A 2 x
        // 2 probe at (14, 14) spans 13 to 15, wholly inside the pond.
        bank->setPosition({14, 14});
        root->addChild(bank);
        probe = Sprite::createWithTexture(textureFromRows({"WW", "WW"}, kPalette));
        root->addChild(probe);
        target = RenderTexture::create(32, 32);
    }
    bool touches(Vec2 at, bool pixelPerfect = true) {
        probe->setPosition(at);
        return nodesOverlap(target.get(), probe.get(), bank.get(), pixelPerfect);
    }

    // Declared first, so it is constructed before the nodes and the target and destroyed after
    // them.
    Harness h;
    Ptr<Node> root;
    Ptr<Sprite> bank, probe;
    Ptr<RenderTexture> target;
};

TEST_F(PixelOverlap, BoxesThenPixels) {
    struct Case {
        Vec2 at;
        bool pixelPerfect;
        bool expected;
        const char* why;
    };
    // At x = 9 the probe spans 8 to 10 and the bank starts at 10, so a shared edge must not count.
    const Case cases[] = {
        {{14, 14}, true, false, "over the pond: the boxes meet, no pixel does"},
        {{14, 14}, false, true, "over the pond, boxes only"},
        {{11, 11}, true, true, "over the bank"},
        {{13, 11}, true, true, "half bank, half pond"},
        {{25, 25}, true, false, "boxes apart"},
        {{25, 25}, false, false, "boxes apart, boxes only"},
        {{9, 14}, true, false, "boxes share only an edge"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(touches(c.at, c.pixelPerfect), c.expected) << c.why;
}

TEST_F(PixelOverlap, AProbeAlmostInvisibleStillCounts) {
    // The pond's probe: tinted yellow, opacity 1 of 255.
    probe->setColor({255, 255, 0});
    probe->setOpacity(1);
    EXPECT_TRUE(touches({11, 11}));
    EXPECT_FALSE(touches({14, 14}));
}

TEST_F(PixelOverlap, TheTargetIsLeftReadyForTheNextTest) {
    // The hit has to come first: pixels left from it could turn the following miss into a hit.
    EXPECT_TRUE(touches({11, 11}));
    EXPECT_FALSE(target->isDrawing());
    EXPECT_FALSE(touches({14, 14}));  // nothing of the last drawing stays behind
}

}  // namespace
