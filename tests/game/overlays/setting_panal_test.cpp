/*
 * Checks the settings panel laid over a scene: where its buttons stand, how they hide and return,
 * and what exit, sound, share and settings each set off. Tests call the panel's methods or tap
 * scene coordinates, then read node state and what the fake audio and host recorded. The globals
 * `Music` and `part3exit` steer the panel, so their values have to be set before the step that
 * reads them. The panel sits at X 44, so positions inside it are 44 less than on screen.
 */
#include "game/overlays/SettingPanal.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/data/FileUtils.h"
#include "engine/media/Sprite.h"
#include "engine/render/Image.h"
#include "game/app/StoredKeys.h"
#include "game/overlays/YES_NO_Popup.h"
#include "support/SceneFixture.h"
#include "support/Touches.h"

using engine::Menu;
using engine::Vec2;
using testing_support::SceneFixture;
using testing_support::TestScene;

namespace {

class SettingPanalTest : public ::testing::Test {
  protected:
    SettingPanalTest() : scene(game.runTestScene()), panel(scene->getSettingPanal()) {
        // Share is tested here as it works past the parental gate (ParentalGate's own tests).
        game.store().setBoolForKey(stored_keys::kParentalGate, false);
    }

    std::string normalImageOfSound() const {
        // The cast gives null when the normal image is not a sprite; the caller's comparison then
        // fails with a message instead of the test crashing.
        auto* image = dynamic_cast<engine::Sprite*>(panel->getSoundButton()->getNormalImage());
        return image ? image->getTexture()->getName() : "";
    }

    SceneFixture game;
    TestScene* scene;
    SettingPanal* panel;
};

TEST_F(SettingPanalTest, ButtonsStandWhereTheLayoutPutsThem) {
    // Taken from the fit factors in force, so the expected scales follow the window and are not
    // tied to one size.
    const float m = currentFitFactors().mean();
    struct Row {
        const char* name;
        Menu* menu;
        engine::MenuItemSprite* button;
        const char* image;
        Vec2 at;
        int z;
        Vec2 scale;
    };
    // Positions are in the panel's space: exit stands at 975 - 44 = 931 and shows at 975. Sound
    // and share begin at scale 0, since they appear only when the settings button opens the
    // sub-panel.
    const Row rows[] = {
        {"settings",
         panel->getSettingMenu(),
         panel->getSettingButton(),
         "SETTING_setting.png",
         {975, 7000},
         499,
         {1.2f * m, 1.2f * m}},
        {"exit",
         panel->getMenuControl(),
         panel->getExitButton(),
         "SETTING_menu.png",
         {975 - 44, 700},
         502,
         {0.8f, m}},
        {"sound",
         panel->getSoundMenu(),
         panel->getSoundButton(),
         "SETTING_sound-on.png",
         {975, 5000},
         503,
         {0, 0}},
        {"share",
         panel->getShareMenu(),
         panel->getShareButton(),
         "SETTING_share.png",
         {975, 4000},
         504,
         {0, 0}},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(r.menu->getParent(), panel) << r.name;
        EXPECT_EQ(r.menu->getPosition(), r.at) << r.name;
        EXPECT_EQ(r.menu->getLocalZOrder(), r.z) << r.name;
        // One button to a menu, so moving or disabling a menu affects that button alone.
        EXPECT_EQ(r.menu->getChildrenCount(), 1u) << r.name;
        EXPECT_EQ(r.button->getParent(), r.menu) << r.name;
        EXPECT_EQ(Vec2(r.button->getScaleX(), r.button->getScaleY()), r.scale) << r.name;
        auto* image = dynamic_cast<engine::Sprite*>(r.button->getNormalImage());
        ASSERT_NE(image, nullptr) << r.name;
        EXPECT_EQ(image->getTexture()->getName(), r.image) << r.name;
    }
    EXPECT_EQ(panel->getPositionX(), 44);
    // So the exit button shows at X 975 of the scene.
    EXPECT_EQ(panel->getExitButton()->convertToWorldSpace(
                  panel->getExitButton()->getAnchorPointInPoints()),
              Vec2(975, 700));
}

TEST_F(SettingPanalTest, HidingAndShowingPutsEveryButtonBackExactly) {
    // Holds copies of the positions, because hiding overwrites the ones in the menus.
    std::vector<Vec2> before;
    const Menu* menus[] = {panel->getSettingMenu(), panel->getMenuControl(), panel->getSoundMenu(),
                           panel->getShareMenu()};
    for (const Menu* menu : menus)
        before.push_back(menu->getPosition());
    panel->hideSettingPanal();
    // Hiding changes X only. Each menu keeps its own Y, so the exit menu goes from (931, 700) to
    // (`kHiddenX`, 700).
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(menus[i]->getPosition(), Vec2(SettingPanal::kHiddenX, before[i].y));
    testing_support::tap(975, 700);  // nothing there any more
    EXPECT_EQ(panel->getChildByTag(SettingPanal::kPopupTag), nullptr);
    panel->showSettingPanal();
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(menus[i]->getPosition(), before[i]);
}

// One row of the popup test: the class name given to the scene, the value of the global flag, and
// the popup scale and position expected from the two.
struct Placement {
    const char* parentClass;
    bool part3exit;
    Vec2 scale;
    Vec2 moved;
};

// GoogleTest finds this overload through the namespace of `Placement` and uses it to name the row
// in its messages; without it the raw bytes would be printed.
void PrintTo(const Placement& p, std::ostream* os) {
    *os << p.parentClass;
}

// Empty because the scene depends on the parameter: the test body builds its own fixture once it
// knows the class name.
class PopupPlacement : public ::testing::TestWithParam<Placement> {};

TEST_P(PopupPlacement, DependsOnTheActivityUnderThePanel) {
    const Placement& p = GetParam();
    SceneFixture game;
    part3exit = p.part3exit;
    TestScene* scene = game.runTestScene(p.parentClass);
    SettingPanal* panel = scene->getSettingPanal();
    // Drops sounds from the scene's start, so the click found below can only come from the tap.
    game.audio().clearCalls();
    testing_support::tap(975, 700);  // the exit button
    auto* popup = dynamic_cast<YES_NO_Popup*>(panel->getChildByTag(SettingPanal::kPopupTag));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getLocalZOrder(), SettingPanal::kPopupZ);
    EXPECT_EQ(Vec2(popup->getScaleX(), popup->getScaleY()), p.scale);
    EXPECT_EQ(popup->getPosition(), p.moved);
    EXPECT_TRUE(game.audio().wasEffectPlayed("Other button.mp3", false));
}

