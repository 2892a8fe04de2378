/*
 * Checks how skeleton JSON text becomes a SkeletonData and how a Skeleton built from it poses its
 * bones, slots and meshes. A test typically hands a literal or a fixture's text to
 * readSkeletonJson, builds a Skeleton from the result, applies an animation at a chosen time and
 * compares the pose with numbers worked out by hand. Parameterised suites run one body over
 * inheritance modes, over the same curve in several file layouts, and over faulty files. Faulty
 * files are judged by whether data comes back and by what LogCapture recorded, so the capture has
 * to exist before the reader is called.
 */
#include "engine/skeleton/SkeletonJson.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "SkeletonFixtures.h"
#include "engine/base/Log.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonLoader.h"
#include "support/SyntheticSkeleton.h"

using engine::Bone;
using engine::LogCapture;
using engine::Ptr;
using engine::readSkeletonJson;
using engine::Skeleton;
using engine::SkeletonData;
using engine::SkeletonLoader;
using skeleton_test::fixture;

namespace {

// An unreadable file becomes empty text, which the reader refuses, so in loadChain a missing
// fixture ends as null data.
std::string fileText(const std::string& name) {
    return SkeletonLoader::readFile(fixture(name)).value_or("");
}

// The scale goes to the JSON reader alone; the atlas is loaded the same way whatever its value.
// The second argument is the name that the reader puts in its log lines.
Ptr<SkeletonData> loadChain(float scale = 1) {
    return readSkeletonJson(fileText("chain.json"), "chain.json",
                            SkeletonLoader::loadAtlas(fixture("chain.atlas")), scale);
}

/// Normalises an angle to (-180, 180].
float angle(float deg) {
    // fmod keeps the sign of its input, so the remainder lies strictly between -360 and 360 and
    // one correction is enough: 270 becomes -90, -190 becomes 170, and -180 becomes 180.
    float a = std::fmod(deg, 360.0f);
    if (a <= -180) a += 360;
    if (a > 180) a -= 360;
    return a;
}

// ---- Setup pose and world transforms ---------------------------------------------------

struct WorldCase {
    // Positions are for load scale 1 and the test multiplies them; rotation (in degrees) and the
    // two scales hold for any load scale, because loading at 2 enlarges the rig without turning or
    // stretching it. At load scale 2, "upper" is expected at (20, 40), still turned by 90.
    const char* bone;
    float x, y, rotation, scaleX, scaleY;
};

TEST(SkeletonSetupPose, ChainWorldTransforms) {
    // Offsets follow the parent's axes: "lower" starts 50 along the X axis of "upper", which
    // points up after the 90 degree turn, so (10, 20) leads to (10, 70).
    const WorldCase cases[] = {
        {"root", 0, 0, 0, 1, 1},
        {"upper", 10, 20, 90, 1, 1},
        {"lower", 10, 70, 0, 2, 1},  // rotated back by -90 and stretched along its axis
        {"free", 10, 30, 0, 1, 1},   // takes only its parent's translation
    };
    for (float scale : {1.0f, 2.0f}) {
        Ptr<SkeletonData> data = loadChain(scale);
        ASSERT_TRUE(data);
        // World values are read straight after construction, with no call to updateWorldTransform,
        // so the constructor has to leave the setup pose fully computed.
        Skeleton skeleton(data);
        for (const WorldCase& c : cases) {
            SCOPED_TRACE(std::string(c.bone) + " at load scale " + std::to_string(scale));
            Bone* b = skeleton.findBone(c.bone);
            ASSERT_TRUE(b);
            EXPECT_NEAR(b->getWorldX(), c.x * scale, 1e-4);
            EXPECT_NEAR(b->getWorldY(), c.y * scale, 1e-4);
            EXPECT_NEAR(angle(b->getWorldRotationX()), c.rotation, 1e-3);
            EXPECT_NEAR(b->getWorldScaleX(), c.scaleX, 1e-5);
            EXPECT_NEAR(b->getWorldScaleY(), c.scaleY, 1e-5);
        }
    }
}

struct ModeCase {
    const char* name;
    const char* childMembers;  // inheritance members of the child bone
    float parentRotation, parentScaleX, parentScaleY;
    // Read as columns: (a, c) is the child's X axis and (b, d) its Y axis in world space. For a
    // parent turned 90 degrees with scaleX 2, a = 2 cos 90 = 0 and c = 2 sin 90 = 2, while b = -1
    // and d = 0, which is the row expected for "normal".
    float a, b, c, d;  // expected world matrix of the child
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// the struct. Without it a failing case would be printed as raw bytes.
void PrintTo(const ModeCase& c, std::ostream* os) {
    *os << c.name;
}

class InheritanceModes : public ::testing::TestWithParam<ModeCase> {};

// The child has no rotation or scale of its own, so its matrix is exactly what the mode lets
// through. With noRotationOrReflection the parent's doubled axis still points up, so the stretch
// lands on the child's upright Y axis and gives 1, 0, 0, 2. With noScale the turn stays and the
// stretch goes: 0, -1, 1, 0. For the mirrored parent (scaleY -1), noScale keeps the flip as d =
// -1, and the two modes without reflection give d = 1.
TEST_P(InheritanceModes, ChildWorldMatrix) {
    const ModeCase& c = GetParam();
    // childMembers is pasted into the child's object as it stands, so it has to be one or more
    // complete members without a trailing comma. The root keeps its defaults, which makes the
    // parent's local values its world values too.
    const std::string json = std::string(R"({"bones":[{"name":"root"},)") +
                             R"({"name":"parent","parent":"root","rotation":)" +
                             std::to_string(c.parentRotation) +
                             ",\"scaleX\":" + std::to_string(c.parentScaleX) +
                             ",\"scaleY\":" + std::to_string(c.parentScaleY) + "}," +
                             R"({"name":"child","parent":"parent",)" + c.childMembers + "}]}";
    Ptr<SkeletonData> data = readSkeletonJson(json, "modes.json", nullptr);
    ASSERT_TRUE(data);
    Skeleton skeleton(data);
    const Bone& child = *skeleton.findBone("child");
    EXPECT_NEAR(child.getA(), c.a, 1e-5);
    EXPECT_NEAR(child.getB(), c.b, 1e-5);
    EXPECT_NEAR(child.getC(), c.c, 1e-5);
    EXPECT_NEAR(child.getD(), c.d, 1e-5);
}

// A parent turned 90 degrees and stretched twice along its own X axis, and a mirrored one.
INSTANTIATE_TEST_SUITE_P(
    Cases, InheritanceModes,
    ::testing::Values(
        ModeCase{"normal", R"("transform":"normal")", 90, 2, 1, 0, -1, 2, 0},
        ModeCase{"onlyTranslation", R"("transform":"onlyTranslation")", 90, 2, 1, 1, 0, 0, 1},
        ModeCase{"noRotationOrReflection", R"("transform":"noRotationOrReflection")", 90, 2, 1, 1,
                 0, 0, 2},
        ModeCase{"noScale", R"("transform":"noScale")", 90, 2, 1, 0, -1, 1, 0},
        ModeCase{"noScaleOrReflection", R"("transform":"noScaleOrReflection")", 90, 2, 1, 0, -1, 1,
                 0},
        ModeCase{"noScale, mirrored", R"("transform":"noScale")", 0, 1, -1, 1, 0, 0, -1},
        ModeCase{"noScaleOrReflection, mirrored", R"("transform":"noScaleOrReflection")", 0, 1, -1,
                 1, 0, 0, 1},
        ModeCase{"noRotationOrReflection, mirrored", R"("transform":"noRotationOrReflection")", 0,
                 1, -1, 1, 0, 0, 1},
        ModeCase{"old flag: no scale", R"("inheritScale":false)", 90, 2, 1, 0, -1, 1, 0},
        ModeCase{"old flags: neither", R"("inheritScale":false,"inheritRotation":false)", 90, 2, 1,
                 1, 0, 0, 1}),
    [](const auto& p) { return std::to_string(p.index); });

// ---- Timelines -------------------------------------------------------------------------

/// The normalised Bezier (0,0), (x1,y1), (x2,y2), (1,1) at x = p, by bisection.
float bezierAt(float p, float x1, float y1, float x2, float y2) {
    // One coordinate of a cubic that runs from 0 to 1: the term of the first end point is zero and
    // drops out, and that of the last is s cubed. It serves for x with (x1, x2) and for y with
    // (y1, y2).
    auto b = [](float s, float c1, float c2) {
        const float u = 1 - s;
        return 3 * u * u * s * c1 + 3 * u * s * s * c2 + s * s * s;
    };
    // The curve gives x from the parameter s, so s has to be searched for. Halving works because x
    // does not fall while x1 and x2 lie within 0 to 1; sixty rounds go past what a float can
    // resolve. For (0.25, 0), (0.75, 1) and p = 0.25 the search ends near s = 0.27, where y is
    // about 0.18; at p = 0.5 both s and y are 0.5.
    float lo = 0, hi = 1;
    for (int i = 0; i < 60; ++i) {
        const float mid = (lo + hi) / 2;
        (b(mid, x1, x2) < p ? lo : hi) = mid;
    }
    return b((lo + hi) / 2, y1, y2);
}

TEST(Timelines, RotateSampledWithLinearSteppedAndBezierCurves) {
    Ptr<SkeletonData> data = loadChain();
    Skeleton skeleton(data);
    const engine::SkeletonAnimation* curves = data->findAnimation("curves");
    ASSERT_TRUE(curves);
    EXPECT_FLOAT_EQ(curves->duration(), 3.0f);
    struct Sample {
        float time, angle;
        // Linear and stepped samples must be nearly exact. The two Bezier samples away from the
        // middle get 0.3 degrees, which leaves room for a curve that is evaluated approximately.
        float tolerance;
    };
    // Angles are relative to the setup pose, so 45 here means -45 on "lower", whose setup rotation
    // is -90. A key takes over exactly at its own time: 1.99 still gives 90 and 2.0 already gives
    // 0.
    const Sample samples[] = {
        {0.0f, 0, 1e-4f},
        {0.5f, 45, 1e-4f},  // linear
        {1.0f, 90, 1e-4f},
        {1.5f, 90, 1e-4f},
        {1.99f, 90, 1e-4f},  // stepped: hold
        {2.0f, 0, 1e-4f},
        {2.5f, 45, 1e-3f},  // Bezier, symmetric: halfway at half time
        {2.25f, 90 * bezierAt(0.25f, 0.25f, 0, 0.75f, 1), 0.3f},
        {2.75f, 90 * bezierAt(0.75f, 0.25f, 0, 0.75f, 1), 0.3f},
        {3.0f, 90, 1e-4f},
        {5.0f, 90, 1e-4f},  // after the last key: held
    };
    Bone& lower = *skeleton.findBone("lower");
    for (const Sample& s : samples) {
        // Going back to the setup pose keeps the samples independent of each other, so they may
        // jump back in time, as from 2.5 to 2.25.
        skeleton.setBonesToSetupPose();
        curves->apply(skeleton, s.time, 1, true);
        EXPECT_NEAR(lower.getRotation(), -90 + s.angle, s.tolerance) << "at " << s.time;
    }
    // Older files turn the short way: from 170 to -170 passes through 180, not 0.
    skeleton.setBonesToSetupPose();
    // The short way is a turn of +20, and half of it leads from 170 to 180. fabs accepts a result
    // that rounding has put just across the wrap, near -180.
    curves->apply(skeleton, 0.5f, 1, true);
    EXPECT_NEAR(std::fabs(angle(skeleton.findBone("free")->getRotation())), 180, 1e-3);
}

// The strings are JSON fragments pasted into one template: version is a bare member, skinsValue a
// complete value, and the keys complete objects. The rest of the text is the same for each case,
// so a different result can come only from the layout.
struct LayoutCase {
    const char* name;
    const char* version;     // the skeleton member, or empty
    const char* skinsValue;  // skins as an object or as an array
    const char* firstKey;    // rotate key at time 0 (value 0) to the key at 1 s (value 8)
    const char* secondKey;
};

void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << c.name;
}

class Layouts : public ::testing::TestWithParam<LayoutCase> {};

// The same ease-in-out curve from 0 to 8 degrees written in each generation's layout.
TEST_P(Layouts, SampleTheSameCurve) {
    const LayoutCase& c = GetParam();
    const std::string json =
        std::string(R"({"skeleton":{)") + c.version +
        R"(},"bones":[{"name":"root"}],"slots":[{"name":"s","bone":"root"}],)" + R"("skins":)" +
        c.skinsValue + R"(,"animations":{"a":{"bones":{"root":{"rotate":[)" + c.firstKey + "," +
        c.secondKey + "]}}}}}";
    LogCapture log;
    Ptr<SkeletonData> data = readSkeletonJson(json, "layout.json", nullptr);
    // The message is built when loading has failed, and the log may be empty even then, so front()
    // is guarded.
    ASSERT_TRUE(data) << (log.lines().empty() ? "" : log.lines().front());
    Skeleton skeleton(data);
    ASSERT_TRUE(data->findSkin("default"));
    // Slot 0 must offer "box" whichever way the skins were written. The attachment is created
    // although no atlas was given.
    EXPECT_TRUE(data->defaultSkin()->find(0, "box"));
    const engine::SkeletonAnimation& a = *data->findAnimation("a");
    EXPECT_FLOAT_EQ(a.duration(), 1.0f);
    for (float t : {0.25f, 0.5f, 0.75f}) {
        skeleton.setBonesToSetupPose();
        a.apply(skeleton, t, 1, true);
        // The root has no setup rotation, so the pose equals the key value: 8 * 0.18, about 1.46
        // degrees, at 0.25 s, and 4 degrees at 0.5 s.
        EXPECT_NEAR(skeleton.bones()[0].getRotation(), 8 * bezierAt(t, 0.25f, 0, 0.75f, 1), 0.03)
            << "at " << t;
    }
}

// The same skin in two shapes: here keyed by its name in an object, below as an array entry that
// carries its name beside its attachments.
constexpr const char* kSkinObject = R"({"default":{"s":{"box":{"width":2,"height":2}}}})";
constexpr const char* kSkinArray =
    R"([{"name":"default","attachments":{"s":{"box":{"width":2,"height":2}}}}])";

// Each case describes the normalised control points (0.25, 0) and (0.75, 1). The 3.7 form lists
// all four numbers. The 3.8 form gives 0.25 and c3 = 0.75 and leaves out c2 and c4, which then
// stand for 0 and 1. The 4.1 form is in seconds and key values, so its last number is 8 instead of
// 1; its times stay 0.25 and 0.75 because the keys are one second apart.
INSTANTIATE_TEST_SUITE_P(
    Generations, Layouts,
    ::testing::Values(
        LayoutCase{"3.7: curve array", R"("spine":"3.7.94")", kSkinObject,
                   R"({"time":0,"angle":0,"curve":[0.25,0,0.75,1]})", R"({"time":1,"angle":8})"},
        LayoutCase{"3.8: curve number and c3, time left out", R"("spine":"3.8.99")", kSkinArray,
                   R"({"angle":0,"curve":0.25,"c3":0.75})", R"({"time":1,"angle":8})"},
        LayoutCase{"4.1: absolute curve, value keys", R"("spine":"4.1.20")", kSkinArray,
                   R"({"value":0,"curve":[0.25,0,0.75,8]})", R"({"time":1,"value":8})"},
        LayoutCase{"no version: told by the value keys", R"("hash":"x")", kSkinArray,
                   R"({"value":0,"curve":[0.25,0,0.75,8]})", R"({"time":1,"value":8})"}),
    [](const auto& p) { return std::to_string(p.index); });

// Weighted vertices are written as an influence count, then bone index, x, y and weight for each
// influence, with x and y in that bone's space. v2 reads 2, then (0, 10) on the root and (0, 10)
// on "b", half each: 0.5 * (0, 10) + 0.5 * (10, 10) = (5, 10).
TEST(Timelines, WeightedMeshFollowsItsBonesAndDeformKeysMoveIt) {
    // v0 on the root, v1 on "b" (10 to the right), v2 half on each, 10 up.
    const char* json = R"({
      "bones": [{"name":"root"}, {"name":"b","parent":"root","x":10}],
      "slots": [{"name":"s","bone":"root","attachment":"m"}],
      "skins": {"default": {"s": {"m": {"type":"mesh",
          "uvs":[0,0, 1,0, 1,1], "triangles":[0,1,2],
          "vertices":[1, 0,0,0,1,  1, 1,0,0,1,  2, 0,0,10,0.5, 1,0,10,0.5]}}}},
      "animations": {"bend": {"deform": {"default": {"s": {"m": [
          {"time":0, "offset":2, "vertices":[1,1]}]}}}}}
    })";
    Ptr<SkeletonData> data = readSkeletonJson(json, "mesh.json", nullptr);
    ASSERT_TRUE(data);
    Skeleton skeleton(data);
    std::vector<engine::Vec2> v;
    skeleton.computeWorldVertices(skeleton.slots()[0], v);
    auto expectNear = [](engine::Vec2 a, engine::Vec2 b) {
        EXPECT_NEAR(a.x, b.x, 1e-4);
        EXPECT_NEAR(a.y, b.y, 1e-4);
    };
    ASSERT_EQ(v.size(), 3u);
    expectNear(v[0], {0, 0});
    expectNear(v[1], {10, 0});
    expectNear(v[2], {5, 10});
    // The deform offset counts x and y numbers over the influences, so 2 skips the single
    // influence of v0 and [1,1] lands on that of v1: (10 + 1, 0 + 1). No bone moves, so the world
    // transforms need no update before the vertices are computed again.
    data->findAnimation("bend")->apply(skeleton, 0, 1, true);
    skeleton.computeWorldVertices(skeleton.slots()[0], v);
    expectNear(v[1], {11, 1});  // the second influence, moved in its bone's space
    expectNear(v[2], {5, 10});
}

