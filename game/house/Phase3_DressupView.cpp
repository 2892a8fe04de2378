/*
 * Builds the dress-up scene and turns a drag into a worn garment. A touch puts an icon number in
 * selectedItem, moves test that icon with accepts and hand it to wear, and the touch's end sends
 * an icon that was not worn back home. A garment's visibility is the record of its being worn,
 * while wornCount runs beside it to detect the end, so the two must change together. Icons and
 * face are children of the layer but garments belong to the breathing body group, so their boxes
 * are converted before they are compared.
 */
#include "game/house/Phase3_DressupView.h"

#include <algorithm>

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Random.h"
#include "engine/media/Sprite.h"
#include "engine/skeleton/SkeletonNode.h"
#include "game/app/TextHelpers.h"
#include "game/flow/Picking.h"
#include "game/flow/Timers.h"
#include "game/overlays/SettingPanal.h"
#include "game/toolkit/ActionSteps.h"
#include "game/toolkit/HintAnimation.h"
#include "game/toolkit/ParticleSetup.h"
#include "game/toolkit/SceneHelpers.h"
#include "game/toolkit/SkeletonSprite.h"
#include "game/toolkit/SlotHelpers.h"

using namespace engine;
using namespace dressup;

namespace {

using Scene = Phase3_DressupView;
// The Life file pairs the same name with the same method, because its handler has to cancel the
// timer that is started here.
constexpr flow::Timer<Scene> kQuiet{"user_Did_Not_Touch_Since_Long_Time",
                                    &Scene::user_Did_Not_Touch_Since_Long_Time};
constexpr flow::Timer<Scene> kExpressions{"random_Animation", &Scene::random_Animation};
constexpr flow::Timer<Scene> kWiggle{"dress_Random_Effect", &Scene::dress_Random_Effect};
constexpr flow::Timer<Scene> kBigBurst{"levelCompleteBurst", &Scene::levelCompleteBurst};

// Items are numbered from 1 and the table from 0: item(1) reads kItems[0], and 0 is not a valid
// argument.
const Item& item(int k) {
    return kItems[static_cast<size_t>(k - 1)];
}

}  // namespace

// ---- Creation -------------------------------------------------------------------------------

bool Phase3_DressupView::init() {
    if (!SceneLayer::init()) return false;
    addBlackStrip();
    hint = addHintLayer(kHintZ);
    sendScreenName();
    isSad = false;
    wornCount = 0;
    noTouchSeconds.reset();
    scheduleEnableKeyBack();

    particles = addParticleLayer(kOverlayZ);
    settingPanel = addSettingPanal(kOverlayZ);
    runAction(Sequence::create(DelayTime::create(kIntroDelay),
                               SoundAction::create(kIntroLine, kIntroSeconds, 0)));

    background =
        addSprite(this, kBackground, fitted(kBackgroundAt.x, kBackgroundAt.y), fit.fx, fit.fy);
    // The order matters: garments are added to the group that buildBody creates, and the hair
    // further down needs the skeleton from buildFace.
    buildBody();
    buildFace();
    buildPanel();
    buildGarments();

    flow::every(*this, kQuiet, kQuietTick);
    flow::every(*this, kExpressions, kExpressionEvery);
    buildHair();
    flow::every(*this, kWiggle, kWiggleEvery);
    registerSceneListeners();
    // A hand that glides from the panel to the character.
    hint->OneWayHintAnimation(kHintDelay, fitted(kHintFrom.x, kHintFrom.y),
                              fitted(kHintTo.x, kHintTo.y), -1, kHintSeconds);
    return true;
}

void Phase3_DressupView::onKeyReleased(KeyCode, Event*) {}

// Only the design point is scaled to the screen; kGroupOrigin is added as it stands. Sprites
// placed in the body group get their position from here.
Vec2 Phase3_DressupView::groupPoint(Vec2 design) const {
    return kGroupOrigin + fitted(design.x, design.y);
}

