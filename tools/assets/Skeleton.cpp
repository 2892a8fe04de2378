/*
 * Builds a placeholder Spine skeleton from one manifest row: a JSON rig, an atlas and the page
 * image. A body plan fills a `Rig` with bones, slots and attachments in absolute coordinates, and
 * slots and bones the row asks for are added to it. Each attachment is then drawn on its own
 * canvas and packed on the page, and the JSON is written with positions turned into offsets from
 * parents and bones. Animations are made up from the words in their names and address the rig
 * through the bone names it records. The rig must be complete before drawing starts, since atlas
 * and JSON both read it.
 */
#include "tools/assets/Skeleton.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <set>

#include "tools/assets/JsonWriter.h"

namespace assetkit {

namespace {

// The shape painted for an attachment. Each value has its case in `drawPart`, which paints it to
// fill a canvas of the attachment's size.
enum class Part {
    Rect,
    Ellipse,
    EyesOpen,
    EyesClosed,
    Smile,
    Sad,
    Open,
    Shovel,
    Wheel,
    Petals,
    Beak
};

// `parent` is resolved by name when the JSON is written. A bone whose parent is empty or not found
// is written with its name alone, without a position.
struct BoneDef {
    std::string name, parent;
    float x = 0, y = 0;  // absolute, skeleton units
};
// Tied to its slot by name. `rotation` is in degrees and goes only into the JSON; the picture is
// drawn upright and Spine turns it.
struct AttachDef {
    std::string slot, name;
    Part part = Part::Rect;
    float cx = 0, cy = 0, w = 1, h = 1, rotation = 0;  // absolute centre
    Rgba colour;
};
// `attachment` is what the setup pose shows, and empty means nothing. The order of slots in the
// rig is the drawing order, back to front.
struct SlotDef {
    std::string name, bone, attachment;
};
// The strings from `body` to `mouth` and the four lists hold bone names by role, so that
// animations work on any body plan. An empty string or list means the plan has no such part.
// Position in a list matters too, as walking and flying turn even and odd entries in opposite
// directions.
struct Rig {
    std::vector<BoneDef> bones;
    std::vector<SlotDef> slots;
    std::vector<AttachDef> attachments;
    std::string body = "root", head, eyes, mouth;
    std::vector<std::string> legs, arms, wings, wheels;
    float w = 100, h = 100;

