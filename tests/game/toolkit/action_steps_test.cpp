/*
 * Runs the small toolkit actions on a sprite in a live scene and checks the exact frame in which
 * they take effect. Sounds, picture swaps and changes of z-order or tag are placed in sequences
 * between waits and callbacks; the callbacks record what the next step sees. Time moves in frames
 * of 1/60 s, so a step of 0.5 s ends on frame 30, and the tests look one frame before the end and
 * again at it.
 */
#include "game/toolkit/ActionSteps.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/DelayTime.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/Sequence.h"
#include "engine/media/Sprite.h"
#include "engine/media/TextureCache.h"
#include "engine/scene/Scene.h"
#include "game/toolkit/ImageChange.h"
#include "support/SceneFixture.h"

using engine::CallFunc;
using engine::DelayTime;
using engine::Ptr;
using engine::Sequence;
using engine::Sprite;

namespace {

class ActionSteps : public ::testing::Test {
  protected:
    ActionSteps() {
        scene = engine::Scene::create();
        game.runScene(scene);
        // The sprite hangs in the running scene so that its actions advance with the frames.
        sprite = Sprite::create("sun.png");
        scene->addChild(sprite);
    }
    /// The ids of the effects still playing.
    std::vector<unsigned> playing() { return game.audio().playingEffects(); }
    std::string shownImage() const { return sprite->getTexture()->getName(); }

    testing_support::SceneFixture game;
    Ptr<engine::Scene> scene;
    Ptr<Sprite> sprite;
};

TEST_F(ActionSteps, ASoundLastsAtMostItsStep) {
    struct Case {
        const char* name;
        float step;
        int loop;
        // The step time in frames: 0.2 s gives 12 and 0.5 s gives 30.
        int framesHeard;  // frames after the run during which the sound still plays
    };
    const Case cases[] = {
        {"a short step cuts a long sound", 0.2f, 0, 12},
        {"a looping sound stops with its step", 0.5f, 1, 30},
        {"a step of no time plays nothing for long", 0, 0, 0},
    };
    for (const Case& c : cases) {
        game.audio().clearCalls();
        auto sound = SoundAction::create("rain.mp3", c.step, c.loop);
        // The wait keeps the sequence running after the sound's step, so the stop has to come from
        // the step's end and not from the sequence finishing.
        sprite->runAction(Sequence::create(sound, DelayTime::create(3)));
        // A step of no time may already have stopped its sound when runAction returns, so nothing
        // is claimed about that case here.
        if (c.step > 0) {
            ASSERT_EQ(playing(), std::vector<unsigned>{sound->getID()}) << c.name;
        }
        const auto plays = game.audio().effectPlays("rain.mp3");
        ASSERT_EQ(plays.size(), 1u) << c.name;
        EXPECT_EQ(plays[0].loop, c.loop != 0) << c.name;
        EXPECT_EQ(plays[0].params.gain, 1.0f) << c.name;
        // Stops one frame short of the end: for 0.2 s, 11 frames pass with the sound still playing
        // and the 12th silences it. The max keeps the zero case from asking for -1 frames.
        game.frames(std::max(c.framesHeard - 1, 0));
        if (c.framesHeard > 0) {
            EXPECT_EQ(playing().size(), 1u) << c.name;
        }
        game.frames(1);
        EXPECT_TRUE(playing().empty()) << c.name;
        // The stop names the id of this one sound, so other effects would go on playing.
        EXPECT_EQ(game.audio().lines().back(), "effect stop id=" + std::to_string(sound->getID()))
            << c.name;
        sprite->stopAllActions();
    }
}

TEST_F(ActionSteps, ASoundStepCopiesItsValues) {
    auto sound = SoundAction::create("MATCH THE IMAGES AS PER THE SEASONS .mp3", 3.47f, 1);
    // Reversing a sound gives an equal copy too, since playing it backwards has no meaning here.
    for (Ptr<engine::Action> copy : {sound->clone(), sound->reverse()}) {
        auto* s = dynamic_cast<SoundAction*>(copy.get());
        ASSERT_NE(s, nullptr);
        EXPECT_NE(s, sound.get());
        EXPECT_EQ(s->getFileName(), "MATCH THE IMAGES AS PER THE SEASONS .mp3");
        EXPECT_EQ(s->getDuration(), 3.47f);
        // getIDD returns the loop argument, while getID returns the id of the playing effect,
        // which is 0 for a copy that has not run.
        EXPECT_EQ(s->getIDD(), 1);
        EXPECT_EQ(s->getID(), 0u);
    }
}

TEST_F(ActionSteps, AnImageChangeSwapsThePictureWhenTheNextStepStarts) {
    // Reached as the sequence starts, or by the sequence's own update once a step before it
    // ends: the next step sees the new picture either way, in the very frame it starts.
    struct Case {
        const char* name;
        float before;  // a wait ahead of the swap in the same sequence
    };
    const Case cases[] = {{"first step", 0}, {"after a wait", 0.5f}};
    for (const Case& c : cases) {
        sprite->stopAllActions();
        sprite->setTexture("sun.png");
        std::vector<std::string> seenByNextStep;
        sprite->runAction(Sequence::create(
            DelayTime::create(c.before), ImageChange::create("PlantView_cloud.png", 0.5f),
            CallFunc::create([&] { seenByNextStep.push_back(shownImage()); })));
        game.advance(c.before);
        // 29 frames is one short of the 0.5 s swap. The next frame must bring both the new picture
        // and the callback, and the callback must come second.
        game.frames(29);
        EXPECT_EQ(shownImage(), "sun.png") << c.name;
        EXPECT_TRUE(seenByNextStep.empty()) << c.name;
        game.frames(1);
        EXPECT_EQ(seenByNextStep, std::vector<std::string>{"PlantView_cloud.png"}) << c.name;
        EXPECT_EQ(shownImage(), "PlantView_cloud.png") << c.name;
        // Looks again well after the step, in case a late action puts the first picture back.
        game.advance(1);
        EXPECT_EQ(shownImage(), "PlantView_cloud.png") << c.name;  // the old one stays away
    }
}

TEST_F(ActionSteps, WhatTheStepAfterAnImageChangeShowsIsNotOverwritten) {
    // With or without a delay, the swap is over when the next step starts.
    for (const float delay : {0.0f, 0.5f}) {
        sprite->stopAllActions();
        sprite->runAction(Sequence::create(
            DelayTime::create(0.25f), ImageChange::create("PlantView_cloud.png", delay),
            CallFunc::create([this] { sprite->setTexture("sun.png"); })));
        // The wait, the swap's own delay and half a second more. A swap that ran late would cover
        // the callback's picture within that time.
        game.advance(0.25 + delay + 0.5);
        EXPECT_EQ(shownImage(), "sun.png") << "delay " << delay;
        // The swap runs as an action of the sprite, so a count of 0 shows that neither it nor the
        // sequence is left over.
        EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u) << "delay " << delay;
    }
}

