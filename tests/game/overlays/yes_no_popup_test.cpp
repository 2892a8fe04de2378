/*
 * Opens the exit confirmation popup over a running test scene and checks its layout, how it
 * freezes the scene beneath it, and what its two answers do. The fixture taps the scene's exit
 * button, then finds the popup by its tag under the setting panel. Tests drive it with simulated
 * taps and advanced game time, and read the effects from the recorded host calls, the audio state,
 * the position of a moving node and the director. Records are cleared before the step under test,
 * so that exact lists can be compared. The later tests without the fixture build their own scene,
 * because they vary what is set up before the popup opens.
 */
#include "game/overlays/YES_NO_Popup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/TransitionFade.h"
#include "engine/input/EventDispatcher.h"
#include "engine/media/Label.h"
#include "engine/media/Sprite.h"
#include "game/overlays/SettingPanal.h"
#include "support/SceneFixture.h"
#include "support/Touches.h"

using engine::Sprite;
using engine::Vec2;
using testing_support::SceneFixture;
using testing_support::TestScene;
using Lines = std::vector<std::string>;

namespace {

// A lesson running for a second, then its exit button tapped: the popup is open over it.
class PopupTest : public ::testing::Test {
  protected:
    // The order matters. The scene runs first so that the mover has a position worth remembering,
    // then the host and audio records are emptied, and the tap comes last. What is recorded
    // afterwards therefore comes from opening the popup or later.
    PopupTest() : scene(game.runTestScene()) {
        game.advance(1.0);
        moverAtOpen = scene->mover->getPositionX();
        game.host().clear();
        game.audio().clearCalls();
        testing_support::tap(975, 700);
        popup = dynamic_cast<YES_NO_Popup*>(
            scene->getSettingPanal()->getChildByTag(SettingPanal::kPopupTag));
    }

    /// Where a button shows in the window.
    static Vec2 onScreen(const Sprite* button) {
        // The anchor point is taken in the button's own coordinates and converted through its
        // parents, so the popup's scale and the inner layer's offset are included. The plain
        // position would miss both.
        return button->convertToWorldSpace(button->getAnchorPointInPoints());
    }
    void tapOn(const Sprite* button) {
        const Vec2 p = onScreen(button);
        testing_support::tap(p.x, p.y);
    }
    // Looks the popup up again by its tag. The `popup` pointer cannot tell, since it keeps its old
    // value after the popup has gone.
    bool popupOpen() const {
        return scene->getSettingPanal()->getChildByTag(SettingPanal::kPopupTag) != nullptr;
    }

