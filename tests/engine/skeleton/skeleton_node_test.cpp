/*
 * Checks the scene node that owns a skeleton: how it gets its data, how it plays animations on the
 * director's clock, what it hands to the renderer and which box it reports. Nodes are mostly built
 * from the "chain" fixtures through SkeletonLoader, whose hooks are static and so shared by the
 * tests; a test that replaces one holds a LoaderHooksGuard from its first line. Time moves only
 * through Harness, and a node advances only while it is in the running scene. Drawing is checked
 * without a window, by letting the node visit a RecordingRenderer and reading back the triangles
 * and lines.
 */
#include "engine/skeleton/SkeletonNode.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "SkeletonFixtures.h"
#include "engine/base/Log.h"
#include "engine/scene/Scene.h"
#include "engine/skeleton/SkeletonJson.h"
#include "support/Harness.h"

using engine::Color4B;
using engine::Ptr;
using engine::Rect;
using engine::SkeletonData;
using engine::SkeletonLoader;
using engine::SkeletonNode;
using engine::Vec2;
using engine::VisitState;
using skeleton_test::fixture;
using skeleton_test::LoaderHooksGuard;
using skeleton_test::RecordingRenderer;
using testing_support::Harness;

namespace {

// Goes through whatever hooks are set at the time of the call, so two calls may share their data
// or not, depending on the data loader.
Ptr<SkeletonNode> chainNode() {
    return SkeletonNode::createWithFile(fixture("chain.json"), fixture("chain.atlas"), 1);
}

void expectNear(Vec2 actual, Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3);
    EXPECT_NEAR(actual.y, expected.y, 1e-3);
}

// Visits the node directly with a default VisitState, so it needs neither scene nor director. The
// node's own position and opacity still show in the recorded vertices.
RecordingRenderer drawn(SkeletonNode& node) {
    RecordingRenderer r;
    node.visit(r, VisitState{});
    return r;
}

// ---- Loading hooks ---------------------------------------------------------------------

TEST(SkeletonLoading, AReplacedDataLoaderDecidesWhetherToParse) {
    LoaderHooksGuard guard;
    Harness h;
    std::map<std::string, Ptr<SkeletonData>> cache;
    int parsed = 0;
    // The hook holds references to cache and parsed, so it must not be called once they have gone
    // out of scope.
    SkeletonLoader::setDataLoader(
        [&](const std::string& json, const std::string& atlas, float scale) {
            // operator[] puts in a null entry on the first request, and the reference lets the
            // parsed data be stored in that same entry. A repeated request finds it filled and
            // skips the parse. The key is the JSON path alone, which is enough here because the
            // atlas and scale do not vary.
            Ptr<SkeletonData>& slot = cache[json];
            if (!slot) {
                ++parsed;
                slot = SkeletonLoader::parse(json, atlas, scale);
            }
            return slot;
        });
    auto scene = engine::Scene::create();
    h.director().runWithScene(scene);
    Ptr<SkeletonNode> first = chainNode();
    scene->addChild(first);
    first->setAnimation(0, "idle", true);
    h.frames(10);
    Ptr<SkeletonNode> second = chainNode();
    EXPECT_EQ(parsed, 1);
    EXPECT_EQ(first->getSkeletonData(), second->getSkeletonData());

    // The first node goes; the data it was built from stays with its owner.
    scene->removeChild(first);
    // Drops the test's own reference after the scene has let go of the node. The cache and the
    // second node still hold the data.
    first.reset();
    scene->addChild(second);
    second->setAnimation(0, "idle", true);
    h.frames(30);
    // Thirty frames are half a second, and "idle" turns 20 degrees per second, hence +10. The ten
    // frames played by the first node do not show, so pose and playing time belong to the node and
    // not to the shared data.
    EXPECT_NEAR(second->findBone("lower")->getRotation(), -90 + 10, 1e-3);
    // One reference from the cache and at least one from the second node.
    EXPECT_GE(cache.begin()->second->referenceCount(), 2);

    // The default loader parses every time.
    SkeletonLoader::setDataLoader({});
    // Both temporary nodes live until the end of the comparison, so the two data objects exist at
    // once and cannot happen to share an address.
    EXPECT_NE(chainNode()->getSkeletonData(), chainNode()->getSkeletonData());
}

