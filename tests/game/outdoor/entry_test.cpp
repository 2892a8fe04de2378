// The outdoor entry: nine grey tiles the child colours, then the chosen outdoor scene.
#include <gtest/gtest.h>

#include <string>

#include "engine/media/Sprite.h"
#include "engine/render/Texture.h"
#include "game/app/Globals.h"
#include "game/outdoor/Phase2_mainJigShow.h"
#include "game/overlays/SettingPanal.h"
#include "support/Touches.h"
#include "tests/game/outdoor/OutdoorFixture.h"

namespace {

using namespace engine;
using namespace testing_support;

class OutdoorEntry : public ::testing::Test {
  protected:
    Phase2_mainJigShow* open(int sceneNumber) {
        Bunch_Level_Selected = sceneNumber;
        auto scene = Phase2_mainJigShow::scene();
        entry = static_cast<Phase2_mainJigShow*>(scene->getChildren().front().get());
        const bool replacing = game.runningScene() != nullptr;
        game.runScene(scene);
        // Over a running scene the new one takes the stage at the end of the next frame.
        if (replacing) game.frames(1);
        return entry;
    }
    void tapTile(int tile) { game.tapOn(entry->tiles[static_cast<size_t>(tile - 1)]); }
    void colourAll() {
        for (int tile = 1; tile <= Phase2_mainJigShow::kTileCount; ++tile)
            tapTile(tile);
    }
    std::string picture(int tile) const {
        return entry->tiles[static_cast<size_t>(tile - 1)]->getTexture()->getName();
    }
    bool panelHidden() const {
        return entry->settings->getMenuControl()->getPositionX() == SettingPanal::kHiddenX;
    }
    /// Stand-ins for the outdoor scenes this build does not have yet.
    void standInsForTheOthers() {
        for (const char* name : {"Phase2_beachView", "Phase2_FarmView", "Phase4_SnowView"})
            SceneRegistry::instance().add(name, [name] { return TestScene::sceneNamed(name); });
    }