    // Returns the first match, or null. The pointer goes into `bones`, so adding a bone may
    // invalidate it.
    const BoneDef* bone(const std::string& n) const {
        for (const BoneDef& b : bones)
            if (b.name == n) return &b;
        return nullptr;
    }
    // Spine resolves a parent while reading the list, so a bone has to be added after its parent.
    void addBone(std::string n, std::string parent, float x, float y) {
        bones.push_back({std::move(n), std::move(parent), x, y});
    }
    // A slot on `boneName` showing one attachment (more can be added to the same slot).
    void addSlot(const std::string& slot, const std::string& boneName, const std::string& att,
                 Part part, float cx, float cy, float aw, float ah, Rgba c, float rot = 0,
                 bool shown = true) {
        // Only the first call for a slot creates it, so that call decides its bone and what is
        // shown at first. Later calls for the same slot add an attachment, and their `boneName`
        // and `shown` have no effect.
        bool exists = false;
        for (const SlotDef& s : slots)
            exists |= s.name == slot;
        if (!exists) slots.push_back({slot, boneName, shown ? att : ""});
        attachments.push_back({slot, att, part, cx, cy, aw, ah, rot, c});
    }
};

const Rgba kSkin{1, 0.85f, 0.69f, 1};
const Rgba kDark{0.22f, 0.18f, 0.16f, 1};

// The open eyes and the smile come first, which makes them the setup pose. The alternatives share
// the same centre, so swapping them leaves the face in place. `buildAnimation` switches them by
// these exact slot and attachment names.
void faceSlots(Rig& r, float ex, float ey, float ew, float eh, float mx, float my, float mw,
               float mh) {
    r.addSlot("eyes", r.eyes, "eyes-open", Part::EyesOpen, ex, ey, ew, eh, kDark);
    r.addSlot("eyes", r.eyes, "eyes-closed", Part::EyesClosed, ex, ey, ew, eh, kDark, 0, false);
    r.addSlot("mouth", r.mouth, "mouth-smile", Part::Smile, mx, my, mw, mh, {0.75f, 0.2f, 0.2f, 1});
    r.addSlot("mouth", r.mouth, "mouth-sad", Part::Sad, mx, my, mw, mh, {0.75f, 0.2f, 0.2f, 1}, 0,
              false);
    r.addSlot("mouth", r.mouth, "mouth-open", Part::Open, mx, my, mw * 0.7f, mh * 1.6f,
              {0.45f, 0.1f, 0.1f, 1}, 0, false);
}

// Positions are fractions of the rig's size, with x = 0 in the middle and y = 0 at the feet.
// `face` changes only the slot and attachment names of limbs and torso; the bones keep their
// names, so the same animations drive both plans.
void humanoid(Rig& r, Rgba c, const Asset& a, bool face) {
    float W = r.w, H = r.h;
    // The face plan names its body parts the way its art does, so that a scene showing only
    // the head can hide them by name.
    const char* legL = face ? "leg_l_n" : "leg_l";
    const char* legR = face ? "leg_r_n" : "leg_r";
    const char* torso = face ? "Body" : "body";
    const char* armL = face ? "L_Hand" : "arm_l";
    const char* armR = face ? "R_Hand" : "arm_r";
    std::vector<double> hair = a.numbers("hair");
    r.addBone("root", "", 0, 0);
    r.addBone("hip", "root", 0, 0.3f * H);
    r.addBone("torso", "hip", 0, 0.46f * H);
    r.addBone("head", "torso", 0, 0.62f * H);
    r.addBone("eyes", "head", 0, 0.82f * H);
    r.addBone("mouth", "head", 0, 0.72f * H);
    // Two `hair` numbers are taken as absolute skeleton units, not as fractions; any other count
    // uses the default. Only the bone moves: the hair picture stays where it is, because its
    // offset is worked out from the bone later.
    r.addBone("hair", "head", hair.size() == 2 ? static_cast<float>(hair[0]) : 0,
              hair.size() == 2 ? static_cast<float>(hair[1]) : 0.97f * H);
    r.addBone("arm_l", "torso", -0.22f * W, 0.58f * H);
    r.addBone("arm_r", "torso", 0.22f * W, 0.58f * H);
    r.addBone("leg_l", "hip", -0.1f * W, 0.3f * H);
    r.addBone("leg_r", "hip", 0.1f * W, 0.3f * H);
    r.body = "torso";
    r.head = "head";
    r.eyes = "eyes";
    r.mouth = "mouth";
    r.legs = {"leg_l", "leg_r"};
    r.arms = {"arm_l", "arm_r"};
    Rgba limb = shade(c, 0.75f);
    // Slots are drawn in the order they are added, so the legs lie behind the torso, and the face
    // goes on last, over the head.
    r.addSlot(legL, "leg_l", legL, Part::Rect, -0.1f * W, 0.15f * H, 0.16f * W, 0.3f * H, limb);
    r.addSlot(legR, "leg_r", legR, Part::Rect, 0.1f * W, 0.15f * H, 0.16f * W, 0.3f * H, limb);
    r.addSlot(torso, "torso", torso, Part::Rect, 0, 0.46f * H, 0.5f * W, 0.34f * H, c);
    // The arm bone is at 0.58 H while the rect spans 0.31 H to 0.59 H, so a rotation swings the
    // arm from the shoulder instead of spinning it about its middle.
    r.addSlot(armL, "arm_l", armL, Part::Rect, -0.27f * W, 0.45f * H, 0.1f * W, 0.28f * H, c);
    r.addSlot(armR, "arm_r", armR, Part::Rect, 0.27f * W, 0.45f * H, 0.1f * W, 0.28f * H, c);
    r.addSlot("head", "head", "head", Part::Ellipse, 0, 0.81f * H, 0.6f * W, 0.38f * H, kSkin);
    r.addSlot("hair", "hair", "hair", Part::Ellipse, 0, 0.96f * H, 0.62f * W, 0.12f * H,
              {0.45f, 0.28f, 0.15f, 1});
    faceSlots(r, 0, 0.83f * H, 0.32f * W, 0.06f * H, 0, 0.72f * H, 0.16f * W, 0.05f * H);
}

void animal(Rig& r, Rgba c) {
    float W = r.w, H = r.h;
    r.addBone("root", "", 0, 0);
    r.addBone("body", "root", 0, 0.45f * H);
    r.addBone("head", "body", 0.28f * W, 0.62f * H);
    r.addBone("eyes", "head", 0.33f * W, 0.76f * H);
    r.addBone("mouth", "head", 0.33f * W, 0.65f * H);
    r.addBone("tail", "body", -0.38f * W, 0.5f * H);
    // The two arrays run in parallel: entry i of `legX` places the leg named by entry i of `legN`.
    const float legX[] = {0.22f, 0.1f, -0.22f, -0.1f};
    const char* legN[] = {"leg_fl", "leg_fr", "leg_bl", "leg_br"};
    for (int i = 0; i < 4; ++i)
        r.addBone(legN[i], "body", legX[i] * W, 0.25f * H);
    r.body = "body";
    r.head = "head";
    r.eyes = "eyes";
    r.mouth = "mouth";
    // This order differs from `legN` on purpose of the swing: even entries turn one way and odd
    // ones the other, so the front legs move together, against the back legs.
    r.legs = {"leg_fl", "leg_bl", "leg_fr", "leg_br"};
    Rgba dark = shade(c, 0.75f);
    for (int i = 0; i < 4; ++i)
        r.addSlot(legN[i], legN[i], legN[i], Part::Rect, legX[i] * W, 0.13f * H, 0.1f * W,
                  0.26f * H, dark);
    r.addSlot("tail", "tail", "tail", Part::Rect, -0.43f * W, 0.55f * H, 0.18f * W, 0.06f * H, dark,
              30);
    r.addSlot("body", "body", "body", Part::Ellipse, 0, 0.45f * H, 0.8f * W, 0.42f * H, c);
    r.addSlot("head", "head", "head", Part::Ellipse, 0.3f * W, 0.72f * H, 0.4f * W, 0.4f * H,
              shade(c, 1.1f));
    faceSlots(r, 0.33f * W, 0.77f * H, 0.2f * W, 0.05f * H, 0.33f * W, 0.64f * H, 0.1f * W,
              0.04f * H);
}

// This plan sets no mouth, legs or arms, so motions that need them leave those parts out; speech,
// for example, only moves the head.
void bird(Rig& r, Rgba c) {
    float W = r.w, H = r.h;
    r.addBone("root", "", 0, 0);
    r.addBone("body", "root", 0, 0.5f * H);
    r.addBone("head", "body", 0.28f * W, 0.62f * H);
    r.addBone("eyes", "head", 0.32f * W, 0.7f * H);
    r.addBone("wing_l", "body", -0.05f * W, 0.6f * H);
    r.addBone("wing_r", "body", 0.05f * W, 0.6f * H);
    r.body = "body";
    r.head = "head";
    r.eyes = "eyes";
    r.wings = {"wing_l", "wing_r"};
    // The left wing is added before the body and the right one after it, so the bird has one wing
    // behind it and one in front.
    r.addSlot("wing_l", "wing_l", "wing_l", Part::Ellipse, -0.15f * W, 0.75f * H, 0.45f * W,
              0.2f * H, shade(c, 0.8f), 25);
    r.addSlot("body", "body", "body", Part::Ellipse, 0, 0.5f * H, 0.6f * W, 0.42f * H, c);
    r.addSlot("head", "head", "head", Part::Ellipse, 0.3f * W, 0.68f * H, 0.3f * W, 0.34f * H, c);
    r.addSlot("beak", "head", "beak", Part::Beak, 0.5f * W, 0.66f * H, 0.14f * W, 0.1f * H,
              {1, 0.65f, 0.1f, 1});
    r.addSlot("wing_r", "wing_r", "wing_r", Part::Ellipse, 0.02f * W, 0.72f * H, 0.45f * W,
              0.2f * H, shade(c, 0.9f), -20);
    r.addSlot("eyes", "eyes", "eyes-open", Part::EyesOpen, 0.32f * W, 0.72f * H, 0.12f * W,
              0.06f * H, kDark);
    r.addSlot("eyes", "eyes", "eyes-closed", Part::EyesClosed, 0.32f * W, 0.72f * H, 0.12f * W,
              0.06f * H, kDark, 0, false);
}

// Three birds, each with its own bone under the root. Their wing bones sit at the bird's centre,
// so the wings turn about the body.
void flock(Rig& r, Rgba c) {
    float W = r.w, H = r.h;
    r.addBone("root", "", 0, 0);
    const float pos[][2] = {{-0.3f, 0.5f}, {0.05f, 0.7f}, {0.32f, 0.4f}};
    for (int i = 0; i < 3; ++i) {
        std::string b = "bird" + std::to_string(i + 1);
        r.addBone(b, "root", pos[i][0] * W, pos[i][1] * H);
        r.addBone(b + "_wing_l", b, pos[i][0] * W, pos[i][1] * H);
        r.addBone(b + "_wing_r", b, pos[i][0] * W, pos[i][1] * H);
        r.wings.push_back(b + "_wing_l");
        r.wings.push_back(b + "_wing_r");
        r.addSlot(b, b, b, Part::Ellipse, pos[i][0] * W, pos[i][1] * H, 0.14f * W, 0.14f * H, c);
        r.addSlot(b + "_wing_l", b + "_wing_l", b + "_wing_l", Part::Ellipse,
                  (pos[i][0] - 0.09f) * W, (pos[i][1] + 0.08f) * H, 0.2f * W, 0.08f * H, c, 25);
        r.addSlot(b + "_wing_r", b + "_wing_r", b + "_wing_r", Part::Ellipse,
                  (pos[i][0] + 0.09f) * W, (pos[i][1] + 0.08f) * H, 0.2f * W, 0.08f * H, c, -25);
    }
    // No single bird is the body, so body motions such as breathing move the whole flock through
    // the root. Head motions have no bone to act on and are dropped.
    r.body = "root";
}

// Without an eyes bone, a blink turns into a squash of the body. The body is added last and covers
// the inner edges of both wings.
void insect(Rig& r, Rgba c) {
    float W = r.w, H = r.h;
    r.addBone("root", "", 0, 0);
    r.addBone("body", "root", 0, 0.5f * H);
    r.addBone("wing_l", "body", -0.04f * W, 0.55f * H);
    r.addBone("wing_r", "body", 0.04f * W, 0.55f * H);
    r.body = "body";
    r.wings = {"wing_l", "wing_r"};
    r.addSlot("wing_l", "wing_l", "wing_l", Part::Ellipse, -0.26f * W, 0.58f * H, 0.46f * W,
              0.6f * H, c);
    r.addSlot("wing_r", "wing_r", "wing_r", Part::Ellipse, 0.26f * W, 0.58f * H, 0.46f * W,
              0.6f * H, shade(c, 0.9f));
    r.addSlot("body", "body", "body", Part::Rect, 0, 0.5f * H, 0.1f * W, 0.62f * H, kDark);
}

void plant(Rig& r, Rgba c) {
    float W = r.w, H = r.h;
    r.addBone("root", "", 0, 0);
    // The stem bone is at ground level, so scaling or turning it keeps the foot in place and
    // carries leaves and flower along.
    r.addBone("stem", "root", 0, 0);
    r.addBone("leaf_l", "stem", 0, 0.35f * H);
    r.addBone("leaf_r", "stem", 0, 0.5f * H);
    r.addBone("head", "stem", 0, 0.78f * H);
    r.body = "stem";
    r.head = "head";
    Rgba green{0.3f, 0.69f, 0.31f, 1};
    r.addSlot("stem", "stem", "stem", Part::Rect, 0, 0.4f * H, 0.07f * W, 0.8f * H, green);
    r.addSlot("leaf_l", "leaf_l", "leaf_l", Part::Ellipse, -0.2f * W, 0.38f * H, 0.4f * W,
              0.08f * H, green, 20);
    r.addSlot("leaf_r", "leaf_r", "leaf_r", Part::Ellipse, 0.2f * W, 0.53f * H, 0.4f * W, 0.08f * H,
              green, -20);
    // Both sides use W, which keeps the flower round whatever the plant's height.
    r.addSlot("head", "head", "head", Part::Petals, 0, 0.8f * H, 0.9f * W, 0.9f * W, c);
}

// The vehicle extends mostly to the left of the origin: the body rect runs from -0.93 W to 0.07 W.
void vehicle(Rig& r, Rgba c) {
    float W = r.w, H = r.h;
    r.addBone("root", "", 0, 0);
    r.addBone("body", "root", -0.43f * W, 0.45f * H);
    r.addBone("cabin", "body", -0.15f * W, 0.75f * H);
    r.addBone("wheel_b", "body", -0.1f * W, 0.22f * H);
    r.addBone("wheel_f", "body", -0.75f * W, 0.15f * H);
    r.body = "body";
    r.wheels = {"wheel_b", "wheel_f"};
    r.addSlot("cutter", "body", "cutter", Part::Rect, -0.88f * W, 0.22f * H, 0.14f * W, 0.3f * H,
              {0.55f, 0.55f, 0.6f, 1});
    r.addSlot("body", "body", "body", Part::Rect, -0.43f * W, 0.45f * H, 1.0f * W, 0.42f * H, c);
    r.addSlot("cabin", "cabin", "cabin", Part::Rect, -0.15f * W, 0.78f * H, 0.35f * W, 0.38f * H,
              shade(c, 0.85f));
    // Both sides use H to keep the wheel round, and its centre equals the bone's position, so it
    // spins in place.
    r.addSlot("wheel_b", "wheel_b", "wheel_b", Part::Wheel, -0.1f * W, 0.22f * H, 0.44f * H,
              0.44f * H, kDark);
    r.addSlot("wheel_f", "wheel_f", "wheel_f", Part::Wheel, -0.75f * W, 0.15f * H, 0.3f * H,
              0.3f * H, kDark);
}

bool has(const std::string& s, const char* part) {
    return s.find(part) != std::string::npos;
}

std::string lower(std::string s) {
    for (char& ch : s)
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return s;
}

// Splits a name into lower-case words at underscores and spaces; the underscore appended to the
// name flushes the last word. "Look_Left EB" gives look, left and eb. Short words are looked up
// here and not with `has`, because "up" would also be found inside "jump".
std::set<std::string> tokens(const std::string& name) {
    std::set<std::string> out;
    std::string cur;
    for (char ch : lower(name) + "_") {
        if (ch == '_' || ch == ' ') {
            if (!cur.empty()) out.insert(cur);
            cur.clear();
        } else {
            cur += ch;
        }
    }
    return out;
}

// Where a slot the game names should hang when the body plan has no such part.
std::string boneForSlot(const Rig& r, const std::string& slot) {
    std::string s = lower(slot);
    bool left = has(slot, "L_") || has(slot, "_L") || has(s, "_l_") ||
                (s.size() > 2 && s.compare(s.size() - 2, 2, "_l") == 0);
    // Anything not recognised as left counts as right and takes the last entry. For the animal's
    // legs that means leg_fl or leg_br. An empty list falls back to the body bone.
    auto pick = [&](const std::vector<std::string>& v) {
        if (v.empty()) return r.body;
        return left ? v.front() : v.back();
    };
    if (has(s, "hand") || has(s, "showel")) return pick(r.arms);
    if (has(s, "leg") || has(s, "shoe")) return pick(r.legs);
    if (has(s, "shadow")) return std::string("root");
    return r.body;
}

// Keyframes of one animation.
struct Timelines {
    // For rotate only `a` is used, as the angle in degrees. For translate and scale `a` is x and
    // `b` is y.
    struct Key {
        double t, a, b;
    };
    std::map<std::string, std::map<std::string, std::vector<Key>>>
        bones;  // bone -> rotate/translate/scale
    std::map<std::string, std::vector<std::pair<double, std::string>>> slots;
    double duration = 0;

