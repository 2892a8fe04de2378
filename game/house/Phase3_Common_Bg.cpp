/*
 * Builds a scenery screen for the selected view, with one button that leads on to that view's
 * activity. A table of rows is turned into nodes, and the water, tree and flower motions then pick
 * their nodes out of the result. A tap on the button shuts the screen down and, after a delay,
 * tries to replace the scene. If there is nothing to open, the button, panel and hint are given
 * back so that the child can go on.
 */
#include "game/house/Phase3_Common_Bg.h"

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/input/Menu.h"
#include "engine/media/Animation.h"
#include "engine/media/MenuItemImage.h"
#include "engine/media/Sprite.h"
#include "engine/particles/ParticleSystem.h"
#include "game/app/Globals.h"
#include "game/app/SceneRegistry.h"
#include "game/app/TextHelpers.h"
#include "game/flow/Timers.h"
#include "game/overlays/SettingPanal.h"
#include "game/toolkit/ActionSteps.h"
#include "game/toolkit/HintAnimation.h"
#include "game/toolkit/ParticleSetup.h"
#include "game/toolkit/SceneHelpers.h"
#include "game/toolkit/TransitionRoundFade.h"

using namespace engine;
using namespace house;

namespace {

constexpr const char* kLogTag = "Phase3_Common_Bg";
constexpr flow::Timer<Phase3_Common_Bg> kNavigate{"navigateToView",
                                                  &Phase3_Common_Bg::navigateToView};

}  // namespace

bool Phase3_Common_Bg::init() {
    if (!SceneLayer::init()) return false;
    addBlackStrip();
    sendScreenName();

    // The selection is copied once; the later navigation reads this member and not the global.
    Phase3_ViewNo = Bunch_Level_Selected;
    const int view = Phase3_ViewNo;
    hint = addHintLayer(kHintZ);

    if (const HouseView* v = houseView(view))
        runAction(Sequence::create(DelayTime::create(kGreetingDelay),
                                   SoundAction::create(v->greeting, v->greetingSeconds, 0)));

    scheduleEnableKeyBack();
    setTouchOn();
    // This must be set before the rows and the button are built, as both add it to their x
    // position. It is added after the fitting, so it is not scaled.
    if (isIphone5) I5_Width = 44;

    particles = addParticleLayer(kOverlayZ);
    settingPanel = addSettingPanal(kOverlayZ);

    // The water and the swaying below take their nodes from what this fills in, so it has to run
    // first.
    buildRows(view);
    startWater();
    TreeEffect();
    FlowerEffect();
    buildButton(view);

    registerSceneListeners();
    return true;
}

void Phase3_Common_Bg::onKeyReleased(KeyCode, Event*) {}

// ---- Layout ---------------------------------------------------------------------------------

void Phase3_Common_Bg::buildRows(int view) {
    const float i5 = static_cast<float>(I5_Width);
    for (size_t r = 0; r < kRows.size(); ++r) {
        const HouseRow& row = kRows[r];
        // A row without an asset for this view is skipped and gets no node, which is why sway()
        // accepts null.
        const char* asset = rowAsset(row, view);
        if (!asset) continue;
        const Vec2 design = rowPlace(row, view);
        Vec2 at = fitted(design.x, design.y);
        if (row.plusI5) at.x += i5;
        Node* node = nullptr;
        if (row.kind == RowKind::Particles) {
            auto system = ParticleSystem::create(asset);
            system->setPosition(at);
            system->setScale(fit.fx, fit.fy);
            addChild(system, 0);
            node = system.get();
        } else {
            const float m = fit.mean();
            Sprite* sprite = row.uniformScale ? addSprite(this, asset, at, m, m)
                                              : addSprite(this, asset, at, fit.fx, fit.fy);
            // Trees and flowers bend at the foot.
            if (row.sway != Sway::None) sprite->setAnchorPoint({0.5f, 0});
            node = sprite;
        }
        // The table counts from 0 and rows from 1, so kRows[0] lands in rows[1].
        rows[r + 1] = node;
    }
}

void Phase3_Common_Bg::startWater() {
    auto frames = Animation::create();
    for (const char* frame : kWaterFrames)
        frames->addSpriteFrameWithFile(frame);
    frames->setDelayPerUnit(kWaterFrameSeconds);
    // The node is used without a null check, so this row needs an asset in every view.
    rows[kWaterFramesRow]->runAction(RepeatForever::create(Animate::create(frames)));
}

