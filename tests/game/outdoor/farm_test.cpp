// The farm played as a child plays it, headless: both halves harvested, the bare field, the rain
// over every crop, the visited flag and the tractor back for another harvest; then the rules
// that keep the tractor, the cutter and the cloud from doing the wrong thing.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "engine/base/Random.h"
#include "engine/data/KeyValueStore.h"
#include "engine/input/EventListener.h"
#include "engine/input/KeyCode.h"
#include "engine/media/Sprite.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/skeleton/SkeletonNode.h"
#include "game/app/Globals.h"
#include "game/outdoor/Phase2_FarmView.h"
#include "game/overlays/SettingPanal.h"
#include "game/overlays/YES_NO_Popup.h"
#include "support/Touches.h"
#include "tests/game/outdoor/OutdoorFixture.h"

namespace {

using namespace engine;
using namespace testing_support;

class FarmScene : public ::testing::Test {
  protected:
    FarmScene() {
        auto scene = Phase2_FarmView::scene();
        view = static_cast<Phase2_FarmView*>(scene->getChildren().front().get());
        game.runScene(scene);
    }

    std::string pose(SkeletonNode* node) const {
        const TrackEntry* entry = node->getCurrent(farm::kTrack);
        return entry ? entry->getAnimationName() : "";
    }
    int tag(int crop) const { return view->crops[static_cast<size_t>(crop - 1)]->getTag(); }
    /// How many of crops from..to (numbers 1..22) have `state`.
    int count(int from, int to, int state) const {
        int n = 0;
        for (int i = from; i <= to; ++i)
            n += tag(i) == state;
        return n;
    }
    int appreciations() { return game.plays("WOW.mp3") + game.plays("VERY GOOD .mp3"); }
    /// Steps frames until `done` holds, at most `seconds`; false when it never did.
    template <class Done>
    bool until(Done done, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (done()) return true;
            game.frames(1);
        }
        return done();
    }

    // ---- A child's moves --------------------------------------------------------------------
    /// The lower rows: the finger takes the tractor where the hint points and leads it left.
    void harvestLowerRows() {
        drag({970, 198}, {20, 198}, 8);
        ASSERT_TRUE(until([&] { return view->upperRows; }, 10)) << "the tractor never left";
    }
    /// The upper rows: the finger takes the mirrored tractor at the left edge and leads it right.
    void harvestUpperRows() {
        ASSERT_TRUE(until([&] { return view->getSceneTouchListener()->isEnabled(); }, 6));
        drag({60, 300}, {1020, 300}, 9);
        ASSERT_TRUE(until([&] { return !view->upperRows; }, 10)) << "the tractor never left";
    }
    /// The cloud's height for its rain marker to pass over a crop at design height y.
    static float cloudFor(float cropY) { return cropY - farm::kCropDrop + 265; }
    /// The finger takes the cloud and sweeps it along the four rows.
    void rainOverTheField() {
        ASSERT_TRUE(until([&] { return view->getSceneTouchListener()->isEnabled(); }, 4));
        const Vec2 cloud = OutdoorFixture::onScreen(view->cloud);
        touchDown(cloud.x, cloud.y);
        game.frames(1);
        for (float y : {332.0f, 273.0f, 207.0f, 133.0f}) {
            sweep({20, cloudFor(y)}, {980, cloudFor(y)}, 3);
            if (!view->getSceneTouchListener()->isEnabled()) break;
        }
        touchUp(980, cloudFor(133));
        game.frames(1);
    }
    void sweep(Vec2 from, Vec2 to, float seconds) {
        const int n = static_cast<int>(seconds * 60);
        for (int i = 0; i <= n; ++i) {
            const Vec2 p = from + (to - from) * (static_cast<float>(i) / static_cast<float>(n));
            touchMove(p.x, p.y);
            game.frames(1);
        }
    }
    /// Chaff bursts added to the tractor while `frames` frames go by.
    int burstsOver(int frames) {
        auto bursts = [this] {
            std::set<const Node*> now;
            for (const auto& child : view->tractor->getChildren())
                if (dynamic_cast<const ParticleSystem*>(child.get())) now.insert(child.get());
            return now;
        };
        int added = 0;
        std::set<const Node*> before = bursts();
        for (int i = 0; i < frames; ++i) {
            game.frames(1);
            const std::set<const Node*> now = bursts();
            for (const Node* burst : now)
                added += before.count(burst) == 0;
            before = now;
        }
        return added;
    }
    /// Where the cloud goes for its rain to fall on `crop` (1..22).
    Vec2 cloudOver(int crop) const {
        const Rect wet = view->rainRect();
        const Vec2 fromCloud = Vec2(wet.getMidX(), wet.getMidY()) - view->cloud->getPosition();
        return view->crops[static_cast<size_t>(crop - 1)]->getPosition() - fromCloud;
    }

