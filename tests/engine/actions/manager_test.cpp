// The action manager: when new actions first step, pausing, running an action twice.
#include <gtest/gtest.h>

#include "ActionFixture.h"
#include "engine/base/Log.h"

using namespace engine;
using action_tests::Journal;
using action_tests::Probe;
using action_tests::Stage;

namespace {

// Whatever the order of targets, an action run from a call-back is first stepped in the
// next frame, with that frame's full dt.
TEST(ActionManager, AnActionRunFromACallbackWaitsForTheNextFrame) {
    for (bool otherFirst : {true, false}) {
        Stage s;
        Journal& j = s.journal;
        auto other = Node::create();
        s.scene->addChild(other);
        if (otherFirst) other->runAction(DelayTime::create(5));
        Ptr<Probe> fresh = Probe::create(1, "fresh", &j);
        s.node->runAction(Sequence::create(DelayTime::create(0.1f),
                                           CallFunc::create([&] { other->runAction(fresh); })));
        if (!otherFirst) other->runAction(DelayTime::create(5));
        s.h.frames(8);
        EXPECT_EQ(fresh->firstUpdateFrame, 7) << otherFirst;
        EXPECT_NEAR(fresh->lastT, 2.0f / 60, 1e-5) << otherFirst;
    }
}

TEST(ActionManager, AnActionStillRunningIsNotRunAgain) {
    Stage s;
    LogCapture log;
    auto move = MoveBy::create(1, {60, 0});
    s.node->runAction(move);
    s.h.frames(30);
    auto other = Node::create();
    s.scene->addChild(other);
    other->runAction(move);
    EXPECT_TRUE(log.contains("still running"));
    s.h.frames(30);
    EXPECT_FLOAT_EQ(s.node->getPositionX(), 60);
    EXPECT_FLOAT_EQ(other->getPositionX(), 0);

    // Once finished it may run again, and reads its start afresh.
    other->runAction(move);
    s.h.frames(60);
    EXPECT_FLOAT_EQ(other->getPositionX(), 60);
}

TEST(ActionManager, PausedNodesAndAPausedDirectorHoldTheirActions) {
    Stage s;
    s.node->runAction(MoveBy::create(1, {60, 0}));
    s.h.frames(15);
    s.node->pause();
    s.h.frames(30);
    EXPECT_NEAR(s.node->getPositionX(), 15, 1e-3);
    s.node->resume();
    s.h.director().pause();
    s.h.frames(30);
    EXPECT_NEAR(s.node->getPositionX(), 15, 1e-3);
    s.h.director().resume();
    s.h.frames(15);
    EXPECT_NEAR(s.node->getPositionX(), 30, 1e-3);
}

TEST(ActionManager, FindsAndStopsByTag) {
    Stage s;
    auto a = DelayTime::create(1);
    auto b = DelayTime::create(1);
    a->setTag(3);
    b->setTag(3);
    s.node->runAction(a);
    s.node->runAction(b);
    s.node->runAction(DelayTime::create(1));
    EXPECT_EQ(s.node->getActionByTag(3), a.get());
    s.node->stopActionByTag(3);
    EXPECT_EQ(s.node->getActionByTag(3), b.get());
    s.node->stopAllActionsByTag(3);
    EXPECT_EQ(s.node->getNumberOfRunningActions(), 1u);
    EXPECT_FALSE(a->isRunning());
}

}  // namespace
