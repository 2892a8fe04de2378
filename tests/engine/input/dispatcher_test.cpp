/*
 * Drives touches and keys through the event dispatcher and compares what the listeners heard with
 * what they should have heard. A Stage supplies a running scene and listeners that write lines
 * into a shared log, and the support functions then send the input. The cases cover the order of
 * delivery, claiming and swallowing, coordinates, listeners that must stay silent, and handlers
 * that change nodes, listeners or the dispatcher while a delivery is under way. Node order matters
 * throughout: siblings with equal z are drawn in the order they were added, so the one added last
 * hears input first.
 */
#include "engine/input/EventDispatcher.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Stage.h"
#include "engine/scene/Scene.h"
#include "support/Touches.h"

using engine::KeyCode;
using engine::Node;
using engine::Ptr;
using engine::Scene;
using engine::Vec2;
using input_test::Stage;
using testing_support::keyRelease;
using testing_support::tap;
using testing_support::touchDown;
using testing_support::touchMove;
using testing_support::touchUp;
using Names = std::vector<std::string>;

namespace {

// ---- Order -----------------------------------------------------------------------------

struct OrderCase {
    const char* name;
    std::function<void(Stage&)> build;  // registers listeners that do not claim
    Names expected;                     // who hears a touch began, first to last
};

// GoogleTest finds this by argument lookup and prints the case name on failure instead of the raw
// bytes of the struct.
void PrintTo(const OrderCase& c, std::ostream* os) {
    *os << c.name;
}

class DispatchOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(DispatchOrder, FollowsTheDrawingOrderTopmostFirst) {
    Stage s;
    GetParam().build(s);
    // As the listeners decline, none can swallow the touch, so it passes through the whole order.
    tap(10, 10);
    EXPECT_EQ(s.heard("began"), GetParam().expected);
}

// Tests are numbered because GoogleTest allows only letters, digits and underscores in these
// names, and the case names contain spaces.
INSTANTIATE_TEST_SUITE_P(
    Rules, DispatchOrder,
    ::testing::Values(OrderCase{"later sibling is on top",
                                [](Stage& s) {
                                    s.listen(s.add(), "first", false);
                                    s.listen(s.add(), "second", false);
                                },
                                {"second", "first"}},
                      OrderCase{"higher local z is on top whatever the arrival",
                                [](Stage& s) {
                                    // Added from highest to lowest z, so an order that went by
                                    // arrival alone would put z-3 first.
                                    s.listen(s.add(nullptr, 5), "z5", false);
                                    s.listen(s.add(nullptr, 0), "z0", false);
                                    s.listen(s.add(nullptr, -3), "z-3", false);
                                },
                                {"z5", "z0", "z-3"}},
                      OrderCase{"a parent is above its negative-z children, below the others",
                                [](Stage& s) {
                                    // The parent is drawn after its child at -1 and before its
                                    // child at 0, and the touch meets them in reverse.
                                    Node* parent = s.add();
                                    s.listen(parent, "parent", false);
                                    s.listen(s.add(parent, -1), "under", false);
                                    s.listen(s.add(parent, 0), "over", false);
                                },
                                {"over", "parent", "under"}},
                      OrderCase{"a subtree drawn later is above a whole earlier subtree",
                                [](Stage& s) {
                                    // Local z ranks a node only among its siblings. The 100 counts
                                    // inside low, and low at 0 lies wholly under its sibling at 1.
                                    Node* low = s.add(nullptr, 0);
                                    s.listen(s.add(low, 100), "deep in low", false);
                                    s.listen(s.add(nullptr, 1), "high", false);
                                },
                                {"high", "deep in low"}},
                      OrderCase{"higher global z is on top wherever it sits in the tree",
                                [](Stage& s) {
                                    // Global z is compared before the tree order: 500, then 0,
                                    // then -1. The popup wins although its parent has the lowest
                                    // local z, and the strip's local 10000 does not help it.
                                    Node* low = s.add(nullptr, -10);
                                    s.listen(s.add(low, 0, 500), "popup", false);
                                    s.listen(s.add(nullptr, 10000), "strip", false);
                                    s.listen(s.add(nullptr, 0, -1), "backdrop", false);
                                },
                                {"popup", "strip", "backdrop"}},
                      OrderCase{"listeners of one node go in the order they were added",
                                [](Stage& s) {
                                    // Unlike sibling nodes, listeners sharing a node are not
                                    // reversed: the first one added hears first.
                                    Node* n = s.add();
                                    s.listen(n, "a", false);
                                    s.listen(n, "b", false);
                                },
                                {"a", "b"}},
                      OrderCase{"negative fixed priorities before the scene graph, the rest after",
                                [](Stage& s) {
                                    // Lower numbers go first within each group, and priority 0
                                    // belongs to the group after the nodes. Registration is mixed
                                    // on purpose so that it cannot produce the expected order.
                                    s.listenFixed(1, "+1", false);
                                    s.listenFixed(-1, "-1", false);
                                    s.listen(s.add(), "node", false);
                                    s.listenFixed(0, "0", false);
                                    s.listenFixed(-7, "-7", false);
                                },
                                {"-7", "-1", "node", "0", "+1"}},
                      OrderCase{"nodes outside the running scene hear nothing",
                                [](Stage& s) {
                                    auto loose = Node::create();
                                    // Without this reference the node would be freed when the
                                    // lambda returns, and the case would no longer be about a
                                    // living node outside the scene.
                                    s.keep.push_back(loose);
                                    loose->onEnter();  // running, but in no scene the director runs
                                    s.listen(loose, "loose", false);
                                    s.listen(s.add(), "on stage", false);
                                },
                                {"on stage"}}),
    [](const auto& p) { return std::to_string(p.index); });

// ---- Claiming and swallowing -----------------------------------------------------------

TEST(Dispatch, MovesAndTheEndGoOnlyToClaimersAndSwallowingStopsTheRest) {
    Stage s;
    // Added bottom first, so the order of delivery is top .. bottom.
    s.listen(s.add(), "bottom", true);
    s.listen(s.add(), "swallower", true, true);
    // Swallowing takes effect only together with a claim. This listener declines, so the touch
    // goes on to the swallower below it.
    s.listen(s.add(), "swallows but declines", false, true);
    s.listen(s.add(), "declines", false);
    s.listen(s.add(), "top", true);

    touchDown(10, 10);
    touchMove(20, 20);
    touchUp(30, 30);

    // The bottom listener is missing even from the first phase, because the swallower claimed the
    // touch before its turn came.
    EXPECT_EQ(s.heard("began"), (Names{"top", "declines", "swallows but declines", "swallower"}));
    // Those that declined the beginning get no later phase of the same touch.
    EXPECT_EQ(s.heard("moved"), (Names{"top", "swallower"}));
    EXPECT_EQ(s.heard("ended"), (Names{"top", "swallower"}));
}

TEST(Dispatch, TouchKeepsItsPathAndConvertsFromTheFrame) {
    Stage s;
    // The design size is therefore 1024 by 768. View coordinates run downwards in frame pixels, so
    // the view point (200, 1436) becomes x = 200 / 2 = 100 and y = 768 - 1436 / 2 = 50.
    s.h.director().setFrameSize(2048, 1536);  // twice the design size
    std::vector<Ptr<engine::Touch>> seen;     // held: the dispatcher lets go at the end
    std::vector<Vec2> at, previous, start, inView, local;
    Node* node = s.add();
    node->setPosition(100, 50);
    node->setScale(2);
    // Only the registration of this listener is used; its logging handlers for these three phases
    // are replaced below.
    auto l = s.listen(node, "n");
    auto record = [&](engine::Touch* t, engine::Event* e) {
        seen.push_back(t);
        // Positions are copied at each phase because the same Touch object is updated as the
        // finger moves.
        at.push_back(t->getLocation());
        previous.push_back(t->getPreviousLocation());
        start.push_back(t->getStartLocation());
        inView.push_back(t->getLocationInView());
        local.push_back(e->getCurrentTarget()->convertTouchToNodeSpace(t));
    };
    l->onTouchBegan = [&](engine::Touch* t, engine::Event* e) {
        record(t, e);
        return true;
    };
    l->onTouchMoved = record;
    l->onTouchEnded = record;

    auto& d = s.dispatcher();
    d.dispatchTouchInView(engine::TouchPhase::Began, 7, {200, 1436});  // design (100, 50)
    d.dispatchTouchInView(engine::TouchPhase::Moved, 7, {400, 1336});  // design (200, 100)
    // This entry point takes design coordinates, so the frame position is worked out backwards: y
    // = (768 - 150) * 2 = 1236.
    d.dispatchTouch(engine::TouchPhase::Ended, 7, {300, 150});         // frame (600, 1236)

    // Fatal, because the lines below index into seen.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], seen[2]);  // one Touch object for the whole touch
    EXPECT_EQ(seen[0]->getId(), 7);
    EXPECT_EQ(at, (std::vector<Vec2>{{100, 50}, {200, 100}, {300, 150}}));
    // At the beginning there is no earlier point, so the previous location equals the current one.
    EXPECT_EQ(previous, (std::vector<Vec2>{{100, 50}, {100, 50}, {200, 100}}));
    EXPECT_EQ(start, (std::vector<Vec2>{{100, 50}, {100, 50}, {100, 50}}));
    EXPECT_EQ(inView, (std::vector<Vec2>{{200, 1436}, {400, 1336}, {600, 1236}}));
    // Local points undo the node's position and scale: (200, 100) less (100, 50) is (100, 50), and
    // divided by 2 it is (50, 25).
    EXPECT_EQ(local, (std::vector<Vec2>{{0, 0}, {50, 25}, {100, 50}}));
    // Once the touch has ended, its id is free again and no longer finds a touch.
    EXPECT_EQ(d.getActiveTouch(7), nullptr);
}

TEST(Dispatch, ASecondDownOfTheSameFingerCancelsTheFirst) {
    Stage s;
    s.listen(s.add(), "n");
    touchDown(10, 10);
    // No up came in between, so the first touch is closed with a cancel before the new one begins.
    // A claimer thus gets an end or a cancel for every beginning.
    touchDown(50, 50);
    s.dispatcher().cancelAllTouches();
    touchUp(50, 50);  // already cancelled: nothing to end
    EXPECT_EQ(s.log, (Names{"n:began", "n:cancelled", "n:began", "n:cancelled"}));
}

// ---- Who hears nothing -----------------------------------------------------------------

struct SilenceCase {
    const char* name;
    // Both listeners come as the base type, which is enough to switch them off. A case uses only
    // the parameters it needs.
    std::function<void(Stage&, Node*, engine::EventListener* touch, engine::EventListener* keys)>
        silence;
};

void PrintTo(const SilenceCase& c, std::ostream* os) {
    *os << c.name;
}

class Silenced : public ::testing::TestWithParam<SilenceCase> {};

TEST_P(Silenced, NeitherTouchNorKeyArrives) {
    Stage s;
    Node* node = s.add();
    auto touch = s.listen(node, "n");
    auto keys = s.listenKeys(node, "n");
    // Silencing comes after both listeners are registered on a node in the running scene, so they
    // would have heard the input without it.
    GetParam().silence(s, node, touch, keys);
    tap(10, 10);
    keyRelease(KeyCode::Back);
    EXPECT_TRUE(s.log.empty()) << ::testing::PrintToString(s.log);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Silenced,
    ::testing::Values(SilenceCase{"paused node", [](Stage&, Node* n, auto, auto) { n->pause(); }},
                      SilenceCase{"paused parent pausing its subtree",
                                  [](Stage& s, Node*, auto, auto) {
                                      // The pause is asked for on the scene, not on the node, so
                                      // the flag true has to carry it down to the child.
                                      s.dispatcher().pauseEventListenersForTarget(s.scene, true);
                                  }},
                      SilenceCase{"disabled listeners",
                                  [](Stage&, Node*, auto* t, auto* k) {
                                      t->setEnabled(false);
                                      k->setEnabled(false);
                                  }},
                      SilenceCase{
                          "dispatcher switched off",
                          [](Stage& s, Node*, auto, auto) { s.dispatcher().setEnabled(false); }},
                      SilenceCase{"node removed from the scene",
                                  [](Stage& s, Node* n, auto, auto) {
                                      // Keeps the node alive after its removal, so the silence
                                      // comes from being off stage and not from the node being
                                      // freed with its listeners.
                                      s.keep.push_back(n);
                                      n->removeFromParentAndCleanup(false);
                                  }},
                      SilenceCase{"scene covered by a pushed scene",
                                  [](Stage& s, Node*, auto, auto) {
                                      s.h.director().pushScene(Scene::create());
                                      // Runs one frame so that the pushed scene has taken over
                                      // before the input arrives.
                                      s.h.frames(1);
                                  }}),
    [](const auto& p) { return std::to_string(p.index); });

TEST(Dispatch, ListenersOfANodeAddedOffStageWakeWhenItEnters) {
    Stage s;
    auto node = Node::create();
    // Registered while the node has no parent. The first tap must find nothing, and entering the
    // scene must be enough to wake the listeners without adding them again.
    s.listen(node, "n");
    s.listenKeys(node, "n");
    tap(10, 10);
    EXPECT_TRUE(s.log.empty());
    s.scene->addChild(node);
    tap(10, 10);
    keyRelease(KeyCode::Back);
    EXPECT_EQ(s.log, (Names{"n:began", "n:ended", "n:released"}));
}

TEST(Dispatch, SwitchingOffDropsTheTouchInProgressAndStopsTheDeliveryAtOnce) {
    Stage s;
    // Added first, so it lies under top and would be next in line when top's handler switches the
    // dispatcher off.
    auto bottom = s.listen(s.add(), "bottom");
    auto top = s.listen(s.add(), "top");
    top->onTouchBegan = [&](engine::Touch*, engine::Event*) {
        s.log.push_back("top:began");
        s.dispatcher().setEnabled(false);
        // The claim does not outlive the switch: the touch is dropped, so neither the up sent
        // while off nor the later move reaches this listener.
        return true;
    };
    touchDown(10, 10);
    touchUp(10, 10);
    s.dispatcher().setEnabled(true);
    // Only the began handler is cleared. The listener stays registered, and the new tap passes it
    // and reaches bottom.
    top->onTouchBegan = nullptr;  // declines from now on
    touchMove(20, 20);            // the old touch is gone: nothing to move
    tap(10, 10);
    EXPECT_EQ(s.log, (Names{"top:began", "bottom:began", "bottom:ended"}));
}

// ---- Changes during a delivery ---------------------------------------------------------

TEST(Dispatch, ListenersRemovedOrAddedDuringADeliveryAreSafe) {
    Stage s;
    // Added first and therefore lowest, so the listener later put on this node stands behind the
    // running one and could be reached by the same delivery if additions took effect at once.
    Node* node = s.add();
    auto removedLater = s.listen(s.add(), "removed", false);
    auto remover = s.listen(s.add(), "remover", false);
    Ptr<engine::EventListenerTouchOneByOne> added;
    remover->onTouchBegan = [&](engine::Touch*, engine::Event*) {
        s.log.push_back("remover:began");
        // This listener is still waiting for its turn in the current delivery and must not be
        // called any more.
        s.dispatcher().removeEventListener(removedLater);
        s.dispatcher().removeEventListener(remover);  // itself, while it runs
        if (!added) added = s.listen(node, "added", false);
        return false;
    };
    tap(10, 10);
    tap(10, 10);
    // The added listener appears once, from the second tap. Had it joined the first delivery, it
    // would be listed twice.
    EXPECT_EQ(s.heard("began"), (Names{"remover", "added"}));
    EXPECT_EQ(s.dispatcher().getListenerCount(), 1u);
}

TEST(Dispatch, NodeRemovedInItsOwnHandlerIsFreedSafelyAndHearsNoMore) {
    Stage s;
    s.listen(s.add(), "below", false);
    {
        auto node = Node::create();
        s.scene->addChild(node);
        auto l = s.listen(node, "self");
        // Captures the raw pointer, because a counted one inside the node's own listener would
        // keep the node alive and defeat the test.
        l->onTouchBegan = [&s, raw = node.get()](engine::Touch*, engine::Event* e) {
            EXPECT_EQ(e->getCurrentTarget(), raw);
            raw->removeFromParent();  // the scene held the last reference
            raw->setTag(3);           // still alive until the handler returns
            s.log.push_back("self:began");
            // Claims the touch, yet the move and the end must not arrive, since the node has left
            // the scene with its listener.
            return true;
        };
    }
    // Also a scene-wide teardown from a key handler while others wait their turn.
    s.listenKeys(s.add(), "wiper")->onKeyReleased = [&s](KeyCode, engine::Event*) {
        // Also removes the node whose handler is running, so the delivery has to survive losing
        // its current target and those still waiting.
        s.scene->removeAllChildren();
    };
    // At z -1 this node comes after the wiper, which has removed it by the time its turn would
    // come.
    s.listenKeys(s.add(nullptr, -1), "under");

    touchDown(10, 10);
    touchMove(15, 15);
    touchUp(20, 20);
    keyRelease(KeyCode::Back);
    // The log has no moved, ended or released line. The touch still went on to the node below
    // after its first target was removed.
    EXPECT_EQ(s.log, (Names{"self:began", "below:began"}));
    // The listeners go with their nodes, so nothing stays registered once the scene is empty.
    EXPECT_EQ(s.dispatcher().getListenerCount(), 0u);
}

TEST(Dispatch, KeysReachEveryListenerInOrder) {
    Stage s;
    std::vector<std::pair<KeyCode, bool>> keys;
    Node* low = s.add();
    auto l = s.listenKeys(low, "low");
    // Replaces the logging handler, which is why the log below has no line for low being pressed;
    // the press is found in keys instead.
    l->onKeyPressed = [&](KeyCode k, engine::Event* e) {
        EXPECT_EQ(static_cast<engine::EventKeyboard*>(e)->getKeyCode(), k);
        keys.emplace_back(k, true);
    };
    s.listenKeys(s.add(), "high");
    // Sent as Escape but received as Back, so handlers need to deal with only one of the two.
    testing_support::keyTap(KeyCode::Escape);
    // Keys have no claiming: high handles each event first and low still gets both.
    EXPECT_EQ(s.log, (Names{"high:pressed", "high:released", "low:released"}));
    EXPECT_EQ(keys, (std::vector<std::pair<KeyCode, bool>>{{KeyCode::Back, true}}));
}

}  // namespace
