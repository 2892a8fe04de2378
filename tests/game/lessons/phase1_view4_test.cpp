// The picture-frame shelf played as a child plays it, headless.
#include "game/lessons/Phase1_View4.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/recording/RecordingAudioBackend.h"
#include "engine/base/Random.h"
#include "engine/data/KeyValueStore.h"
#include "engine/media/Sprite.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "game/app/Globals.h"
#include "game/lessons/ShelfLayout.h"
#include "game/overlays/SettingPanal.h"
#include "support/GameHarness.h"
#include "support/Touches.h"

namespace {

using namespace engine;
using namespace testing_support;

constexpr float kI5 = 44;

class Shelf : public ::testing::Test {
  protected:
    Shelf() {
        isIphone5 = true;
        I5_Width = static_cast<int>(kI5);
        rec = &h.audio();
        KeyValueStore::instance().addObserver([this](const StoreEvent& e) {
            if (e.kind == StoreEvent::Kind::Flush) ++flushes;
            if (e.kind == StoreEvent::Kind::Set && e.key == "IsView_Enable_2") ++flagWrites;
        });
    }

    /// Opens the lesson with the cards dealt by row `deal`.
    void open(uint32_t deal = 0) {
        Random::queue(deal);
        auto scene = Phase1_View4::scene();
        lesson = static_cast<Phase1_View4*>(scene->getChildren().front().get());
        h.director().runWithScene(scene);
    }

    Sprite* card(int k) const { return lesson->cards[static_cast<size_t>(k - 1)]; }
    Sprite* shadow(int k) const { return lesson->shadows[static_cast<size_t>(k - 1)]; }
    Sprite* frame(int k) const { return lesson->frames[static_cast<size_t>(k - 1)]; }
    Sprite* picture(int k) const { return lesson->pictures[static_cast<size_t>(k - 1)]; }
    bool placed(int k) const { return lesson->placed[static_cast<size_t>(k - 1)]; }
    Vec2 home(int k) const {
        return lesson->slotPosition(lesson->slotOf[static_cast<size_t>(k - 1)]);
    }

    /// Waits until frame k's centre is between x − 40 and x + 40 (it moves 200 units a second).
    void waitForFrameAt(int k, float x) {
        for (int i = 0; i < 60 * 20; ++i) {
            if (frame(k)->isVisible() && std::abs(frame(k)->getPositionX() - x) < 40) return;
            h.frames(1);
        }
        FAIL() << "frame " << k << " never came to X " << x;
    }

    /// Drags card k from its slot so that, held 80 above the finger, it ends on frame `f`'s
    /// picture, aiming where the frame will be when the finger lifts.
    void dropOnFrame(int k, int f) {
        constexpr float kSeconds = 0.3f;
        const Vec2 picture = lesson->dropTarget(f).origin;
        const Vec2 to = picture + Vec2(-200 * kSeconds, -80);
        drag(home(k), to, kSeconds);
        h.frames(1);
    }
    /// Drags card k from its slot to `to` (the finger's end point).
    void dropAt(int k, Vec2 to) {
        drag(home(k), to, 0.3f);
        h.frames(1);
    }
    /// Places card k into its own frame while that frame crosses the middle of the room.
    void place(int k) {
        waitForFrameAt(k, 551);
        dropOnFrame(k, k);
        ASSERT_TRUE(placed(k)) << "card " << k;
    }

    int plays(const char* file) const { return static_cast<int>(rec->effectPlays(file).size()); }
    int praises() const {
        int n = 0;
        for (const char* line : shelf::kPraiseLines)
            n += plays(line);
        return n;
    }
    int wrongs() const {
        int n = 0;
        for (const char* line : shelf::kWrongLines)
            n += plays(line);
        return n;
    }

