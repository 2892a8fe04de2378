/*
 * Runs the helpers for pulsing, tap pops, labels and the tap sound, and checks the state they
 * leave on a node or in the audio record. One plain node is put on a running scene first, because
 * its actions move only as the test clock advances. The effects are looked up by their tags while
 * they run, then judged by the node's scale; the labels are made as children of that same node.
 */
#include "game/toolkit/SceneHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/input/Layer.h"
#include "engine/media/Label.h"
#include "engine/scene/Scene.h"
#include "support/SceneFixture.h"

using engine::Node;
using engine::Vec2;

namespace {

class SceneHelpers : public ::testing::Test {
  protected:
    SceneHelpers() {
        scene = engine::Scene::create();
        game.runScene(scene);
        node = Node::create();
        scene->addChild(node);
    }
    Vec2 scale() const { return {node->getScaleX(), node->getScaleY()}; }

    testing_support::SceneFixture game;
    engine::Ptr<engine::Scene> scene;
    engine::Ptr<Node> node;
};

// The pulse swings between two scales, both above the start. From (1, 1) it goes up to (1.1, 1.2)
// and comes down to (1, 1.1), half a second each way.
TEST_F(SceneHelpers, ThePulseAlternatesAboveTheStartScaleUntilStopped) {
    struct Case {
        Vec2 start;
    };
    // 0.7 and 0.3 are not exact in binary: the sums are made in double precision.
    const Case cases[] = {{{1, 1}}, {{0.7f, 0.3f}}, {{2.5f, 0.1f}}};
    for (const Case& c : cases) {
        // The cases share one node, so a pulse left from the case before must not run along with
        // the new one.
        node->stopAllActions();
        node->setScale(c.start.x, c.start.y);
        ScaleInOutEffect(node);
        ASSERT_NE(node->getActionByTag(kPulseTag), nullptr);
        const Vec2 high(static_cast<float>(double(c.start.x) + 0.1),
                        static_cast<float>(double(c.start.y) + 0.2));
        const Vec2 low(c.start.x, static_cast<float>(double(c.start.y) + 0.1));
        for (int round = 0; round < 3; ++round) {
            game.advance(0.5);
            EXPECT_EQ(scale(), high) << "round " << round;
            game.advance(0.5);
            EXPECT_EQ(scale(), low) << "round " << round;
        }
        // Watches one whole 1 s round frame by frame. The low point keeps y 0.1 above the start,
        // so the start scale is never met again.
        for (int frame = 0; frame < 60; ++frame) {
            game.frames(1);
            EXPECT_NE(scale(), c.start);
        }
        node->stopActionByTag(kPulseTag);
        // Stopping freezes the node in mid-pulse; nothing puts the start scale back.
        const Vec2 stoppedAt = scale();
        game.advance(1);
        EXPECT_EQ(scale(), stoppedAt);
    }
}

TEST_F(SceneHelpers, TheTapPopEndsAtTheUniformScaleWhateverTheStart) {
    const float m = currentFitFactors().mean();
    // The zero start shows that the pop aims at fixed scales: multiplying the current scale would
    // leave it at 0.
    for (Vec2 start : {Vec2(1, 1), Vec2(0.2f, 0.2f), Vec2(3, 0.5f), Vec2(0, 0)}) {
        node->setScale(start.x, start.y);
        TapEffect(node);
        ASSERT_NE(node->getActionByTag(kTapEffectTag), nullptr);
        float highest = 0;
        // The peak lasts only a moment, so each frame is sampled. All 24 frames make 0.4 s, by
        // which time the action must have ended.
        for (int frame = 0; frame < 24; ++frame) {
            game.frames(1);
            highest = std::max(highest, node->getScaleX());
        }
        EXPECT_GT(highest, 1.08f * m);  // it pops up to about 1.1·m on the way
        EXPECT_EQ(scale(), Vec2(m, m));
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(SceneHelpers, LabelsTakeTheirPlaceScaleTagAndColourUnfitted) {
    for (bool system : {false, true}) {
        engine::Ptr<engine::Label> label =
            system ? createLabelSystem(node, "Hello", "Arial", 350, 580, 30, {10, 20, 30}, 7)
                   : createLabel(node, "Hello", "arial.ttf", 350, 580, 30, {10, 20, 30}, 7);
        ASSERT_TRUE(label);
        EXPECT_EQ(label->getParent(), node.get());
        EXPECT_EQ(label->getLocalZOrder(), 1);
        EXPECT_EQ(label->getAnchorPoint(), Vec2(0.5f, 0.7f));
        EXPECT_EQ(label->getPosition(), Vec2(350, 580));
        // The fit factors go into the scale only; the position is taken as given.
        EXPECT_EQ(label->getScaleX(), currentFitFactors().fx);
        EXPECT_EQ(label->getScaleY(), currentFitFactors().fy);
        EXPECT_EQ(label->getTag(), 7);
        EXPECT_EQ(label->getColor(), (engine::Color3B{10, 20, 30}));
        EXPECT_EQ(label->getDimensions(), engine::Size(0, 0));
        EXPECT_EQ(label->getHorizontalAlignment(), engine::Label::HAlign::Left);
        EXPECT_EQ(label->getVerticalAlignment(), engine::Label::VAlign::Top);
        EXPECT_EQ(label->isSystemFont(), system);
        EXPECT_EQ(label->getFontSize(), 30);
    }
    // Without a parent a label is still made and returned.
    EXPECT_TRUE(createLabel(nullptr, "alone", "arial.ttf", 0, 0, 12, {}, 1));
}

TEST_F(SceneHelpers, TheTapSoundIsOneUnloopedEffect) {
    TapButtonSound();
    const auto plays = game.audio().effectPlays("tap button.mp3");
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_FALSE(plays[0].loop);
    EXPECT_EQ(plays[0].params.pitch, 1.0f);
    EXPECT_EQ(plays[0].params.pan, 0.0f);
    EXPECT_EQ(plays[0].params.gain, 1.0f);
}

}  // namespace
