// The seasons lesson's tree and its three dressing tasks.
#include "engine/actions/Actions.h"
#include "engine/base/Random.h"
#include "engine/media/Sprite.h"
#include "engine/input/Layer.h"
#include "game/app/TextHelpers.h"
#include "game/flow/Picking.h"
#include "game/lessons/Phase1_Seasons.h"
#include "game/lessons/Phase1_SeasonsTimers.h"
#include "game/toolkit/ParticleSetup.h"
#include "game/toolkit/SceneHelpers.h"
#include "game/toolkit/SkeletonSprite.h"

using namespace engine;
using namespace seasons;

// ---- The tree ---------------------------------------------------------------------------------

bool Phase1_Seasons::tapTree() {
    if (orbitQuarter != kTreeWaits || !flow::contains(layer(kFallCrown), touchPoint)) return false;
    playEffectOnce(kTreeSound);
    // Leaving kTreeWaits at once makes a second tap fail the test above, so the fade and the
    // leaves' fall start once.
    orbitQuarter = kNoQuarter;
    flow::cancel(*this, kIdleMode);
    idleTicks = 0;
    treeTapped = true;
    // A tap during line 3 skips line 4; the crown brings line 5 when it has faded.
    if (lineNumber == 3) lineNumber = 4;
    // A next-line timer still pending would speak while the crown is fading; the callback below
    // takes its place, 9 s after the tap (1 s wait, 8 s fade).
    flow::cancel(*this, kVocalText);
    layer(kFallCrown)
        ->runAction(Sequence::create(DelayTime::create(1), FadeTo::create(8, 0),
                                     CallFunc::create([this] { Vocal_Text(); })));
    for (Sprite* leaf : leaves) {
        const float wait = 0.5f + 1.5f * static_cast<float>(Random::unit());
        const float turn = 270.0f + static_cast<float>(Random::randomModulo(91));
        const Vec2 start = leaf->getPosition();
        // Wait and turn are drawn once per leaf, so both passes share them. A pass lasts the wait
        // plus 3 s, about 7 to 10 s for the two. Place puts the leaf back while it is invisible;
        // without it the second MoveTo would have no distance to cover.
        leaf->runAction(Repeat::create(
            Sequence::create(
                DelayTime::create(wait),
                Spawn::create(FadeTo::create(0.5f, 255), RotateBy::create(1.5f, turn),
                              MoveTo::create(2, {start.x, start.y - kLeafDrop * fit.fy})),
                FadeTo::create(1, 0), Place::create(start)),
            2));
    }
    return true;
}

// ---- Dressing ---------------------------------------------------------------------------------

bool Phase1_Seasons::tapGarment() {
    // Besides refusing taps between tasks, when dressSet is 100, this keeps the index inside the
    // four-entry arrays.
    if (dressSet < 1 || dressSet > 3) return false;
    const auto& on = garmentOn[static_cast<size_t>(dressSet)];
    // The clothes are children of the character group, which may be turned a little.
    const Vec2 p = character->convertToNodeSpace(convertToWorldSpace(touchPoint));
    const Vec2 design = designOf(touchPoint);
    // Garments already on are passed over, so where areas overlap a later tap can reach the next
    // one.
    if (!on[kShirt] && flow::contains(shirt, p)) {
        putOn(kShirt);
    } else if (!on[kBottoms] && flow::contains(bottoms, p)) {
        putOn(kBottoms);
    } else if (!on[kShoes] && flow::contains(shoes, p)) {
        putOn(kShoes);
    } else if (!on[kHead] && design.x > kHeadLeft && design.x < kHeadRight &&
               design.y > kHeadBottom && design.y < kHeadTop) {
        putOn(kHead);
    } else {
        return false;
    }
    return true;
}

// Relies on tapGarment having checked the set and that the garment is not yet on; a repeat would
// raise garmentsDone twice and end the task early.
void Phase1_Seasons::putOn(Garment g) {
    const int s = dressSet;
    playEffectOnce(kTapSound);
    // Ordered as the Garment enum; kHead (3) lies past the end, so it is tested before indexing.
    Sprite* garments[] = {shirt, bottoms, shoes};
    const Vec2 burst = g == kHead ? fitted(kHeadBurst.x, kHeadBurst.y) : garments[g]->getPosition();
    particles->ResetParticle(false, burst, 0);
    garmentOn[static_cast<size_t>(s)][static_cast<size_t>(g)] = true;
    ++garmentsDone[static_cast<size_t>(s)];
    constexpr const char* kFormats[] = {kShirtFormat, kBottomsFormat, kShoesFormat};
    if (g != kHead) {
        // Set 1 loads picture 2, set 3 picture 4.
        garments[g]->setTexture(getFormatedString(kFormats[g], s + 1));
    } else if (cap) {
        if (s == 1) {
            cap->setVisible(true);
        } else if (s == 2) {
            cap->setScale(kWoollenCapScale);
            cap->AttachBone("hair", kWoollenCapOffset.x, kWoollenCapOffset.y);
            cap->setTexture(kWoollenCap);
        } else {
            for (Sprite* drop : drops)
                drop->setVisible(false);
            cap->setVisible(false);
        }
    }
    // The child did what was asked: the reminder counts from now, and a prompt about this
    // garment closes with its own time.
    idleTicks = 0;
    // Restarted only if already running, so a tap never starts the reminder itself.
    if (flow::pending(*this, kIdleMode)) flow::restartEvery(*this, kIdleMode, kIdleTick);
    if (garmentsDone[static_cast<size_t>(s)] < kGarmentCount) return;
    appreciation_Vocal();
    Unschedule_Vocal_Rpeat();
    // Closes the task: tapGarment refuses taps until a line opens another set.
    dressSet = 100;
    flow::restartOnce(*this, kVocalText, 1);
}

void Phase1_Seasons::appreciation_Vocal() {
    // The mask gives 0 to 7, matching the eight entries of kPraise; resizing that table means
    // changing this too.
    playEffectOnce(kPraise[Random::randomMask(7)]);
}