TEST(Timelines, SlotKeysAttachmentColourAndDrawOrder) {
    Ptr<SkeletonData> data = loadChain();
    Skeleton skeleton(data);
    engine::Slot& eyes = *skeleton.findSlot("eyes");
    const engine::SkeletonAnimation& blink = *data->findAnimation("blink");
    struct Key {
        float time;
        const char* attachment;
    };
    for (Key k : {Key{0.1f, "eyes-open"}, Key{0.2f, "eyes-closed"}, Key{0.45f, "eyes-open"}}) {
        blink.apply(skeleton, k.time, 1, true);
        ASSERT_TRUE(eyes.getAttachment());
        EXPECT_EQ(eyes.getAttachment()->name(), k.attachment) << "at " << k.time;
    }
    // At 0.2 the key asks for "eyes-closed", but with the last argument false the attachment set
    // by the previous apply, at 0.45, has to remain.
    blink.apply(skeleton, 0.2f, 1, false);  // while mixing out, attachments stay
    EXPECT_EQ(eyes.getAttachment()->name(), "eyes-open");

    data->findAnimation("fade")->apply(skeleton, 0.5f, 1, true);
    EXPECT_NEAR(skeleton.findSlot("Body")->getColor().a, 0.5f, 1e-5);

    data->findAnimation("tailless")->apply(skeleton, 0, 1, true);
    EXPECT_EQ(skeleton.findSlot("tail")->getAttachment(), nullptr);
    // The draw order is a list apart from the slots themselves. In the setup pose "tail" is drawn
    // last; this animation moves it to the front, and the others keep their order behind it.
    EXPECT_EQ(skeleton.drawOrder().front()->getName(), "tail");
    EXPECT_EQ(skeleton.drawOrder()[1]->getName(), "Body");
    EXPECT_EQ(skeleton.drawOrder().back()->getName(), "eyes");
}

