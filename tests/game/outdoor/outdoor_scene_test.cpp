// What every outdoor scene shares: the overlays, the pulsing puzzle button and the puzzle it
// pushes, the sound button's picture, the props' bursts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Random.h"
#include "engine/input/Menu.h"
#include "engine/media/MenuItemImage.h"
#include "engine/media/Sprite.h"
#include "engine/render/Texture.h"
#include "game/app/Globals.h"
#include "game/outdoor/OutdoorScene.h"
#include "game/overlays/BlackStrip.h"
#include "game/overlays/SettingPanal.h"
#include "game/toolkit/ParticleSetup.h"
#include "support/Touches.h"
#include "tests/game/outdoor/OutdoorFixture.h"

namespace {

using namespace engine;
using namespace testing_support;

// The smallest outdoor scene: the shared pieces and a counter that a puzzle must not reset.
class PlainOutdoor : public OutdoorSceneClass<PlainOutdoor> {
  public:
    static constexpr const char* kClassName = "PlainOutdoor";
    // The base init runs first, and a false from it ends the build before the overlays, the
    // particle layer or the puzzle button are added. The tests below rely on these pieces being
    // there as soon as the scene runs.
    bool init() override {
        if (!OutdoorScene::init()) return false;
        addOutdoorOverlays();
        addParticleLayer(50);
        addPuzzleButton();
        scheduleSoundButtonRefresh();
        registerSceneListeners();
        return true;
    }
    void onTouchesEnded(Touch*, Event*) override { ++taps; }
    // Lets a test ask for a burst at a chosen point directly, since this scene has no prop to tap.
    void burstAt(Vec2 p) { propBurst(p); }
    int taps = 0;
};

class OutdoorPieces : public ::testing::Test {
  protected:
    // The layer under test is taken as the scene's first child with an unchecked cast, so scene()
    // must keep adding it first. The pointer owns nothing and is good for as long as the scene
    // lives.
    OutdoorPieces() {
        auto scene = PlainOutdoor::scene();
        view = static_cast<PlainOutdoor*>(scene->getChildren().front().get());
        game.runScene(scene);
    }
    // Registers an empty scene under the puzzle's class name, so runningSceneClassName() tells
    // which puzzle was pushed without building the real one. The registry is a shared instance,
    // which is why each puzzle test sets or removes the entries it depends on before pressing.
    void standIn(const char* puzzle) {
        SceneRegistry::instance().add(puzzle, [puzzle] { return TestScene::sceneNamed(puzzle); });
    }
    // Goes through a real touch at the place of the puzzle menu, so moving the menu means changing
    // this point too.
    void pressPuzzle() { game.tapAt({880, 700}); }
    std::string soundButtonPicture() const {
        auto* image =
            static_cast<Sprite*>(view->getSettingPanal()->getSoundButton()->getNormalImage());
        return image->getTexture()->getName();
    }

    OutdoorFixture game;
    PlainOutdoor* view = nullptr;
};

TEST_F(OutdoorPieces, OverlaysAndAnalyticsOfEveryOutdoorScene) {
    EXPECT_EQ(game.host().lines().back(),
              "host GoogleAnalytics.sendScreen \"Florimo :: PlainOutdoor\"");
    EXPECT_EQ(view->getBlackStrip()->getLocalZOrder(), 10000);
    EXPECT_EQ(view->getSettingPanal()->getLocalZOrder(), 1000);
}

TEST_F(OutdoorPieces, ThePuzzleButtonPulsesAboutItsOwnScaleOnEachAxis) {
    MenuItemImage* button = view->getPuzzleButton();
    EXPECT_EQ(view->getPuzzleMenu()->getPosition(), Vec2(880, 700));
    EXPECT_EQ(view->getPuzzleMenu()->getLocalZOrder(), 1000);
    EXPECT_FLOAT_EQ(button->getScaleX(), 0.8f);  // the wide screens' 0.8·fx
    EXPECT_FLOAT_EQ(button->getScaleY(), 1.0f);
    struct Moment {
        double at;
        float sx, sy;
    };
    // The peak adds 0.1 to each axis: 0.8 goes to 0.9 across and 1.0 to 1.1 upwards. A pulse that
    // drove both axes to one common scale would fail here. The second row checks that the round
    // repeats from the same rest scale and doesn't drift.
    const Moment moments[] = {{2.9, 0.8f, 1.0f},  {3.55, 0.9f, 1.1f}, {4.1, 0.8f, 1.0f},
                              {6.95, 0.8f, 1.0f}, {7.55, 0.9f, 1.1f}, {8.15, 0.8f, 1.0f}};
    double now = 0;
    // A frame's worth of slack: each round of the pulse starts on the frame after the last.
    for (const Moment& m : moments) {
        // The moments are absolute times, so the clock moves by the difference: 2.9 s, then 0.65
        // s, then 0.55 s.
        game.advance(m.at - now);
        now = m.at;
        EXPECT_NEAR(button->getScaleX(), m.sx, 0.025) << m.at;
        EXPECT_NEAR(button->getScaleY(), m.sy, 0.025) << m.at;
    }
}

TEST_F(OutdoorPieces, ThePuzzleButtonPushesThePuzzleTheDrawPicks) {
    standIn(OutdoorScene::kPicturePuzzle);
    standIn(OutdoorScene::kDotPuzzle);
    struct Case {
        uint32_t draw;
        const char* puzzle;
    };
    for (const Case& c : {Case{7, "Phase2_PanelActivtiy"}, Case{4, "Phase2_DottedActivity"}}) {
        SCOPED_TRACE(c.puzzle);
        // Gives the press a running effect to silence. The recorded calls are cleared after it
        // starts, so lines[0] is the first call made by the press itself.
        AudioEngine::instance().playEffect("rain.mp3", true);
        game.audio().clearCalls();
        Random::queue(c.draw);
        pressPuzzle();
        const auto lines = game.audio().lines();
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines[0], "effect stop-all");
        // A search with rfind from position 0 is a starts-with test; whatever the log adds after
        // "once" is left open.
        EXPECT_EQ(lines[1].rfind("effect play \"Other button.mp3\" once", 0), 0u) << lines[1];
        // The puzzle is on the stack at once, while the running scene's name is read after the
        // fade has ended.
        EXPECT_EQ(game.director().getSceneStackSize(), 2u);
        game.advance(1.6);  // the 1.5 s round-fade
        EXPECT_EQ(runningSceneClassName(), c.puzzle);
        // The puzzle pops itself: the scene comes back as it was.
        const int taps = view->taps;
        game.director().popScene();
        game.frames(2);
        // Compares the layer by address: the scene that comes back must be the same object, not a
        // new one of the same class.
        EXPECT_EQ(game.runningLayer<PlainOutdoor>(), view);
        EXPECT_EQ(view->taps, taps);
    }
}