    OutdoorFixture game;
    Phase2_FarmView* view = nullptr;
};

TEST_F(FarmScene, OpensWithTheIntroTheTractorDrivingInAndTheSharedPieces) {
    EXPECT_EQ(game.host().lines().back(),
              "host GoogleAnalytics.sendScreen \"Florimo :: Phase2_FarmView\"");
    EXPECT_EQ(view->getSettingPanal()->getLocalZOrder(), 1000);
    EXPECT_EQ(count(1, 22, farm::kGrown), 22);
    EXPECT_EQ(view->crops[0]->getPosition(), Vec2(189, 329 - 13));
    EXPECT_EQ(view->crops[21]->getPosition(), Vec2(937, 133 - 13));
    EXPECT_EQ(view->tractor->getPosition(), Vec2(1590, 116));
    EXPECT_EQ(pose(view->tractor), "Truck_start");
    EXPECT_EQ(view->cloud->getTag(), farm::kCloudWaiting);
    EXPECT_FALSE(view->tractorHint->isVisible());

    game.advance(0.99);
    EXPECT_EQ(game.plays("LET'S DO SOME ACTIVITY IN THE FARM.mp3"), 0);
    game.advance(0.02);
    EXPECT_EQ(game.plays("LET'S DO SOME ACTIVITY IN THE FARM.mp3"), 1);
    game.advance(3.7);  // 4.71 s
    EXPECT_EQ(game.plays("TIME TO HARVEST THE CROP .mp3"), 1);
    EXPECT_FALSE(isTractorStartFarm);
    game.advance(0.3);  // 5.01 s: the tractor has arrived and idles with its sound
    EXPECT_FLOAT_EQ(view->tractor->getPositionX(), 1290);
    EXPECT_EQ(pose(view->tractor), "Truck_Idle");
    EXPECT_FALSE(view->tractorStarted);
    EXPECT_TRUE(game.audio().wasEffectPlayed("tractor sound.mp3", true));
    EXPECT_TRUE(isTractorStartFarm);
    EXPECT_NE(tractorSoundFarm, 0u);
    EXPECT_TRUE(view->tractorHint->isVisible());
    // Arriving, its cutter took the crops under it at the end of rows 3 and 4.
    EXPECT_EQ(tag(22), farm::kCut);
    EXPECT_EQ(tag(16), farm::kCut);
    EXPECT_EQ(count(1, 21, farm::kGrown), 20);
}