TEST(SkeletonJson, AGeneratedRigLoadsEveryPieceWithoutComplaint) {
    testing_support::SyntheticRig rig;
    rig.animations = 3;
    LogCapture log;
    Ptr<SkeletonData> data = readSkeletonJson(
        testing_support::syntheticSkeletonJson(rig), "rig.json",
        engine::Atlas::parse(testing_support::syntheticAtlas(), "rig.atlas", "", {}));
    ASSERT_TRUE(data);
    // The streamed part is evaluated only when the check fails, and then there is at least one
    // record, so front() needs no guard here.
    EXPECT_TRUE(log.records().empty()) << log.lines().front();
    EXPECT_EQ(data->bones().size(), 40u);
    EXPECT_EQ(data->bones()[7].parent, 3);
    EXPECT_EQ(data->slots().size(), 40u);
    ASSERT_EQ(data->animations().size(), 3u);
    for (const auto& a : data->animations()) {
        EXPECT_FLOAT_EQ(a->duration(), 1.0f);
        // The exact count, 130 for each animation, shows up a timeline that was dropped or read
        // twice.
        EXPECT_EQ(a->timelines().size(), 40u * 3 + 10);
    }
    Skeleton skeleton(data);
    std::vector<engine::Vec2> v;
    skeleton.computeWorldVertices(skeleton.slots()[39], v);
    EXPECT_EQ(v.size(), 4u);
}

