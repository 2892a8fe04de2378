/*
 * Builds a lesson scene of sky, landscape, orbit, dressed character and caption boxes, then runs
 * its touches and physics. Positions are written in design units and stretched by the fit factors.
 * A new touch first resets the idle state, then is offered to the tree, the garments and the earth
 * in turn, and can start a thought if none takes it. On each frame the physics world advances and
 * its body positions are copied to the sprites they point to.
 */
#include "game/lessons/Phase1_Seasons.h"

#include <box2d/box2d.h>

#include "engine/actions/Actions.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/input/Menu.h"
#include "engine/input/MenuItem.h"
#include "engine/media/DrawNode.h"
#include "engine/media/Label.h"
#include "engine/media/Sprite.h"
#include "engine/physics/PhysicsDebugDraw.h"
#include "engine/input/Layer.h"
#include "engine/skeleton/SkeletonNode.h"
#include "game/app/DebugSwitches.h"
#include "game/app/TextHelpers.h"
#include "game/flow/Picking.h"
#include "game/flow/Timers.h"
#include "game/lessons/Phase1_SeasonsTimers.h"
#include "game/overlays/SettingPanal.h"
#include "game/toolkit/SceneHelpers.h"
#include "game/toolkit/SkeletonSprite.h"
#include "game/toolkit/TapMenus.h"

using namespace engine;
using namespace seasons;

namespace {

constexpr const char* kCaptionFont = "arial.ttf";

}  // namespace

Phase1_Seasons::Phase1_Seasons() = default;

// Box2D holds its debug drawer as a raw pointer without owning it, so it is detached before the
// members are destroyed. The null check covers a lesson whose init() stopped before a world
// existed.
Phase1_Seasons::~Phase1_Seasons() {
    // The joint and the bodies go with the world; the debug view draws into a node that the
    // scene graph releases.
    if (world) world->SetDebugDraw(nullptr);
}

// ---- Creation ---------------------------------------------------------------------------------

bool Phase1_Seasons::init() {
    if (!SceneLayer::init()) return false;
    // The scene is built with touch off; it is on when the lesson starts.
    setTouchOff();
    addBlackStrip();
    sendScreenName();

    buildSky();
    buildLandscape();
    buildOrbit();
    buildCharacter();
    particles = addParticleLayer(kParticlesZ);
    buildNarration();
    buildPhysics();

    auto overlay = DrawNode::create();
    overlay->setVisible(false);
    addChild(overlay, kDebugZ);
    // The parent keeps the node alive once it is added; this raw pointer, like the others kept by
    // the build methods, is good only while the node stays in the scene.
    debugOverlay = overlay.get();
    // update() uses the overlay and this drawer without a null check once there is a world, so
    // both must exist before scheduleUpdate().
    debugDraw_ = std::make_unique<PhysicsDebugDraw>(debugOverlay, kPointsPerMetre);

    registerSceneListeners();
    startTimers();
    settingPanel = addSettingPanal(kPanelZ);
    scheduleUpdate();
    setTouchOn();
    return true;
}

void Phase1_Seasons::startTimers() {
    scheduleEnableKeyBack();
    flow::once(*this, kOrbitShow, 1);
    // onTouchesEnded() restarts this timer with its own interval of 1, so a new interval here has
    // to be given there too.
    flow::every(*this, kNoTouch, 1);
    flow::every(*this, kRandom, kRandomEvery, kRandomEvery);
}

void Phase1_Seasons::buildSky() {
    daySky = addSprite(this, kDaySky, fitted(512, 384), fit.fx, fit.fy, kSkyZ);
    topSky = addSprite(this, kTopSky, fitted(kTopSkyAt.x, kTopSkyAt.y), fit.fx, fit.fy, kTopSkyZ);
}