TEST_F(FarmScene, TheWholeCycleHarvestBareFieldRainAndAnotherHarvest) {
    KeyValueStore::instance().setBoolForKey("IsView_Enable_4", false);
    game.advance(5.1);
    harvestLowerRows();
    EXPECT_EQ(count(12, 22, farm::kCut), 11);
    EXPECT_EQ(count(1, 11, farm::kGrown), 11);
    EXPECT_TRUE(view->lowerHalfDone);
    // At the end of the lower rows it turns onto the upper rows, mirrored, engine off.
    EXPECT_EQ(view->tractorDirection, 2);
    EXPECT_FLOAT_EQ(view->tractor->getScaleX(), -1);
    EXPECT_FLOAT_EQ(view->tractor->getPositionY(), 300 - 60);
    EXPECT_FALSE(isTractorStartFarm);
    EXPECT_FALSE(view->getSceneTouchListener()->isEnabled());
    game.advance(5.05);
    EXPECT_NEAR(view->tractor->getPositionX(), -400 + 10, 2.1);
    EXPECT_TRUE(isTractorStartFarm);
    EXPECT_TRUE(view->getSceneTouchListener()->isEnabled());
    // Some of it shows at the left edge, for the finger.
    EXPECT_GT(view->tractor->getBoundingBox().getMaxX(), 60);

    harvestUpperRows();
    EXPECT_EQ(count(1, 11, farm::kCut) + count(1, 11, farm::kGone), 11);
    // The bare field: every crop gone, the engine off, the cloud on its way with its hint.
    EXPECT_EQ(count(1, 22, farm::kGone), 22);
    EXPECT_FALSE(view->lowerHalfDone);
    EXPECT_FALSE(view->upperHalfDone);
    EXPECT_EQ(view->tractorDirection, 1);
    EXPECT_FLOAT_EQ(view->tractor->getScaleX(), 1);
    EXPECT_FLOAT_EQ(view->tractor->getPositionY(), 116);
    EXPECT_FALSE(isTractorStartFarm);
    game.advance(2);
    EXPECT_EQ(game.plays("THE PLANS NEEDS WATER .mp3"), 1);
    EXPECT_EQ(game.plays("DRAG THE CLOUDS .mp3"), 1);
    EXPECT_EQ(view->cloud->getPosition(), Vec2(530, 675));
    EXPECT_FLOAT_EQ(view->cloudHint->getScale(), 1);
    EXPECT_FLOAT_EQ(view->crops[0]->getScale(), 0);

    rainOverTheField();
    EXPECT_EQ(view->grownCount, 22);
    EXPECT_EQ(count(1, 22, farm::kGrown), 22);
    EXPECT_TRUE(KeyValueStore::instance().getBoolForKey("IsView_Enable_4"));
    EXPECT_EQ(game.plays("LOOK THE PLANTS HAVE GROWN WELL .mp3"), 1);
    EXPECT_TRUE(game.audio().wasEffectPlayed("rain.mp3", true));
    EXPECT_FALSE(isRainStartFarm);
    EXPECT_FALSE(view->rain->isActive());  // the shower ends with its sound
    EXPECT_EQ(view->cloud->getTag(), farm::kCloudWaiting);
    EXPECT_FALSE(view->getSceneTouchListener()->isEnabled());
    game.advance(5.05);
    EXPECT_EQ(view->cloud->getPosition(), Vec2(1500, 677));
    EXPECT_TRUE(view->getSceneTouchListener()->isEnabled());
    EXPECT_TRUE(isTractorStartFarm);
    EXPECT_EQ(pose(view->tractor), "Truck_Idle");
    EXPECT_LT(view->tractor->getPositionX(), 1300);

    // Ripe again: another harvest of the lower rows.
    game.advance(1);
    harvestLowerRows();
    EXPECT_EQ(count(12, 22, farm::kCut), 11);
    EXPECT_EQ(count(1, 11, farm::kGrown), 11);
}

TEST_F(FarmScene, ATouchAndReleaseLeavesTheTractorDrivingToItsStopDistance) {
    game.advance(5.1);
    tap(970, 198);
    game.frames(1);
    EXPECT_EQ(view->tractor->getTag(), 0);  // let go
    EXPECT_TRUE(view->tractorMoving);
    EXPECT_EQ(pose(view->tractor), "Truck_start");
    ASSERT_TRUE(until([&] { return !view->tractorMoving; }, 5));
    // Lower rows: it stops at the first step within 100 of the release point.
    EXPECT_FLOAT_EQ(view->tractor->getPositionX(), 1068);
    EXPECT_EQ(pose(view->tractor), "Truck_Idle");
    EXPECT_FALSE(view->tractorStarted);
    game.advance(1);
    EXPECT_FLOAT_EQ(view->tractor->getPositionX(), 1068);

    // Upper rows: within 2.
    harvestLowerRows();
    game.advance(5.1);
    tap(60, 300);
    ASSERT_TRUE(until([&] { return !view->tractorMoving; }, 5));
    EXPECT_FLOAT_EQ(view->tractor->getPositionX(), 60);
}

