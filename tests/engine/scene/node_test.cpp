/*
 * Checks a node's child order, lookup, transforms, bounding box, displayed colour and stage life
 * against values worked out by hand. Geometry and colour tests read a node straight after setting
 * it, mostly without a scene, while the life-cycle tests run a scene and step the harness to see
 * which timers, updates and actions still count. Table-driven cases build a fresh harness per row,
 * so nothing registered by one row is seen by the next. Several life-cycle tests depend on local
 * handles going out of scope before time moves on.
 */
#include "engine/scene/Node.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/actions/ActionManager.h"
#include "engine/core/Director.h"
#include "engine/input/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scheduler/Scheduler.h"
#include "support/Harness.h"
#include "support/Probes.h"

using engine::AffineTransform;
using engine::Color3B;
using engine::Node;
using engine::Ptr;
using engine::Rect;
using engine::Scene;
using engine::Size;
using engine::Vec2;
using testing_support::Harness;
using testing_support::ProbeAction;

namespace {

// Reads the children in their stored order without sorting, so comparisons pin down the order that
// addChild and reorderChild left behind.
std::vector<std::string> childNames(const Node& parent) {
    std::vector<std::string> names;
    for (const auto& c : parent.getChildren())
        names.push_back(c->getName());
    return names;
}

Ptr<Node> named(const std::string& name) {
    auto n = Node::create();
    n->setName(name);
    return n;
}

// The tolerance is absolute, since rotation and scaling in float seldom give round numbers. The
// text in what tells table rows apart when one fails.
void expectNear(Vec2 actual, Vec2 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

// Arrival order breaks ties: b and e share z -1, a and c share z 0, which gives b, e, a, c, d.
// Moving b to z 2 puts it behind d, which was there first.
TEST(Node, ChildrenAreOrderedByLocalZThenArrival) {
    Harness h;
    auto parent = Node::create();
    parent->addChild(named("a"), 0);
    parent->addChild(named("b"), -1);
    parent->addChild(named("c"), 0);
    parent->addChild(named("d"), 2);
    parent->addChild(named("e"), -1);
    EXPECT_EQ(childNames(*parent), (std::vector<std::string>{"b", "e", "a", "c", "d"}));

    // Re-ordering makes a child the last of its (new) z.
    parent->reorderChild(parent->getChildByName("a"), 0);
    EXPECT_EQ(childNames(*parent), (std::vector<std::string>{"b", "e", "c", "a", "d"}));
    parent->getChildByName("b")->setLocalZOrder(2);
    EXPECT_EQ(childNames(*parent), (std::vector<std::string>{"e", "c", "a", "d", "b"}));
    // Setting the z a node already has leaves it where it is.
    parent->getChildByName("c")->setLocalZOrder(0);
    EXPECT_EQ(childNames(*parent), (std::vector<std::string>{"e", "c", "a", "d", "b"}));
}

// Two children share tag 7 to show that lookup and removal by tag take the first match in child
// order and leave the other.
TEST(Node, FindsAndRemovesChildrenByTagAndName) {
    Harness h;
    auto parent = Node::create();
    auto untagged = named("plain");
    parent->addChild(untagged);
    parent->addChild(named("first"), 0, 7);
    parent->addChild(named("second"), 0, 7);
    // The overload with a string replaces the name x given at creation and leaves the tag unset.
    parent->addChild(named("x"), 0, "renamed");

    EXPECT_EQ(parent->getChildByTag(7)->getName(), "first");
    EXPECT_EQ(parent->getChildByName("renamed")->getTag(), Node::kInvalidTag);
    EXPECT_EQ(parent->getChildByTag(99), nullptr);
    // The "no tag" and "no name" values never match the children that simply have none.
    EXPECT_EQ(parent->getChildByTag(Node::kInvalidTag), nullptr);
    untagged->setName("");
    EXPECT_EQ(parent->getChildByName(""), nullptr);
    // Two of the four children, plain and renamed, have no tag here. A removal that compared tags
    // blindly would take one of them, so the count must stay 4.
    parent->removeChildByTag(Node::kInvalidTag);
    EXPECT_EQ(parent->getChildrenCount(), 4u);

    parent->removeChildByTag(7);
    EXPECT_EQ(parent->getChildByTag(7)->getName(), "second");
    parent->removeChildByName("renamed");
    EXPECT_EQ(parent->getChildrenCount(), 2u);
    EXPECT_EQ(untagged->getParent(), parent.get());
    // Without a scene above it, the topmost parent counts as the root.
    EXPECT_EQ(untagged->getRootNode(), parent.get());
}

struct TransformCase {
    const char* name;
    std::function<void(Node&)> setUp;
    Vec2 local, parent;  // a point in the node's space and where it lands in the parent's
};

// A point is measured from the anchor, scaled, skewed or turned, then moved to the position. For
// the scaled row, (100, 50) is (50, 25) from the anchor; times (2, 3) that is (100, 75), and
// adding (200, 100) gives (300, 175). The y axis points up, so a clockwise quarter turn carries
// (10, 0) to (0, -10).
TEST(Node, TransformPlacesTheAnchorAtThePosition) {
    const TransformCase cases[] = {
        {"plain node: anchor (0, 0)", [](Node& n) { n.setPosition(10, 20); }, {5, 5}, {15, 25}},
        {"centred anchor",
         [](Node& n) {
             n.setContentSize({100, 50});
             n.setAnchorPoint({0.5f, 0.5f});
             n.setPosition(200, 100);
         },
         {50, 25},
         {200, 100}},
        {"scale about the anchor",
         [](Node& n) {
             n.setContentSize({100, 50});
             n.setAnchorPoint({0.5f, 0.5f});
             n.setPosition(200, 100);
             n.setScale(2, 3);
         },
         {100, 50},
         {300, 175}},
        {"90 degrees turns clockwise",
         [](Node& n) {
             n.setPosition(100, 100);
             n.setRotation(90);
         },
         {10, 0},
         {100, 90}},
        {"-90 degrees turns anticlockwise",
         [](Node& n) {
             n.setPosition(100, 100);
             n.setRotation(-90);
         },
         {10, 0},
         {100, 110}},
        {"skew X leans the top to the right", [](Node& n) { n.setSkewX(45); }, {0, 10}, {10, 10}},
        {"skew Y lifts the right side", [](Node& n) { n.setSkewY(45); }, {10, 0}, {10, 10}},
        {"ignored anchor keeps the origin: scale 0.8 in X shrinks about the centre",
         [](Node& n) {
             n.setContentSize({1024, 768});
             n.setAnchorPoint({0.5f, 0.5f});
             // The position now places the node's origin, yet scaling still works about the
             // anchor. That is x = 512, so the left edge moves to 512 - 0.8 * 512 = 102.4 and the
             // right edge to 921.6.
             n.setAnchorIgnoredForPosition(true);
             n.setScaleX(0.8f);
         },
         {0, 0},
         {102.4f, 0}},
        {"ignored anchor, far corner",
         [](Node& n) {
             n.setContentSize({1024, 768});
             n.setAnchorPoint({0.5f, 0.5f});
             n.setAnchorIgnoredForPosition(true);
             n.setScaleX(0.8f);
         },
         {1024, 768},
         {921.6f, 768}},
    };
    for (const auto& c : cases) {
        Harness h;
        auto n = Node::create();
        c.setUp(*n);
        expectNear(n->getNodeToParentTransform().apply(c.local), c.parent, c.name);
        // The same pair is run backwards to check the inverse, which needs every row to keep a
        // scale other than 0.
        expectNear(n->getParentToNodeTransform().apply(c.parent), c.local, c.name);
    }
}

// The layer takes the window's size of 1024 by 768 by itself and sits at the origin. At 0.8 its
// width is 819.2 while its middle stays at 512, so a child placed on the centre doesn't move.
TEST(Node, LayersAndScenesFillTheWindowAndScaleAboutItsCentre) {
    Harness h;
    auto scene = Scene::create();
    auto layer = engine::Layer::create();
    scene->addChild(layer);
    EXPECT_EQ(layer->getContentSize(), Size(1024, 768));
    EXPECT_EQ(layer->getPosition(), Vec2(0, 0));
    layer->setScaleX(0.8f);
    const Rect box = layer->getBoundingBox();
    EXPECT_NEAR(box.getMidX(), 512, 1e-3f);
    EXPECT_NEAR(box.size.width, 819.2f, 1e-3f);
    auto child = Node::create();
    child->setPosition(512, 384);
    layer->addChild(child);
    expectNear(child->convertToWorldSpace({0, 0}), {512, 384}, "centre stays put");
}

TEST(Node, ConvertsBetweenWorldAndNodeSpace) {
    Harness h;
    auto outer = Node::create();
    outer->setPosition(100, 50);
    outer->setScale(2);
    auto inner = Node::create();
    inner->setContentSize({40, 20});
    inner->setAnchorPoint({0.5f, 0.5f});
    inner->setPosition(30, 40);
    inner->setRotation(90);
    outer->addChild(inner);

    // inner's anchor (20, 10) sits at (30, 40) of outer, i.e. at (160, 130) in the world.
    expectNear(inner->convertToWorldSpace({20, 10}), {160, 130}, "anchor");
    // One unit along inner's x turns clockwise to -y, doubled by outer.
    expectNear(inner->convertToWorldSpace({21, 10}), {160, 128}, "x axis");
    expectNear(inner->convertToNodeSpace({160, 130}), {20, 10}, "back");
    // The AR variant measures from the anchor, not from the lower left corner, so the anchor's own
    // world point gives (0, 0).
    expectNear(inner->convertToNodeSpaceAR({160, 130}), {0, 0}, "relative to the anchor");
    for (Vec2 p : {Vec2{0, 0}, Vec2{-7, 3}, Vec2{512, 384}})
        expectNear(inner->convertToWorldSpace(inner->convertToNodeSpace(p)), p, "round trip");

    // Every change is seen at once, however often the transforms were read before.
    outer->setPosition(0, 0);
    // The earlier reads would expose a transform kept from before. Now (21, 10) is one unit right
    // of the anchor, at (31, 40) in outer, and doubling gives (62, 80).
    inner->setRotation(0);
    expectNear(inner->convertToWorldSpace({21, 10}), {62, 80}, "after the changes");
}

// The expected box is in the parent's space, for a node of 40 by 30 at (10, 20) that setUp then
// alters.
struct BoxCase {
    const char* name;
    std::function<void(Node&)> setUp;
    Rect box;
};

// The box is the upright rectangle around the four transformed corners. Turned clockwise by 90
// degrees, the corners span x from 0 to 30 and y from -40 to 0; adding (10, 20) gives origin (10,
// -20) and size 30 by 40. With a centred anchor the origin is (10 - 20, 20 - 15) = (-10, 5).
TEST(Node, BoundingBoxIsTheContentCarriedIntoTheParent) {
    const BoxCase cases[] = {
        {"untransformed", [](Node&) {}, {10, 20, 40, 30}},
        {"scaled to 0 is empty", [](Node& n) { n.setScale(0); }, {10, 20, 0, 0}},
        {"hidden keeps its box", [](Node& n) { n.setVisible(false); }, {10, 20, 40, 30}},
        {"transparent keeps its box", [](Node& n) { n.setOpacity(0); }, {10, 20, 40, 30}},
        {"turned a quarter", [](Node& n) { n.setRotation(90); }, {10, -20, 30, 40}},
        {"centred anchor",
         [](Node& n) {
             n.setAnchorPoint({0.5f, 0.5f});
         },
         {-10, 5, 40, 30}},
    };
    for (const auto& c : cases) {
        Harness h;
        auto n = Node::create();
        n->setContentSize({40, 30});
        n->setPosition(10, 20);
        c.setUp(*n);
        const Rect box = n->getBoundingBox();
        EXPECT_NEAR(box.origin.x, c.box.origin.x, 1e-3f) << c.name;
        EXPECT_NEAR(box.origin.y, c.box.origin.y, 1e-3f) << c.name;
        EXPECT_NEAR(box.size.width, c.box.size.width, 1e-3f) << c.name;
        EXPECT_NEAR(box.size.height, c.box.size.height, 1e-3f) << c.name;
    }
    // A second harness is needed here because those in the loop are gone.
    Harness h;
    auto zero = Node::create();
    zero->setContentSize({40, 30});
    zero->setScale(0);
    EXPECT_TRUE(zero->getBoundingBox().isEmpty());
}

// The flag sits on the ancestor that passes its value down, and displayed values are products over
// 255. With both flags set, opacity is 128 * 128 / 255, about 64, and red (255, 0, 0) times (128,
// 128, 255) leaves (128, 0, 0). The child's own values are full, so they change nothing.
TEST(Node, OpacityAndColourCascadeOnlyWhereAsked) {
    Harness h;
    auto grand = Node::create();
    auto parent = Node::create();
    auto child = Node::create();
    grand->addChild(parent);
    parent->addChild(child);
    grand->setOpacity(128);
    parent->setOpacity(128);
    child->setOpacity(255);
    grand->setColor({255, 0, 0});
    parent->setColor({128, 128, 255});

    EXPECT_EQ(child->getDisplayedOpacity(), 255);
    EXPECT_EQ(child->getDisplayedColor(), Color3B::white());

    parent->setCascadeOpacityEnabled(true);
    parent->setCascadeColorEnabled(true);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    EXPECT_EQ(child->getDisplayedColor(), (Color3B{128, 128, 255}));

    grand->setCascadeOpacityEnabled(true);
    grand->setCascadeColorEnabled(true);
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    EXPECT_EQ(child->getDisplayedColor(), (Color3B{128, 0, 0}));

    // A cascading grandparent does not reach past a parent that does not cascade.
    parent->setCascadeOpacityEnabled(false);
    EXPECT_EQ(child->getDisplayedOpacity(), 255);
}

// isVisible reports the node's own flag, which hiding an ancestor doesn't touch; isVisibleInTree
// also takes the ancestors into account.
TEST(Node, AHiddenAncestorHidesTheSubtree) {
    Harness h;
    auto a = Node::create();
    auto b = Node::create();
    auto c = Node::create();
    a->addChild(b);
    b->addChild(c);
    EXPECT_TRUE(c->isVisibleInTree());
    a->setVisible(false);
    EXPECT_TRUE(c->isVisible());
    EXPECT_FALSE(c->isVisibleInTree());
}

// The local handle to branch keeps the subtree alive while it is off the stage. The timer collects
// 0.25 s before removal and 0.25 s after the return, which together make its 0.5 s interval; the 2
// s between don't count.
TEST(Node, EntersAndLeavesTheStageWithItsParent) {
    Harness h;
    auto* scene = h.runScene(Scene::create());
    auto branch = Node::create();
    auto leaf = Node::create();
    branch->addChild(leaf);
    EXPECT_FALSE(leaf->isRunning());
    scene->addChild(branch);
    EXPECT_TRUE(leaf->isRunning());
    EXPECT_FALSE(leaf->isPaused());

    // Taken off without cleanup, it keeps its timer, paused, and resumes when it comes back.
    int fires = 0;
    leaf->schedule([&](float) { ++fires; }, "t", 0.5f);
    h.advance(0.25);
    branch->removeFromParentAndCleanup(false);
    EXPECT_FALSE(leaf->isRunning());
    h.advance(2.0);
    EXPECT_EQ(fires, 0);
    scene->addChild(branch);
    h.advance(0.25);
    EXPECT_EQ(fires, 1);
}

struct RemovalCase {
    const char* name;
    bool fromUpdate;    // else from a timer
    bool removeParent;  // else the node removes itself
};

// A node whose update (or timer) takes itself or its parent out of the tree with cleanup.
struct SelfRemover : Node {
    // The test must set both pointers before the node runs or dies, since act and the destructor
    // write through them unchecked. They point at locals of the test that outlive the node.
    bool removeParent = false;
    int* calls = nullptr;
    bool* destroyed = nullptr;
    ~SelfRemover() override { *destroyed = true; }
    void update(float) override { act(); }
    void act() {
        ++*calls;
        // When the parent is the victim, this node stays its child and goes with it, so the
        // callback then runs inside a subtree that nothing else may own.
        Node* victim = removeParent ? getParent() : this;
        victim->removeFromParent();
        // Still alive until the callback returns: touching members is fine.
        setName("removed");
    }
};

// Each row gives the node a timer or update that acts, a second timer and an action, then checks
// that one removal ends them all.
TEST(Node, RemovalWithCleanupFromInsideItsOwnCallbacks) {
    constexpr RemovalCase cases[] = {
        {"timer removes itself", false, false},
        {"timer removes its parent", false, true},
        {"update removes itself", true, false},
        {"update removes its parent", true, true},
    };
    for (const auto& c : cases) {
        Harness h;
        auto* scene = h.runScene(Scene::create());
        int calls = 0;
        bool destroyed = false;
        {
            // The handles end with this block. From then on the tree owns both nodes, so removal
            // really can destroy them.
            auto parent = Node::create();
            auto node = engine::createWithInit<SelfRemover>();
            node->removeParent = c.removeParent;
            node->calls = &calls;
            node->destroyed = &destroyed;
            parent->addChild(node);
            scene->addChild(parent);
            if (c.fromUpdate) {
                node->scheduleUpdate();
            } else {
                // Captured raw, so the callback adds no handle of its own that could keep the node
                // alive.
                SelfRemover* raw = node.get();
                node->schedule([raw](float) { raw->act(); }, "t", 0.1f);
            }
            node->schedule([](float) {}, "other", 0.05f);
            // Lasts longer than the 1 s that follows, so a target count of 0 must come from the
            // cleanup and not from the action ending.
            node->runAction(ProbeAction::create(5.0f));
        }
        h.advance(1.0);
        EXPECT_EQ(calls, 1) << c.name;
        EXPECT_TRUE(destroyed) << c.name;
        EXPECT_EQ(h.director().getScheduler().timerCount(), 0u) << c.name;
        // The timer rows never schedule an update for the node and expect 1 as well, so that one
        // is the count without the node.
        EXPECT_EQ(h.director().getScheduler().updateCount(), 1u) << c.name;
        EXPECT_EQ(h.director().getActionManager().targetCount(), 0u) << c.name;
        EXPECT_EQ(scene->getChildrenCount(), c.removeParent ? 0u : 1u) << c.name;
    }
}

TEST(Node, DestructionStopsEverythingRegisteredForIt) {
    Harness h;
    auto* scene = h.runScene(Scene::create());
    int fires = 0;
    // Held outside the block so that its step count can still be read after the node has gone.
    auto action = ProbeAction::create(5.0f);
    {
        // One node on stage, dropped without cleanup; one never added anywhere.
        auto onStage = Node::create();
        scene->addChild(onStage);
        onStage->schedule([&](float) { ++fires; }, "t", 0.1f);
        onStage->scheduleUpdate();
        onStage->runAction(action);
        // Removal without cleanup leaves the registrations in place, as the target count of 2
        // below shows. Clearing them is therefore left to the node's destruction at the end of the
        // block.
        onStage->removeFromParentAndCleanup(false);
        auto offStage = Node::create();
        offStage->scheduleOnce([&](float) { ++fires; }, 0, "once");
        offStage->runAction(ProbeAction::create(1.0f));
        EXPECT_EQ(h.director().getActionManager().targetCount(), 2u);
    }
    // Long enough for about ten timer calls and for the delayed one, had either survived.
    h.advance(1.0);
    EXPECT_EQ(fires, 0);
    EXPECT_EQ(action->steps, 0);
    EXPECT_EQ(h.director().getScheduler().timerCount(), 0u);
    EXPECT_EQ(h.director().getScheduler().updateCount(), 1u);
    EXPECT_EQ(h.director().getActionManager().targetCount(), 0u);
}

// Timer and action must both stand still while paused and keep what they had counted. The action
// is at 0.3 / 2 = 0.15 when the pause starts and must still be there 10 s later.
TEST(Node, PausedSubtreeResumesExactlyWhereItStopped) {
    Harness h;
    auto* scene = h.runScene(Scene::create());
    auto layer = Node::create();
    auto sprite = Node::create();
    layer->addChild(sprite);
    scene->addChild(layer);
    int fires = 0;
    sprite->schedule([&](float) { ++fires; }, "t", 1.0f);
    auto action = ProbeAction::create(2.0f);
    sprite->runAction(action);
    h.advance(0.3);

    // A std::function because the lambda calls itself, which a variable declared auto couldn't do
    // in its own initialiser. It visits the node first and then its children, at any depth.
    std::function<void(Node*, bool)> setPaused = [&](Node* n, bool paused) {
        paused ? n->pause() : n->resume();
        for (const auto& c : n->getChildren())
            setPaused(c.get(), paused);
    };
    setPaused(layer.get(), true);
    h.advance(10.0);
    EXPECT_EQ(fires, 0);
    EXPECT_NEAR(action->progress, 0.15f, 1e-5f);
    setPaused(layer.get(), false);
    h.advance(0.69);  // 0.99 s of its own time
    EXPECT_EQ(fires, 0);
    // At 1/60 s a frame, 18 frames ran before the pause and 41 after it. This is the 60th: the 1 s
    // timer fires, and the 2 s action reaches 0.5.
    h.frames(1);
    EXPECT_EQ(fires, 1);
    EXPECT_NEAR(action->progress, 0.5f, 1e-5f);
}

}  // namespace