void Phase1_Seasons::buildLandscape() {
    // The index is added to kLandZ, so the order of kLayers is also the drawing order: a later row
    // covers an earlier one.
    for (size_t i = 0; i < kLayers.size(); ++i) {
        const LayerRow& row = kLayers[i];
        // For a row of stones the asset is a format filled with 1 to 3, and each stone stands
        // kStoneStep design units further along X than the last.
        if (row.row) {
            for (int k = 0; k < 3; ++k) {
                Sprite* stone =
                    addSprite(this, getFormatedString(row.asset, k + 1).c_str(),
                              fitted(row.at.x + kStoneStep * static_cast<float>(k), row.at.y),
                              fit.fx, fit.fy, kLandZ + static_cast<int>(i));
                stone->setOpacity(row.opacity);
                stoneRows[i][static_cast<size_t>(k)] = stone;
            }
            // Only the first stone stands for the row here; a change meant for the whole row has
            // to go through forLayer().
            layers[i] = stoneRows[i][0];
            continue;
        }
        layers[i] = addSprite(this, row.asset, fitted(row.at.x, row.at.y), fit.fx, fit.fy,
                              kLandZ + static_cast<int>(i));
        layers[i]->setOpacity(row.opacity);
    }
    // The leaves sit on the fall crown, unseen until they fall.
    const Vec2 crown = kLayers[kFallCrown].at;
    for (size_t i = 0; i < leaves.size(); ++i) {
        // kLeaves holds offsets from the crown, so moving the crown's table row moves the leaves
        // with it.
        leaves[i] = addSprite(this, getFormatedString(kLeafFormat, static_cast<int>(i) + 1).c_str(),
                              fitted(crown.x + kLeaves[i].x, crown.y + kLeaves[i].y), fit.fx,
                              fit.fy, kLandZ + kLayerCount);
        leaves[i]->setOpacity(0);
    }
}

void Phase1_Seasons::buildOrbit() {
    orbitImage =
        addSprite(this, kOrbitImage, fitted(kOrbitAt.x, kOrbitAt.y), fit.fx, fit.fy, kOrbitZ);
    orbitImage->setOpacity(0);
    sun = addSprite(this, kSunImage, fitted(kSunAt.x, kSunAt.y), fit.fx, fit.fy, kSunZ);
    for (size_t i = 0; i < moons.size(); ++i) {
        moons[i] = addSprite(this, getFormatedString(kMoonFormat, 1).c_str(),
                             fitted(kMoons[i].x, kMoons[i].y), fit.fx, fit.fy, kMoonZ);
        moons[i]->setOpacity(0);
    }
    travellingEarth = addSprite(this, kEarthImage, fitted(kEarthStart.x, kEarthStart.y), fit.fx,
                                fit.fy, kOrbitZ + 1);
    // Both earths start at the same spot and depth, but this one is hidden, so only the travelling
    // one is seen at first.
    earth = addSprite(this, kEarthImage, fitted(kEarthStart.x, kEarthStart.y), fit.fx, fit.fy,
                      kOrbitZ + 1);
    earth->setVisible(false);
    // The bounding box includes the sprite's scale, unlike the content size, so this is the fitted
    // width, taken before anything rescales the earth.
    earthWidth_ = earth->getBoundingBox().size.width;
    for (size_t i = 0; i < waypoints.size(); ++i) {
        waypoints[i] = addSprite(this, kWaypointImage, fitted(kWaypoints[i].x, kWaypoints[i].y),
                                 fit.fx, fit.fy, kOrbitZ);
        // The tag is the waypoint's index from 0, which leads from a sprite back to its kWaypoints
        // entry.
        waypoints[i]->setTag(static_cast<int>(i));
        waypoints[i]->setVisible(false);
    }
}