    // Replaces any earlier keys for the same bone and type, so when several words of a name move
    // the same bone, the block that runs last wins. An empty bone name is ignored, which lets
    // callers pass a head the plan may not have. The keys must already be in time order.
    void keys(const std::string& bone, const std::string& type, std::vector<Key> k) {
        if (bone.empty()) return;
        for (const Key& key : k)
            duration = std::max(duration, key.t);
        bones[bone][type] = std::move(k);
    }
    // Unlike `keys`, this appends. Nothing sorts the entries, so calls for one slot should come in
    // time order.
    void attachment(const std::string& slot, double t, const std::string& name) {
        duration = std::max(duration, t);
        slots[slot].push_back({t, name});
    }
};

// Several words of a name can match, and their motions add up unless they write the same bone and
// type. Key times are fractions of the length from `animationDuration`, so the two functions have
// to recognise the same words. `anything` records whether some word produced a motion.
void buildAnimation(const Rig& r, const std::string& name, Timelines& tl) {
    std::string n = lower(name);
    std::set<std::string> tk = tokens(name);
    bool vehicle = !r.wheels.empty();
    bool anything = false;
    double d = animationDuration(name);
    // Four steps per cycle: base, up, base, down, with a final key back at the base so that the
    // animation loops. wave(25, 1) over 0.8 s gives 0, 25, 0, -25, 0 at 0, 0.2, 0.4, 0.6 and 0.8
    // s.
    auto wave = [&](double amp, int cycles, double base = 0) {
        std::vector<Timelines::Key> k;
        for (int i = 0; i <= cycles * 4; ++i) {
            double phase[] = {0, 1, 0, -1};
            k.push_back(
                {d * i / (cycles * 4), base + amp * phase[i % 4], base + amp * phase[i % 4]});
        }
        return k;
    };
    // Goes from the base to one side only and back, `times` times. bump(-40, 2) over 1.2 s gives
    // 0, -40, 0, -40, 0 at steps of 0.3 s.
    auto bump = [&](double amp, int times, double base = 0) {
        std::vector<Timelines::Key> k;
        for (int i = 0; i <= times * 2; ++i)
            k.push_back({d * i / (times * 2), base + (i % 2 ? amp : 0), base + (i % 2 ? amp : 0)});
        return k;
    };
    if (has(n, "walk")) {
        for (size_t i = 0; i < r.legs.size(); ++i)
            tl.keys(r.legs[i], "rotate", wave(i % 2 ? -25 : 25, 1));
        // Two bounces per cycle match the two steps of a walk. The helper puts the same value in
        // both fields, so x is cleared to leave a vertical motion.
        std::vector<Timelines::Key> bob = bump(0.02 * r.h, 2);
        for (auto& k : bob)
            k.a = 0;
        tl.keys(r.body, "translate", bob);
        anything = true;
    }
    // A plan without wings flaps its arms. Left and right are neighbours in the list, so they get
    // opposite angles and move as mirror images.
    if (has(n, "fly")) {
        const std::vector<std::string>& flappers = r.wings.empty() ? r.arms : r.wings;
        for (size_t i = 0; i < flappers.size(); ++i)
            tl.keys(flappers[i], "rotate", wave(i % 2 ? -35 : 35, 2));
        anything = true;
    }
    if (has(n, "swim") || has(n, "swin")) {
        tl.keys(r.body, "rotate", wave(6, 1));
        anything = true;
    }
    if (has(n, "speech") || has(n, "spech") || has(n, "speak")) {
        // The mouth changes every 0.2 s, starting open. Over 1.6 s that makes eight keys, the last
        // at 1.4 s with the smile.
        if (!r.mouth.empty())
            for (int i = 0; i * 0.2 < d; ++i)
                tl.attachment("mouth", i * 0.2, i % 2 ? "mouth-smile" : "mouth-open");
        tl.keys(r.head, "rotate", wave(3, 2));
        anything = true;
    }
    if (tk.count("oh")) {
        if (!r.mouth.empty()) {
            tl.attachment("mouth", 0, "mouth-open");
            tl.attachment("mouth", d * 0.85, "mouth-smile");
        }
        tl.keys(r.head, "scale", {{0, 1, 1}, {d / 2, 1.06, 1.06}, {d, 1, 1}});
        anything = true;
    }
    if (has(n, "dig")) {
        for (const std::string& arm : r.arms)
            tl.keys(arm, "rotate", bump(-40, 2));
        tl.keys(r.body, "rotate", bump(-8, 2));
        anything = true;
    }
    if (has(n, "paint")) {
        if (!r.arms.empty()) tl.keys(r.arms.back(), "rotate", wave(30, 2));
        anything = true;
    }
    if (tk.count("eat") || tk.count("eating")) {
        tl.keys(r.head, "rotate", bump(-15, 2));
        anything = true;
    }
    if (has(n, "sad")) {
        // Two equal keys hold the tilt for the whole length.
        tl.keys(r.head, "rotate", {{0, -6, -6}, {d, -6, -6}});
        if (!r.mouth.empty()) tl.attachment("mouth", 0, "mouth-sad");
        anything = true;
    }
    if (has(n, "happy")) {
        std::vector<Timelines::Key> hop = bump(0.04 * r.h, 2);
        for (auto& k : hop)
            std::swap(k.a, k.b), k.a = 0;
        tl.keys(r.body, "translate", hop);
        if (!r.mouth.empty()) tl.attachment("mouth", 0, "mouth-smile");
        anything = true;
    }
    struct Look {
        const char* token;
        double rot, ex, ey;
    };
    // Head angle in degrees, and eye shift as a fraction of the rig's width and height.
    const Look looks[] = {{"left", 10, -0.03, 0},
                          {"right", -10, 0.03, 0},
                          {"up", 4, 0, 0.02},
                          {"down", -4, 0, -0.02}};
    for (const Look& l : looks)
        if (tk.count(l.token)) {
            // Turns within the first quarter, holds until three quarters and returns. Over 1.5 s a
            // 200 unit wide rig looking left has its eyes 6 units to the left from 0.375 to 1.125
            // s. If a name has two directions, the later row replaces the earlier.
            tl.keys(r.head, "rotate",
                    {{0, 0, 0}, {d * 0.25, l.rot, l.rot}, {d * 0.75, l.rot, l.rot}, {d, 0, 0}});
            if (!r.eyes.empty())
                tl.keys(r.eyes, "translate",
                        {{0, 0, 0},
                         {d * 0.25, l.ex * r.w, l.ey * r.h},
                         {d * 0.75, l.ex * r.w, l.ey * r.h},
                         {d, 0, 0}});
            anything = true;
        }
    if (has(n, "sleep")) {
        tl.attachment("eyes", 0, "eyes-closed");
        tl.keys(r.head, "rotate", {{0, -10, -10}, {d, -10, -10}});
        anything = true;
    }
    bool blink = tk.count("eb") != 0;
    // The eyes close for 0.12 s: over 2 s, from 0.8 to 0.92 s. Sleep is left out because the
    // second key would open the eyes again.
    if (blink && !r.eyes.empty() && !has(n, "sleep")) {
        tl.attachment("eyes", d * 0.4, "eyes-closed");
        tl.attachment("eyes", d * 0.4 + 0.12, "eyes-open");
    }
    // For a vehicle "start" means rolling wheels, handled below, so it does not jump here.
    if (has(n, "movement") || (tk.count("start") && !vehicle) || n == "animation2") {
        std::vector<Timelines::Key> jump = bump(0.08 * r.h, n == "animation2" ? 2 : 1);
        for (auto& k : jump)
            std::swap(k.a, k.b), k.a = 0;
        tl.keys(r.body, "translate", jump);
        if (n == "animation2") tl.keys(r.body, "rotate", wave(15, 1));
        anything = true;
    }
    if (vehicle) {
        // Starting makes one full turn, otherwise the wheel rocks 20 degrees and back. The middle
        // key at 180 is needed because Spine takes the shortest way between two rotations, and
        // going from 0 straight to 360 would show no turn.
        for (const std::string& wh : r.wheels)
            tl.keys(wh, "rotate",
                    {{0, 0, 0},
                     {d / 2, tk.count("start") ? 180.0 : 20.0, 0},
                     {d, tk.count("start") ? 360.0 : 0.0, 0}});
        std::vector<Timelines::Key> shake = bump(0.015 * r.h, 2);
        for (auto& k : shake)
            std::swap(k.a, k.b), k.a = 0;
        tl.keys(r.body, "translate", shake);
        anything = true;
    }
    if (n == "animation") {
        tl.keys(r.head, "scale", {{0, 0.4, 0.4}, {d * 0.7, 1.1, 1.1}, {d, 1, 1}});
        tl.keys(r.head, "rotate", wave(8, 1));
        anything = true;
    }
    // A name with "eb" as its only known word also comes here, since a blink does not set
    // `anything`; the figure then breathes as well as blinks.
    if (!anything || has(n, "idle") || has(n, "normal")) {
        // Breathing: the only motion of a plain idle, and a gentle base under the others.
        if (!tl.bones[r.body].count("scale"))
            tl.keys(r.body, "scale", {{0, 1, 1}, {d / 2, 1, 1.03}, {d, 1, 1}});
    }
    // Runs after the breathing and replaces it, as both write the body's scale.
    if (blink && r.eyes.empty())
        tl.keys(r.body, "scale", {{0, 1, 1}, {d / 2, 1.02, 0.98}, {d, 1, 1}});
}

// Works in pixels of the attachment's own canvas. Sizes are fractions of it, and many line widths
// have a minimum of one or two pixels so that they survive on very small parts.
void drawPart(Canvas& c, Part part, Rgba col) {
    Painter p(c);
    float w = static_cast<float>(c.width()), h = static_cast<float>(c.height()), s = std::min(w, h);
    switch (part) {
        case Part::Rect:
            // The darker rect fills the canvas and the lighter one is inset over it, which leaves
            // an outline at least one pixel wide.
            p.roundRect(0, 0, w, h, s * 0.25f, shade(col, 0.7f));
            p.roundRect(std::max(1.0f, s * 0.08f), std::max(1.0f, s * 0.08f),
                        w - std::max(1.0f, s * 0.08f), h - std::max(1.0f, s * 0.08f), s * 0.2f,
                        col);
            break;
        case Part::Ellipse:
            p.blob(w / 2, h / 2, w / 2 - 0.5f, h / 2 - 0.5f, col, std::max(1.0f, s * 0.06f));
            break;
        case Part::EyesOpen:
            for (float x : {0.25f, 0.75f}) {
                p.ellipse(w * x, h / 2, w * 0.16f, h * 0.48f, {1, 1, 1, 1});
                p.ellipse(w * x, h / 2, w * 0.08f, h * 0.32f, col);
            }
            break;
        case Part::EyesClosed:
            for (float x : {0.25f, 0.75f})
                p.line({w * (x - 0.14f), h / 2}, {w * (x + 0.14f), h / 2},
                       std::max(1.0f, h * 0.25f), col);
            break;
        case Part::Smile:
        case Part::Sad: {
            bool smile = part == Part::Smile;
            // The curve is a band around an ellipse centred on a horizontal edge of the canvas, y
            // = 0 for the smile and y = h for the sad mouth. Taking the larger of two signed
            // distances keeps only points inside both the band and the half plane.
            c.fill(0, 0, w, h, col, [&](float x, float y) {
                float ring =
                    std::abs(sdEllipse({x, y}, {w / 2, smile ? 0.0f : h}, w * 0.45f, h * 0.8f)) -
                    std::max(1.0f, h * 0.12f);
                return std::max(ring, smile ? -y : y - h);
            });
            break;
        }
        case Part::Open:
            p.ellipse(w / 2, h / 2, w / 2 - 0.5f, h / 2 - 0.5f, col);
            break;
        case Part::Shovel:
            p.line({w / 2, 0}, {w / 2, h * 0.7f}, std::max(2.0f, w * 0.25f),
                   {0.55f, 0.35f, 0.2f, 1});
            p.roundRect(0, h * 0.65f, w, h, w * 0.3f, {0.6f, 0.62f, 0.68f, 1});
            break;
        case Part::Wheel:
            p.disc(w / 2, h / 2, s / 2 - 0.5f, col);
            p.disc(w / 2, h / 2, s * 0.2f, {0.7f, 0.7f, 0.72f, 1});
            // The discs look the same at any angle; this bar is what makes the wheel's rotation
            // visible.
            p.line({w / 2, h * 0.1f}, {w / 2, h * 0.9f}, std::max(1.0f, s * 0.06f),
                   {0.5f, 0.5f, 0.52f, 1});
            break;
        case Part::Petals:
            // Twelve petals, 30 degrees apart. They reach 0.3 + 0.14 = 0.44 of the size from the
            // centre, so they stay inside the canvas.
            for (int i = 0; i < 12; ++i) {
                float a = i * static_cast<float>(M_PI) / 6;
                p.ellipse(w / 2 + std::cos(a) * w * 0.3f, h / 2 + std::sin(a) * h * 0.3f, w * 0.14f,
                          h * 0.14f, col);
            }
            p.disc(w / 2, h / 2, s * 0.22f, {0.45f, 0.28f, 0.12f, 1});
            break;
        case Part::Beak:
            p.polygon({{0, 0}, {w, h / 2}, {0, h}}, col);
            break;
    }
}

double round2(double v) {
    return std::round(v * 100) / 100;
}

}  // namespace

// The first match decides, so the order of the tests is a priority: a name with both "walk" and
// "happy" lasts 0.8 s, although `buildAnimation` applies both motions. The exact names come first,
// and unknown names last 2 s.
double animationDuration(const std::string& name) {
    std::string n = lower(name);
    std::set<std::string> tk = tokens(name);
    if (n == "animation") return 3.0;
    if (n == "animation2") return 2.0;
    if (has(n, "walk")) return 0.8;
    if (has(n, "fly")) return 0.6;
    if (n.find("truck") == 0) return has(n, "start") ? 0.6 : 0.4;
    if (has(n, "speech") || has(n, "spech") || has(n, "speak")) return 1.6;
    if (has(n, "swim") || has(n, "swin")) return 1.6;
    if (has(n, "sleep")) return 2.5;
    if (has(n, "dig") || tk.count("eat") || tk.count("eating") || tk.count("oh")) return 1.2;
    if (has(n, "paint")) return 1.5;
    if (has(n, "movement") || tk.count("start")) return 1.0;
    if (has(n, "happy") || tk.count("left") || tk.count("right") || tk.count("up") ||
        tk.count("down"))
        return 1.5;
    return 2.0;
}

// Fails with a reason for a missing size or an unknown body plan, and in both cases returns before
// `out` is touched.
bool buildSkeleton(const Asset& skel, SkeletonFiles& out, std::string& error) {
    std::optional<Size> size = skel.size("size");
    if (!size) {
        error = "needs size=WxH";
        return false;
    }
    Rig r;
    r.w = static_cast<float>(size->w);
    r.h = static_cast<float>(size->h);
    Rgba colour = parseColour(skel.get("colour"), {0.6f, 0.6f, 0.6f, 1});
    std::string plan = skel.get("body", "humanoid");
    if (plan == "humanoid" || plan == "face")
        humanoid(r, colour, skel, plan == "face");
    else if (plan == "animal")
        animal(r, colour);
    else if (plan == "bird")
        bird(r, colour);
    else if (plan == "flock")
        flock(r, colour);
    else if (plan == "insect")
        insect(r, colour);
    else if (plan == "plant")
        plant(r, colour);
    else if (plan == "vehicle")
        vehicle(r, colour);
    else {
        error = "unknown body plan \"" + plan + "\"";
        return false;
    }
    // Bones and slots the game looks up by name.
    for (const std::string& b : skel.list("bones"))
        if (!r.bone(b)) r.addBone(b, r.head.empty() ? r.body : r.head, 0, r.h);
    int extra = 0;
    for (const std::string& s : skel.list("slots")) {
        bool exists = false;
        for (const SlotDef& d : r.slots)
            exists |= d.name == s;
        // A slot the plan already has keeps its bone and its picture.
        if (exists) continue;
        std::string bone = boneForSlot(r, s);
        const BoneDef* bd = r.bone(bone);
        // The default rect is centred 0.06 H below the bone and is 0.12 H tall, so its top edge
        // meets the bone and it hangs down from it.
        float bx = bd ? bd->x : 0, by = bd ? bd->y : 0;
        // The shade steps from 0.8 to 1.0 over five added slots and then repeats, so neighbouring
        // extras can be told apart.
        Rgba c = shade(colour, 0.8f + 0.05f * (extra % 5));
        if (lower(s).find("showel") != std::string::npos && plan != "face")
            r.addSlot(s, bone, s, Part::Shovel, 0.37f * r.w, 0.3f * r.h, 0.09f * r.w, 0.45f * r.h,
                      c, 20);
        else if (lower(s) == "shadow")
            r.addSlot(s, bone, s, Part::Ellipse, 0, 0.02f * r.h, 0.7f * r.w, 0.05f * r.h,
                      {0, 0, 0, 0.3f});
        else
            r.addSlot(s, bone, s, Part::Rect, bx, by - 0.06f * r.h, 0.16f * r.w, 0.12f * r.h, c);
        ++extra;
    }
    // A shadow is drawn first, under everything.
    std::stable_partition(r.slots.begin(), r.slots.end(),
                          [](const SlotDef& s) { return s.name == "shadow"; });

    // Regions: draw each attachment at a pixel scale that keeps the page small.
    float px = std::min(1.0f, 320.0f / std::max(r.w, r.h));
    // Owns its canvas; `x` and `y` are filled in by the packing below. Regions stay in the order
    // of the rig's attachments.
    struct Region {
        std::string name;
        std::unique_ptr<Canvas> image;
        int x = 0, y = 0;
    };
    std::vector<Region> regions;
    for (const AttachDef& a : r.attachments) {
        // A rig 640 units tall and no wider is drawn at half scale, so a 100 unit part takes 50
        // pixels; small rigs are not enlarged. The JSON keeps the unscaled size, and Spine
        // stretches the region to it. Four pixels is the least a part can get.
        int w = std::max(4, static_cast<int>(std::lround(a.w * px))),
            h = std::max(4, static_cast<int>(std::lround(a.h * px)));
        auto c = std::make_unique<Canvas>(w, h);
        drawPart(*c, a.part, a.colour);
        regions.push_back({a.name, std::move(c)});
    }
    // Starts at 256, grows to the widest region plus two pixels on each side, and is then raised
    // to a power of two: 324 becomes 512.
    int pageW = 256;
    for (const Region& g : regions)
        pageW = std::max(pageW, g.image->width() + 4);
    while (pageW & (pageW - 1))
        ++pageW;
    std::vector<size_t> order(regions.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // Sorts indices and not the regions. With the tallest first, parts of similar height share a
    // row and little of the page is wasted.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return regions[a].image->height() > regions[b].image->height();
    });
    // Fills rows from left to right with two pixels between regions, which keeps linear filtering
    // from mixing neighbours. On a 256 wide page, widths 150 and 120 do not fit together: the
    // second would start at 154 and need 276, so it opens a new row below the tallest region of
    // the last one.
    int x = 2, y = 2, shelf = 0;
    for (size_t i : order) {
        Region& g = regions[i];
        if (x + g.image->width() + 2 > pageW) {
            x = 2;
            y += shelf + 2;
            shelf = 0;
        }
        g.x = x;
        g.y = y;
        x += g.image->width() + 2;
        shelf = std::max(shelf, g.image->height());
    }
    // `y` is the top of the last row, so its height has to be added before the page is doubled to
    // fit.
    int pageH = 64;
    while (pageH < y + shelf + 2)
        pageH *= 2;
    out.page = std::make_unique<Canvas>(pageW, pageH);
    for (const Region& g : regions)
        for (int yy = 0; yy < g.image->height(); ++yy)
            for (int xx = 0; xx < g.image->width(); ++xx)
                out.page->at(g.x + xx, g.y + yy) = g.image->at(xx, yy);

