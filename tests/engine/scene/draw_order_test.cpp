/*
 * Builds small trees of labelled probe nodes under a running scene, steps one frame and compares
 * what the recording renderer received. Labels and records come in submission order, which follows
 * the tree and local z; a separate view of the same records gives the order after global z is
 * applied. The fixture ties scene, director and renderer together, so a test only adds nodes and
 * asks for a frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "support/Harness.h"
#include "support/Probes.h"
#include "support/RecordingRenderer.h"

using engine::Ptr;
using engine::Scene;
using testing_support::DrawRecord;
using testing_support::Harness;
using testing_support::ProbeNode;
using testing_support::RecordingRenderer;

namespace {

using Labels = std::vector<std::string>;

// The tree keeps the node alive once the local handle goes, so the returned pointer is good only
// while the node stays attached.
ProbeNode* add(engine::Node* parent, const std::string& name, int z = 0) {
    auto n = ProbeNode::create(name);
    parent->addChild(n, z);
    return n.get();
}

struct DrawFixture {
    RecordingRenderer renderer;  // outlives the director that draws into it
    Harness h;
    Scene* scene;
    DrawFixture() : scene(h.runScene(Scene::create())) { h.director().setRenderer(&renderer); }
    // Labels cover this frame alone: the first test's second call expects four, not eleven.
    Labels frame() {
        h.frames(1);
        return renderer.labels();
    }
};

TEST(DrawOrder, NegativeZFirstThenTheParentThenTheRest) {
    DrawFixture f;
    ProbeNode* root = add(f.scene, "root");
    add(root, "z0 first");
    ProbeNode* back = add(root, "z-1", -1);
    add(root, "z2", 2);
    add(root, "z0 second");
    add(back, "under z-1", -2);
    add(back, "over z-1", 3);
    EXPECT_EQ(f.frame(),
              (Labels{"under z-1", "z-1", "over z-1", "root", "z0 first", "z0 second", "z2"}));

    // A re-ordered child draws last of its z; a hidden one takes its subtree with it.
    root->reorderChild(root->getChildByName("z0 first"), 0);
    back->setVisible(false);
    EXPECT_EQ(f.frame(), (Labels{"root", "z0 second", "z0 first", "z2"}));
}

TEST(DrawOrder, GlobalZOrdersAboveTheTreeOrder) {
    DrawFixture f;
    ProbeNode* panel = add(f.scene, "panel");
    ProbeNode* popup = add(panel, "popup");
    popup->setGlobalZOrder(500);
    add(f.scene, "later sibling");
    add(popup, "popup child");  // global z is not inherited

    // Bound before drawing, so the assertions rely on this reference showing records added later.
    const auto& submitted = f.renderer.records();
    f.frame();
    ASSERT_EQ(submitted.size(), 4u);
    EXPECT_EQ(f.renderer.labels(), (Labels{"panel", "popup", "popup child", "later sibling"}));
    EXPECT_EQ(submitted[1].globalZ, 500);
    EXPECT_EQ(RecordingRenderer::labelsOf(f.renderer.inDrawOrder()),
              (Labels{"panel", "popup child", "later sibling", "popup"}));
}

TEST(DrawOrder, DrawsCarryWorldCornersAndDisplayedColour) {
    DrawFixture f;
    ProbeNode* parent = add(f.scene, "parent");
    parent->setPosition(100, 100);
    parent->setScale(2);
    parent->setOpacity(102);
    parent->setCascadeOpacityEnabled(true);
    ProbeNode* child = add(parent, "child");
    child->setPosition(5, 0);
    child->setColor({255, 0, 0});
    f.frame();
    // Record 0 is the parent's. The child's origin lands at 100 + 2 * 5 = 110, and its opacity is
    // 255 * 102 / 255 = 102.
    const DrawRecord& r = f.renderer.records()[1];
    ASSERT_EQ(r.label, "child");
    ASSERT_EQ(r.vertices.size(), 4u);
    EXPECT_EQ(r.vertices[0].position, engine::Vec2(110, 100));
    EXPECT_EQ(r.vertices[3].position, engine::Vec2(130, 120));
    EXPECT_EQ(r.vertices[0].color, engine::Color4B(255, 0, 0, 102));
}

}  // namespace