TEST_F(FarmScene, TheTractorKeepsItsRowsDirectionWhicheverSideTheFingerIs) {
    game.advance(5.1);
    touchDown(970, 198);
    game.frames(1);
    touchMove(1020, 198);  // behind it
    game.advance(1);
    EXPECT_LT(view->tractor->getPositionX(), 1290 - 100);
    touchUp(1020, 198);
    game.frames(1);
}

TEST_F(FarmScene, CutOrGoneCropsAreNotCutAgain) {
    game.advance(5.1);
    ASSERT_EQ(tag(22), farm::kCut);
    ASSERT_EQ(tag(16), farm::kCut);
    // Crop 21 has gone (waiting for rain); crop 20 is already cut, standing.
    view->crops[20]->setTag(farm::kGone);
    view->crops[19]->setTag(farm::kCut);
    view->crops[19]->stopAllActions();
    view->crops[19]->setRotation(0);
    touchDown(970, 198);
    game.frames(1);
    touchMove(20, 198);
    // Rows 3-4 but crops 16 and 20-22: seven bursts while the tractor drives to the finger.
    EXPECT_EQ(burstsOver(10 * 60), 7);
    EXPECT_EQ(tag(21), farm::kGone);
    EXPECT_GT(view->crops[20]->getRotation(), -3);  // swaying still, not tipped
    EXPECT_EQ(tag(20), farm::kCut);
    EXPECT_FLOAT_EQ(view->crops[19]->getRotation(), 0);
    EXPECT_EQ(count(12, 19, farm::kCut), 8);
    // Not a whole half cut: the tractor is not sent off the row.
    EXPECT_FALSE(view->lowerHalfDone);
    touchUp(20, 198);
}

TEST_F(FarmScene, CutCropsTipAwayFromTheTractorAndShowTheirStubble) {
    game.advance(5.1);
    Sprite* crop = view->crops[21];
    EXPECT_FLOAT_EQ(crop->getRotation(), -80);
    harvestLowerRows();
    game.advance(5.1);
    tap(60, 300);
    ASSERT_TRUE(until([&] { return tag(6) == farm::kCut; }, 5));
    game.advance(1.1);
    EXPECT_FLOAT_EQ(view->crops[5]->getRotation(), 80);
}

class FarmRain : public FarmScene {
  protected:
    /// The bare field, the cloud over it and the finger on the cloud.
    void rainStarted() {
        game.advance(5.1);
        harvestLowerRows();
        harvestUpperRows();
        game.advance(3.1);
        const Vec2 cloud = OutdoorFixture::onScreen(view->cloud);
        touchDown(cloud.x, cloud.y);
        game.frames(1);
    }
    void moveTo(float x, float y) {
        touchMove(x, y);
        game.frames(1);
    }
};

TEST_F(FarmRain, TouchingTheCloudStartsTheRain) {
    rainStarted();
    EXPECT_EQ(view->cloud->getTag(), farm::kCloudRaining);
    EXPECT_TRUE(isRainStartFarm);
    EXPECT_NE(rainSoundFarm, 0u);
    EXPECT_TRUE(view->rain->isActive());
    EXPECT_FLOAT_EQ(view->cloudHint->getScale(), 0);
}

TEST_F(FarmRain, RainOverAGrowingCropDoesNothing) {
    rainStarted();
    const Vec2 over = cloudOver(1);
    moveTo(over.x, over.y);
    EXPECT_EQ(view->grownCount, 1);
    EXPECT_EQ(tag(1), farm::kGrown);
    moveTo(over.x + 8, over.y);
    moveTo(over.x, over.y);
    EXPECT_EQ(view->grownCount, 1);
    game.advance(1.1);
    EXPECT_EQ(game.plays("plant grow.mp3"), 1);
    EXPECT_FLOAT_EQ(view->crops[0]->getScaleX(), 1);
    EXPECT_EQ(view->crops[0]->getOpacity(), 255);
}