TEST(SkeletonLoading, FilesAndPageImagesComeThroughTheirHooks) {
    LoaderHooksGuard guard;
    std::vector<std::string> reads, images;
    SkeletonLoader::setFileReader([&](const std::string& path) -> std::optional<std::string> {
        reads.push_back(path);
        // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole path is taken as
        // the name. The "pack/" directory is thus only a label that shows which paths were
        // requested.
        const std::string name = path.substr(path.rfind('/') + 1);
        return SkeletonLoader::readFileFromDisk(fixture(name));
    });
    std::vector<Ptr<engine::Texture>> made;
    SkeletonLoader::setTextureLoader([&](const std::string& path) {
        images.push_back(path);
        // Four pixels of four bytes make the 16 bytes. Keeping the textures in made lets their
        // addresses be compared with the recorded ones below.
        made.push_back(
            engine::Texture::createFromPixels(2, 2, std::vector<uint8_t>(16, 255), path));
        return made.back();
    });
    Ptr<SkeletonNode> node = SkeletonNode::createWithFile("pack/chain.json", "pack/chain.atlas");
    ASSERT_TRUE(node->hasSkeleton());
    // The atlas is read before the JSON. Page names are resolved against the directory of the
    // atlas, and the images are requested in page order.
    EXPECT_EQ(reads, (std::vector<std::string>{"pack/chain.atlas", "pack/chain.json"}));
    EXPECT_EQ(images, (std::vector<std::string>{"pack/chain.png", "pack/chain2.png"}));
    RecordingRenderer r = drawn(*node);
    ASSERT_FALSE(r.triangles.empty());
    // Body, drawn first, lies on the first page and the tail, drawn last, on the second.
    EXPECT_EQ(r.triangles.front().texture, made[0].get());
    EXPECT_EQ(r.triangles.back().texture, made[1].get());
}

struct BadFiles {
    const char* json;
    const char* atlas;
    const char* logged;  // fragment of the log line
};

class UnloadableFiles : public ::testing::TestWithParam<BadFiles> {};

TEST_P(UnloadableFiles, GiveAnEmptyNodeThatDoesNothing) {
    Harness h;
    engine::LogCapture log;
    Ptr<SkeletonNode> node =
        SkeletonNode::createWithFile(fixture(GetParam().json), fixture(GetParam().atlas));
    // The node itself is not null even when loading fails; callers tell the difference by
    // hasSkeleton().
    ASSERT_TRUE(node);
    EXPECT_TRUE(log.contains(GetParam().logged)) << (log.lines().empty() ? "" : log.lines()[0]);
    EXPECT_FALSE(node->hasSkeleton());
    EXPECT_EQ(node->findBone("root"), nullptr);
    EXPECT_EQ(node->getSlotCount(), 0u);
    // Removes the loader's lines, so the comparison below sees only what setAnimation logs.
    log.clear();
    // Without a skeleton there is no track entry, so a caller that sets listeners on the result
    // has to check for null.
    EXPECT_EQ(node->setAnimation(0, "idle", true), nullptr);
    // What follows the loader's line names the skeleton, so it leads back to the reason.
    EXPECT_EQ(log.lines("skeleton"),
              std::vector<std::string>{fixture(GetParam().json) +
                                       " (not loaded): no animation named \"idle\""});
    EXPECT_TRUE(node->getAnimationList().empty());
    node->setPosition(5, 6);
    EXPECT_EQ(node->getBoundingBox(), Rect(5, 6, 0, 0));
    auto scene = engine::Scene::create();
    h.director().runWithScene(scene);
    scene->addChild(node);
    h.frames(3);
    EXPECT_TRUE(drawn(*node).triangles.empty());
}

// Either file can spoil the load: an atlas that is missing or malformed leaves the node as empty
// as unusable JSON does, and the log names the file at fault.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnloadableFiles,
    ::testing::Values(BadFiles{"missing.json", "chain.atlas", "missing.json: cannot be read"},
                      BadFiles{"chain.json", "missing.atlas", "missing.atlas: cannot be read"},
                      BadFiles{"truncated.json", "chain.atlas", "truncated.json: not valid JSON"},
                      BadFiles{"chain.json", "malformed.atlas", "malformed.atlas: line 4"}));

// ---- Playing on the director's clock ---------------------------------------------------