// The two rows with the flag set share a scale and an X but differ in Y, 40 against -40, so the
// flag alone does not decide the place. The last row keeps the plain scale and is only raised by
// 110.
INSTANTIATE_TEST_SUITE_P(
    Parents, PopupPlacement,
    ::testing::Values(Placement{"Phase1_View1", false, {0.8f, 1.0f}, {0, 0}},
                      Placement{"Phase3_BirdView", true, {1.0f, 1.2f}, {-130, 40}},
                      Placement{"Phase3_LeafJigsaw_View", true, {1.0f, 1.2f}, {-130, -40}},
                      Placement{"Phase3_Bubble_View", false, {0.8f, 1.0f}, {0, 110}}));

TEST_F(SettingPanalTest, TheSoundSwitchTogglesMusicImageAndVolumes) {
    auto& audio = engine::AudioEngine::instance();
    panel->Sound();
    EXPECT_EQ(Music, 0);
    EXPECT_EQ(normalImageOfSound(), "SETTING_sound-off.png");
    EXPECT_EQ(audio.getMusicVolume(), 0);
    EXPECT_EQ(audio.getEffectsVolume(), 0);
    // Switching off makes no click, switching on does. This has to be checked before the second
    // `Sound()`, whose click would stay in the record.
    EXPECT_FALSE(game.audio().wasEffectPlayed("Other button.mp3"));
    panel->Sound();
    EXPECT_EQ(Music, 1);
    EXPECT_EQ(normalImageOfSound(), "SETTING_sound-on.png");
    EXPECT_EQ(audio.getMusicVolume(), 1);
    EXPECT_EQ(audio.getEffectsVolume(), 1);
    EXPECT_TRUE(game.audio().wasEffectPlayed("Other button.mp3"));

    // A panel made while the sound is off shows it off from the start.
    Music = 0;
    // `Music` was set directly, without `Sound()`, so the image can only come from `create()`
    // reading the global.
    EXPECT_EQ(
        dynamic_cast<engine::Sprite*>(SettingPanal::create()->getSoundButton()->getNormalImage())
            ->getTexture()
            ->getName(),
        "SETTING_sound-off.png");
}