TEST_F(FarmRain, ALowDragSlidesTheCloudOnlySideways) {
    rainStarted();
    moveTo(400, 450);
    EXPECT_EQ(view->cloud->getPosition(), Vec2(400, 450));
    struct Case {
        float x, y, cloudX, cloudY;
    };
    for (const Case& c : {Case{300, 300, 300, 450}, Case{250, 120, 250, 450},
                          Case{600, 301, 600, 301}, Case{500, 200, 500, 301}}) {
        moveTo(c.x, c.y);
        EXPECT_EQ(view->cloud->getPosition(), Vec2(c.cloudX, c.cloudY)) << c.x << ", " << c.y;
        EXPECT_EQ(view->rain->getPosition(), view->cloud->getPosition());
    }
}

TEST_F(FarmScene, AppreciationComesAtMostOncePer10Seconds) {
    game.advance(5.1);
    touchDown(970, 198);
    game.frames(1);
    touchMove(20, 198);
    game.frames(1);
    EXPECT_EQ(appreciations(), 1);
    game.advance(9.8);
    EXPECT_EQ(appreciations(), 1);
    EXPECT_TRUE(view->tractorMoving);
    game.advance(0.3);
    EXPECT_EQ(appreciations(), 2);
}

TEST_F(FarmScene, TheListenerIsOffForTheFirstFiveSeconds) {
    EXPECT_FALSE(view->getSceneTouchListener()->isEnabled());
    game.advance(4.9);
    tap(970, 198);
    game.frames(1);
    tap(OutdoorFixture::onScreen(view->scarecrow).x, OutdoorFixture::onScreen(view->scarecrow).y);
    game.frames(1);
    EXPECT_FALSE(view->tractorMoving);
    EXPECT_EQ(game.plays("scarecrow tap.mp3"), 0);
    game.advance(0.2);
    EXPECT_TRUE(view->getSceneTouchListener()->isEnabled());
    tap(970, 198);
    game.frames(1);
    EXPECT_TRUE(view->tractorMoving);
    EXPECT_FALSE(view->tractorHint->isVisible());
}

TEST_F(FarmScene, AHalfDoneSwitchesTheListenerOffUnderTheFinger) {
    game.advance(5.1);
    touchDown(970, 198);
    game.frames(1);
    touchMove(20, 198);
    ASSERT_TRUE(until([&] { return view->lowerHalfDone; }, 10));
    const Vec2 target = view->touchPoint;
    touchMove(900, 198);  // heard by no one
    game.frames(1);
    EXPECT_EQ(view->touchPoint, target);
    // The finger's last point is one the tractor reaches exactly (it steps 2 from 1290, the
    // target is 20 + 10): it drives on over it and off the row all the same.
    EXPECT_FLOAT_EQ(target.x, 30);
    ASSERT_TRUE(until([&] { return view->upperRows; }, 10)) << view->tractor->getPositionX();
}

TEST_F(FarmScene, ThePropsAnswerTaps) {
    game.advance(5.1);
    Random::queue(1);  // the scarecrow's bit
    tap(OutdoorFixture::onScreen(view->scarecrow).x, OutdoorFixture::onScreen(view->scarecrow).y);
    game.frames(1);
    EXPECT_EQ(game.plays("scarecrow tap.mp3"), 1);
    game.advance(0.45);
    EXPECT_NEAR(view->scarecrow->getRotation(), 20, 3);
    game.advance(0.6);
    EXPECT_FLOAT_EQ(view->scarecrow->getRotation(), 0);

    for (Sprite* prop : {view->bale, view->cartWheel}) {
        tap(OutdoorFixture::onScreen(prop).x, OutdoorFixture::onScreen(prop).y);
        game.frames(1);
        EXPECT_GT(prop->getScaleX(), 1) << "jelly";
        game.advance(0.6);
        EXPECT_FLOAT_EQ(prop->getScaleX(), 1);
    }
}