TEST(SkeletonNode, AnimatesOnStageAtItsTimeScale) {
    Harness h;
    auto scene = engine::Scene::create();
    h.director().runWithScene(scene);
    Ptr<SkeletonNode> node = chainNode();
    node->setAnimation(1, "idle", true);  // 20 degrees per second on "lower"
    node->setTimeScale(0.5f);
    h.frames(30);  // off stage: nothing moves
    EXPECT_FLOAT_EQ(node->findBone("lower")->getRotation(), -90);

    scene->addChild(node);
    // One second at time scale 0.5 is half a second of animation: 20 * 0.5 = 10 degrees.
    h.advance(1.0);
    engine::Bone* lower = node->findBone("lower");
    EXPECT_NEAR(lower->getRotation(), -90 + 10, 1e-3);
    // The parent's 90 plus the local -80 give 10. The bone turns about its own origin, so its
    // world position stays at (10, 70).
    EXPECT_NEAR(lower->getWorldRotationX(), 10, 1e-3);
    EXPECT_NEAR(lower->getWorldX(), 10, 1e-4);
    EXPECT_NEAR(lower->getWorldY(), 70, 1e-4);
    EXPECT_NEAR(lower->getScaleX(), 2, 1e-6);
    EXPECT_EQ(node->findBone("nose"), nullptr);

    // A one-shot expression reports its end to the game, which goes back to resting.
    bool finished = false;
    // Set on track 1 again, so it takes the place of "idle" there; the addAnimation below queues
    // "idle" to follow on that track.
    engine::TrackEntry* blink = node->setAnimation(1, "blink", false);
    blink->setCompleteListener([&](engine::TrackEntry&) { finished = true; });
    node->addAnimation(1, "idle", true);
    h.advance(0.9);  // 0.45 s of animation time
    EXPECT_FALSE(finished);
    // The total is now 1.1 s, or 0.55 s of animation time, past the 0.5 s of "blink". The listener
    // has run and the queued "idle" is current.
    h.advance(0.2);
    EXPECT_TRUE(finished);
    EXPECT_EQ(node->getCurrent(1)->getAnimationName(), "idle");
}

TEST(SkeletonNode, ListsAnimationsWithDurationsAndSlotsByIndex) {
    Ptr<SkeletonNode> node = chainNode();
    // The list keeps a fixed order. A duration is the time of the last key, so "tailless", which
    // is keyed at 0 only, has length 0.
    const std::vector<std::pair<std::string, float>> expected = {
        {"curves", 3}, {"blink", 0.5f}, {"idle", 1}, {"fade", 1}, {"tailless", 0}};
    EXPECT_EQ(node->getAnimationList(), expected);
    ASSERT_EQ(node->getSlotCount(), 5u);
    EXPECT_EQ(node->getSlot(1)->getName(), "Body_B");
    EXPECT_EQ(node->findSlot("Body_B"), node->getSlot(1));
    EXPECT_EQ(node->getSlot(5), nullptr);
    EXPECT_EQ(node->findSlot("Legs"), nullptr);
}

// ---- Drawing ---------------------------------------------------------------------------

TEST(SkeletonNode, DrawsSlotsInOrderWithColoursBlendsAndPages) {
    LoaderHooksGuard guard;
    SkeletonLoader::setTextureLoader([](const std::string& path) {  // one texture per page
        return engine::Texture::createFromPixels(1, 1, {255, 255, 255, 255}, path);
    });
    Ptr<SkeletonNode> node = chainNode();
    node->setPosition(100, 50);
    node->setOpacity(128);
    RecordingRenderer r = drawn(*node);
    // Body and Body_B share page and blend; head is additive; eyes back to normal; the tail
    // mesh is on the second page.
    ASSERT_EQ(r.triangles.size(), 4u);
    // Neighbouring slots with the same page and blend are joined in one batch: two quads make 8
    // vertices, and the indices of the second are shifted by 4. A change of either page or blend
    // starts a new batch, hence four in all.
    EXPECT_EQ(r.triangles[0].vertices.size(), 8u);
    EXPECT_EQ(r.triangles[0].indices, (std::vector<uint16_t>{0, 1, 2, 2, 3, 0, 4, 5, 6, 6, 7, 4}));
    EXPECT_EQ(r.triangles[1].blend, engine::BlendFunc::additive());
    EXPECT_EQ(r.triangles[2].blend, engine::BlendFunc::alphaNonPremultiplied());
    EXPECT_EQ(r.triangles[3].vertices.size(), 4u);
    EXPECT_EQ(r.triangles[3].texture->getName(), fixture("chain2.png"));

    // Body: upright 20 x 50 from (0, 20) in skeleton space, moved by the node's position.
    const auto& body = r.triangles[0].vertices;
    expectNear(body[0].position, Vec2(100, 70));   // bottom-left
    expectNear(body[2].position, Vec2(120, 120));  // top-right
    EXPECT_FLOAT_EQ(body[0].texCoord.x, 0);
    EXPECT_FLOAT_EQ(body[0].texCoord.y, 50.0f / 128);
    EXPECT_EQ(body[0].color, Color4B(255, 255, 255, 128));  // node opacity
    // Slot alpha 0x80 is 128 and so is the node's opacity: 128 * 128 / 255 is about 64. The red
    // stays at 255 because this atlas is not premultiplied.
    EXPECT_EQ(body[4].color, Color4B(255, 0, 0, 64));       // slot colour ff000080 too

    // The trimmed region sits inside its original rectangle.
    const auto& eyes = r.triangles[2].vertices;
    expectNear(eyes[0].position, Vec2(100 + 10, 50 + 68));
    expectNear(eyes[2].position, Vec2(100 + 70, 50 + 80));

    node->setDebugBonesEnabled(true);
    // A bone with length is one line of two end points and a cross is two lines of four, so the
    // total is 4 + 8 = 12.
    EXPECT_EQ(drawn(*node).lines.size(), 2u * 2 + 4 * 2);  // two bones with length, two crosses
}