    // Must stay declared before `scene`: members are initialised in declaration order, and `scene`
    // is obtained from `game`.
    SceneFixture game;
    TestScene* scene;
    // Stays null if nothing was found under the tag or it is of another class, so the tests assert
    // on it before using it.
    YES_NO_Popup* popup = nullptr;
    float moverAtOpen = 0;
};

TEST_F(PopupTest, ShowsItsLayoutAboveTheWholeScene) {
    ASSERT_NE(popup, nullptr);
    // Compares the whole list, so an extra call or another order fails too.
    EXPECT_EQ(game.host().lines(),
              (Lines{"host AppActivity.mainScreenFalse", "host AppActivity.hideMore"}));
    EXPECT_EQ(popup->getScaleX(), 0.8f);
    EXPECT_EQ(popup->getDimmer()->getOpacity(), 130);
    EXPECT_EQ(popup->getDimmer()->getScale(), 2.0f);
    EXPECT_EQ(popup->getDimmer()->getPosition(), Vec2(512, 384));
    EXPECT_EQ(popup->getInnerLayer()->getPosition(), Vec2(-40, -20));
    EXPECT_EQ(popup->getInnerLayer()->getGlobalZOrder(), 0);
    struct Element {
        const engine::Node* node;
        Vec2 at;
    };
    // Positions are relative to the inner layer, before its own shift of (-40, -20) and the
    // popup's scale.
    const Element elements[] = {{popup->getDialogBox(), {884, 576}},
                                {popup->getYesButton(), {745, 520}},
                                {popup->getNoButton(), {1027, 520}},
                                {popup->getQuestion(), {881, 600}}};
    for (const Element& e : elements) {
        EXPECT_EQ(e.node->getParent(), popup->getInnerLayer());
        EXPECT_EQ(e.node->getPosition(), e.at);
        // The inner layer itself stays at global Z 0, so the elements must carry the popup's value
        // themselves.
        EXPECT_EQ(e.node->getGlobalZOrder(), YES_NO_Popup::kGlobalZ);
    }
    EXPECT_EQ(popup->getDimmer()->getGlobalZOrder(), YES_NO_Popup::kGlobalZ);
    EXPECT_EQ(popup->getQuestion()->getString(), "Are You Sure You Want To Exit?");
    EXPECT_EQ(popup->getQuestion()->getDimensions(), engine::Size(400, 200));
    EXPECT_EQ(popup->getQuestion()->getHorizontalAlignment(), engine::Label::HAlign::Center);
    for (auto [button, text] :
         {std::pair{popup->getYesButton(), "Yes"}, std::pair{popup->getNoButton(), "No"}}) {
        auto* label = dynamic_cast<engine::Label*>(button->getChildByTag(YES_NO_Popup::kLabelTag));
        ASSERT_NE(label, nullptr) << text;
        EXPECT_EQ(label->getString(), text);
        EXPECT_EQ(label->getFontName(), "arialbd_0.ttf");
        EXPECT_EQ(label->getFontSize(), 40);
        EXPECT_EQ(label->getOutlineWidth(), 2);
        EXPECT_EQ(label->getGlobalZOrder(), YES_NO_Popup::kGlobalZ);
        const engine::Size size = button->getContentSize();
        // The text sits 10 above the middle of its button.
        EXPECT_EQ(label->getPosition(), Vec2(size.width / 2, size.height / 2 + 10));
    }
}

TEST_F(PopupTest, FreezesTheSceneAndTakesEveryTouchAndKey) {
    ASSERT_NE(popup, nullptr);
    // The mover would travel for two seconds here if the scene were not stopped.
    game.advance(2.0);
    EXPECT_EQ(scene->mover->getPositionX(), moverAtOpen);
    EXPECT_TRUE(game.audio().music().paused);
    EXPECT_TRUE(game.audio().effect(scene->rainId)->paused);

    // Empties what the scene has heard so far, so that anything found below came through the open
    // popup.
    scene->touches.clear();
    scene->keys.clear();
    testing_support::tap(100, 100);  // outside both buttons
    testing_support::keyRelease(engine::KeyCode::Back);
    game.advance(1.0);
    EXPECT_TRUE(popupOpen());
    EXPECT_TRUE(scene->touches.empty());
    EXPECT_TRUE(scene->keys.empty());
    EXPECT_TRUE(game.log().has("Vec2(POSX*-58,POSY*100)"));
}

TEST_F(PopupTest, NoLetsTheSceneGoOnFromTheFrameItStopped) {
    ASSERT_NE(popup, nullptr);
    game.advance(2.0);
    tapOn(popup->getNoButton());
    EXPECT_TRUE(game.audio().wasEffectPlayed("tap button.mp3"));
    // The answer takes effect after a wait: the popup is still there 0.3 s after the tap and gone
    // at 0.4 s.
    game.advance(0.3);
    EXPECT_TRUE(popupOpen());
    EXPECT_EQ(scene->mover->getPositionX(), moverAtOpen);
    game.advance(0.1);
    EXPECT_FALSE(popupOpen());
    EXPECT_FALSE(game.audio().music().paused);
    EXPECT_EQ(game.audio().music().file, "music.mp3");
    // Asserts because the next line dereferences the result; the paused effect must still exist,
    // not have been stopped.
    ASSERT_NE(game.audio().effect(scene->rainId), nullptr);
    EXPECT_FALSE(game.audio().effect(scene->rainId)->paused);
    game.advance(1.0);
    // One second of travel from where it stopped: the 2.4 s spent under the popup are not caught
    // up.
    EXPECT_FLOAT_EQ(scene->mover->getPositionX(), moverAtOpen + TestScene::kMoverSpeed);
    // And the scene hears touches again.
    scene->touches.clear();
    testing_support::tap(100, 100);
    EXPECT_EQ(scene->touches.size(), 2u);
}

TEST(PopupAnswers, AskForTheBannerUnlessItWasHiddenAndYesLeavesForTheLevelScreen) {
    struct Case {
        const char* name;
        bool yes;
        bool bannerHidden;
        // The exact calls the answer makes, in order.
        Lines hostCalls;
    };
    // With No, the banner is asked for again when it was not hidden. With Yes it is asked for in
    // both cases, as the lists for the two "yes" rows are the same.
    const Case cases[] = {
        {"no", false, false, {"host ZUVActivity.hideRectAd", "host AppActivity.adshow"}},
        {"no over the water cycle", false, true, {"host ZUVActivity.hideRectAd"}},
        {"yes",
         true,
         false,
         {"host ZUVActivity.hideRectAd", "host AppActivity.adshow",
          "host ZUVActivity.showInterstitialAd",
          "host GoogleAnalytics.sendScreen \"Florimo :: LevelScreen\""}},
        {"yes over the water cycle",
         true,
         true,
         {"host ZUVActivity.hideRectAd", "host AppActivity.adshow",
          "host ZUVActivity.showInterstitialAd",
          "host GoogleAnalytics.sendScreen \"Florimo :: LevelScreen\""}},
    };
    for (const Case& c : cases) {
        SceneFixture game;
        // Yes goes to whatever scene this factory makes, so a named test scene stands in for the
        // level screen.
        setLevelScreenFactory([] { return TestScene::sceneNamed("LevelScreen"); });
        // Set in each round, because it is a global and a Yes round changes it.
        isbannerhide = c.bannerHidden;
        TestScene* scene = game.runTestScene();
        testing_support::tap(975, 700);
        auto* popup = dynamic_cast<YES_NO_Popup*>(
            scene->getSettingPanal()->getChildByTag(SettingPanal::kPopupTag));
        ASSERT_NE(popup, nullptr) << c.name;
        // Drops the calls made while the popup opened, leaving those of the answer.
        game.host().clear();
        Sprite* button = c.yes ? popup->getYesButton() : popup->getNoButton();
        const Vec2 at = button->convertToWorldSpace(button->getAnchorPointInPoints());
        testing_support::tap(at.x, at.y);
        game.advance(0.2);
        testing_support::tap(at.x, at.y);  // during the wait: ignored
        const Sprite* other = c.yes ? popup->getNoButton() : popup->getYesButton();
        const Vec2 there = other->convertToWorldSpace(other->getAnchorPointInPoints());
        testing_support::tap(there.x, there.y);
        // No running action means that the second button did not take the tap.
        EXPECT_EQ(other->getNumberOfRunningActions(), 0u) << c.name;
        // Brings the time since the first tap to 0.4 s, when the answer has been carried out. Had
        // the repeated tap counted, the calls would show up twice.
        game.advance(0.2);
        EXPECT_EQ(game.host().lines(), c.hostCalls) << c.name;
        if (c.yes) {
            // Yes resets the flag even where it was set before; No leaves it as it was.
            EXPECT_FALSE(isbannerhide) << c.name;
            EXPECT_NE(dynamic_cast<engine::TransitionFade*>(game.runningScene()), nullptr)
                << c.name;
            game.advance(0.15);
            EXPECT_EQ(runningSceneClassName(), "LevelScreen") << c.name;
        } else {
            EXPECT_EQ(isbannerhide, c.bannerHidden) << c.name;
            EXPECT_EQ(runningSceneClassName(), "TestScene") << c.name;
        }
    }
}

TEST_F(PopupTest, TheButtonsAreHitWhereTheyShow) {
    ASSERT_NE(popup, nullptr);
    const Sprite* no = popup->getNoButton();
    const engine::Size size = no->getContentSize();
    // The corners of the button as the child sees it, a little inside (the popup is 0.8 wide).
    const Vec2 lowLeft = no->convertToWorldSpace({2, 2});
    const Vec2 highRight = no->convertToWorldSpace({size.width - 2, size.height - 2});
    for (Vec2 p : {lowLeft, highRight}) {
        testing_support::tap(p.x, p.y);
        // A button that takes a tap starts one action, which is how a hit is recognised here.
        EXPECT_EQ(popup->getNoButton()->getNumberOfRunningActions(), 1u)
            << "at " << p.x << ", " << p.y;
        // Stops short of the 0.4 s at which No closes the popup. Stopping the actions then cancels
        // the answer, so the same popup can be tapped at the second corner.
        game.advance(0.3);
        popup->getNoButton()->stopAllActions();
        popup->getDimmer()->stopAllActions();
        // An answer makes the popup deaf to further taps, so its listener has to be switched on
        // again by hand.
        popup->getPopupTouchListener()->setEnabled(true);
    }
    // A point 10 to the left of the button's edge, at half its height, must miss.
    const Vec2 beside = no->convertToWorldSpace({-10, size.height / 2});
    testing_support::tap(beside.x, beside.y);
    EXPECT_EQ(popup->getNoButton()->getNumberOfRunningActions(), 0u);
}

}  // namespace

