/*
 * Builds the snowy landscape and sets its idle motion going. init() calls one builder after
 * another, from the pond and sky to the creatures and the hidden tools of the pond test, and then
 * starts the spoken intro and the turtle's timers. The builders leave their nodes in members at
 * fixed indexes, which the tap rules and the spring effects work on later. Creatures that belong
 * to spring are made here too but wait at a parked place. Nodes with the same z are drawn in the
 * order they were added, so the order of the calls shapes the picture.
 */
#include "game/outdoor/Phase2_NatureView.h"

#include <string>

#include "engine/actions/Actions.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/media/Animation.h"
#include "engine/media/RenderTexture.h"
#include "engine/media/Sprite.h"
#include "engine/skeleton/SkeletonNode.h"
#include "game/app/TextHelpers.h"
#include "game/toolkit/ActionSteps.h"
#include "game/toolkit/SceneHelpers.h"

using namespace engine;
using namespace nature;

namespace {

constexpr const char* kIntroLine = "TAP ON THE SNOW .mp3";
constexpr float kIntroDelay = 0.5f, kIntroLength = 1.5f;
constexpr int kParticleZ = 50;
constexpr float kTurtleBlinkEvery = 3, kTurtleExpressionEvery = 10;

// The scale goes on both axes and the loop starts at once. The returned pointer owns nothing: the
// parent keeps the node alive, so it has to be added before this function returns.
SkeletonNode* addSkeleton(Node* parent, const char* json, const char* atlas, float scale,
                          Vec2 position, const char* loop, int z) {
    auto node = SkeletonNode::createWithFile(json, atlas);
    node->setScale(scale);
    node->setPosition(position);
    node->setAnimation(kTrack, loop, true);
    parent->addChild(node, z);
    return node.get();
}

}  // namespace

bool Phase2_NatureView::init() {
    if (!OutdoorScene::init()) return false;
    addOutdoorOverlays();
    // This scene takes the back key's second path from the start.
    EnableKeyBack();
    setTouchOn();

    buildPondAndSky();
    buildLandscape();
    addParticleLayer(kParticleZ);
    buildCreatures();
    buildPondProbe();

    // The line starts after 0.5 seconds and is over at about 2.
    runAction(Sequence::create(DelayTime::create(kIntroDelay),
                               SoundAction::create(kIntroLine, kIntroLength, 0)));
    startIdleTimers();

    addPuzzleButton();
    scheduleSoundButtonRefresh();
    registerSceneListeners();
    return true;
}

// The prop's own fit multiplies the screen's fx() and fy(). With bottomAnchor its foot, not its
// middle, stands on the given point, so a later change of scale leaves the foot in place.
Sprite* Phase2_NatureView::place(const Prop& prop) {
    Sprite* sprite = addSprite(this, prop.file, at(prop.x, prop.y, prop.plusI5), prop.fit * fx(),
                               prop.fit * fy(), prop.z);
    if (prop.bottomAnchor) sprite->setAnchorPoint({0.5f, 0});
    return sprite;
}

void Phase2_NatureView::buildPondAndSky() {
    pond = place(kPond);
    auto frames = Animation::create();
    // The picture files are numbered from 1, so the loop includes kPondFrames itself.
    for (int i = 1; i <= kPondFrames; ++i)
        frames->addSpriteFrameWithFile(getFormatedString(kPondFrame, i));
    frames->setDelayPerUnit(kPondFrameSeconds);
    pond->runAction(RepeatForever::create(Animate::create(frames)));

    sky = place(kSky);
    for (auto& cloud : clouds) {
        cloud = addSprite(this, kCloud, {kParkedX, kParkedY}, fx(), fy(), kCloudZ);
        // Each cloud draws its round once and keeps it.
        const float wait = 1.0f + static_cast<float>(Random::randomModulo(10));
        const float fromY = kCloudBaseY + static_cast<float>(Random::randomModulo(101));
        const float toY = kCloudBaseY + static_cast<float>(Random::randomModulo(101));
        const float drift = 25.0f + static_cast<float>(Random::randomModulo(6));
        cloud->runAction(RepeatForever::create(
            Sequence::create(DelayTime::create(wait), Place::create(at(kCloudFromX, fromY)),
                             MoveTo::create(drift, at(kCloudToX, toY)))));
    }
}