void Phase3_DressupView::buildBody() {
    auto group = Layer::create();
    group->setPosition({0, 0});
    addChild(group, 0);
    // The raw pointer stays usable because the layer now owns the group.
    bodyGroup = group.get();
    // The endless scaling moves every child of the group in layer space, so a garment's place
    // there has to be computed at the moment it is needed.
    bodyGroup->runAction(RepeatForever::create(Sequence::create(
        ScaleTo::create(kBreathSeconds, kBreathScale), ScaleTo::create(kBreathSeconds, 1.0f))));
    body = addSprite(bodyGroup, kBodyImage, groupPoint(kBodyAt), fit.fx, fit.fy);
    bodyShirt = addSprite(bodyGroup, kShirtImage, groupPoint(kShirtAt), fit.fx, fit.fy, kShirtZ);
    bodyPant = addSprite(bodyGroup, kPantImage, groupPoint(kPantAt), fit.fx, fit.fy, kPantZ);
}

void Phase3_DressupView::buildFace() {
    auto node = SkeletonNode::createWithFile(kFaceJson, kFaceAtlas, 1.0f);
    node->setPosition(fitted(kFaceAt.x, kFaceAt.y));
    node->setScale(kFaceScaleX * fit.fx, kFaceScaleY * fit.fy);
    node->setDebugBonesEnabled(false);
    node->setTimeScale(1);
    node->setAnimation(kFaceTrack, kRestingNormal, true);
    // The face is added to the layer and not to the body group, so it does not take part in the
    // breathing and its bounding box is already in layer space.
    addChild(node, 0);
    face = node.get();
    PrintAllSlots(face);
    PrintAllAnimation(face);
    // Only the head shows: it sits on the body group.
    for (const char* part : kHiddenSlotParts)
        HideSlotSubStr(face, part);
}

void Phase3_DressupView::buildPanel() {
    panel = addSprite(this, kPanelImage, fitted(kPanelAt.x, kPanelAt.y), fit.fx, fit.fy);
    for (int k = 1; k <= kItemCount; ++k) {
        const Vec2 home = fitted(item(k).iconHome.x, item(k).iconHome.y);
        // The home is stored apart from the sprite because a drag overwrites the icon's position.
        iconHomes[static_cast<size_t>(k - 1)] = home;
        icons[static_cast<size_t>(k - 1)] =
            addSprite(this, getFormatedString(kIconFormat, k).c_str(), home, fit.fx, fit.fy);
    }
}

Sprite* Phase3_DressupView::addGarment(const char* format, int k, Vec2 at, int z) {
    Sprite* g = addSprite(bodyGroup, getFormatedString(format, k).c_str(), groupPoint(at), fit.fx,
                          fit.fy, z);
    // Hidden means not worn, yet the sprite already stands in its final place, so accepts can use
    // its box as the drop target.
    g->setVisible(false);
    return g;
}

void Phase3_DressupView::buildGarments() {
    for (int k : {2, 3}) {
        // The second part is added before the first, so with equal z the first part draws over it.
        // Items 2 and 3 use slots 0 and 1 of wornSecond.
        wornSecond[static_cast<size_t>(k - 2)] =
            addGarment(kSecondPartFormat, k, item(k).secondPart);
        wornItems[static_cast<size_t>(k - 1)] = addGarment(kFirstPartFormat, k, item(k).garment);
    }
    for (int k = 4; k <= kItemCount; ++k)
        wornItems[static_cast<size_t>(k - 1)] =
            addGarment(kGarmentFormat, k, item(k).garment, k == kItemCount ? kItem8Z : 0);
}

void Phase3_DressupView::buildHair() {
    auto hair = SkeletonSprite::create(kHairImage, face);
    // Without the sprite hairItem stays null, which is why worn checks the garment for null before
    // asking whether it is visible.
    if (!hair) return;
    hair->setScale(kHairScaleX * fit.fx, kHairScaleY * fit.fy);
    hair->SetForcedVisibility(true);
    hair->setVisible(false);
    hair->CanUpdateScaling(false);
    hair->CanUpdatePosition(true);
    hair->CanUpdateRotation(true);
    hair->AttachBone(kHairBone, kHairOffset.x, kHairOffset.y);
    hairItem = hair.get();
}