struct BlendCase {
    const char* blend;
    bool premultiplied;
    engine::BlendFunc expected;
    Color4B color;  // of a slot tinted 80808080
};

class BlendModes : public ::testing::TestWithParam<BlendCase> {};

TEST_P(BlendModes, MapToBlendFunctionsAndPremultiplyTheTint) {
    // Text for both the skeleton and the atlas is put together in memory, and createWithData takes
    // the finished data, so no file is involved. Only the blend name and the pma flag vary.
    const BlendCase& c = GetParam();
    const std::string json =
        std::string(R"({"bones":[{"name":"root"}],"slots":[{"name":"s","bone":"root",)") +
        R"("attachment":"r","color":"80808080","blend":")" + c.blend +
        R"("}],"skins":{"default":{"s":{"r":{"width":4,"height":4}}}}})";
    const std::string atlas = std::string("p.png\nsize: 8,8\npma: ") +
                              (c.premultiplied ? "true" : "false") + "\nr\n  bounds: 0,0,4,4\n";
    Ptr<SkeletonNode> node = SkeletonNode::createWithData(engine::readSkeletonJson(
        json, "blend.json", engine::Atlas::parse(atlas, "blend.atlas", "", {})));
    RecordingRenderer r = drawn(*node);
    ASSERT_EQ(r.triangles.size(), 1u);
    EXPECT_EQ(r.triangles[0].blend, c.expected);
    EXPECT_EQ(r.triangles[0].vertices[0].color, c.color);
}

using engine::BlendFactor;
// Premultiplying scales the colour channels by alpha and leaves alpha alone: 128 * 128 / 255 is
// about 64.
constexpr Color4B kStraight{128, 128, 128, 128}, kPremultiplied{64, 64, 64, 128};
// With premultiplied pages the source factor is One, because the colours already carry their
// alpha; using SrcAlpha there would apply it twice.
INSTANTIATE_TEST_SUITE_P(
    Cases, BlendModes,
    ::testing::Values(
        BlendCase{"normal", false, engine::BlendFunc::alphaNonPremultiplied(), kStraight},
        BlendCase{"normal", true, engine::BlendFunc::alphaPremultiplied(), kPremultiplied},
        BlendCase{"additive", false, {BlendFactor::SrcAlpha, BlendFactor::One}, kStraight},
        BlendCase{"additive", true, {BlendFactor::One, BlendFactor::One}, kPremultiplied},
        BlendCase{
            "multiply", false, {BlendFactor::DstColor, BlendFactor::OneMinusSrcAlpha}, kStraight},
        BlendCase{
            "screen", true, {BlendFactor::One, BlendFactor::OneMinusSrcColor}, kPremultiplied}));

TEST(SkeletonNode, ASlotWithAlphaZeroIsNotDrawnButStillAnimates) {
    Harness h;
    auto scene = engine::Scene::create();
    h.director().runWithScene(scene);
    Ptr<SkeletonNode> node = chainNode();
    scene->addChild(node);
    // Counted while every slot is still visible, as the measure for the check below.
    const size_t all = drawn(*node).vertexCount();
    engine::Slot* head = node->findSlot("head");
    // getColor is copied, changed and handed back through setColor; changing the copy alone would
    // not reach the slot.
    engine::Color4F c = head->getColor();
    c.a = 0;
    head->setColor(c);
    node->setAnimation(0, "idle", true);
    h.frames(30);
    // The head is a single quad, so hiding it takes away exactly four vertices.
    EXPECT_EQ(drawn(*node).vertexCount(), all - 4);
    EXPECT_EQ(head->getColor().a, 0);  // animations that do not key it leave it hidden
    EXPECT_NEAR(head->getBone().getRotation(), -90 + 10, 1e-3);
}