// In a repeated sequence the same step starts every round (its animation and swap made once):
// each round the picture comes back when the step's time is up, never earlier.
TEST_F(ActionSteps, AnImageChangeInARepeatedSequenceSwapsEveryRound) {
    // A round takes 60 frames: sun.png at the start, the swap at frame 30, then half a second of
    // wait.
    sprite->runAction(engine::RepeatForever::create(Sequence::create(
        CallFunc::create([this] { sprite->setTexture("sun.png"); }),
        ImageChange::create("PlantView_cloud.png", 0.5f), DelayTime::create(0.5f))));
    for (int round = 0; round < 3; ++round) {
        // The picture is read at frames 15 and 45, the middle of each half, and the last 15 frames
        // complete the round. A swap left over from an earlier round would show at frame 15.
        game.frames(15);
        EXPECT_EQ(shownImage(), "sun.png") << "round " << round;
        game.frames(30);
        EXPECT_EQ(shownImage(), "PlantView_cloud.png") << "round " << round;
        game.frames(15);
    }
}

TEST_F(ActionSteps, AnImageChangeWithoutDelayShowsAtTheNextFrameAndOutlivesItsSequence) {
    auto change = ImageChange::create("PlantView_cloud.png");
    EXPECT_EQ(change->getDuration(), 0);
    EXPECT_EQ(change->getFileName(), "PlantView_cloud.png");
    sprite->runAction(Sequence::create(change, DelayTime::create(5)));
    game.frames(1);
    EXPECT_EQ(shownImage(), "PlantView_cloud.png");

    // Its swap is an action of the sprite's own: stopping the sequence does not cancel it.
    auto* seq = sprite->runAction(
        Sequence::create(ImageChange::create("sun.png", 0.5f), DelayTime::create(1)));
    // Stopped 0.1 s into a delay of 0.5 s. The sprite shows the cloud at this point, so sun.png at
    // 0.6 s can only come from the swap that went on alone.
    game.advance(0.1);
    sprite->stopAction(seq);
    game.advance(0.5);
    EXPECT_EQ(shownImage(), "sun.png");
}

TEST_F(ActionSteps, ZOrderAndTagChangesTakeEffectWhereTheyStandInNoTime) {
    auto sibling = engine::Node::create();
    // The sibling stands at z 3, between the two values the sprite takes: 7 puts the sprite above
    // it and 1 puts it below again.
    scene->addChild(sibling, 3);
    std::vector<int> zSeen, tagSeen;
    // Called twice within one frame, so it catches the z-order of 7 that is already gone when the
    // frame ends.
    auto note = [&] {
        zSeen.push_back(sprite->getLocalZOrder());
        tagSeen.push_back(sprite->getTag());
    };
    sprite->runAction(Sequence::create(DelayTime::create(0.5f), ZorderChange::create(7),
                                       TagChange::create(42), CallFunc::create(note),
                                       ZorderChange::create(1), CallFunc::create(note)));
    game.frames(29);
    EXPECT_EQ(sprite->getLocalZOrder(), 0);
    // Frame 30 ends the wait, and the five steps after it all run in that same frame because none
    // of them takes time.
    game.frames(1);
    EXPECT_EQ(zSeen, (std::vector<int>{7, 1}));
    EXPECT_EQ(tagSeen, (std::vector<int>{42, 42}));
    EXPECT_EQ(scene->getChildren().front().get(), sprite.get());  // z 1 is below z 3 again
    auto z = ZorderChange::create(9);
    EXPECT_EQ(dynamic_cast<ZorderChange*>(z->clone().get())->getZOrder(), 9u);
    auto tag = TagChange::create(5);
    EXPECT_EQ(dynamic_cast<TagChange*>(tag->clone().get())->getTagValue(), 5u);
}

}  // namespace
