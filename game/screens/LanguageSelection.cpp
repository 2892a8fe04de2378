/*
 * Builds a modal popup over the current screen and turns a tap into a stored language or a close.
 * init() puts the close button and the language buttons into one menu with one callback, and
 * Button_TouchMethod() tells them apart by tag. Either outcome disables that menu at once and
 * schedules a follow-up call 0.3 s later. Opening hides the host's more button and
 * removeFromParentTHIS() shows it again, so closing has to go through that method.
 */
#include "game/screens/LanguageSelection.h"

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/data/KeyValueStore.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/Menu.h"
#include "engine/input/MenuItem.h"
#include "engine/media/Sprite.h"
#include "game/app/DemoClass.h"
#include "game/app/Globals.h"
#include "game/app/StoredKeys.h"
#include "game/app/TextHelpers.h"
#include "game/screens/LevelRules.h"
#include "game/screens/ScreenBuild.h"
#include "game/toolkit/SceneHelpers.h"

using engine::ScaleTo;
using engine::Sequence;
namespace layout = language_layout;

namespace {

constexpr const char* kTapSound = "Tap button.mp3";
constexpr float kPressStep = 0.2f;
constexpr float kPressScale = 0.1f;
constexpr float kAfterPress = 0.3f;

}  // namespace

engine::Ptr<LanguageSelection> LanguageSelection::create() {
    return engine::createWithInit<LanguageSelection>();
}

bool LanguageSelection::init() {
    if (!Layer::init()) return false;
    fit_ = currentFitFactors();
    demoClass::ZUVPromotion_ShowHomeScreenPopup(false);
    demoClass::ZUVPromotion_HideMoreButton();

    // The backdrop is a menu item without a callback, in a menu of its own, so disabling buttons_
    // does not touch it.
    auto backdrop = makeImageItem(layout::kBackdrop.file, layout::kBackdropTag, nullptr);
    backdrop->setPosition(fittedSpot(layout::kBackdrop.at, fit_));
    backdrop->setScale(layout::kBackdropScaleX, layout::kBackdropScaleY);
    backdrop->setOpacity(layout::kBackdropOpacity);
    auto backdropMenu = engine::Menu::create({backdrop.get()});
    backdropMenu->setPosition(0, 0);
    addChild(backdropMenu);

    engine::Sprite* box = addPlacedSprite(this, layout::kBox, fit_);
    box->setRotation(layout::kBoxRotation);

    const auto clicked = [this](engine::MenuItem* sender) { Button_TouchMethod(sender); };
    auto close = makeImageItem(layout::kClose.file, layout::kCloseTag, clicked);
    close->setPosition(fittedSpot(layout::kClose.at, fit_));
    applyScale(close.get(), layout::kClose.scale, fit_);
    // items holds raw pointers only; close and languages own the buttons until the menu has been
    // built from it.
    std::vector<engine::MenuItem*> items{close.get()};
    close_ = close.get();
    const std::string image =
        getFormatedString(layout::kButtonImageFormat, layout::kButtonImageNumber);
    std::vector<engine::Ptr<engine::MenuItemSprite>> languages;
    for (int tag = 0; tag < static_cast<int>(languages_.size()); ++tag) {
        auto button = makeImageItem(image, tag, clicked);
        button->setPosition(fittedSpot(layout::buttonSpot(tag), fit_));
        button->setScale(layout::kButtonScale * fit_.mean());
        // The tag is the index into languages_ and also into level_rules::kLanguageIds, so both
        // arrays must keep the same length and order.
        languages_[static_cast<size_t>(tag)] = button.get();
        items.push_back(button.get());
        languages.push_back(std::move(button));
    }
    auto buttons = engine::Menu::createWithArray(items);
    buttons->setPosition(0, 0);
    addChild(buttons);
    buttons_ = buttons.get();

    // Everything under the chooser is out of reach while it is open.
    auto swallow = engine::EventListenerTouchOneByOne::create();
    swallow->setSwallowTouches(true);
    // Returning true claims each touch that reaches this listener, and swallowing keeps it from
    // travelling further.
    swallow->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    engine::Director::instance().getEventDispatcher().addEventListenerWithSceneGraphPriority(
        swallow, this);
    return true;
}

engine::MenuItemSprite* LanguageSelection::getLanguageButton(int tag) const {
    return tag >= 0 && tag < static_cast<int>(languages_.size())
               ? languages_[static_cast<size_t>(tag)]
               : nullptr;
}

void LanguageSelection::pressed(engine::MenuItem* button) {
    playEffectOnce(kTapSound);
    // The targets are offsets from the button's current scale, not fixed sizes: from 0.8 it
    // shrinks to 0.7, then grows to 0.9.
    const float s = button->getScale();
    button->runAction(Sequence::create(ScaleTo::create(kPressStep, s - kPressScale),
                                       ScaleTo::create(kPressStep, s + kPressScale)));
}

void LanguageSelection::Button_TouchMethod(engine::MenuItem* sender) {
    if (!sender) return;
    const int tag = sender->getTag();
    if (tag == layout::kCloseTag) {
        pressed(sender);
        // Disabled before the wait begins, so a second tap can neither schedule another close nor
        // pick a language.
        buttons_->setEnabled(false);
        // The wait lets the press show and keeps the button alive until its own callback has
        // returned.
        scheduleOnce([this](float) { removeFromParentTHIS(); }, kAfterPress,
                     "removeFromParentTHIS");
        return;
    }
    // The tag indexes the id table directly, so a value outside 0..10 stops here, before the
    // globals or the store change.
    if (tag < 0 || tag >= static_cast<int>(level_rules::kLanguageIds.size())) return;

    pressed(sender);
    isLanguageByDevice = true;
    // Tag 0 gives id 54, tag 10 gives 13.
    LanguageID = level_rules::kLanguageIds[static_cast<size_t>(tag)];
    auto& store = engine::KeyValueStore::instance();
    store.setBoolForKey(stored_keys::kIsLocalAppLanguage, true);
    store.flush();
    store.setIntegerForKey(stored_keys::kMyMultiLanguageID, LanguageID);
    store.flush();
    buttons_->setEnabled(false);
    isMultiLanguagePopupOpen = false;
    demoClass::My_LanguageCodeIs(LanguageID);
    scheduleOnce([this](float) { navigate(); }, kAfterPress, "navigate");
}

void LanguageSelection::navigate() {}

void LanguageSelection::removeFromParentTHIS() {
    isMultiLanguagePopupOpen = false;
    demoClass::ZUVPromotion_ShowMoreButton();
    if (isMainScreen) demoClass::ZUVPromotion_ShowHomeScreenPopup(true);
    // Must stay last: the parent may hold the last reference to this layer.
    removeFromParent();
}