void Phase2_NatureView::buildLandscape() {
    sun = place(kSun);
    sun->runAction(RepeatForever::create(RotateBy::create(kSunTurnSeconds, 360)));
    background = place(kBackground);
    place(kSnowUnder);
    auto addSnow = [this](int piece) { snow[piece] = place(kSnow[piece]); };
    // Piece 6 goes in before 4 and 5, so at equal z it lies behind them. Each piece is still
    // stored under its own index, and the order here can change without touching the tap rules.
    for (int piece : {0, 1, 2, 3, 6, 4, 5})
        addSnow(piece);
    trees[3] = place(kTrees[3]);  // tree 5
    // No member keeps tree 7, so it is scenery only. Indexes 0 to 6 of `trees` stand for trees 1,
    // 3, 4, 5, 6, 8 and 9.
    place(kTree7);
    for (int tree : {0, 6, 5, 4, 2, 1})  // trees 1, 9, 8, 6, 4, 3
        trees[tree] = place(kTrees[tree]);
    addSnow(7);
    stone = place(kStone);
    for (int i = 0; i < kFloeCount; ++i)
        floes[i] = place(kFloes[i]);
    mire = place(kMire);
    bushes[1] = place(kBushes[1]);
    bushes[1]->setFlippedX(true);
    bushes[0] = place(kBushes[0]);
    for (int i : kPlantAddOrder) {
        const Prop& prop = kPlants[i];
        plants[i] =
            addSprite(this, prop.file, plantPlace(i), prop.fit * fx(), prop.fit * fy(), prop.z);
        plants[i]->setAnchorPoint({0.5f, 0});
    }
    // One hole for each plant at the same index and the same place, so the plant's foot stands on
    // its hole.
    for (int i = 0; i < kPlantCount; ++i)
        holes[i] = addSprite(this, kHole, plantPlace(i), fx(), fy(), kHoleZ);
    for (int i : {0, 2, 1})
        flowers[i] = place(kFlowers[i]);
    grass = place(kGrass);
    // Hidden in two ways, so showing the grass takes both setVisible(true) and a fade in.
    grass->setVisible(false);
    grass->setOpacity(0);
    // The remaining pieces are added last and so cover earlier nodes of the same z.
    for (int piece = 8; piece < kSnowCount; ++piece)
        addSnow(piece);
}

// The design place is scaled to the screen, then shifted by a fixed amount in screen units. Plants
// and holes both go through here, which keeps them together.
Vec2 Phase2_NatureView::plantPlace(int i) const {
    const Prop& prop = kPlants[i];
    return {prop.x * fx() + kPlantShiftX, prop.y * fy() + kPlantShiftY};
}

Vec2 Phase2_NatureView::flutter(float x, float y) const {
    return {x * fx() + kFlutterShiftX, y * fy() + kFlutterShiftY};
}

void Phase2_NatureView::buildCreatures() {
    walkingCat = addSkeleton(this, kCatJson, kCatAtlas, kCatScale * m(),
                             at(kWalkerX, kWalkerY, true), "cat_side_walk", kCatZ);
    // Negating the scale it already has keeps the size and only mirrors the cat.
    walkingCat->setScaleX(-walkingCat->getScaleX());  // it walks to the right
    idleCat = addSkeleton(this, kCatJson, kCatAtlas, kCatScale * m(), {kParkedX, kParkedY},
                          "cat_idle", kCatZ);
    birds = addSkeleton(this, kBirdsJson, kBirdsAtlas, m(), {kParkedX, kParkedY}, "birds_idle_fly",
                        kBirdsZ);
    iceSheet = place(kIceSheet);
    turtle = addSkeleton(this, kTurtleJson, kTurtleAtlas, kTurtleScale * m(),
                         at(kTurtleX, kTurtleY), "Idle", kTurtleZ);
    for (size_t i = 0; i < butterflies.size(); ++i)
        butterflies[i] =
            addSkeleton(this, kButterflies[i].json, kButterflies[i].atlas, kButterflyScale * m(),
                        {kParkedX, kParkedY}, kButterflies[i].loop, kButterflyZ);
}

void Phase2_NatureView::buildPondProbe() {
    const Size window = Director::instance().getWinSize();
    auto target =
        RenderTexture::create(static_cast<int>(window.width), static_cast<int>(window.height));
    // If no target can be made, pixelTarget stays null while the probe is still added, so code
    // that uses the target must check it. It is as large as the window, so its pixels match places
    // on the screen.
    if (target) {
        target->setPosition({window.width / 2, window.height / 2});
        target->setVisible(false);
        addChild(target);
        pixelTarget = target.get();
    }
    probe = addSprite(this, kProbe, at(kProbeParkedX, kProbeParkedY), m(), m(), kProbeZ);
    // Yellow is full in both red and green, the two channels the overlap test draws with. Opacity
    // 1 of 255 makes the probe all but invisible without being fully transparent.
    probe->setColor({255, 255, 0});
    probe->setOpacity(1);
}

void Phase2_NatureView::startIdleTimers() {
    flow::every(*this, kTurtleEyeBlink, kTurtleBlinkEvery);
    flow::every(*this, kTurtleIdleExpression, kTurtleExpressionEvery);
}