TEST(Timelines, TheNewerLayoutsSingleAxisAndColourTimelines) {
    // The first key of each timeline leaves out "time", which counts as 0.
    const char* json = R"({
      "skeleton": {"spine": "4.1.20"},
      "bones": [{"name":"root"}, {"name":"arm","parent":"root","rotation":30,"inherit":"onlyTranslation"}],
      "slots": [{"name":"a","bone":"arm"}, {"name":"b","bone":"arm","color":"ff0000ff"}],
      "animations": {"move": {
        "bones": {"arm": {"translatex": [{"value":0}, {"time":1,"value":10}],
                          "scaley": [{"value":1}, {"time":1,"value":3}]}},
        "slots": {"a": {"rgba": [{"color":"ffffffff"}, {"time":1,"color":"00000000"}]},
                  "b": {"alpha": [{"value":1}, {"time":1,"value":0}]}}}}
    })";
    Ptr<SkeletonData> data = readSkeletonJson(json, "new.json", nullptr, 2);
    ASSERT_TRUE(data);
    Skeleton skeleton(data);
    // Half way between its keys scaley gives (1 + 3) / 2 = 2. The load scale does not touch it,
    // since it is a factor and not a length.
    data->findAnimation("move")->apply(skeleton, 0.5f, 1, true);
    // apply changes the bones' local values; the world rotation read below takes them in only
    // through this call.
    skeleton.updateWorldTransform();
    const Bone& arm = *skeleton.findBone("arm");
    EXPECT_NEAR(arm.getX(), 10, 1e-5);  // 5, at load scale 2
    EXPECT_NEAR(arm.getScaleY(), 2, 1e-5);
    EXPECT_NEAR(arm.getWorldRotationX(), 30, 1e-4);  // its own rotation only
    const engine::Color4F a = skeleton.findSlot("a")->getColor();
    EXPECT_NEAR(a.r, 0.5f, 1e-5);
    EXPECT_NEAR(a.a, 0.5f, 1e-5);
    const engine::Color4F b = skeleton.findSlot("b")->getColor();
    EXPECT_FLOAT_EQ(b.r, 1);  // alpha keys leave the colour alone
    EXPECT_FLOAT_EQ(b.g, 0);
    EXPECT_NEAR(b.a, 0.5f, 1e-5);
}