void Phase3_Common_Bg::sway(Node* node, const SwayMotion& motion) {
    if (!node) return;
    // Each node draws its two durations once and keeps them for all its swings, so neighbouring
    // plants do not move in step.
    const float first = motion.baseSeconds + static_cast<float>(Random::unit());
    const float second = motion.baseSeconds + static_cast<float>(Random::unit());
    node->runAction(RepeatForever::create(Sequence::create(
        RotateTo::create(first, motion.first), RotateTo::create(second, motion.second))));
}

void Phase3_Common_Bg::TreeEffect() {
    // The index starts at 1 to match rows, and the table entry is one lower.
    for (size_t r = 1; r < rows.size(); ++r)
        if (kRows[r - 1].sway == Sway::Tree) sway(rows[r], kTreeSway);
}

void Phase3_Common_Bg::FlowerEffect() {
    for (size_t r = 1; r < rows.size(); ++r)
        if (kRows[r - 1].sway == Sway::Flower) sway(rows[r], kFlowerSway);
}

void Phase3_Common_Bg::buildButton(int view) {
    // A view outside 1..4 keeps the first view's place; its button leads nowhere.
    const HouseView& place = houseView(view) ? *houseView(view) : kViews[0];
    // The picture goes by the number as given, even when the place falls back: view 5 would use
    // the first view's position but its own image name.
    const std::string image = getFormatedString(kButtonImageFormat, view);
    auto item = MenuItemImage::create(image, image, [this](MenuItem*) { RedirectCall(); });
    const float m = fit.mean();
    buttonScale_ = m;
    item->setScale(buttonScale_);
    auto menu = Menu::create({item.get()});
    // The position is set on the menu, not on the item, so the hint and the burst later ask the
    // menu where the button is.
    menu->setPosition(fitted(place.button.x, place.button.y) +
                      Vec2(static_cast<float>(I5_Width), 0));
    addChild(menu, 0);
    buttonMenu = menu.get();
    button = item.get();

    // The pulse returns to the stored scale and not by a relative step, so the size cannot drift
    // over many rounds.
    button->runAction(RepeatForever::create(Sequence::create(
        ScaleTo::create(kButtonPulseSeconds, buttonScale_ + kButtonPulseGrowth * m),
        ScaleTo::create(kButtonPulseSeconds, buttonScale_))));
    hint->BlinkHint(buttonMenu->getPosition() + kHintOffset);
}

// ---- Leaving for the activity -----------------------------------------------------------------

void Phase3_Common_Bg::RedirectCall() {
    hint->HideHint();
    // A greeting or an EnableKeyBack still waiting is cancelled with the rest.
    stopAllActions();
    // Both clean-ups must come before the navigation timer is set, or they would cancel it as
    // well. They concern this layer only: the button's pulse and the plants run on their own
    // nodes.
    unscheduleAllCallbacks();
    playEffectOnce(kButtonSound);
    settingPanel->hideSettingPanal();
    // A second tap during the delay would otherwise start the whole departure again.
    buttonMenu->setEnabled(false);
    particles->ResetParticle(false, buttonMenu->getPosition(), 0);
    flow::once(*this, kNavigate, kLeaveDelay);
}

void Phase3_Common_Bg::navigateToView() {
    // Once the replacement has begun, a further call does nothing.
    if (leaving_) return;
    const HouseView* v = houseView(Phase3_ViewNo);
    if (!v) {
        giveTheButtonBack();
        return;
    }
    auto next = SceneRegistry::instance().make(v->activity);
    if (!next) {
        stayForLackOfActivity(v->activity);
        return;
    }
    // Set only when there is a scene to go to. The two early exits leave it false, so another tap
    // can try again.
    leaving_ = true;
    Director::instance().replaceScene(TransitionRoundFade::create(kLeaveFadeSeconds, next));
}

void Phase3_Common_Bg::stayForLackOfActivity(const char* activity) {
    logWarning(kLogTag, "%s is not in this build: house view %d opens nothing", activity,
               Phase3_ViewNo);
    giveTheButtonBack();
}

void Phase3_Common_Bg::giveTheButtonBack() {
    // The tap took the button and the exit away, and the back key does nothing here: without
    // them the child would be stuck on this screen.
    buttonMenu->setEnabled(true);
    // Together with the button and the hint, this undoes what RedirectCall hid; a greeting that
    // was cancelled does not come back.
    settingPanel->showSettingPanal();
    hint->BlinkHint(buttonMenu->getPosition() + kHintOffset);
}
