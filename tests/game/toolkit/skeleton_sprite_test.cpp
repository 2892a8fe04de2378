/*
 * Checks sprites that ride on a bone of a skeleton. A sprite is created on a skeleton, becoming
 * its child, and is then attached to a bone by name; on each frame it takes over the bone's scale,
 * rotation and position, plus its own offsets. The tests pose a bone by hand or let an animation
 * move it, pass a frame, and compare the sprite with the bone. They also cover sprites that must
 * stay as they are because some or all of the following is off.
 */
#include "game/toolkit/SkeletonSprite.h"

#include <gtest/gtest.h>

#include "engine/scene/Scene.h"
#include "engine/skeleton/SkeletonJson.h"
#include "engine/skeleton/SkeletonNode.h"
#include "support/SceneFixture.h"

using engine::Bone;
using engine::Ptr;
using engine::SkeletonNode;
using engine::Vec2;

namespace {

// Two bones, no animation: the test poses the "arm" by hand.
constexpr const char* kArmJson = R"({
  "skeleton": { "hash": "arm", "spine": "3.7.94" },
  "bones": [ { "name": "root" }, { "name": "arm", "parent": "root", "x": 40, "y": 30 } ],
  "slots": [ { "name": "arm", "bone": "arm" } ]
})";

// The skeleton is on stage before any sprite is made on it. The arm is a borrowed pointer into
// that skeleton and is good only while the skeleton lives.
class SkeletonSpriteTest : public ::testing::Test {
  protected:
    SkeletonSpriteTest() {
        scene = engine::Scene::create();
        game.runScene(scene);
        skeleton =
            SkeletonNode::createWithData(engine::readSkeletonJson(kArmJson, "arm.json", nullptr));
        skeleton->setPosition(500, 100);  // the sprite's place is in the skeleton's own space
        scene->addChild(skeleton);
        arm = skeleton->findBone("arm");
    }
    /// Poses the arm and lets one frame pass (the skeleton, then the sprite, update).
    void pose(float rotation, float scaleX, float scaleY, Vec2 at) {
        arm->setRotation(rotation);
        arm->setScaleX(scaleX);
        arm->setScaleY(scaleY);
        arm->setX(at.x);
        arm->setY(at.y);
        // Works out the arm's world position from the new pose before the frame in which the
        // sprite reads it.
        skeleton->updateWorldTransform();
        game.frames(1);
    }

    testing_support::SceneFixture game;
    Ptr<engine::Scene> scene;
    Ptr<SkeletonNode> skeleton;
    Bone* arm = nullptr;
};

TEST_F(SkeletonSpriteTest, RidesOnItsBoneWithCrossedScalesAndNegatedRotation) {
    Ptr<SkeletonSprite> hat = SkeletonSprite::create("sun.png", skeleton);
    ASSERT_TRUE(hat);
    EXPECT_EQ(hat->getParent(), skeleton.get());
    EXPECT_EQ(hat->getSkeletonNode(), skeleton.get());
    // The offsets are x 5, y -3, rotation 10, scale x 0.25 and scale y 0.5, all different so that
    // a mix-up shows.
    hat->AttachBone("arm", 5, -3, 10, 0.25f, 0.5f);
    ASSERT_EQ(hat->GetBone(), arm);
    // Traced through, the pose gives scale (3.5, 2.25), rotation -20 and position (65, 67). The
    // root bone sits at the origin, so the arm's world position equals the (60, 70) set here, and
    // the skeleton's own place at (500, 100) does not enter.
    pose(30, 2, 3, {60, 70});
    EXPECT_FLOAT_EQ(hat->getScaleX(), 3 + 0.5f);  // the bone's Y scale + offset Y
    EXPECT_FLOAT_EQ(hat->getScaleY(), 2 + 0.25f);
    EXPECT_FLOAT_EQ(hat->getRotation(), 10 - 30);
    EXPECT_EQ(hat->getPosition(), Vec2(arm->getWorldX() + 5, arm->getWorldY() - 3));
    EXPECT_EQ(hat->getPosition(), Vec2(65, 67));
}