    // A name without a dot is kept whole, because substr with npos takes everything. "hero.json"
    // gives the stem "hero" and, unless the row names a page, "hero.png".
    std::string stem = skel.name.substr(0, skel.name.rfind('.'));
    out.pageName = skel.get("page", stem + ".png");
    std::string atlas = "\n" + out.pageName + "\nsize: " + std::to_string(pageW) + "," +
                        std::to_string(pageH) +
                        "\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n";
    // Nothing is trimmed or turned when packing, so `orig` equals `size` and the offset is zero.
    // Spine finds a region by the attachment's name, so names have to differ across the whole rig,
    // not only within a slot.
    for (const Region& g : regions) {
        std::string wh =
            std::to_string(g.image->width()) + ", " + std::to_string(g.image->height());
        atlas += g.name + "\n  rotate: false\n  xy: " + std::to_string(g.x) + ", " +
                 std::to_string(g.y) + "\n  size: " + wh + "\n  orig: " + wh +
                 "\n  offset: 0, 0\n  index: -1\n";
    }
    out.atlas = std::move(atlas);

    JsonWriter j;
    j.beginObject();
    j.key("skeleton");
    j.beginObject();
    j.member("hash", stem);
    // The layout below, with skins as an object and curves as arrays, belongs to this format
    // version; the two must change together.
    j.member("spine", "3.7.94");
    j.member("width", static_cast<double>(r.w));
    j.member("height", static_cast<double>(r.h));
    j.member("images", "./images/");
    j.endObject();
    j.key("bones");
    j.beginArray();
    for (const BoneDef& b : r.bones) {
        j.beginObject();
        j.member("name", b.name);
        // No bone is turned or scaled in the setup pose, so a plain subtraction gives the offset
        // from the parent. At H = 200 the humanoid's mouth is at 144 and its head bone at 124,
        // which writes y = 20.
        const BoneDef* parent = b.parent.empty() ? nullptr : r.bone(b.parent);
        if (parent) {
            j.member("parent", b.parent);
            j.member("x", round2(b.x - parent->x));
            j.member("y", round2(b.y - parent->y));
        }
        j.endObject();
    }
    j.endArray();
    j.key("slots");
    j.beginArray();
    for (const SlotDef& s : r.slots) {
        j.beginObject();
        j.member("name", s.name);
        j.member("bone", s.bone);
        if (!s.attachment.empty()) j.member("attachment", s.attachment);
        j.endObject();
    }
    j.endArray();
    j.key("skins");
    j.beginObject();
    j.key("default");
    j.beginObject();
    // Hidden attachments are listed here as well; an animation can only switch to one that the
    // skin contains.
    for (const SlotDef& s : r.slots) {
        j.key(s.name);
        j.beginObject();
        // The slot's bone must be in the rig, because the offsets below are measured from it. At W
        // = 100 and H = 200 the left arm's bone is at (-22, 116) and its picture at (-27, 90),
        // which writes (-5, -26).
        const BoneDef* bone = r.bone(s.bone);
        for (const AttachDef& a : r.attachments) {
            if (a.slot != s.name) continue;
            j.key(a.name);
            j.beginObject();
            j.member("x", round2(a.cx - bone->x));
            j.member("y", round2(a.cy - bone->y));
            if (a.rotation != 0) j.member("rotation", static_cast<double>(a.rotation));
            j.member("width", round2(a.w));
            j.member("height", round2(a.h));
            j.endObject();
        }
        j.endObject();
    }
    j.endObject();
    j.endObject();
    j.key("animations");
    j.beginObject();
    for (const std::string& name : skel.list("animations")) {
        // A fresh set for each name, so no motion carries over from one animation to the next.
        Timelines tl;
        buildAnimation(r, name, tl);
        j.key(name);
        j.beginObject();
        j.key("bones");
        j.beginObject();
        for (const auto& [bone, types] : tl.bones) {
            j.key(bone);
            j.beginObject();
            for (const auto& [type, keys] : types) {
                j.key(type);
                j.beginArray();
                for (size_t i = 0; i < keys.size(); ++i) {
                    j.beginObject();
                    j.member("time", round2(keys[i].t));
                    if (type == "rotate") {
                        j.member("angle", round2(keys[i].a));
                    } else {
                        j.member("x", round2(keys[i].a));
                        j.member("y", round2(keys[i].b));
                    }
                    // A curve describes the way to the next key, so the last key has none. The
                    // four numbers are Bezier control points (0.25, 0) and (0.75, 1), which ease
                    // each step in and out.
                    if (i + 1 < keys.size()) {
                        j.key("curve");
                        j.beginArray();
                        for (double v : {0.25, 0.0, 0.75, 1.0})
                            j.value(v);
                        j.endArray();
                    }
                    j.endObject();
                }
                j.endArray();
            }
            j.endObject();
        }
        j.endObject();
        // Attachment changes take effect at once, so these keys carry no curve.
        if (!tl.slots.empty()) {
            j.key("slots");
            j.beginObject();
            for (const auto& [slot, keys] : tl.slots) {
                j.key(slot);
                j.beginObject();
                j.key("attachment");
                j.beginArray();
                for (const auto& k : keys) {
                    j.beginObject();
                    j.member("time", round2(k.first));
                    j.member("name", k.second);
                    j.endObject();
                }
                j.endArray();
                j.endObject();
            }
            j.endObject();
        }
        j.endObject();
    }
    j.endObject();
    j.endObject();
    out.json = j.str();
    return true;
}

}  // namespace assetkit
