#include "game/toolkit/TransitionRoundFade.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/EventDispatcher.h"
#include "engine/input/LayerColor.h"
#include "engine/media/Label.h"
#include "engine/media/RenderTexture.h"
#include "engine/media/Sprite.h"
#include "engine/render/Image.h"
#include "support/SceneFixture.h"

using engine::Ptr;
using engine::Scene;

namespace {

Ptr<Scene> plainScene(engine::Color4B colour) {
    auto scene = Scene::create();
    scene->addChild(engine::LayerColor::create(colour));
    return scene;
}

/// The colour of one window pixel of what is on stage, as 0xRRGGBB.
uint32_t pixelAt(engine::Node* stage, int x, int y) {
    auto target = engine::RenderTexture::create(1024, 768);
    target->beginWithClear({0, 0, 0, 1});
    target->render(stage);
    const std::vector<uint8_t> px = target->readPixels(x, y, 1, 1);
    target->end();
    return (uint32_t(px[0]) << 16) | (uint32_t(px[1]) << 8) | px[2];
}

class RoundFade : public ::testing::Test {
  protected:
    RoundFade() {
        outgoing = plainScene({255, 0, 0, 255});
        incoming = plainScene({0, 0, 255, 255});
        game.runScene(outgoing);
        game.director().replaceScene(TransitionRoundFade::create(1.5f, incoming));
        game.frames(1);  // the transition goes on stage at the end of this frame
        transition = dynamic_cast<TransitionRoundFade*>(game.runningScene());
    }
    float maskScale() const { return transition->getMask()->getScale(); }
    bool inputOn() { return game.director().getEventDispatcher().isEnabled(); }

    testing_support::SceneFixture game;
    Ptr<Scene> outgoing, incoming;
    TransitionRoundFade* transition = nullptr;
};

TEST_F(RoundFade, ClosesTheIrisSwapsTheScenesAndOpensItAgain) {
    ASSERT_NE(transition, nullptr);
    engine::Sprite* mask = transition->getMask();
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->getTexture()->getName(), "round_fade_mask.png");
    EXPECT_EQ(mask->getTag(), static_cast<int>(0xFADEFADE));
    EXPECT_EQ(mask->getLocalZOrder(), 2);
    EXPECT_EQ(mask->getPosition(), engine::Vec2(512, 384));
    EXPECT_EQ(maskScale(), 17.0f);
    EXPECT_FALSE(incoming->isVisible());
    EXPECT_FALSE(inputOn());

    game.advance(0.75);
    EXPECT_EQ(maskScale(), 1.0f);
    EXPECT_FALSE(outgoing->isVisible());
    EXPECT_TRUE(incoming->isVisible());
    EXPECT_FALSE(inputOn());

    game.frames(44);
    EXPECT_GT(maskScale(), 16.0f);
    EXPECT_FALSE(inputOn());
    game.frames(1);  // the iris is open again: the transition ends at the end of this frame
    EXPECT_TRUE(inputOn());
    EXPECT_EQ(game.runningScene(), incoming.get());
}

TEST_F(RoundFade, TheSceneShowsOnlyThroughTheDisc) {
    ASSERT_NE(transition, nullptr);
    constexpr uint32_t kRed = 0xff0000, kBlue = 0x0000ff, kBlack = 0;
    EXPECT_EQ(pixelAt(transition, 512, 384), kRed);
    EXPECT_EQ(pixelAt(transition, 1, 1), kRed);  // wide open: the whole window shows
    game.frames(30);  // the disc at a third of the way down: some 810 across
    EXPECT_EQ(pixelAt(transition, 512, 384), kRed);
    EXPECT_EQ(pixelAt(transition, 1, 1), kBlack);
    game.frames(15);  // closed down to its own size, 128 across, the scenes swapped
    EXPECT_EQ(pixelAt(transition, 512, 384), kBlue);
    EXPECT_EQ(pixelAt(transition, 512 + 80, 384), kBlack);
    EXPECT_EQ(pixelAt(transition, 1000, 700), kBlack);
}

