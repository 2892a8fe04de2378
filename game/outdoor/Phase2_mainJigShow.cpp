/*
 * Builds nine grey tiles and turns each tap on one into a picture change, a sound and a burst.
 * onTouchesBegan finds the tile and colourTile does the rest, counting the taps. The ninth closes
 * the lock and queues navigateToLevel, which looks up the scene's name and fades over to it.
 * Bunch_Level_Selected is read both for the pictures and at the hand-over, so it must not change
 * in between.
 */
#include "game/outdoor/Phase2_mainJigShow.h"

#include <cstdio>
#include <iterator>
#include <string>

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/TransitionFade.h"
#include "engine/media/Sprite.h"
#include "engine/media/TextureCache.h"
#include "engine/particles/ParticleSystem.h"
#include "game/app/Globals.h"
#include "game/outdoor/OutdoorScene.h"
#include "game/overlays/SettingPanal.h"
#include "game/toolkit/ActionSteps.h"
#include "game/toolkit/SceneHelpers.h"

using namespace engine;

namespace {

constexpr const char* kGreyImage = "Black-And-White-Parts%dOf%d.jpg";
constexpr const char* kColourImage = "Color-Parts%dOf%d.jpg";
constexpr const char* kHint = "tap on the images and see what happens.mp3";
constexpr float kHintDelay = 2, kHintLength = 3.13f;
constexpr const char* kTapSound = "tap button.mp3";
constexpr const char* kBurstSound = "particle 1.mp3";
constexpr const char* kBurstFile = "eventPartical1.plist";
// Far outside the picture, where the burst waits until the first tap moves it.
constexpr Vec2 kBurstParking{100000, 100000};
constexpr int kTileZ = 2, kBurstZ = 10;
// From the eighth coloured tile on the settings panel is out of the way.
constexpr int kHidePanelFrom = 8;
constexpr float kHandOverDelay = 1, kHandOverFade = 0.1f;
// The picture is shown a little lower and stretched upwards (screen units, not fitted); the
// panel takes back the shift and most of the stretch.
constexpr float kLayerY = -45, kLayerScaleY = 1.26f;
constexpr float kPanelScaleY = 0.8f;

// Tile centres, design space, tiles 1..9.
constexpr Vec2 kTilePlaces[Phase2_mainJigShow::kTileCount] = {
    {172, 608}, {222, 425}, {172, 202}, {512, 651}, {512, 425},
    {512, 202}, {853, 608}, {803, 425}, {855, 247},
};

// The outdoor scenes, by scene number 1..4.
constexpr const char* kOutdoorScenes[] = {"Phase2_NatureView", "Phase2_beachView",
                                          "Phase2_FarmView", "Phase4_SnowView"};

// Tile counts from 1. With scene 2 selected, tile 3 in colour gives "Color-Parts3Of2.jpg".
std::string tileImage(const char* format, int tile) {
    char name[64];
    std::snprintf(name, sizeof name, format, tile, Bunch_Level_Selected);
    return name;
}

}  // namespace

bool Phase2_mainJigShow::init() {
    if (!SceneLayer::init()) return false;
    // Its opacity is the lock; it is never drawn.
    auto lock = Sprite::create();
    addChild(lock);
    // The layer owns the sprite as its child; this plain pointer is valid as long as the child
    // stays.
    tapLock = lock.get();

    runAction(Sequence::create(DelayTime::create(kHintDelay),
                               SoundAction::create(kHint, kHintLength, 0)));
    scheduleEnableKeyBack();
    setTouchOn();

    settings = addSettingPanal(kSettingPanalZ);

    for (int i = 0; i < kTileCount; ++i) {
        const Vec2 place = kTilePlaces[i];
        Sprite* tile = addSprite(this, tileImage(kGreyImage, i + 1).c_str(),
                                 fitted(place.x, place.y), fit.fx, fit.fy, kTileZ);
        tile->setTag(kGreyTag);
        tiles[static_cast<size_t>(i)] = tile;
    }

    // If the effect cannot be created, burst stays null and taps give only the sounds.
    if (auto system = ParticleSystem::create(kBurstFile)) {
        system->setPosition(kBurstParking);
        system->setScale(fit.mean());
        addChild(system, kBurstZ);
        // Stopped at once, so nothing is emitted before resetParticle restarts it.
        system->stopSystem();
        burst = system.get();
    }

    registerSceneListeners();

    setPositionY(kLayerY);
    setScaleY(kLayerScaleY);
    // Subtracting -45 raises the panel by 45 within the lowered layer. The scales multiply to 1.26
    // * 0.8 = 1.008, close to its normal height.
    settings->setPositionY(settings->getPositionY() - kLayerY);
    settings->setScaleY(kPanelScaleY);
    return true;
}

bool Phase2_mainJigShow::onTouchesBegan(Touch*, Event*) {
    if (tapLock->getOpacity() == kLockedOpacity) return true;
    for (int i = 0; i < kTileCount; ++i) {
        Sprite* tile = tiles[static_cast<size_t>(i)];
        // Coloured tiles are skipped, so where boxes overlap a grey neighbour can still be
        // reached. The break limits a touch to one tile.
        if (tile->getTag() == kGreyTag && tile->getBoundingBox().contains(touchPoint)) {
            colourTile(i);
            break;
        }
    }
    return true;
}

// Expects a grey tile: the count rises on every call, and the new tag is what keeps a tile from
// being counted twice.
void Phase2_mainJigShow::colourTile(int index) {
    Sprite* tile = tiles[static_cast<size_t>(index)];
    ++tapCount;
    playEffectOnce(kTapSound);
    tile->setTag(kColouredTag);
    resetParticle(tile->getPosition());
    tile->setTexture(TextureCache::instance().addImage(tileImage(kColourImage, index + 1)));
    if (tapCount >= kHidePanelFrom) settings->hideSettingPanal();
    if (tapCount == kTileCount) {
        tapLock->setOpacity(kLockedOpacity);
        runAction(Sequence::create(DelayTime::create(kHandOverDelay),
                                   CallFunc::create([] { navigateToLevel(); })));
        // Moves the count from 9 to 10, so the test for a finished picture cannot match again
        // while the hand-over waits.
        tapCount = kHandedOver;
    }
}

// One particle system serves all tiles, so a quick second tap takes the burst away from the
// previous tile.
void Phase2_mainJigShow::resetParticle(Vec2 position) {
    playEffectOnce(kBurstSound);
    if (!burst) return;
    burst->setPosition(position);
    burst->resetSystem();
}

const char* Phase2_mainJigShow::outdoorSceneClass(int number) {
    // Number 2 reads index 1, the beach; 0 or 5 gives null, which navigateToLevel takes as nothing
    // to do.
    if (number < 1 || number > static_cast<int>(std::size(kOutdoorScenes))) return nullptr;
    return kOutdoorScenes[number - 1];
}

void Phase2_mainJigShow::navigateToLevel() {
    const char* name = outdoorSceneClass(Bunch_Level_Selected);
    if (!name) return;
    if (auto next = makeRegisteredScene(kClassName, name))
        Director::instance().replaceScene(TransitionFade::create(kHandOverFade, next));
}