void Phase1_Seasons::buildCharacter() {
    auto group = Layer::create();
    addChild(group, kCharacterZ);
    character = group.get();
    body =
        addSprite(character, "ph1_season_Body01.png", fitted(kBodyAt.x, kBodyAt.y), fit.fx, fit.fy);
    auto node = SkeletonNode::createWithFile(kSkeletonJson, kSkeletonAtlas, 1);
    node->setPosition(fitted(kSkeletonAt.x, kSkeletonAt.y));
    node->setScale(fit.fx, fit.fy);
    // Resting loops on track 1. resetMoodOnTouch() sets the same track, so its animation replaces
    // the one playing instead of being layered over it.
    node->setAnimation(1, kRest, true);
    character->addChild(node);
    skeleton = node.get();
    for (size_t i = 0; i < drops.size(); ++i) {
        // As children of the skeleton the drops inherit its fitted scale, hence 1, 1 and plain
        // offsets; the fit factors here would apply twice.
        Sprite* drop = addSprite(skeleton, "water-drop.png", kDrops[i], 1, 1);
        drop->setVisible(false);
        drop->setOpacity(150);
        // Each drop keeps its own pace, drawn once.
        const float fall = 0.5f + 1.5f * static_cast<float>(Random::unit());
        // Each round shows the drop at 0.8, lets it fall, shrinks it to nothing and lifts it back
        // while it can't be seen. The two moves are relative and must cancel exactly, or the drop
        // would drift further with each round.
        drop->runAction(RepeatForever::create(
            Sequence::create(ScaleTo::create(0.001f, 0.8f), MoveBy::create(fall, {0, -kDropFall}),
                             ScaleTo::create(0.001f, 0), MoveBy::create(0.0001f, {0, kDropFall}))));
        drops[i] = drop;
    }
    auto hat = SkeletonSprite::create("ph1_season_cap1.png", skeleton);
    // The cap is optional: if its sprite can't be made, the character is still built and `cap` is
    // not assigned here.
    if (hat) {
        hat->AttachBone("hair", kCapOffset.x, kCapOffset.y);
        hat->CanUpdateScaling(false);
        hat->setScale(kCapScale);
        hat->setFlippedY(true);
        hat->setVisible(false);
        cap = hat.get();
    }
    shoes = addSprite(character, getFormatedString(kShoesFormat, 1).c_str(),
                      fitted(kShoesAt.x, kShoesAt.y), fit.fx, fit.fy);
    bottoms = addSprite(character, getFormatedString(kBottomsFormat, 1).c_str(),
                        fitted(kBottomsAt.x, kBottomsAt.y), fit.fx, fit.fy);
    shirt = addSprite(character, getFormatedString(kShirtFormat, 1).c_str(),
                      fitted(kShirtAt.x, kShirtAt.y), fit.fx, fit.fy);
}

void Phase1_Seasons::buildNarration() {
    auto thinking = Layer::create();
    // Scaling pivots on the anchor point, so the bubble grows from a spot right of and slightly
    // above the layer's middle. Scale 0 keeps the layer and all it holds out of sight until then.
    thinking->setAnchorPoint({0.6f, 0.54f});
    thinking->setScale(0);
    addChild(thinking, kNarrationZ);
    thinkingLayer = thinking.get();
    thoughtBubble = addSprite(thinkingLayer, "ph1_character_thinking.png", fitted(601, 550), fit.fx,
                              fit.fy, 100);
    thoughtBubble->setFlippedX(true);
    const Size bubble = thoughtBubble->getContentSize();
    // The wrapping width comes from the bubble's unscaled size because the label gets the same fit
    // factors below; fitting the width as well would count them twice.
    auto thought = Label::createWithTTF(ZuvMultiLanguageString("season_tab_4"), kCaptionFont, 26,
                                        {bubble.width - 95, bubble.height}, Label::HAlign::Left);
    thought->setTextColor({0, 0, 0, 255});
    thought->setPosition(fitted(601, 460));
    thought->setScale(fit.fx, fit.fy);
    thinkingLayer->addChild(thought, 101);
    thoughtCaption = thought.get();

    auto narrating = Layer::create();
    narrating->setScale(0);
    addChild(narrating, kNarrationZ);
    narrationLayer = narrating.get();
    // A disabled item: the backdrop shades the scene under a caption.
    auto backdropImage = Sprite::create("Complete_PopupBg.png");
    auto backdrop = MenuItemSprite::create(backdropImage.get(), nullptr);
    backdrop->setEnabled(false);
    backdrop->setScale(fit.fx, fit.fy);
    auto menu = BeganMenu::create(backdrop.get());
    menu->setPosition(fitted(512, 384));
    narrationLayer->addChild(menu);
    // Low on the screen: the orbit above stays in sight while a line asks for the drag.
    captionBox =
        addSprite(narrationLayer, "dialogBox1 copy.png", {350 * fit.fx, 215 * fit.fy + 10}, 0, 0);
    // Content size ignores scale, so the box can be measured although its own scale is still 0; a
    // bounding box would give zero. The box needs both its own scale and the layer's raised to
    // appear, while the text needs only the layer's.
    const Size box = captionBox->getContentSize();
    auto text = Label::createWithTTF(ZuvMultiLanguageString("ph1_season_1"), kCaptionFont, 30,
                                     {box.width - 50, box.height - 20}, Label::HAlign::Left);
    text->setTextColor({0, 0, 0, 255});
    // The 10 is in screen points, outside the fit factor. With fit.fy at 1 the box is at y 225 and
    // the text at 185; at 2 they are at 440 and 380.
    text->setPosition({350 * fit.fx, 195 * fit.fy - 10});
    text->setScale(fit.fx, fit.fy);
    narrationLayer->addChild(text, 101);
    caption = text.get();
}