TEST(Skins, SwitchingSwapsPlaceholdersAndLinkedMeshesBorrowTheirSource) {
    const char* json = R"({
      "skeleton": {"spine": "3.8.99"},
      "bones": [{"name":"root"}],
      "slots": [{"name":"hat","bone":"root","attachment":"hat"},
                {"name":"cloth","bone":"root","attachment":"cloth"}],
      "skins": [
        {"name":"default", "attachments": {
            "hat": {"hat": {"width":10,"height":10}},
            "cloth": {"cloth": {"type":"mesh","uvs":[0,0,1,0,1,1],"triangles":[0,1,2],
                                "vertices":[0,0,4,0,4,4]}}}},
        {"name":"red", "attachments": {
            "hat": {"hat": {"name":"red-hat","width":20,"height":10}},
            "cloth": {"cloth": {"type":"linkedmesh","parent":"cloth","path":"red-cloth"}}}}],
      "animations": {"wave": {"deform": {"default": {"cloth": {"cloth": [
          {"time":0,"vertices":[1,0]}]}}}}}
    })";
    Ptr<SkeletonData> data = readSkeletonJson(json, "skins.json", nullptr);
    ASSERT_TRUE(data);
    Skeleton skeleton(data);
    EXPECT_EQ(skeleton.findSlot("hat")->getAttachment()->name(), "hat");
    EXPECT_FALSE(skeleton.setSkin("blue"));
    // A skin is searched by placeholder, not by attachment name: both skins fill "hat" in the slot
    // "hat", and the attachment in "red" carries the name "red-hat".
    ASSERT_TRUE(skeleton.setSkin("red"));
    EXPECT_EQ(skeleton.findSlot("hat")->getAttachment()->name(), "red-hat");
    // The cast is unchecked, so a linked mesh has to be held as a MeshAttachment. Its path is its
    // own; its triangles, absent from its JSON, come from the mesh named as its parent.
    const auto& cloth =
        static_cast<const engine::MeshAttachment&>(*skeleton.findSlot("cloth")->getAttachment());
    EXPECT_EQ(cloth.path, "red-cloth");
    EXPECT_EQ(cloth.triangles, (std::vector<uint16_t>{0, 1, 2}));
    // The source's deform keys move the linked mesh too.
    data->findAnimation("wave")->apply(skeleton, 0, 1, true);
    // The keys are filed under the default skin's "cloth" while the slot shows the one from "red".
    // The pair [1,0] is added to the first vertex: (0, 0) becomes (1, 0).
    std::vector<engine::Vec2> v;
    skeleton.computeWorldVertices(*skeleton.findSlot("cloth"), v);
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v[0], engine::Vec2(1, 0));
    EXPECT_TRUE(skeleton.setSkin(""));  // back to the default skin
    EXPECT_EQ(skeleton.findSlot("hat")->getAttachment()->name(), "hat");
}