    OutdoorFixture game;
    Phase2_mainJigShow* entry = nullptr;
};

TEST_F(OutdoorEntry, EachSceneNumberColoursItsOwnPictureAndLandsInItsScene) {
    struct Case {
        int number;
        const char* scene;
    };
    const Case cases[] = {{1, "Phase2_NatureView"},
                          {2, "Phase2_beachView"},
                          {3, "Phase2_FarmView"},
                          {4, "Phase4_SnowView"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        standInsForTheOthers();
        open(c.number);
        const std::string of = "Of" + std::to_string(c.number) + ".jpg";
        for (int tile = 1; tile <= 9; ++tile) {
            EXPECT_EQ(picture(tile), "Black-And-White-Parts" + std::to_string(tile) + of);
            EXPECT_EQ(entry->tiles[static_cast<size_t>(tile - 1)]->getTag(), 10);
        }
        for (int tile = 1; tile <= 9; ++tile) {
            tapTile(tile);
            EXPECT_EQ(picture(tile), "Color-Parts" + std::to_string(tile) + of);
            EXPECT_EQ(entry->tiles[static_cast<size_t>(tile - 1)]->getTag(), 20);
            EXPECT_EQ(entry->tapCount, tile == 9 ? 10 : tile);
            EXPECT_EQ(panelHidden(), tile >= 8) << "after tile " << tile;
        }
        EXPECT_EQ(entry->tapLock->getOpacity(), 254);
        EXPECT_EQ(game.plays("tap button.mp3"), 9);
        EXPECT_EQ(game.plays("particle 1.mp3"), 9);
        game.advance(0.95);  // the hand-over waits 1 s
        EXPECT_EQ(game.runningLayer<SceneLayer>()->getClassName(),
                  std::string("Phase2_mainJigShow"));
        game.advance(0.2);  // then a 0.1 s fade
        EXPECT_EQ(runningSceneClassName(), c.scene);
        game.audio().clearCalls();
        for (const char* name : {"Phase2_beachView", "Phase2_FarmView", "Phase4_SnowView"})
            SceneRegistry::instance().remove(name);
    }
}

TEST_F(OutdoorEntry, AnOutdoorSceneNotInTheBuildLogsOnceAndTheEntryStays) {
    // A build without the three: scenes that are in this one are taken out for the test.
    for (const char* name : {"Phase2_beachView", "Phase2_FarmView", "Phase4_SnowView"})
        SceneRegistry::instance().remove(name);
    for (int number : {2, 3, 4}) {
        SCOPED_TRACE(number);
        // Scenes already built are taken out of this run, as if they were not.
        SceneRegistry::instance().remove(Phase2_mainJigShow::outdoorSceneClass(number));
        game.log().clear();
        // Taken out of this run's registry where the build has it.
        const char* missing = Phase2_mainJigShow::outdoorSceneClass(number);
        SceneRegistry::instance().remove(missing);
        open(number);
        colourAll();
        game.advance(2);
        EXPECT_EQ(runningSceneClassName(), "Phase2_mainJigShow");
        int lines = 0;
        for (const std::string& line : game.log().lines())
            if (line.find(missing) != std::string::npos) ++lines;
        EXPECT_EQ(lines, 1);
    }
}

TEST_F(OutdoorEntry, SceneNumbersOutside1To4LoadTheirPicturesAndHandOverNothing) {
    for (int number : {0, 5, -1}) {
        SCOPED_TRACE(number);
        open(number);
        EXPECT_EQ(picture(1), "Black-And-White-Parts1Of" + std::to_string(number) + ".jpg");
        colourAll();
        EXPECT_EQ(entry->tapCount, 10);
        game.advance(2);
        EXPECT_EQ(runningSceneClassName(), "Phase2_mainJigShow");
        EXPECT_FALSE(game.log().contains("not in this build"));
    }
}

TEST_F(OutdoorEntry, AColouredTileAnswersNothingAndOverlapsGoToTheLowerTile) {
    open(1);
    // Tiles 1 and 2 share a strip: a tap there colours tile 1, the next one tile 2.
    const Vec2 shared = OutdoorFixture::onScreen(entry, {100, 520});
    ASSERT_TRUE(entry->tiles[0]->getBoundingBox().contains({100, 520}));
    ASSERT_TRUE(entry->tiles[1]->getBoundingBox().contains({100, 520}));
    game.tapAt(shared);
    EXPECT_EQ(entry->tiles[0]->getTag(), 20);
    EXPECT_EQ(entry->tiles[1]->getTag(), 10);
    game.tapAt(shared);
    EXPECT_EQ(entry->tiles[1]->getTag(), 20);
    EXPECT_EQ(entry->tapCount, 2);
    // Both coloured: that place now answers nothing at all.
    game.tapAt(shared);
    tapTile(1);
    EXPECT_EQ(entry->tapCount, 2);
    EXPECT_EQ(game.plays("tap button.mp3"), 2);
    EXPECT_EQ(game.plays("particle 1.mp3"), 2);
}

TEST_F(OutdoorEntry, ATapOutsideEveryTileDoesNothing) {
    open(1);
    // The tiles cover the whole screen; below them the layer is empty.
    entry->touchPoint = {512, 50};
    entry->onTouchesBegan(nullptr, nullptr);
    EXPECT_EQ(entry->tapCount, 0);
    EXPECT_EQ(game.plays("tap button.mp3"), 0);
}

TEST_F(OutdoorEntry, ATapDuringTheWaitIsIgnoredAndTheHandOverHappensOnce) {
    standInsForTheOthers();
    open(2);
    colourAll();
    // Even a tile made grey again would not answer now.
    entry->tiles[4]->setTag(Phase2_mainJigShow::kGreyTag);
    game.advance(0.5);
    tapTile(5);
    EXPECT_EQ(entry->tapCount, 10);
    EXPECT_EQ(game.plays("tap button.mp3"), 9);
    game.advance(0.7);
    EXPECT_EQ(runningSceneClassName(), "Phase2_beachView");
}

TEST_F(OutdoorEntry, TheBackKeyDoesNothing) {
    open(1);
    keyTap(KeyCode::Back);
    game.advance(2.5);  // the layer's own keypad is on from 2 s
    keyTap(KeyCode::Back);
    game.advance(1);
    EXPECT_EQ(runningSceneClassName(), "Phase2_mainJigShow");
    EXPECT_EQ(entry->tapCount, 0);
}

TEST_F(OutdoorEntry, TheHintIsSpokenOnce2SecondsInAndTheLayerIsStretched) {
    open(1);
    game.advance(1.9);
    EXPECT_EQ(game.plays("tap on the images and see what happens.mp3"), 0);
    game.advance(0.2);
    EXPECT_EQ(game.plays("tap on the images and see what happens.mp3"), 1);
    game.advance(10);
    EXPECT_EQ(game.plays("tap on the images and see what happens.mp3"), 1);
    EXPECT_FLOAT_EQ(entry->getPositionY(), -45);
    EXPECT_FLOAT_EQ(entry->getScaleY(), 1.26f);
    EXPECT_FLOAT_EQ(entry->settings->getPositionY(), 45);
    EXPECT_FLOAT_EQ(entry->settings->getScaleY(), 0.8f);
    // Each tile stretches over its own place: fit scale per axis.
    EXPECT_FLOAT_EQ(entry->tiles[8]->getPositionX(), 855);
    EXPECT_FLOAT_EQ(entry->tiles[8]->getPositionY(), 247);
}

}  // namespace