// Calls `each` once for a single layer and up to three times for a row of stones, using the same
// `row` flag as buildLandscape(). Null sprites are skipped, so nothing happens for a layer that
// isn't built. The value of `l` must be a valid index into kLayers.
void Phase1_Seasons::forLayer(Scenery l, const std::function<void(Sprite*)>& each) const {
    const size_t i = static_cast<size_t>(l);
    if (kLayers[i].row) {
        for (Sprite* s : stoneRows[i])
            if (s) each(s);
    } else if (layers[i]) {
        each(layers[i]);
    }
}

Vec2 Phase1_Seasons::designOf(Vec2 screen) const {
    // Divides the fit factors out again: with fit.fx at 0.5, screen x 256 becomes design x 512.
    // Neither factor may be zero.
    return {screen.x / fit.fx, screen.y / fit.fy};
}

// ---- Touches ----------------------------------------------------------------------------------

bool Phase1_Seasons::onTouchesBegan(Touch*, Event*) {
    resetMoodOnTouch();
    // The first handler that takes the touch ends the search, so where targets overlap the tree
    // wins over a garment and a garment over the earth.
    if (tapTree()) return true;
    if (tapGarment()) return true;
    if (pickUpEarth()) return true;
    // A tap on the character starts a thought while nothing is said and no clothes are asked
    // for.
    if (flow::contains(body, touchPoint) && !isLabelShown && dressSet == 100) Thinking_Vocal();
    // A touch nothing used is still claimed, so that its end reaches onTouchesEnded(), which
    // restarts the timer stopped at the start of the touch.
    return true;
}

void Phase1_Seasons::onTouchesMoved(Touch*, Event*) {
    dragEarth();
}

void Phase1_Seasons::onTouchesEnded(Touch*, Event*) {
    // Idle time counts from the finger lifting, so a long drag is not taken for inactivity.
    flow::restartEvery(*this, kNoTouch, 1);
    releaseEarth();
}

void Phase1_Seasons::resetMoodOnTouch() {
    noTouchTicks = 0;
    flow::cancel(*this, kNoTouch);
    // Only a sad character is put back to rest; doing it on every touch would cut off whatever
    // other animation is playing.
    if (isSad) {
        isSad = false;
        skeleton->setAnimation(1, kRest, true);
    }
}

void Phase1_Seasons::update(float dt) {
    if (!world) return;
    // The smallest phones spend fewer velocity steps and more position steps.
    const Size win = Director::instance().getWinSize();
    const bool small =
        (win.width == 320 && win.height == 480) || (win.width == 480 && win.height == 320);
    // The frame time is passed on unchanged, so a slow frame becomes one long step rather than
    // several short ones.
    world->Step(dt, small ? kSmallScreenIterations : kVelocityIterations,
                small ? kSmallScreenIterations : kPositionIterations);
    for (b2Body* b = world->GetBodyList(); b; b = b->GetNext()) {
        // A body's user data must be either zero or a pointer to a living Sprite, since the cast
        // can't check it. Before such a sprite is released, its body must be destroyed or the
        // pointer cleared.
        auto* sprite = reinterpret_cast<Sprite*>(b->GetUserData().pointer);
        if (!sprite) continue;
        const b2Vec2 p = b->GetPosition();
        // Box2D works in metres, so positions are scaled to points. Only the position is copied: a
        // body's rotation does not turn its sprite. The result is relative to the sprite's parent,
        // which therefore has to share the world's origin.
        sprite->setPosition({p.x * kPointsPerMetre, p.y * kPointsPerMetre});
    }
    // The switch is read each frame, so it takes effect at the next update; when it is off, shapes
    // drawn earlier are cleared.
    const bool overlayOn = physicsDebugOverlayOn();
    debugOverlay->setVisible(overlayOn);
    if (overlayOn)
        debugDraw_->redraw(*world);
    else
        debugDraw_->clear();
}
