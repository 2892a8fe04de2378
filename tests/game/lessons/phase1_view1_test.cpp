// The garden lesson played as a child plays it, headless.
#include <gtest/gtest.h>

#include "tests/game/lessons/GardenFixture.h"

namespace {

using namespace garden_test;

// Advances are simulated seconds that add up, so each wait must outlast the lines and animations
// before it or the next tap falls while touch is still off.
TEST_F(GardenLesson, LilyFromSeedToBasket) {
    EXPECT_EQ(h.host().lines(), std::vector<std::string>{
                                    "host GoogleAnalytics.sendScreen \"Florimo :: Phase1_View1\""});
    growPlant(garden::kLily);
    // By the time growPlant returns, the can's pour has already been stopped.
    EXPECT_FALSE(rec->isEffectPlaying(lesson->pourSound));
    h.advance(26);  // leaves, arrows, the basket, then line 6 and touch back on
    tapOn(lesson->lilyLeaves[0]);
    EXPECT_EQ(lesson->stage, garden::kStageFlowers);
    h.advance(1);
    for (Sprite* bud : lesson->lilyBuds) {
        tapOn(bud);
        h.advance(0.3);
    }
    EXPECT_EQ(lesson->stage, garden::kStageHarvest);
    EXPECT_EQ(effectPlays("P1_Lflower grow.mp3"), 6);
    h.advance(16);  // line 7, then line 8 at 14.5 s
    // Earlier taps used the same sound, so a baseline is kept. It is read before the tap on the
    // empty basket, so the later +6 also proves that tap was silent.
    const int tapsBefore = effectPlays("P1_Ltap button.mp3");
    tapOn(lesson->basketLilies[0]);  // nothing there to pick yet
    EXPECT_EQ(lesson->dragItem, 0);
    for (int k = 0; k < 6; ++k)
        deliver(centre(lesson->lilyBuds[static_cast<size_t>(k)]), k, {10, 40});
    EXPECT_EQ(effectPlays("P1_Lflower give.mp3"), 6);
    EXPECT_EQ(effectPlays("P1_Ltap button.mp3"), tapsBefore + 6);
    // The stage values are shared between plants: the lily too reaches kStageOranges once its
    // sixth flower is delivered.
    EXPECT_EQ(lesson->stage, garden::kStageOranges);
    h.advance(1);
    // The whole sequence is compared in order, and file numbers are not playing order: Lily10
    // comes between Lily6 and Lily7.
    EXPECT_EQ(files(), withCommon({"Ph1_Lily5.mp3", "Ph1_Lily6.mp3", "Ph1_Lily10.mp3",
                                   "Ph1_Lily7.mp3", "Ph1_Lily8.mp3", "Ph1_Lily9.mp3"}));
    EXPECT_EQ(heard.back().key, "P1_L9");
    EXPECT_FALSE(heard.back().high);
    EXPECT_TRUE(viewVisited());
    EXPECT_TRUE(menuPulses());
    EXPECT_EQ(effectPlays("Level Complete particle.mp3"), 1);
}

TEST_F(GardenLesson, SunflowerTurnsToTheSun) {
    growPlant(garden::kSunflower);
    h.advance(9);  // the bud opens, line 6 shows high
    // An assertion, because the caption checks below only mean something if this line is the
    // latest one heard.
    ASSERT_EQ(heard.back().file, "Ph1_SunFlower6.mp3");
    EXPECT_TRUE(heard.back().high);
    EXPECT_FLOAT_EQ(lesson->captionBox->getPositionY(), 635);
    for (Sprite* area : lesson->leafAreas) {
        tapOn(area);
        h.advance(0.3);
    }
    const int taps = effectPlays("P1_Ltap button.mp3");
    tapOn(lesson->leafAreas[0]);  // a grown leaf does nothing
    EXPECT_EQ(effectPlays("P1_Ltap button.mp3"), taps);
    EXPECT_EQ(lesson->stage, garden::kStageFlowers);
    h.advance(11);  // the head opens (stage 7)
    ASSERT_EQ(lesson->stage, garden::kStageHarvest);

    // Into the band left of the middle twice: line 10 only the first time.
    const Vec2 sun = centre(lesson->sun);
    touchDown(sun.x, sun.y);
    // The finger stays down throughout: 400 is in the band, 600 leaves it and 300 enters it again.
    // SunFlower10 must still appear only once in the final list.
    for (float x : {400.0f, 600.0f, 300.0f}) {
        touchMove(x, sun.y);
        h.advance(0.3);
    }
    // Turning the head is not enough while the finger is held; the visit is recorded only after it
    // lifts.
    EXPECT_FALSE(viewVisited());
    touchUp(300, sun.y);
    h.advance(1);
    EXPECT_TRUE(viewVisited());
    EXPECT_TRUE(menuPulses());
    drag({300, sun.y}, {700, sun.y}, 0.3f);  // later drags only turn the head
    h.advance(40);
    EXPECT_EQ(effectPlays("Level Complete particle.mp3"), 1);
    EXPECT_EQ(files(),
              withCommon({"Ph1_SunFlower5.mp3", "Ph1_SunFlower6.mp3", "Ph1_SunFlower7.mp3",
                          "Ph1_SunFlower10.mp3", "Ph1_SunFlower11.mp3", "Ph1_SunFlower8.mp3"}));
}

TEST_F(GardenLesson, OrangeTreeIntoTheBasket) {
    growPlant(garden::kOrange);
    h.advance(12.5);  // the trunk has grown: line 6, touch on
    tapOn(lesson->orangeTrunk);
    EXPECT_EQ(lesson->stage, garden::kStageFlowers);
    h.advance(9);  // crown and leaves, line 8 (small caption), touch on
    EXPECT_EQ(lesson->caption->getFontSize(), 25);
    tapOn(lesson->crownArea);
    EXPECT_EQ(lesson->stage, garden::kStageHarvest);
    h.advance(5.5);
    for (Sprite* blossom : lesson->blossoms) {
        tapOn(blossom);
        h.advance(0.6);
    }
    EXPECT_EQ(lesson->stage, garden::kStageOranges);
    // The orange's place on the tree is kept before it is carried off, so the later tap can aim at
    // the spot it left.
    const Vec2 first = centre(lesson->oranges[0]);
    deliver(first, 0, {0, 50});
    // Read after the delivery, since picking the orange up plays this sound as well.
    const int taps = effectPlays("P1_Ltap button.mp3");
    tapAt(first);  // that orange is in the basket now
    EXPECT_EQ(effectPlays("P1_Ltap button.mp3"), taps);
    EXPECT_EQ(lesson->dragItem, 0);
    // Starts at 1 because orange 0 is already delivered: 1 + 4 gives the five sounds expected
    // below.
    for (int k = 1; k < 5; ++k)
        deliver(centre(lesson->oranges[static_cast<size_t>(k)]), k, {0, 50});
    EXPECT_EQ(effectPlays("P1_Lflower give.mp3"), 5);
    h.advance(1);
    EXPECT_TRUE(viewVisited());
    EXPECT_TRUE(menuPulses());
    h.advance(30);  // the pending line 12 does not come
    EXPECT_EQ(files(), withCommon({"Ph1_Orange5.mp3", "Ph1_Orange6.mp3", "Ph1_Orange7.mp3",
                                   "Ph1_Orange8.mp3", "Ph1_Orange10.mp3", "Ph1_Orange11.mp3",
                                   "Ph1_Orange13.mp3"}));
    EXPECT_EQ(heard.back().key, "P1_T13");
    EXPECT_EQ(lesson->caption->getFontSize(), 25);
}

TEST_F(GardenLesson, ATapOnTheCharacterThinksOnlyWhenNothingIsSaid) {
    h.advance(3);
    tapAt(onCharacter());
    EXPECT_FALSE(lesson->narration.isThinking);
    EXPECT_EQ(pose(), "idle_normal_with_showel");
    EXPECT_EQ(rec->music().file, "Ph1_Common1.mp3");
    h.advance(8);      // line 1 closes and arms the reminder
    h.advance(2);      // two reminder ticks
    // Must be queued before the tap, which draws the thought. The draw counts from zero, so 2
    // gives thought 3.
    Random::queue(2);  // thought 3: 3.5 s
    tapAt(onCharacter());
    EXPECT_TRUE(lesson->narration.isThinking);
    EXPECT_EQ(rec->music().file, "ph1_Plants_tab_3.mp3");
    EXPECT_EQ(lesson->narration.idleTicks, 0);
    // The tap set the tick count back to zero and ticks now come every 3.5 s, so the tenth is due
    // at 35 s. At 34.8 s nothing new may be heard; 0.3 s later the reminder has played.
    h.advance(3.5 * 10 - 0.2);
    EXPECT_EQ(files(), (std::vector<std::string>{"Ph1_Common1.mp3", "ph1_Plants_tab_3.mp3"}));
    h.advance(0.3);  // the tenth tick at the thought's pace
    EXPECT_EQ(heard.back().file, "Ph1_Common1.mp3");
    EXPECT_EQ(heard.back().key, "P1_T1");
}

TEST_F(GardenLesson, TheReminderKeepsThePose) {
    // Stops at 20.64 s, with the tick due at 20.69 s; the next 0.1 s steps over it.
    h.advance(10.69 + 10 - 0.05);  // line 1 closed; the tenth idle tick is next
    const std::string before = pose();
    h.advance(0.1);
    EXPECT_EQ(heard.size(), 2u);
    EXPECT_EQ(pose(), before);
}

TEST_F(GardenLesson, SadAfterThirtyFiveSecondsUntilTheNextTouch) {
    h.advance(34.9);
    // The timer is looked up by this exact string. With any other spelling the EXPECT_FALSE checks
    // would pass without testing anything.
    EXPECT_FALSE(lesson->isScheduled("Sad_Mode_Expressopn"));
    h.advance(0.2);
    EXPECT_TRUE(lesson->isScheduled("Sad_Mode_Expressopn"));
    EXPECT_FALSE(lesson->isScheduled("Idle_Mode_Expression"));
    tapAt({100, 700});
    EXPECT_EQ(lesson->sadTicks, 0);
    EXPECT_FALSE(lesson->isScheduled("Sad_Mode_Expressopn"));
    EXPECT_TRUE(lesson->isScheduled("Idle_Mode_Expression"));
    EXPECT_EQ(pose(), "idle_normal_with_showel");
}

TEST_F(GardenLesson, ACardDroppedAwayComesBackWithoutPulses) {
    dig();
    Sprite* lily = lesson->cards[0];
    drag(centre(lily), {300, 600}, 0.3f);
    h.frames(1);
    EXPECT_TRUE(lily->isVisible());
    // The drag works with a copy of the card, which must be gone after a missed drop while the
    // card itself shows again.
    EXPECT_EQ(lesson->cardCopy, nullptr);
    EXPECT_EQ(lesson->dragItem, 0);
    EXPECT_EQ(lesson->stage, garden::kStageChoose);
    for (Sprite* card : lesson->cards)
        EXPECT_EQ(card->getNumberOfRunningActions(), 0u);
}

TEST_F(GardenLesson, ThePourSoundLastsWhileTheCanPours) {
    dig();
    plantCard(garden::kLily);
    pushSoil();
    const Vec2 can = centre(lesson->can);
    touchDown(can.x, can.y);
    touchMove(can.x + 20, can.y);
    h.frames(1);
    // The id is copied so that the check after the release asks about this very play, even if the
    // field changes.
    const unsigned pour = lesson->pourSound;
    EXPECT_TRUE(rec->isEffectPlaying(pour));
    touchUp(can.x + 20, can.y);
    EXPECT_FALSE(rec->isEffectPlaying(pour));
    h.frames(1);
    // Onto the target: the can pours on its own until the plant starts to grow, 1 s later.
    const Vec2 from = centre(lesson->can);
    const Vec2 to = centre(lesson->waterTarget) - Vec2(90, 5);
    touchDown(from.x, from.y);
    // Moves one thirtieth of the way per frame and stops at the stage change, so the 0.95 s below
    // is counted from the moment growing begins.
    for (int i = 1; i <= 30 && lesson->stage != garden::kStageGrowing; ++i) {
        const Vec2 p = from + (to - from) * (static_cast<float>(i) / 30);
        touchMove(p.x, p.y);
        h.frames(1);
    }
    // Unlike the release above, lifting the finger now does not end the pour: it still sounds at
    // 0.95 s and is over by 1.05 s.
    touchUp(to.x, to.y);
    ASSERT_EQ(lesson->stage, garden::kStageGrowing);
    h.advance(0.95);
    EXPECT_TRUE(rec->isEffectPlaying(lesson->pourSound));
    h.advance(0.1);
    EXPECT_FALSE(rec->isEffectPlaying(lesson->pourSound));
    EXPECT_TRUE(rec->wasEffectPlayed("P1_Lplant grow.mp3"));
}

}  // namespace
