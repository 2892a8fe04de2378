// The action manager: when new actions first step, pausing, running an action twice.
#include <gtest/gtest.h>

#include <string>
#include <vector>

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

// A call-back that runs actions on many new nodes grows the list of targets while the frame
// walks it: the actions already there are still stepped once each, on the call-back's own
// target and after it, and the new ones wait for the next frame.
TEST(ActionManager, ManyTargetsAddedFromACallbackWaitForTheNextFrame) {
    Stage s;
    Journal& j = s.journal;
    std::vector<Ptr<Probe>> fresh;
    s.node->runAction(CallFunc::create([&] {
        for (int i = 0; i < 300; ++i) {
            auto n = Node::create();
            s.scene->addChild(n);
            fresh.push_back(Probe::create(1, "fresh", &j));
            n->runAction(fresh.back());
        }
    }));
    auto sameTarget = Probe::create(1, "same", &j);
    s.node->runAction(sameTarget);
    auto later = Node::create();
    s.scene->addChild(later);
    auto nextTarget = Probe::create(1, "next", &j);
    later->runAction(nextTarget);
    s.h.frames(2);
    EXPECT_EQ(sameTarget->firstUpdateFrame, 1);
    EXPECT_EQ(sameTarget->updateCount, 2);
    EXPECT_EQ(nextTarget->updateCount, 2);
    ASSERT_EQ(fresh.size(), 300u);
    for (const auto& p : fresh) {
        EXPECT_EQ(p->firstUpdateFrame, 2);
        EXPECT_EQ(p->updateCount, 1);
    }
}

// A target whose actions were stopped and run again goes to the end of the order, and is
// stepped once per frame however many targets were stopped and however often.
TEST(ActionManager, TargetsRunAgainAfterAStopAreSteppedOnceAtTheEnd) {
    constexpr int kTargets = 20;
    for (int stopped : {1, 5, kTargets}) {
        Stage s;
        std::string order;
        std::vector<Ptr<Node>> nodes;
        auto ticking = [&order](int i) {
            return RepeatForever::create(
                CallFunc::create([&order, i] { order += static_cast<char>('a' + i); }));
        };
        for (int i = 0; i < kTargets; ++i) {
            nodes.push_back(Node::create());
            s.scene->addChild(nodes.back());
            nodes.back()->runAction(ticking(i));
        }
        s.h.frames(1);
        EXPECT_EQ(order, "abcdefghijklmnopqrst");
        for (int i = 0; i < stopped; ++i) {
            nodes[i]->stopAllActions();
            nodes[i]->runAction(ticking(i));
        }
        std::string expected;
        for (int i = stopped; i < kTargets; ++i)
            expected += static_cast<char>('a' + i);
        for (int i = 0; i < stopped; ++i)
            expected += static_cast<char>('a' + i);
        order.clear();
        s.h.frames(1);
        EXPECT_EQ(order, expected) << stopped;
        // Once more for the first node: it moves to the very end.
        nodes[0]->stopAllActions();
        nodes[0]->runAction(ticking(0));
        expected.erase(expected.find('a'), 1);
        expected += 'a';
        order.clear();
        s.h.frames(2);
        EXPECT_EQ(order, expected + expected) << stopped;
    }
}

}  // namespace