TEST_F(FarmScene, ThePuzzleButtonStopsThePendingIntroLine) {
    game.advance(2);
    view->jigsaw_Clicked();
    game.advance(4);
    EXPECT_EQ(game.plays("TIME TO HARVEST THE CROP .mp3"), 0);
}

TEST_F(FarmScene, TheBirdFliesAcrossEvery10SecondsWithItsCalls) {
    game.advance(10.05);
    EXPECT_FLOAT_EQ(view->bird->getScaleX(), -0.3f);  // from the right, westward
    game.advance(5);
    EXPECT_FLOAT_EQ(view->bird->getPositionX(), -200);
    EXPECT_EQ(game.plays("Bird.mp3"), 2);
    game.advance(5);
    EXPECT_FLOAT_EQ(view->bird->getScaleX(), 0.3f);
    game.advance(5);
    EXPECT_FLOAT_EQ(view->bird->getPositionX(), 1500);
    EXPECT_LE(view->bird->getPositionY(), 400);
}

TEST_F(FarmScene, TheBackKeyDoesNothing) {
    game.advance(3);
    keyTap(KeyCode::Back);
    game.advance(1);
    EXPECT_EQ(runningSceneClassName(), "Phase2_FarmView");
}

TEST_F(FarmScene, TheExitPopupKeepsTheTractorFromTheFingerAndNoLetsItGoOn) {
    game.advance(5.1);
    game.tapOn(view->getSettingPanal()->getExitButton());
    auto* popup =
        static_cast<YES_NO_Popup*>(view->getSettingPanal()->getChildByTag(SettingPanal::kPopupTag));
    ASSERT_NE(popup, nullptr);
    tap(970, 198);
    game.frames(1);
    EXPECT_FALSE(view->tractorMoving);
    game.tapOn(popup->getNoButton());
    game.advance(0.5);
    EXPECT_EQ(view->getSettingPanal()->getChildByTag(SettingPanal::kPopupTag), nullptr);
    tap(970, 198);
    game.frames(1);
    EXPECT_TRUE(view->tractorMoving);
}

TEST_F(FarmScene, InTheBackgroundTheTractorWaitsAndDrivesOnOnReturn) {
    game.advance(5.1);
    touchDown(970, 198);
    game.frames(1);
    touchMove(300, 198);
    game.advance(1);
    game.app().applicationDidEnterBackground();
    const float x = view->tractor->getPositionX();
    game.advance(2);
    EXPECT_FLOAT_EQ(view->tractor->getPositionX(), x);
    game.app().applicationWillEnterForeground();
    game.advance(1);
    EXPECT_LT(view->tractor->getPositionX(), x - 100);
    touchUp(300, 198);
    game.frames(1);
}

TEST(FarmSceneAssets, BrokenOrMissingFilesGivePlaceholdersAndTheSceneStillRuns) {
    OutdoorFixture game;
    game.addAsset("Character_3_S_Side.json", "{ \"skeleton\": ");  // cut short
    game.addAsset("Rain2.plist", "<plist><dict>");                 // cut short
    game.addAsset("farmView_straw6.png", "not a picture");         // unreadable
    auto scene = Phase2_FarmView::scene();
    auto* view = static_cast<Phase2_FarmView*>(scene->getChildren().front().get());
    game.runScene(scene);
    EXPECT_TRUE(game.log().contains("Character_3_S_Side.json"));
    EXPECT_TRUE(game.log().contains("Rain2.plist"));
    EXPECT_TRUE(game.log().contains("farmView_straw6.png"));
    game.advance(5.1);
    tap(970, 198);
    game.advance(2);
    // The rain, empty, still starts and stops with the cloud.
    view->cloud->setPosition({530, 675});
    tap(530, 675);
    game.frames(1);
    EXPECT_TRUE(isRainStartFarm);
    game.advance(1);
    EXPECT_EQ(runningSceneClassName(), "Phase2_FarmView");
}

}  // namespace