TEST_F(SkeletonSpriteTest, FollowsTheBoneOfTheSameFrameEvenWhenMadeBeforeTheStage) {
    // A rig whose arm turns and slides all the time; the sprite is made on it while it is off
    // stage, so the rig starts its own update after the sprite's.
    constexpr const char* kWavingJson = R"({
      "skeleton": { "hash": "wave", "spine": "3.7.94" },
      "bones": [ { "name": "root" }, { "name": "arm", "parent": "root" } ],
      "slots": [ { "name": "arm", "bone": "arm" } ],
      "animations": { "wave": { "bones": { "arm": {
        "rotate": [ { "time": 0, "angle": 0 }, { "time": 1, "angle": 60 } ],
        "translate": [ { "time": 0, "x": 0, "y": 0 }, { "time": 1, "x": 120, "y": 0 } ] } } } }
    })";
    // Runs with both orders of starting up, because a sprite that updated before its rig would
    // show the bone as it was a frame earlier.
    for (const bool madeOffStage : {true, false}) {
        auto rig = SkeletonNode::createWithData(
            engine::readSkeletonJson(kWavingJson, "wave.json", nullptr));
        rig->setAnimation(0, "wave", true);
        if (!madeOffStage) scene->addChild(rig);
        Ptr<SkeletonSprite> hat = SkeletonSprite::create("sun.png", rig);
        hat->AttachBone("arm");
        if (madeOffStage) scene->addChild(rig);
        Bone* bone = rig->findBone("arm");
        // The wave turns 60 degrees and slides 120 units in a second, about 1 degree and 2 units a
        // frame. A sprite one frame behind would miss by that much, and 20 frames stay well inside
        // the first loop.
        for (int frame = 1; frame <= 20; ++frame) {
            game.frames(1);
            ASSERT_NE(bone->getRotation(), 0) << "the arm moves";
            EXPECT_FLOAT_EQ(hat->getRotation(), -bone->getRotation())
                << "frame " << frame << (madeOffStage ? ", made off stage" : "");
            EXPECT_FLOAT_EQ(hat->getPositionX(), bone->getWorldX()) << "frame " << frame;
        }
        // Takes the rig and its sprite off stage, so the second pass runs alone.
        rig->removeFromParent();
    }
}

TEST_F(SkeletonSpriteTest, FollowsOnlyWhatItIsAskedTo) {
    struct Case {
        bool scaling, rotation, position;
    };
    // Each case switches off just one kind of following, to show that the other two carry on
    // without it.
    const Case cases[] = {{false, true, true}, {true, false, true}, {true, true, false}};
    for (const Case& c : cases) {
        Ptr<SkeletonSprite> hat = SkeletonSprite::create("sun.png", skeleton);
        // No pose here produces a 7, so finding it afterwards proves that the sprite was left
        // untouched in that respect.
        hat->setScale(7);
        hat->setRotation(7);
        hat->setPosition(7, 7);
        // Without offsets the sprite takes the bone's values as they are: scale x is 3, from the
        // arm's y scale, and rotation is -45.
        hat->AttachBone("arm");
        hat->CanUpdateScaling(c.scaling);
        hat->CanUpdateRotation(c.rotation);
        hat->CanUpdatePosition(c.position);
        pose(45, 2, 3, {10, 20});
        EXPECT_EQ(hat->getScaleX(), c.scaling ? 3.0f : 7.0f);
        EXPECT_EQ(hat->getRotation(), c.rotation ? -45.0f : 7.0f);
        EXPECT_EQ(hat->getPosition(),
                  c.position ? Vec2(arm->getWorldX(), arm->getWorldY()) : Vec2(7, 7));
        EXPECT_EQ(hat->GetAttachedScaling(), c.scaling);
        EXPECT_EQ(hat->GetAttachedRotation(), c.rotation);
        EXPECT_EQ(hat->GetAttachedPosition(), c.position);
        // The skeleton is shared by the cases, so each one removes its sprite before the next is
        // made.
        hat->removeFromParent();
    }
}