TEST_F(SettingPanalTest, ShareSavesAPictureWithoutThePanelAndOpensTheShareSheet) {
    auto marked = engine::Sprite::create("sun.png");
    // The tag marks a scene node that is to be left out of the picture; the test checks that it is
    // visible again afterwards.
    scene->addChild(marked, 5, SettingPanal::kHiddenWhenSharingTag);
    panel->getShareButton()->setVisible(false);  // hidden before: stays hidden
    game.host().clear();
    panel->Share();

    const std::string path = engine::FileUtils::instance().getWritablePath() + "Image_Save.png";
    // The file name is appended directly, so the writable path has to end in a separator.
    ASSERT_TRUE(std::filesystem::exists(path));
    engine::Image picture;
    std::string reason;
    ASSERT_TRUE(engine::decodeImageFile(path, picture, reason)) << reason;
    // The exit button stands at X 975, beyond this width, so the picture is not one pixel per
    // scene unit.
    EXPECT_EQ(picture.width, 568);
    EXPECT_EQ(picture.height, 320);
    // Comparing the whole list also rules out any other host call during the share.
    EXPECT_EQ(game.host().lines(), std::vector<std::string>{"host demoClass.Open_Share_Sheet"});
    EXPECT_TRUE(game.audio().wasEffectPlayed("Other button.mp3"));
    EXPECT_TRUE(marked->isVisible());
    EXPECT_TRUE(panel->getExitButton()->isVisible());
    EXPECT_TRUE(panel->getSettingButton()->isVisible());
    // Sharing puts back the visibility each node had before and does not simply show everything:
    // this button was hidden beforehand, the two above were not.
    EXPECT_FALSE(panel->getShareButton()->isVisible());
}

TEST_F(SettingPanalTest, TheSettingsButtonOpensAndShutsTheSubPanel) {
    const float m = currentFitFactors().mean();
    EXPECT_FALSE(panel->getSoundMenu()->isEnabled());
    EXPECT_FALSE(panel->getShareMenu()->isEnabled());
    panel->Setting();
    EXPECT_TRUE(panel->isSubPanelOpen());
    // The menus accept touches as soon as opening starts, not when the animation ends.
    EXPECT_TRUE(panel->getSoundMenu()->isEnabled());
    EXPECT_TRUE(panel->getShareMenu()->isEnabled());
    panel->Setting();  // while it opens: ignored
    EXPECT_TRUE(panel->isSubPanelOpen());
    // Long enough for the opening to finish; only then are both buttons at full scale and in order
    // below the settings button.
    game.advance(0.3);
    EXPECT_FLOAT_EQ(panel->getSoundButton()->getScaleX(), 1.2f * m);
    EXPECT_FLOAT_EQ(panel->getShareButton()->getScaleX(), 1.2f * m);
    EXPECT_LT(panel->getShareMenu()->getPositionY(), panel->getSoundMenu()->getPositionY());
    EXPECT_LT(panel->getSoundMenu()->getPositionY(), panel->getSettingMenu()->getPositionY());

    panel->Setting();
    EXPECT_FALSE(panel->isSubPanelOpen());
    // Closing disables the menu at once, so a button that is still shrinking cannot be pressed.
    EXPECT_FALSE(panel->getSoundMenu()->isEnabled());
    game.advance(0.2);
    EXPECT_EQ(panel->getSoundButton()->getScaleX(), 0);
    // Back at the resting places of the layout test, so the next opening starts from the same
    // state.
    EXPECT_EQ(panel->getSoundMenu()->getPosition(), Vec2(975, 5000));
    EXPECT_EQ(panel->getShareMenu()->getPosition(), Vec2(975, 4000));
}

TEST_F(SettingPanalTest, RecordsTouchesWithoutTakingThem) {
    testing_support::touchDown(300, 200);
    testing_support::touchUp(310, 210);
    // The release point replaces the press point and is stored in the panel's space: 310 - 44 =
    // 266, with Y unchanged.
    EXPECT_EQ(panel->getTouchPoint(), Vec2(310 - 44, 210));
    EXPECT_EQ(scene->touches, (std::vector<std::string>{"began", "ended"}));
}

}  // namespace
