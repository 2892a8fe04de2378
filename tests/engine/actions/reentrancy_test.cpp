// Call-backs that stop, remove or restart the very action that calls them. Run under the
// address sanitizer these also prove that nothing touches a freed node or action.
#include <gtest/gtest.h>

#include <tuple>

#include "ActionFixture.h"

using namespace engine;
using action_tests::Journal;
using action_tests::Probe;
using action_tests::Stage;
using action_tests::TestNode;

namespace {

// What the call-back does to the action that is calling it. The numeric value ends up in the test
// name, so an enumerator inserted in the middle renames the cases after it, and a new one is not
// run until it joins the list in the instantiation below.
enum class Callback {
    StopOwnAction,
    StopAllActions,
    StopByTag,
    RemoveWithCleanup,
    RemoveWithoutCleanup,
    RunAnotherAction,
    RestartItself,
};

// The shape of the action around the call-back. Each value has its own branch in build(), and the
// containers differ in how many levels are still on the call stack when the call-back fires.
enum class Holder { SequenceStart, SequenceMiddle, Spawn, Repeat, RepeatForever, Eased, Speed };

constexpr int kTag = 42;

// State shared by the test body and the call-back, which holds a raw pointer to it; it must stay
// in place for as long as the built action can run.
struct Context {
    Journal journal;  // outlives the stage, whose teardown still stops probes
    Stage stage;
    Callback what;
    // The outermost action. Holding it here keeps it alive after the node drops it, which
    // stopAction() and the restart both need.
    Ptr<Action> top;
    Ptr<Probe> after;        // the part that comes after (or beside) the call-back
    // Empty until a call-back makes it in the RunAnotherAction case.
    Ptr<Probe> fresh;        // the action a call-back runs
    int callbackFrame = -1;  // of the first call
    int callbacks = 0;
    bool died = false;
};

// Runs inside the step of c.top, so after the stop or remove calls below control returns into an
// action that is no longer running. That return path is what the tests exercise.
void onCallback(Context& c, Node* n) {
    // The counter goes up on every call, but the frame is kept from the first one: holders that
    // repeat call back again, while the fresh action is made in the first call.
    if (c.callbacks++ == 0)
        c.callbackFrame = static_cast<int>(Director::instance().getTotalFrames()) + 1;
    switch (c.what) {
        case Callback::StopOwnAction:
            // Stops the whole outer action, not the small call-back action inside it.
            n->stopAction(c.top);
            break;
        case Callback::StopAllActions:
            n->stopAllActions();
            break;
        case Callback::StopByTag:
            n->stopActionByTag(kTag);
            break;
        case Callback::RemoveWithCleanup:
        case Callback::RemoveWithoutCleanup:
            // Without this reset the stage's handle would keep the node alive and the died flag
            // could not turn true. From here on c.stage.node is empty, so later code must not go
            // through it.
            c.stage.node.reset();  // the parent now holds the last reference
            n->removeFromParentAndCleanup(c.what == Callback::RemoveWithCleanup);
            break;
        case Callback::RunAnotherAction:
            // Repeat and RepeatForever come here once per round. A second probe would replace the
            // first, and its first update would no longer match callbackFrame.
            if (!c.fresh) {
                c.fresh = Probe::create(1, "fresh", &c.journal);
                n->runAction(c.fresh);
            }
            break;
        case Callback::RestartItself:
            // The action is stopped first because the same object is run again on the next line.
            // The count was already raised on entry, so calls 1 and 2 restart it and call 3 leaves
            // it stopped: three calls in all, then nothing running.
            n->stopAllActions();
            if (c.callbacks < 3) n->runAction(c.top);
            break;
    }
}

// Wraps one call-back and one 0.5 s probe in the chosen holder. The probe stands after the
// call-back in each branch, so a stop made by the call-back must keep it from being updated.
Ptr<Action> build(Holder h, Context& c) {
    Context* ctx = &c;
    auto cb = CallFuncN::create([ctx](Node* n) { onCallback(*ctx, n); });
    c.after = Probe::create(0.5f, "after", &c.journal);
    // A lambda, so that the sequence is built just for the holders that use it; the other branches
    // put the same cb and c.after into a container of their own.
    auto seqFromStart = [&] { return Sequence::create(cb, c.after); };
    switch (h) {
        case Holder::SequenceStart:
            return seqFromStart();
        case Holder::SequenceMiddle:
            // The move takes 0.25 s, or 15 frames, so here the call-back fires with one finished
            // step behind it instead of in the first frame.
            return Sequence::create(MoveBy::create(0.25f, {10, 0}), cb, c.after);
        case Holder::Spawn:
            return Spawn::create(cb, c.after);
        case Holder::Repeat:
            return Repeat::create(seqFromStart(), 3);
        case Holder::RepeatForever:
            return RepeatForever::create(seqFromStart());
        case Holder::Eased:
            return EaseSineInOut::create(
                Sequence::create(MoveBy::create(0.25f, {10, 0}), cb, c.after));
        case Holder::Speed:
            return Speed::create(seqFromStart(), 2);
    }
    // Not reached while the switch has a branch for each Holder.
    return nullptr;
}

class CallbackReentrancy : public ::testing::TestWithParam<std::tuple<Callback, Holder>> {};

// Runs for 7 call-backs times 7 holders, 49 cases. The checks on the start and stop counts hold
// for all of them; the switch adds what is particular to the call-back.
TEST_P(CallbackReentrancy, NothingMoreOfAStoppedActionRuns) {
    const auto [what, holder] = GetParam();
    Context c;
    c.what = what;
    // Must be set before the action runs, as the call-back may free the node.
    c.stage.node->diedFlag = &c.died;
    c.top = build(holder, c);
    c.top->setTag(kTag);
    c.stage.node->runAction(c.top);
    // 90 frames are 1.5 s: room for three rounds of the 0.5 s probe under Repeat, and for the
    // three 15-frame waits when SequenceMiddle restarts itself.
    c.stage.h.frames(90);

    ASSERT_GE(c.callbacks, 1);
    const int starts = c.journal.countPrefix("after start");
    const int stops = c.journal.countPrefix("after stop");
    EXPECT_LE(stops, starts) << "a part stopped twice or without a start";
    // One open start is allowed because a probe may be in the middle of a round when the frames
    // run out, as under RepeatForever with RunAnotherAction.
    EXPECT_LE(starts - stops, 1) << "a part left running";

    const bool removed =
        what == Callback::RemoveWithCleanup || what == Callback::RemoveWithoutCleanup;
    EXPECT_EQ(c.died, removed);
    switch (what) {
        case Callback::RunAnotherAction:
            ASSERT_TRUE(c.fresh);
            // An action added during a step must wait for the next frame and not be stepped in the
            // one that added it.
            EXPECT_EQ(c.fresh->firstUpdateFrame, c.callbackFrame + 1);
            break;
        case Callback::RemoveWithoutCleanup:
            break;  // only paused, until the node goes away with its actions
        default:
            EXPECT_EQ(c.after->updateCount, 0) << "the part after the call-back ran";
            // Equal counts cover both outcomes: a probe that was never started, and one that was
            // started and then stopped.
            EXPECT_EQ(starts, stops);
            // After a removal c.stage.node is empty, so asking it for its actions would go through
            // a null handle.
            if (!removed) {
                EXPECT_EQ(c.stage.node->getNumberOfRunningActions(), 0u);
            }
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(
    AllHolders, CallbackReentrancy,
    ::testing::Combine(::testing::Values(Callback::StopOwnAction, Callback::StopAllActions,
                                         Callback::StopByTag, Callback::RemoveWithCleanup,
                                         Callback::RemoveWithoutCleanup, Callback::RunAnotherAction,
                                         Callback::RestartItself),
                       ::testing::Values(Holder::SequenceStart, Holder::SequenceMiddle,
                                         Holder::Spawn, Holder::Repeat, Holder::RepeatForever,
                                         Holder::Eased, Holder::Speed)),
    [](const auto& p) {
        // Gives names such as callback0_holder3; GoogleTest accepts letters, digits and
        // underscores here.
        return "callback" + std::to_string(static_cast<int>(std::get<0>(p.param))) + "_holder" +
               std::to_string(static_cast<int>(std::get<1>(p.param)));
    });

// A call-back that empties the scene: the nodes stepped after it are gone (freed at once,
// as nothing else holds them) and none of their actions runs again.
TEST(CallbackReentrancy, ACallbackMayRemoveOtherNodesWithTheirActions) {
    Stage s;
    bool laterDied = false;
    Ptr<action_tests::TestNode> later = action_tests::TestNode::create();
    later->diedFlag = &laterDied;
    s.scene->addChild(later);
    // The test keeps its own handle to the probe, so the counts can be read after the node is
    // gone.
    Ptr<Probe> laterProbe = Probe::create(1, "later", &s.journal);
    // 0.1 s are 6 frames, so the call-back fires in frame 6. The lambda captures locals by
    // reference and must run before the test returns.
    s.node->runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] {
                                           // Both handles go before the children are removed,
                                           // which leaves the scene's references as the last ones
                                           // and makes the nodes die inside the call-back.
                                           s.node.reset();
                                           later.reset();
                                           s.scene->removeAllChildren();
                                       })));
    later->runAction(laterProbe);
    s.h.frames(6);
    const int updates = laterProbe->updateCount;
    s.h.frames(10);
    EXPECT_TRUE(laterDied);
    EXPECT_EQ(updates, 5);  // frame 6 never reached it
    EXPECT_EQ(laterProbe->updateCount, updates);
    EXPECT_EQ(s.journal.count("later stop@6"), 1);
}

