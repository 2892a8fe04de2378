/*
 * Tests that an Animate action puts the right image on a sprite at the right time. The checks
 * compare the name of the sprite's current texture with the frame due after a number of harness
 * frames, which run at 60 a second, so a delay of 0.1 seconds is 6 frames.
 */
#include "engine/media/Animation.h"

#include <gtest/gtest.h>

#include "engine/media/Sprite.h"
#include "engine/scene/Scene.h"
#include "support/Harness.h"

using namespace engine;
using testing_support::Harness;

namespace {

// Frames told apart by their texture's name.
Ptr<SpriteFrame> frame(const std::string& name) {
    // 2 x 2 pixels at 4 bytes each need the 16 bytes given here.
    return SpriteFrame::createWithTexture(
        Texture::createFromPixels(2, 2, std::vector<uint8_t>(16, 255), name));
}

std::string shown(const Sprite& s) {
    return s.getTexture() ? s.getTexture()->getName() : "";
}

// Members are built in this order and destroyed in reverse, so the harness exists before the scene
// and sprite and outlasts them.
struct Stage {
    Harness h;
    Ptr<Scene> scene = Scene::create();
    Ptr<Sprite> sprite = Sprite::createWithSpriteFrame(frame("original"));
    Stage() {
        h.director().runWithScene(scene);
        scene->addChild(sprite);
    }
};

Ptr<Animation> threeFrames(float delay) {
    return Animation::createWithSpriteFrames({frame("a"), frame("b"), frame("c")}, delay);
}

TEST(Animate, ShowsEachFrameWhenItsTimeComes) {
    Stage st;
    auto anim = Animate::create(threeFrames(0.1f));
    EXPECT_FLOAT_EQ(anim->getDuration(), 0.3f);
    st.sprite->runAction(anim);
    // frames stepped so far -> frame shown (the first frame appears at the first step)
    const std::pair<int, const char*> timeline[] = {
        {0, "original"}, {1, "a"}, {5, "a"}, {6, "b"}, {11, "b"}, {12, "c"}, {18, "c"}, {40, "c"}};
    int stepped = 0;
    for (const auto& [frames, name] : timeline) {
        // Rows count from the start of the action, so only the difference to the previous row is
        // stepped: from 1 to 5 that is 4 frames.
        st.h.frames(frames - stepped);
        stepped = frames;
        EXPECT_EQ(shown(*st.sprite), name) << "after " << frames << " frames";
    }
    EXPECT_EQ(st.sprite->getNumberOfRunningActions(), 0u);
}

TEST(Animate, RestoresTheOriginalFrameWhenAsked) {
    for (bool stopEarly : {false, true}) {
        Stage st;
        auto animation = threeFrames(0.1f);
        animation->setRestoreOriginalFrame(true);
        Action* a = st.sprite->runAction(Animate::create(animation));
        // 8 frames are 0.13 seconds, inside the second image, so the stop has to do the restoring;
        // 30 frames run past the end at 18.
        st.h.frames(stopEarly ? 8 : 30);
        if (stopEarly) {
            EXPECT_EQ(shown(*st.sprite), "b");
            st.sprite->stopAction(a);
        }
        EXPECT_EQ(shown(*st.sprite), "original") << "stopped early: " << stopEarly;
    }
}

TEST(Animate, OneFrameAnimationSwapsTheImageForGood) {
    Stage st;
    auto animation = Animation::create();
    animation->addSpriteFrame(frame("new"));
    animation->setDelayPerUnit(1.0f);
    st.sprite->runAction(Animate::create(animation));
    st.h.frames(1);
    EXPECT_EQ(shown(*st.sprite), "new");
    st.h.advance(3);
    EXPECT_EQ(shown(*st.sprite), "new");
    EXPECT_EQ(st.sprite->getNumberOfRunningActions(), 0u);
}

TEST(Animate, LoopsStartOverFromTheFirstFrame) {
    Stage st;
    auto animation = Animation::createWithSpriteFrames({frame("a"), frame("b")}, 0.1f, 2);
    st.sprite->runAction(Animate::create(animation));
    // One pass takes 12 frames, so at 12 the second pass begins with a again, and at 18 it reaches
    // b.
    const std::pair<int, const char*> timeline[] = {{1, "a"}, {6, "b"}, {12, "a"}, {18, "b"}};
    int stepped = 0;
    for (const auto& [frames, name] : timeline) {
        st.h.frames(frames - stepped);
        stepped = frames;
        EXPECT_EQ(shown(*st.sprite), name) << "after " << frames << " frames";
    }
}

TEST(Animate, UnequalDelaysAndALargeStep) {
    Stage st;
    auto animation = Animation::create();
    animation->addSpriteFrame(frame("short"), 1);
    animation->addSpriteFrame(frame("long"), 3);
    animation->setDelayPerUnit(0.25f);
    auto animate = Animate::create(animation);
    EXPECT_FLOAT_EQ(animate->getDuration(), 1.0f);
    st.sprite->runAction(animate);
    // The images last 1 and 3 units of 0.25 seconds, so the change falls at 0.25: a total of 0.2
    // shows the short one, 0.3 the long one.
    st.h.director().step(0.2f);
    EXPECT_EQ(shown(*st.sprite), "short");
    st.h.director().step(0.1f);
    EXPECT_EQ(shown(*st.sprite), "long");
    st.h.director().step(5.0f);  // past the end in one step
    EXPECT_EQ(shown(*st.sprite), "long");
}

TEST(Animate, CloneAndReverse) {
    Stage st;
    auto animate = Animate::create(threeFrames(0.1f));
    Ptr<Action> reversed = animate->reverse();
    st.sprite->runAction(reversed);
    st.h.frames(1);
    EXPECT_EQ(shown(*st.sprite), "c");
    auto other = Sprite::createWithSpriteFrame(frame("x"));
    st.scene->addChild(other);
    other->runAction(animate->clone());
    st.h.frames(7);
    // The clone has run 7 frames and shows the second of a, b, c. The reversed action has run 8
    // and shows the second of c, b, a, so each keeps its own time.
    EXPECT_EQ(shown(*other), "b");
    EXPECT_EQ(shown(*st.sprite), "b");
}

TEST(Animate, OnANodeThatIsNoSpriteDoesNothing) {
    Stage st;
    auto node = Node::create();
    st.scene->addChild(node);
    // The 0.3 seconds pass with no image to change, and the action must still end and be removed.
    node->runAction(Animate::create(threeFrames(0.1f)));
    st.h.advance(1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(Animate::create(nullptr));
}

}  // namespace