TEST_F(SkeletonSpriteTest, AMissingBoneNoBoneOrNoSkeletonLeavesTheSpriteAlone) {
    // Three ways to have nothing to follow: a bone name the skeleton does not hold, no bone asked
    // for at all, and a good bone on a skeleton the sprite has since left.
    Ptr<SkeletonSprite> lost = SkeletonSprite::create("sun.png", skeleton);
    lost->AttachBone("no such bone", 5, 5);
    Ptr<SkeletonSprite> free = SkeletonSprite::create("sun.png", skeleton);
    Ptr<SkeletonSprite> detached = SkeletonSprite::create("sun.png", skeleton);
    detached->AttachBone("arm");
    // Taken off without cleanup and put straight into the scene. The sprite was attached to a real
    // bone, so only the change of parent can stop it from following.
    detached->removeFromParentAndCleanup(false);
    scene->addChild(detached);  // off its skeleton: it no longer follows
    for (SkeletonSprite* s : {lost.get(), free.get(), detached.get()}) {
        s->setScale(2, 4);
        s->setRotation(12);
        s->setPosition(300, 200);
    }
    // The arm really moves in this frame, so unchanged sprites mean that they ignored it, not that
    // there was nothing to copy.
    pose(45, 2, 3, {10, 20});
    for (SkeletonSprite* s : {lost.get(), free.get(), detached.get()}) {
        EXPECT_EQ(s->getScaleX(), 2);
        EXPECT_EQ(s->getScaleY(), 4);
        EXPECT_EQ(s->getRotation(), 12);
        EXPECT_EQ(s->getPosition(), Vec2(300, 200));
    }
    EXPECT_EQ(lost->GetBone(), nullptr);
    // A failed attach leaves the bone null but still stores the offsets passed with it.
    EXPECT_EQ(lost->GetOffsetX(), 5);
    // Passing a null skeleton gives no sprite, whereas the form without arguments makes one that
    // simply has no skeleton.
    EXPECT_FALSE(SkeletonSprite::create("sun.png", nullptr));
    EXPECT_EQ(SkeletonSprite::create()->getSkeletonNode(), nullptr);
}

TEST_F(SkeletonSpriteTest, KeepsItsSettings) {
    Ptr<SkeletonSprite> s = SkeletonSprite::create("sun.png", {10, 20, 30, 40}, skeleton);
    // The last two numbers of the rectangle, 30 and 40, are its width and height and become the
    // sprite's size.
    EXPECT_EQ(s->getContentSize(), engine::Size(30, 40));
    EXPECT_EQ(s->GetOffsetScaleX(), 0);
    // All three kinds of following are on before any bone is attached, so switching them is needed
    // only to turn one off.
    EXPECT_TRUE(s->GetAttachedScaling() && s->GetAttachedRotation() && s->GetAttachedPosition());
    EXPECT_FALSE(s->GetForcedVisibility());
    s->SetOffsetPosition(1, 2);
    s->SetOffsetRotation(3);
    s->SetOffsetScaleX(4);
    s->SetOffsetScaleY(5);
    s->SetForcedVisibility(true);
    EXPECT_EQ(Vec2(s->GetOffsetX(), s->GetOffsetY()), Vec2(1, 2));
    EXPECT_EQ(s->GetOffsetRotation(), 3);
    EXPECT_EQ(s->GetOffsetScaleX(), 4);
    EXPECT_EQ(s->GetOffsetScaleY(), 5);
    EXPECT_TRUE(s->GetForcedVisibility());
}

}  // namespace
