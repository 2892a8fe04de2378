/*
 * Runs a level's closing steps once, passing over the burst or the pulse when the scene lacks the
 * particle layer, panel or menu control it needs.
 */
#include "game/flow/Completion.h"

#include "engine/data/KeyValueStore.h"
#include "game/app/StoredKeys.h"
#include "game/overlays/SettingPanal.h"
#include "game/toolkit/ParticleSetup.h"
#include "game/toolkit/SceneHelpers.h"
#include "game/toolkit/SceneLayer.h"

namespace flow {

void markViewVisited(int view, bool flush) {
    auto& store = engine::KeyValueStore::instance();
    store.setBoolForKey(stored_keys::viewFlagKey(view), true);
    if (flush) store.flush();
}

bool Completion::finish(const Finish& finish) {
    if (finished_) return false;
    // Set before the steps, so a call arriving while they run also returns false. A burstDelay of
    // 0 still bursts; only a negative one skips it.
    finished_ = true;
    if (finish.burstDelay >= 0)
        if (ParticleSetup* particles = scene_.getParticleLayer())
            particles->ResetParticle(true, {}, finish.burstDelay);
    if (finish.view != 0) markViewVisited(finish.view, finish.flush);
    if (finish.pulseMenu)
        if (SettingPanal* panel = scene_.getSettingPanal())
            if (engine::Node* menu = panel->getMenuControl()) ScaleInOutEffect(menu);
    return true;
}

}  // namespace flow