namespace {

TEST(PopupAnswers, YesFromAScenePushedOverAnotherLeavesOnlyTheLevelScreen) {
    SceneFixture game;
    setLevelScreenFactory([] { return TestScene::sceneNamed("LevelScreen"); });
    // This scene is at the bottom of the stack. The first visit makes the stack two high and Yes
    // must bring it to one; the next visit starts from the level screen left there.
    game.runTestScene("Underneath");
    // Every visit pushes a scene and leaves by the exit confirmation; nothing piles up.
    for (int visit = 0; visit < 3; ++visit) {
        game.director().pushScene(TestScene::sceneNamed("Pushed"));
        // One frame lets the pushed scene become the running one before its layer is fetched.
        game.frames(1);
        auto* top = game.runningLayer<TestScene>();
        ASSERT_EQ(runningSceneClassName(), "Pushed");
        testing_support::tap(975, 700);
        auto* popup = dynamic_cast<YES_NO_Popup*>(
            top->getSettingPanal()->getChildByTag(SettingPanal::kPopupTag));
        ASSERT_NE(popup, nullptr);
        const Sprite* yes = popup->getYesButton();
        const Vec2 at = yes->convertToWorldSpace(yes->getAnchorPointInPoints());
        testing_support::tap(at.x, at.y);
        // Longer than the 0.55 s after which the test of the answers finds the level screen.
        game.advance(0.6);
        EXPECT_EQ(runningSceneClassName(), "LevelScreen") << visit;
        EXPECT_EQ(game.director().getSceneStackSize(), 1u) << visit;
    }
}

}  // namespace