TEST(CallbackReentrancy, AStopInsideAStopLeavesEveryPartStoppedOnce) {
    // A custom step whose stop() stops every action of its node, while the manager is
    // already stopping them.
    struct StopsAll : ActionInterval {
        // Shared by both instances and by clones, so the test reads one total.
        int* stops;
        explicit StopsAll(int* s) : stops(s) { initWithDuration(1); }
        Ptr<Action> clone() const override { return Ptr<Action>(new StopsAll(stops)); }
        void stop() override {
            // Counted before anything else, so a nested second entry would show in the total.
            ++*stops;
            // Read before the base stop(), so the call below does not depend on what that leaves
            // in target_.
            Node* t = target_;
            ActionInterval::stop();
            t->stopAllActions();
        }
    };
    Stage s;
    int stops = 0;
    s.node->runAction(
        Sequence::create(Ptr<FiniteTimeAction>(new StopsAll(&stops)), MoveBy::create(1, {1, 0})));
    s.node->runAction(Ptr<Action>(new StopsAll(&stops)));
    s.h.frames(10);
    s.node->stopAllActions();
    // One for the running step of the sequence and one for the action run directly. Each starts
    // another stopAllActions() inside the outer one, and still neither is stopped twice.
    EXPECT_EQ(stops, 2);
    EXPECT_EQ(s.node->getNumberOfRunningActions(), 0u);
}

}  // namespace