TEST_F(OutdoorPieces, WithOnePuzzleInTheBuildEveryDrawOpensIt) {
    SceneRegistry::instance().remove(OutdoorScene::kPicturePuzzle);
    standIn(OutdoorScene::kDotPuzzle);
    // One odd and one even draw, so a choice made by the draw alone would miss the remaining
    // puzzle in one of the two rounds.
    for (uint32_t draw : {1u, 2u}) {
        Random::queue(draw);
        pressPuzzle();
        game.advance(1.6);
        EXPECT_EQ(runningSceneClassName(), "Phase2_DottedActivity") << draw;
        game.director().popScene();
        game.frames(2);
    }
}

TEST_F(OutdoorPieces, WithNoPuzzleInTheBuildThePressLogsAndTheSceneGoesOn) {
    SceneRegistry::instance().remove(OutdoorScene::kPicturePuzzle);
    SceneRegistry::instance().remove(OutdoorScene::kDotPuzzle);
    pressPuzzle();
    game.advance(2);
    EXPECT_EQ(game.director().getSceneStackSize(), 1u);
    EXPECT_EQ(runningSceneClassName(), "PlainOutdoor");
    EXPECT_TRUE(game.log().contains("not in this build"));
    EXPECT_TRUE(game.audio().wasEffectPlayed("Other button.mp3"));
}

TEST_F(OutdoorPieces, TheSoundButtonFollowsMusicEveryFrame) {
    // Off, on, off covers the change in both directions. Music is a plain global that the scene
    // polls, so one frame is enough for the picture to follow.
    for (int music : {0, 1, 0}) {
        Music = music;
        game.frames(1);
        EXPECT_EQ(soundButtonPicture(),
                  music == 1 ? "SETTING_sound-on.png" : "SETTING_sound-off.png");
    }
}

// Asked every frame, the button changes its sprite only when the setting changes its picture.
TEST_F(OutdoorPieces, TheSoundButtonKeepsItsSpriteWhileThePictureStaysTheSame) {
    MenuItemImage* button = view->getSettingPanal()->getSoundButton();
    Music = 1;
    game.frames(1);
    // The address of the image tells whether the sprite was replaced; the texture's name could not
    // show a needless swap for an equal picture.
    const Node* shown = button->getNormalImage();
    game.frames(5);
    EXPECT_EQ(button->getNormalImage(), shown);
    Music = 0;
    game.frames(1);
    EXPECT_NE(button->getNormalImage(), shown);
    EXPECT_EQ(soundButtonPicture(), "SETTING_sound-off.png");
    // A new picture has to bring its size along, or the button's box would no longer fit what is
    // drawn.
    EXPECT_EQ(button->getContentSize(), button->getNormalImage()->getContentSize());
}

TEST_F(OutdoorPieces, APropsBurstComesAFifthOfASecondLater) {
    view->burstAt({300, 200});
    // The two looks, at 0.15 s and 0.25 s, close in on the 0.2 s delay from both sides.
    game.advance(0.15);
    EXPECT_FALSE(game.audio().wasEffectPlayed("particle 1.mp3"));
    game.advance(0.1);
    EXPECT_TRUE(game.audio().wasEffectPlayed("particle 1.mp3"));
    EXPECT_EQ(view->getParticleLayer()->getBurstPosition(), Vec2(300, 200));
    // A prop's burst must not pass for the burst that ends a level.
    EXPECT_FALSE(view->getParticleLayer()->isLevelComplete());
}

}  // namespace