// ---- Bad files -------------------------------------------------------------------------

struct BadJson {
    const char* name;
    // Held as a string rather than a pointer because several cases are concatenated on the spot,
    // and a pointer into such a temporary would dangle.
    std::string json;
    bool loads;          // smaller faults drop a piece and keep the rest
    const char* reason;  // fragment of the (first) log line
};

void PrintTo(const BadJson& c, std::ostream* os) {
    *os << c.name;
}

class BadSkeletonFiles : public ::testing::TestWithParam<BadJson> {};

TEST_P(BadSkeletonFiles, AreLoggedWithTheFileAndTheReason) {
    const BadJson& c = GetParam();
    LogCapture log;
    Ptr<SkeletonData> data = readSkeletonJson(c.json, "bad.json", nullptr);
    EXPECT_EQ(static_cast<bool>(data), c.loads);
    // This has to stop the test, since records()[0] is read next. Only that first record is
    // examined, so the expected reason must be logged ahead of anything that follows from it.
    ASSERT_FALSE(log.records().empty());
    const std::string& line = log.records()[0].text;
    EXPECT_NE(line.find("bad.json"), std::string::npos) << line;
    EXPECT_NE(line.find(c.reason), std::string::npos) << line;
}

// An empty file may come as a view with no address at all (a reader handed nothing).
TEST(BadSkeletonFiles, AnEmptyViewWithoutAnAddressIsRefusedLikeAnEmptyText) {
    LogCapture log;
    // A default string_view has a null data pointer and length 0, unlike a view of "", which
    // points at a terminator. Both must end in the same message.
    EXPECT_FALSE(readSkeletonJson(std::string_view{}, "bad.json", nullptr));
    ASSERT_EQ(log.records().size(), 1u);
    EXPECT_NE(log.records()[0].text.find("bad.json"), std::string::npos);
    EXPECT_NE(log.records()[0].text.find("not valid JSON"), std::string::npos);
}