Sprite* Phase3_DressupView::garment(int k) const {
    if (k == 1) return hairItem;
    return wornItems[static_cast<size_t>(k - 1)];
}

Sprite* Phase3_DressupView::secondPart(int k) const {
    return k == 2 || k == 3 ? wornSecond[static_cast<size_t>(k - 2)] : nullptr;
}

bool Phase3_DressupView::worn(int k) const {
    const Sprite* g = garment(k);
    return g && g->isVisible();
}

// Two opposite corners are converted and the box is rebuilt from them. Corners that arrive as (50,
// 80) and (20, 10) give origin (20, 10) and size 30 by 70, so the size never turns negative. This
// holds for scaled or shifted parents; under a rotated one two corners would not enclose the node.
Rect Phase3_DressupView::boxInLayer(const Node* node) const {
    const Rect box = node->getBoundingBox();
    const Node* parent = node->getParent();
    if (!parent || parent == this) return box;
    const Vec2 a = convertToNodeSpace(parent->convertToWorldSpace(box.origin));
    const Vec2 b = convertToNodeSpace(
        parent->convertToWorldSpace(box.origin + Vec2(box.size.width, box.size.height)));
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

// The node must have a parent, since there is no null check here as there is in boxInLayer.
Vec2 Phase3_DressupView::positionInLayer(const Node* node) const {
    return convertToNodeSpace(node->getParent()->convertToWorldSpace(node->getPosition()));
}

// ---- Touches ----------------------------------------------------------------------------------

bool Phase3_DressupView::onTouchesBegan(Touch*, Event*) {
    // The face does not change at once: clearing isSad makes the next random_Animation choose from
    // the happy expressions. The quiet timer stays off while the finger is down and starts again
    // in onTouchesEnded.
    noTouchSeconds.reset();
    isSad = false;
    flow::cancel(*this, kQuiet);
    // Where icons overlap, every icon under the finger answers and the highest number is taken.
    for (int k = 1; k <= kItemCount; ++k) {
        if (worn(k) || !flow::contains(icon(k), touchPoint)) continue;
        hint->HideHint();
        playEffectOnce(kPickSound);
        selectedItem = k;
        reorderChild(icon(k), kPickedZ);
    }
    if (selectedItem != 0) {
        // A wiggle under way stops: the icon in the finger keeps its size.
        Sprite* held = icon(selectedItem);
        // This also ends a glide home that is still running, which would otherwise keep pulling
        // the icon away from the finger.
        held->stopAllActions();
        held->setScale(fit.fx, fit.fy);
    }
    return true;
}

void Phase3_DressupView::onTouchesMoved(Touch*, Event*) {
    if (selectedItem == 0) return;
    icon(selectedItem)->setPosition(touchPoint);
    settingPanel->hideSettingPanal();
    // wear clears selectedItem, so the remaining moves of this touch return at the top and the
    // item is counted once.
    if (accepts(selectedItem)) wear(selectedItem);
    if (wornCount >= kItemCount) completeActivity();
}

bool Phase3_DressupView::accepts(int k) const {
    const Item& it = item(k);
    // An item that needs another one first just follows the finger.
    if (it.needs != 0 && !worn(it.needs)) return false;
    const Rect held = icon(k)->getBoundingBox();
    // The hair hangs on a bone of the skeleton, so its target is the whole face; without a face
    // the item is refused.
    if (k == 1) return face && held.intersects(face->getBoundingBox());
    // Touching boxes are enough, and for items 2 and 3 touching either part puts on both.
    if (held.intersects(boxInLayer(garment(k)))) return true;
    return secondPart(k) && held.intersects(boxInLayer(secondPart(k)));
}

// Expects an item that accepts has just approved. The count rises here and the garment becomes
// visible in putOn, within the same call, so no other handler sees one without the other.
void Phase3_DressupView::wear(int k) {
    ++wornCount;
    const Item& it = item(k);
    Sprite* g = garment(k);
    if (it.extra == Extra::Item3Worn) item3Worn = true;
    if (it.extra == Extra::HidePant) bodyPant->setVisible(false);
    if (it.extra == Extra::Item6Worn) {
        item6Worn = true;
        bodyShirt->setVisible(false);
    }
    // A negative wornZ leaves the garment at the z it was built with.
    if (it.wornZ >= 0) bodyGroup->reorderChild(g, it.wornZ);

    Sprite* held = icon(k);
    held->setVisible(false);
    held->setPosition(fitted(kParked.x, kParked.y));
    // The hat sparkles on the face; the others where they are put on.
    putOn(g, k == 1 ? face->getPosition() : positionInLayer(g));
    if (Sprite* second = secondPart(k)) putOn(second, positionInLayer(second));

    appreciation_Vocal(true);
    settingPanel->showSettingPanal();
    // Ends the drag while the finger is still down, so lifting it neither plays a try-again line
    // nor moves the parked icon.
    selectedItem = 0;
}

void Phase3_DressupView::putOn(Sprite* g, Vec2 burstAt) {
    g->setVisible(true);
    // The resting scale is read before the pop starts, and the second step returns to exactly that
    // value. A garment resting at fit.fx grows to fit.fx + kWearPop * fit.fx and comes back.
    const float sx = g->getScaleX(), sy = g->getScaleY();
    g->runAction(Sequence::create(
        ScaleTo::create(kWearPopSeconds, sx + kWearPop * fit.fx, sy + kWearPop * fit.fy),
        ScaleTo::create(kWearPopSeconds, sx, sy)));
    eventBurst(burstAt);
}

// Each part put on sparkles where it is (items 2 and 3 put on two parts at once: two bursts).
void Phase3_DressupView::eventBurst(Vec2 at) {
    particles->ResetParticle(false, at, 0);
}

void Phase3_DressupView::completeActivity() {
    // Nothing below runs when finish returns false, so the panel and the burst are not started for
    // a refused completion.
    if (!completion.finish({.view = 0, .burstDelay = -1})) return;
    panel->runAction(ScaleTo::create(kPanelShrinkSeconds, 0));
    // Asked for when its time comes, so the last garment's sparkle is not replaced by it.
    flow::once(*this, kBigBurst, kCompleteBurstDelay);
    // No icon is left to wiggle. The expression timer is left running, so the face stays alive
    // after the end.
    flow::cancel(*this, kWiggle);
}

void Phase3_DressupView::levelCompleteBurst() {
    particles->ResetParticle(true, {}, 0);
}

void Phase3_DressupView::onTouchesEnded(Touch*, Event*) {
    // Comes before the test for a held icon, so any touch, even one on empty ground, starts the
    // quiet time anew.
    flow::restartEvery(*this, kQuiet, kQuietTick);
    if (selectedItem == 0) return;
    // Not worn: a try-again line when let go over the panel, and the icon glides home.
    if (touchPoint.x <= kPanelSideX * fit.fx) appreciation_Vocal(false);
    settingPanel->showSettingPanal();
    Sprite* held = icon(selectedItem);
    held->runAction(MoveTo::create(kHomeSeconds, iconHome(selectedItem)));
    reorderChild(held, kHomeZ);
    selectedItem = 0;
}

// ---- Spoken feedback --------------------------------------------------------------------------

void Phase3_DressupView::appreciation_Vocal(bool right) {
    // Cuts off a line or pick sound still playing, so that two voices do not overlap. The
    // remainder by the table's size keeps the index in range, which needs at least one line in
    // each table.
    AudioEngine::instance().stopAllEffects();
    const auto& lines = right ? kPraise : kTryAgain;
    playEffectOnce(lines[Random::randomModulo(static_cast<uint32_t>(lines.size()))]);
}