    GameHarness h;
    RecordingAudioBackend* rec = nullptr;
    Phase1_View4* lesson = nullptr;
    int flushes = 0;
    int flagWrites = 0;
};

// ---- Tables -------------------------------------------------------------------------------

TEST(ShelfTables, LinesByDraw) {
    struct Case {
        uint32_t draw;
        const char* praise;
        const char* wrong;
    };
    const Case cases[] = {
        {0, "LOVELY .mp3", "A AW .mp3"},
        {1, "THAT'S AMAZING .mp3", "THAT'S WRONG.mp3"},
        {2, "WONDERFUL.mp3", "NO IT DOESN'T FIT HERE .mp3"},
        {3, "WOW SO SMART .mp3", "A AW .mp3"},
        {7, "WOW SO SMART .mp3", "THAT'S WRONG.mp3"},
        {0xFFFFFFFFu, "WOW SO SMART .mp3", "A AW .mp3"},  // 4294967295 % 3 == 0
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(shelf::praiseLine(c.draw), c.praise) << c.draw;
        EXPECT_STREQ(shelf::wrongLine(c.draw), c.wrong) << c.draw;
    }
}

// ---- Layout -------------------------------------------------------------------------------

TEST_F(Shelf, CardsAreDealtByTheDrawnRowAndShadowsFollowThem) {
    // Slot centres in screen points: design X fitted, the slot's own offset, then +I5.
    const float slotX[] = {244 - 40 + kI5, 428 - 30 + kI5, 616 - 10 + kI5, 776 + 20 + kI5};
    const int deals[4][4] = {{1, 2, 3, 4}, {1, 4, 3, 2}, {2, 3, 4, 1}, {3, 2, 1, 4}};
    for (uint32_t row = 0; row < 4; ++row) {
        // The draw is random & 3: a larger value picks the same row.
        open(row + 8);
        for (int k = 1; k <= 4; ++k) {
            const float x = slotX[deals[row][k - 1] - 1];
            EXPECT_EQ(card(k)->getPosition(), Vec2(x, 255)) << "row " << row << " card " << k;
            EXPECT_EQ(shadow(k)->getPosition(), Vec2(x, 180)) << "row " << row << " card " << k;
        }
    }
}

TEST_F(Shelf, TheRoomAsItOpens) {
    open();
    EXPECT_EQ(h.host().lines(), std::vector<std::string>{
                                    "host GoogleAnalytics.sendScreen \"Florimo :: Phase1_View4\""});
    EXPECT_EQ(lesson->background->getPosition(), Vec2(512, 384));
    EXPECT_EQ(lesson->shelfBoard->getPosition(), Vec2(507 + kI5, 146));
    for (int k = 1; k <= 4; ++k) {
        EXPECT_EQ(frame(k)->getPosition(), Vec2(507 + 400 * (k - 1) + kI5, 613));
        EXPECT_FALSE(picture(k)->isVisible());
        EXPECT_EQ(picture(k)->getParent(), frame(k));
        const Size size = frame(k)->getContentSize();
        EXPECT_EQ(picture(k)->getPosition(), Vec2(size.width / 2, size.height / 2));
        EXPECT_EQ(lesson->sparkles[static_cast<size_t>(k - 1)]->getLocalZOrder(), 10000);
        EXPECT_FLOAT_EQ(shadow(k)->getScaleX(), 1.3f);
        EXPECT_FLOAT_EQ(shadow(k)->getScaleY(), 1.0f);
    }
    EXPECT_TRUE(lesson->isTouchOn());
}

TEST_F(Shelf, TheStartLinePlaysForItsLengthHalfASecondIn) {
    open();
    h.advance(0.45);
    EXPECT_FALSE(rec->wasEffectPlayed(shelf::kStartLine));
    h.advance(0.1);
    const auto played = rec->effectPlays(shelf::kStartLine);
    ASSERT_EQ(played.size(), 1u);
    EXPECT_TRUE(rec->isEffectPlaying(played[0].id));
    h.advance(3.4);
    EXPECT_TRUE(rec->isEffectPlaying(played[0].id));
    h.advance(0.1);  // 3.47 s after it started, the step ends and stops it
    EXPECT_FALSE(rec->isEffectPlaying(played[0].id));
}

// ---- The frames' journey ------------------------------------------------------------------

TEST_F(Shelf, FramesGlideLeftInLegsAndComeRoundAgain) {
    open();
    // Mid-leg positions (design X + I5); the leg from 107 to −307 is 414 long.
    struct Case {
        double t;
        float x[4];
    };
    const Case cases[] = {
        {1, {351, 751, 1151, 1551}},  {3, {-56, 351, 751, 1151}}, {5, {1151, -56, 351, 751}},
        {7, {751, 1151, -56, 351}},   {9, {351, 751, 1151, -56}}, {61, {1151, -56, 351, 751}},
        {66.5, {51, 451, 851, 1251}},
    };
    double now = 0;
    for (const Case& c : cases) {
        h.advance(c.t - now);
        now = c.t;
        for (int k = 1; k <= 4; ++k) {
            EXPECT_NEAR(frame(k)->getPositionX(), c.x[k - 1], 4) << "t " << c.t << " frame " << k;
            EXPECT_FLOAT_EQ(frame(k)->getPositionY(), 613);
            EXPECT_TRUE(frame(k)->isVisible());
        }
    }
}

TEST_F(Shelf, OneCardAtATimePulsesWithItsShadow) {
    open();
    const float rest = card(1)->getScaleX();
    h.advance(1.0);  // card 1 started at 0.5 s and is at its largest; card 2 starts now
    EXPECT_NEAR(card(1)->getScaleX(), 1.1f, 0.01f);
    EXPECT_NEAR(shadow(1)->getScaleX(), 1.4f, 0.01f);
    EXPECT_NEAR(card(3)->getScaleX(), rest, 0.001f);
    h.advance(0.5);
    EXPECT_NEAR(card(1)->getScaleX(), 1.0f, 0.01f);
    EXPECT_NEAR(shadow(1)->getScaleX(), 1.2f, 0.01f);
    EXPECT_NEAR(shadow(1)->getScaleY(), 1.2f, 0.01f);
    EXPECT_NEAR(card(2)->getScaleX(), 1.1f, 0.01f);
    h.advance(1.0);  // 3, 4, then card 1 again at 2.5 s
    EXPECT_EQ(lesson->pulseIndex, 1);
}

// ---- Picking and carrying -------------------------------------------------------------------

TEST_F(Shelf, APickedCardRidesEightyAboveTheFinger) {
    open(1);  // card 2 on slot 4
    h.advance(1);
    const Vec2 from = home(2);
    touchDown(from.x, from.y);
    EXPECT_EQ(lesson->selectedCard, 2);
    EXPECT_EQ(plays("Other button.mp3"), 1);
    EXPECT_EQ(card(2)->getLocalZOrder(), 5);
    EXPECT_FALSE(shadow(2)->isVisible());
    EXPECT_EQ(card(2)->getNumberOfRunningActions(), 0u);
    touchMove(400, 300);
    EXPECT_EQ(card(2)->getPosition(), Vec2(400, 380));
    touchMove(420, 200);
    EXPECT_EQ(card(2)->getPosition(), Vec2(420, 280));
    touchUp(420, 200);
    EXPECT_EQ(lesson->selectedCard, 0);
}

TEST_F(Shelf, ATouchAwayFromTheCardsPicksNothing) {
    open();
    h.advance(1);
    touchDown(512, 400);
    EXPECT_EQ(lesson->selectedCard, 0);
    touchMove(600, 600);
    touchUp(600, 600);
    EXPECT_EQ(plays("Other button.mp3"), 0);
}

// ---- Drops --------------------------------------------------------------------------------

TEST_F(Shelf, ACardDroppedInItsMovingFrameStaysThereAndTravelsWithIt) {
    open();
    waitForFrameAt(1, 551);
    dropOnFrame(1, 1);
    ASSERT_TRUE(placed(1));
    EXPECT_TRUE(picture(1)->isVisible());
    EXPECT_FALSE(card(1)->isVisible());
    EXPECT_GT(card(1)->getPositionX(), 10000);
    EXPECT_GT(shadow(1)->getPositionX(), 10000);
    EXPECT_EQ(plays("particle 1.mp3"), 1);
    EXPECT_TRUE(lesson->sparkles[0]->isActive());
    EXPECT_EQ(praises(), 1);
    EXPECT_EQ(wrongs(), 0);
    // The picture goes along with its frame.
    const float before = picture(1)->convertToWorldSpace({}).x;
    h.advance(0.5);
    EXPECT_NEAR(picture(1)->convertToWorldSpace({}).x, before - 100, 4);
    EXPECT_FALSE(lesson->isComplete());
    EXPECT_FALSE(KeyValueStore::instance().getBoolForKey("IsView_Enable_2"));
}

TEST_F(Shelf, TheTargetIsTwoHundredSquareFromThePicturesWorldPosition) {
    open();
    h.advance(1.3);
    for (int k = 1; k <= 4; ++k) {
        const Rect target = lesson->dropTarget(k);
        EXPECT_EQ(target.origin, frame(k)->getPosition()) << k;  // the picture sits at the centre
        EXPECT_EQ(target.size, Size(200, 200));
    }
}

TEST_F(Shelf, AWrongDropSaysSoOnlyWhenTheFingerWasHigh) {
    struct Case {
        float fingerY;
        bool wrongLine;
    };
    const Case cases[] = {{200, false}, {350, false}, {351, true}, {450, true}};
    for (const Case& c : cases) {
        open();
        h.advance(1);
        rec->clearCalls();
        // Far right of the room, under no frame's target at this time.
        dropAt(3, {980, c.fingerY});
        EXPECT_FALSE(placed(3));
        EXPECT_EQ(card(3)->getPosition(), home(3)) << c.fingerY;
        EXPECT_TRUE(shadow(3)->isVisible());
        EXPECT_EQ(wrongs(), c.wrongLine ? 1 : 0) << c.fingerY;
        EXPECT_EQ(praises(), 0);
        EXPECT_EQ(lesson->selectedCard, 0);
    }
}

TEST_F(Shelf, ACardDroppedOnAnotherSeasonsFrameGoesBack) {
    open();
    waitForFrameAt(2, 551);
    dropOnFrame(1, 2);  // spring card on the summer frame
    EXPECT_FALSE(placed(1));
    EXPECT_FALSE(placed(2));
    EXPECT_EQ(card(1)->getPosition(), home(1));
    EXPECT_TRUE(shadow(1)->isVisible());
    EXPECT_FALSE(picture(2)->isVisible());
    EXPECT_FALSE(picture(1)->isVisible());
    EXPECT_EQ(wrongs(), 1);
    EXPECT_EQ(plays("particle 1.mp3"), 0);
}

TEST_F(Shelf, ADropWhereTheFrameWillBeLaterDoesNotCount) {
    open();
    h.advance(1);
    // Frame 4 is still off to the right; its card dropped in the middle of the room misses.
    ASSERT_GT(frame(4)->getPositionX(), 1024);
    const Vec2 middle{551, 613};
    dropAt(4, middle - Vec2(0, 80));
    EXPECT_FALSE(placed(4));
    EXPECT_EQ(card(4)->getPosition(), home(4));
    // When the frame has come round to the same place, the same drop counts.
    waitForFrameAt(4, 551);
    dropOnFrame(4, 4);
    EXPECT_TRUE(placed(4));
}

// ---- The end ------------------------------------------------------------------------------

TEST_F(Shelf, FourCardsPlacedEndTheLessonOnce) {
    open(2);  // cards 1..4 on slots 2, 3, 4, 1
    for (int k = 1; k <= 4; ++k)
        place(k);
    EXPECT_TRUE(lesson->isComplete());
    EXPECT_EQ(praises(), 4);
    EXPECT_EQ(plays("particle 1.mp3"), 4);
    EXPECT_EQ(flagWrites, 1);
    EXPECT_GE(flushes, 1);
    EXPECT_TRUE(KeyValueStore::instance().getBoolForKey("IsView_Enable_2"));
    EXPECT_NE(lesson->getSettingPanal()->getMenuControl()->getActionByTag(5556), nullptr);

    // The frames stop where they are; the burst comes 2.5 s later.
    std::vector<Vec2> where;
    for (int k = 1; k <= 4; ++k)
        where.push_back(frame(k)->getPosition());
    h.advance(2.4);
    EXPECT_EQ(plays("Level Complete particle.mp3"), 0);
    h.advance(0.2);
    EXPECT_EQ(plays("Level Complete particle.mp3"), 1);
    for (int k = 1; k <= 4; ++k) {
        EXPECT_EQ(frame(k)->getPosition(), where[static_cast<size_t>(k - 1)]);
        EXPECT_TRUE(picture(k)->isVisible());
    }

    // Touches afterwards find no card: nothing is picked, said or stored again.
    const int flushesAtEnd = flushes;
    rec->clearCalls();
    for (int s = 1; s <= 4; ++s) {
        const Vec2 slot = lesson->slotPosition(s);
        drag(slot, {551, 600}, 0.2f);
        h.frames(1);
    }
    tap(551, 613);
    h.advance(5);
    EXPECT_EQ(lesson->selectedCard, 0);
    EXPECT_EQ(plays("Other button.mp3"), 0);
    EXPECT_EQ(praises() + wrongs(), 0);
    EXPECT_EQ(plays("Level Complete particle.mp3"), 0);
    EXPECT_EQ(flagWrites, 1);
    EXPECT_EQ(flushes, flushesAtEnd);
}

TEST_F(Shelf, TheBackKeyDoesNothingAndThePopupFreezesTheFrames) {
    open();
    h.advance(3);
    keyTap(KeyCode::Back);
    h.frames(1);
    EXPECT_EQ(h.runningLayer<Phase1_View4>(), lesson);
    // The exit button opens the popup, which pauses the room under it.
    lesson->getSettingPanal()->Menu();
    const Vec2 frozen = frame(1)->getPosition();
    h.advance(1);
    EXPECT_EQ(frame(1)->getPosition(), frozen);
}

// ---- Bad files and the app's lifecycle ------------------------------------------------------

TEST_F(Shelf, BrokenPicturesAndSparklesShowPlaceholdersAndThePlayGoesOn) {
    h.addAsset("Phase1_View4Frame1.png", "not a picture");
    h.addAsset("Phase1_View4Shelf1.png", "");
    h.addAsset("eventPartical1.plist", "<plist><dict><key>duration</key>");
    open();
    auto linesAbout = [this](const char* file) {
        int n = 0;
        for (const std::string& line : h.log().lines())
            n += line.find(file) != std::string::npos ? 1 : 0;
        return n;
    };
    // The picture is both a card and the picture in its frame: still one line.
    EXPECT_EQ(linesAbout("Phase1_View4Frame1.png"), 1);
    EXPECT_EQ(linesAbout("Phase1_View4Shelf1.png"), 1);
    EXPECT_EQ(linesAbout("eventPartical1.plist"), 1);
    EXPECT_GT(card(1)->getContentSize().width, 0) << "a placeholder the child can still take";
    place(1);
    EXPECT_TRUE(picture(1)->isVisible());
}

TEST_F(Shelf, TheBackgroundFreezesTheRoomAndTheForegroundGoesOnFromThere) {
    h.launch();
    open();
    h.advance(1);
    const Vec2 before = frame(2)->getPosition();
    h.app().applicationDidEnterBackground();
    h.advance(3);
    EXPECT_EQ(frame(2)->getPosition(), before);
    h.app().applicationWillEnterForeground();
    h.advance(0.5);
    EXPECT_NEAR(frame(2)->getPositionX(), before.x - 100, 4);
    // A drag begun before going away is still finished afterwards.
    const Vec2 from = home(3);
    touchDown(from.x, from.y);
    h.app().applicationDidEnterBackground();
    h.advance(1);
    h.app().applicationWillEnterForeground();
    touchMove(300, 500);  // under no frame of its season
    touchUp(300, 500);
    h.frames(1);
    EXPECT_EQ(card(3)->getPosition(), home(3));
    EXPECT_EQ(lesson->selectedCard, 0);
}

}  // namespace