// A bare member without braces, so that a case can wrap it and append further members after it.
const std::string kBones = R"("bones":[{"name":"root"},{"name":"arm","parent":"root"}])";

// Faults in the bones, or a slot without its bone, refuse the whole file. A bad timeline, mesh or
// constraint costs only that piece, so data still comes back along with the log line. The bad mesh
// has four uv numbers, hence two vertices, and a triangle that asks for index 5.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadSkeletonFiles,
    ::testing::Values(
        BadJson{"truncated", fileText("truncated.json"), false, "not valid JSON"},
        BadJson{"empty", "", false, "not valid JSON"},
        BadJson{"top level array", "[1,2]", false, "not an object"},
        BadJson{"no bones", R"({"bones":[]})", false, "no bones"},
        BadJson{"unknown parent", R"({"bones":[{"name":"root"},{"name":"a","parent":"x"}]})", false,
                "unknown parent 'x'"},
        BadJson{"slot on unknown bone", "{" + kBones + R"(,"slots":[{"name":"s","bone":"leg"}]})",
                false, "unknown bone 'leg'"},
        BadJson{"timeline on unknown bone",
                "{" + kBones + R"(,"animations":{"a":{"bones":{"leg":{"rotate":[{}]}}}}})", true,
                "unknown bone 'leg'"},
        BadJson{"keys out of order",
                "{" + kBones +
                    R"(,"animations":{"a":{"bones":{"arm":{"rotate":[{"time":1},{"time":0}]}}}}})",
                true, "out of time order"},
        BadJson{
            "bad mesh",
            "{" + kBones + R"(,"slots":[{"name":"s","bone":"arm"}],"skins":{"default":{"s":{"m":)" +
                R"({"type":"mesh","uvs":[0,0,1,1],"triangles":[0,1,5],"vertices":[0,0,1,1]}}}}})",
            true, "malformed mesh"},
        BadJson{"constraints", "{" + kBones + R"(,"ik":[{"name":"k","bones":["arm"]}]})", true,
                "not supported"}),
    [](const auto& p) { return std::to_string(p.index); });

TEST(BadSkeletonFiles, ARegionMissingFromTheAtlasIsNamedAndNotDrawn) {
    LogCapture log;
    Ptr<engine::Atlas> atlas = SkeletonLoader::loadAtlas(fixture("chain.atlas"));
    Ptr<SkeletonData> data = readSkeletonJson(
        "{" + kBones +
            R"(,"slots":[{"name":"s","bone":"arm","attachment":"hat"}],"skins":{"default":{"s":{"hat":{"width":4,"height":4}}}}})",
        "hat.json", atlas);
    ASSERT_TRUE(data);
    EXPECT_TRUE(log.contains("region 'hat' is not in"));
    const auto* hat =
        static_cast<const engine::RegionAttachment*>(data->defaultSkin()->find(0, "hat"));
    ASSERT_TRUE(hat);
    // The attachment itself stays in the skin, and its null region marks that there is no image
    // for it. Code that uses a region has to allow for null.
    EXPECT_EQ(hat->region, nullptr);
}

}  // namespace