// While the incoming scene is hidden behind the small disc, the glyphs of the labels it will
// show are drawn ahead (a text changed meanwhile too); hidden ones wait for their first draw.
TEST(RoundFadeLabels, AreDrawnAheadWhileTheIrisIsClosed) {
    testing_support::SceneFixture game;
    game.runScene(plainScene({255, 0, 0, 255}));
    auto incoming = plainScene({0, 0, 255, 255});
    auto shown = engine::Label::createWithSystemFont("Shown", "Arial", 30);
    incoming->addChild(shown);
    auto changed = engine::Label::createWithSystemFont("Before", "Arial", 30);
    incoming->addChild(changed);
    auto hiddenLayer = engine::Node::create();
    hiddenLayer->setVisible(false);
    auto hidden = engine::Label::createWithSystemFont("Hidden", "Arial", 30);
    hiddenLayer->addChild(hidden);
    incoming->addChild(hiddenLayer);
    game.director().replaceScene(TransitionRoundFade::create(1.5f, incoming));

    game.frames(20);  // the disc still large: nothing drawn ahead yet
    EXPECT_TRUE(shown->hasGlyphsToDraw());
    game.frames(21);  // some 0.1 s before the swap
    EXPECT_FALSE(shown->hasGlyphsToDraw());
    EXPECT_FALSE(changed->hasGlyphsToDraw());
    changed->setString("After");
    EXPECT_TRUE(changed->hasGlyphsToDraw());
    game.frames(2);
    EXPECT_FALSE(changed->hasGlyphsToDraw());
    EXPECT_TRUE(hidden->hasGlyphsToDraw());
    EXPECT_FALSE(incoming->isVisible());  // all before the scenes swap
}

// Wide open, the iris leaves the scene as it is wherever its disc is opaque, and still dims it
// where the disc is not: a mask whose opaque middle is small darkens the window's corners.
TEST(RoundFadeMask, WideOpenDimsOnlyWhereTheDiscIsTranslucent) {
    constexpr uint32_t kRed = 0xff0000;
    for (const bool softEdge : {false, true}) {
        testing_support::SceneFixture game;
        if (softEdge) {
            // Opaque to 20 texels from the centre, fading out to nothing at 64.
            engine::Image mask{128, 128, std::vector<uint8_t>(128 * 128 * 4, 255)};
            for (int y = 0; y < 128; ++y)
                for (int x = 0; x < 128; ++x) {
                    const float r = std::hypot(x + 0.5f - 64, y + 0.5f - 64);
                    const float a = std::clamp((64 - r) / 44, 0.0f, 1.0f);
                    mask.rgba[static_cast<size_t>(y * 128 + x) * 4 + 3] =
                        static_cast<uint8_t>(std::lround(255 * a));
                }
            std::vector<uint8_t> png;
            std::string reason;
            ASSERT_TRUE(engine::encodePng(mask, png, reason)) << reason;
            game.addAsset(TransitionRoundFade::kMaskImage,
                          std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
        }
        game.runScene(plainScene({255, 0, 0, 255}));
        game.director().replaceScene(
            TransitionRoundFade::create(1.5f, plainScene({0, 0, 255, 255})));
        game.frames(1);
        Scene* stage = game.runningScene();
        EXPECT_EQ(pixelAt(stage, 512, 384), kRed) << softEdge;
        const uint32_t corner = pixelAt(stage, 1, 1);
        if (softEdge) {
            // 640 units from the centre at scale 17: some 38 texels, alpha near 150.
            EXPECT_GT(corner >> 16, 0x80u);
            EXPECT_LT(corner >> 16, 0xb0u);
        } else {
            EXPECT_EQ(corner, kRed);
        }
    }
}

}  // namespace