TEST(SkeletonNode, SlotKeysOfAStoppedAnimationRevertButLaterChangesStand) {
    Harness h;
    auto scene = engine::Scene::create();
    h.director().runWithScene(scene);
    Ptr<SkeletonNode> node = chainNode();
    scene->addChild(node);
    engine::Slot* eyes = node->findSlot("eyes");
    engine::Slot* body = node->findSlot("Body");
    node->setAnimation(0, "blink", false);
    h.advance(0.3);
    EXPECT_EQ(eyes->getAttachment()->name(), "eyes-closed");
    // At 0.3 s the eyes are between the closing key and the one at which they open, so nothing but
    // the clearing can have opened them.
    node->clearTracks();  // mid-blink: the eyes open again, the bones stay
    EXPECT_EQ(eyes->getAttachment()->name(), "eyes-open");
    const float rotation = node->findBone("lower")->getRotation();
    h.advance(0.5);
    // With no track left, another half second on stage changes nothing.
    EXPECT_FLOAT_EQ(node->findBone("lower")->getRotation(), rotation);

    // Fading the body, then hiding it by hand once the fade is cleared: it stays hidden.
    node->setAnimation(0, "fade", false);
    h.advance(0.5);
    // The clock moves in frames, so the fade is only near its middle; the tolerance covers about a
    // frame of difference.
    EXPECT_NEAR(body->getColor().a, 0.5f, 0.02f);
    node->clearTracks();
    engine::Color4F c = body->getColor();
    // Clearing has put the faded alpha back to 1. The value set by hand after this must survive
    // "idle", which has no keys for it.
    EXPECT_FLOAT_EQ(c.a, 1);
    c.a = 0;
    body->setColor(c);
    node->setAnimation(0, "idle", true);
    h.advance(0.5);
    EXPECT_EQ(body->getColor().a, 0);
}

// ---- Bounding box ----------------------------------------------------------------------

struct BoxCase {
    const char* name;
    std::vector<const char*> hidden;  // slots given alpha 0
    float scaleX;
    Rect expected;
};

void PrintTo(const BoxCase& c, std::ostream* os) {
    *os << c.name;
}

class BoundingBoxes : public ::testing::TestWithParam<BoxCase> {};

// In skeleton space the setup pose covers x 0..70 and y -6..80 (the tail mesh reaches down
// to -6, the body starts at y 20).
TEST_P(BoundingBoxes, CoverWhatIsDrawnInTheParentsSpace) {
    const BoxCase& c = GetParam();
    Ptr<SkeletonNode> node = chainNode();
    node->setPosition(100, 50);
    node->setScaleX(c.scaleX);
    node->setVisible(false);  // a hidden node keeps its box
    for (const char* s : c.hidden) {
        // findSlot is used without a check, so the names listed in a case have to exist in the
        // fixture.
        engine::Color4F col = node->findSlot(s)->getColor();
        col.a = 0;
        node->findSlot(s)->setColor(col);
    }
    const Rect box = node->getBoundingBox();
    EXPECT_NEAR(box.origin.x, c.expected.origin.x, 1e-3);
    EXPECT_NEAR(box.origin.y, c.expected.origin.y, 1e-3);
    EXPECT_NEAR(box.size.width, c.expected.size.width, 1e-3);
    EXPECT_NEAR(box.size.height, c.expected.size.height, 1e-3);
}

// The box is scaled and then moved by (100, 50): y from -6 to 80 becomes 44 to 130, so 86 high.
// Mirroring turns x 0..70 into -70..0, hence an origin of 30 with the width still positive; scale
// 2 gives a width of 140. Without the tail the lowest point is 20, which gives y = 70 and height
// 60.
INSTANTIATE_TEST_SUITE_P(Cases, BoundingBoxes,
                         ::testing::Values(BoxCase{"setup pose", {}, 1, Rect(100, 44, 70, 86)},
                                           BoxCase{
                                               "tail hidden", {"tail"}, 1, Rect(100, 70, 70, 60)},
                                           BoxCase{"mirrored", {}, -1, Rect(30, 44, 70, 86)},
                                           BoxCase{"scaled", {}, 2, Rect(100, 44, 140, 86)},
                                           BoxCase{"all hidden: zero size at the position",
                                                   {"Body", "Body_B", "head", "eyes", "tail"},
                                                   1,
                                                   Rect(100, 50, 0, 0)}),
                         [](const auto& p) { return std::to_string(p.index); });

}  // namespace
