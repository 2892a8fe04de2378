// The garden played the way children play it: attentively (waiting for each caption to close)
// or briskly (acting the moment touch comes back), tapping twice, ending early. Whatever the
// pace, no line is cut by its own reminder, a caption stays up for its line's whole time, the
// cards keep their size, and the sad face shows after a quiet spell.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "tests/game/lessons/GardenFixture.h"

namespace {

using namespace garden_test;

// Brisk: acts the moment it can. Quick: 2.5 s after touch comes back, whatever is said.
// Attentive: 2.5 s after the caption has closed and touch is back.
enum class Pace { Brisk, Quick, Attentive };

class GardenRoughPlay : public GardenLesson {
  protected:
    // An attentive child waits until the caption has closed and touch is back on, then a
    // little more; a brisk one acts at once.
    void whenReady(Pace pace) {
        if (pace == Pace::Brisk) return;
        const bool waitsForCaption = pace == Pace::Attentive;
        for (int i = 0; i < 60 * 40 && ((waitsForCaption && lesson->narration.isNarrating) ||
                                        !lesson->isTouchOn());
             ++i)
            h.frames(1);
        h.advance(2.5);
    }

    // The common part, each step when the child is ready for it.
    void grow(int plant, Pace pace) {
        h.advance(3);
        whenReady(pace);
        tapOn(lesson->shovelArea);
        h.advance(3.5);
        whenReady(pace);
        plantCard(plant);
        whenReady(pace);
        pushSoil();
        whenReady(pace);
        water();
    }

    void playLily(Pace pace) {
        grow(garden::kLily, pace);
        h.advance(26);
        whenReady(pace);
        tapOn(lesson->lilyLeaves[0]);
        h.advance(1);
        for (Sprite* bud : lesson->lilyBuds) {
            whenReady(pace);
            tapOn(bud);
            h.advance(0.3);
        }
        h.advance(16);
        for (int k = 0; k < 6; ++k) {
            whenReady(pace);
            deliver(centre(lesson->lilyBuds[static_cast<size_t>(k)]), k, {10, 40});
        }
        h.advance(30);
    }
    void playSunflower(Pace pace) {
        grow(garden::kSunflower, pace);
        h.advance(9);
        for (Sprite* area : lesson->leafAreas) {
            whenReady(pace);
            tapOn(area);
            h.advance(0.3);
        }
        h.advance(11);
        whenReady(pace);
        const Vec2 sun = centre(lesson->sun);
        touchDown(sun.x, sun.y);
        for (float x : {400.0f, 600.0f, 300.0f}) {
            touchMove(x, sun.y);
            h.advance(0.3);
        }
        touchUp(300, sun.y);
        h.advance(40);
    }
    void playOrange(Pace pace) {
        grow(garden::kOrange, pace);
        h.advance(12.5);
        whenReady(pace);
        tapOn(lesson->orangeTrunk);
        h.advance(9);
        whenReady(pace);
        tapOn(lesson->crownArea);
        h.advance(5.5);
        for (Sprite* blossom : lesson->blossoms) {
            whenReady(pace);
            tapOn(blossom);
            h.advance(0.6);
        }
        for (int k = 0; k < 5; ++k) {
            whenReady(pace);
            deliver(centre(lesson->oranges[static_cast<size_t>(k)]), k, {0, 50});
        }
        h.advance(30);
    }
    void play(int plant, Pace pace) {
        switch (plant) {
            case garden::kLily:
                return playLily(pace);
            case garden::kSunflower:
                return playSunflower(pace);
            default:
                return playOrange(pace);
        }
    }

    // Lines that started again before their previous start had run its course.
    std::vector<std::string> cutByThemselves() const {
        std::vector<std::string> out;
        for (size_t i = 1; i < heard.size(); ++i) {
            const Heard& before = heard[i - 1];
            if (heard[i].file == before.file && before.duration > 0 &&
                heard[i].at - before.at < before.duration - 0.05)
                out.push_back(before.file + " at " + std::to_string(heard[i].at - before.at));
        }
        return out;
    }
};

struct Game {
    int plant;
    Pace pace;
    const char* name;
};
constexpr Game kGames[] = {
    {garden::kLily, Pace::Attentive, "attentive lily"},
    {garden::kSunflower, Pace::Attentive, "attentive sunflower"},
    {garden::kOrange, Pace::Attentive, "attentive orange"},
    {garden::kLily, Pace::Quick, "quick lily"},
    {garden::kSunflower, Pace::Quick, "quick sunflower"},
    {garden::kOrange, Pace::Quick, "quick orange"},
    {garden::kLily, Pace::Brisk, "brisk lily"},
    {garden::kSunflower, Pace::Brisk, "brisk sunflower"},
    {garden::kOrange, Pace::Brisk, "brisk orange"},
};

void PrintTo(const Game& game, std::ostream* out) {
    *out << game.name;
}

class EveryGame : public GardenRoughPlay, public testing::WithParamInterface<Game> {};

TEST_P(EveryGame, NoLineIsCutByItsOwnReminder) {
    play(GetParam().plant, GetParam().pace);
    EXPECT_TRUE(viewVisited());
    EXPECT_EQ(cutByThemselves(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Plants, EveryGame, testing::ValuesIn(kGames), [](const auto& info) {
    std::string name = info.param.name;
    std::replace(name.begin(), name.end(), ' ', '_');
    return name;
});

}  // namespace

namespace {

using namespace garden_test;

class GardenEnds : public GardenRoughPlay {};

TEST_F(GardenEnds, TheSixthLilyHasItsBurstAndTheLevelBurstFollows) {
    playLily(Pace::Brisk);
    // One event burst per flower delivered, the sixth included, and one level burst.
    EXPECT_EQ(rec->effectPlays("particle 1.mp3").size(),
              1u /* dig */ + 1 /* seed */ + 1 /* soil */ + 1 /* water */ + 6);
    EXPECT_EQ(effectPlays("Level Complete particle.mp3"), 1);
}

}  // namespace

namespace {

using namespace garden_test;

class GardenTaps : public GardenRoughPlay {};

TEST_F(GardenTaps, TheShovelTappedAgainDigsOnce) {
    h.advance(3);
    tapOn(lesson->shovelArea);
    h.advance(2.1);  // touch is back on; the pit is not dug yet
    tapOn(lesson->shovelArea);
    h.advance(10);
    EXPECT_EQ(effectPlays("P1_Ldig in land.mp3"), 1);
    EXPECT_EQ(files(), (std::vector<std::string>{"Ph1_Common1.mp3", "Ph1_Common2.mp3"}));
}

TEST_F(GardenTaps, TheCardsPulseFromTheirOwnSizeOneAtATime) {
    h.advance(3);
    tapOn(lesson->shovelArea);
    h.advance(2.1);
    tapOn(lesson->shovelArea);  // a second tap must not start a second round of pulses
    const float base = lesson->cards[0]->getScaleX();
    float largest = 0;
    for (int frame = 0; frame < 60 * 50; ++frame) {
        h.frames(1);
        for (const Sprite* card : lesson->cards)
            largest = std::max(largest, card->getScaleX());
    }
    EXPECT_LE(largest, 1.1f * base + 1e-4f);
    EXPECT_GE(largest, 1.1f * base - 1e-3f);  // they do pulse
}

}  // namespace

namespace {

using namespace garden_test;

// The lines heard after the first hearing of `file`.
std::vector<std::string> after(const std::vector<std::string>& files, const std::string& file) {
    const auto at = std::find(files.begin(), files.end(), file);
    return at == files.end() ? std::vector<std::string>{}
                             : std::vector<std::string>(at + 1, files.end());
}

class GardenEarly : public GardenRoughPlay {};

TEST_F(GardenEarly, TheCrownTappedRightAfterTheTrunkLeavesTheTrunksLinesUnsaid) {
    growPlant(garden::kOrange);
    h.advance(12.5);
    tapOn(lesson->orangeTrunk);
    h.advance(0.5);
    tapOn(lesson->crownArea);  // before the crown has grown: its lines 8 and 9 are over
    ASSERT_EQ(lesson->stage, garden::kStageHarvest);
    h.advance(60);
    EXPECT_EQ(after(files(), "Ph1_Orange10.mp3"), std::vector<std::string>{});
}

TEST_F(GardenEarly, TheSunDraggedBeforeTheHeadIsOutEndsTheLessonWithNoLinesAfter) {
    growPlant(garden::kSunflower);
    h.advance(9);
    for (Sprite* area : lesson->leafAreas) {
        tapOn(area);
        h.advance(0.3);
    }
    h.advance(6.5);  // stage 7; the head is not out yet
    ASSERT_EQ(lesson->stage, garden::kStageHarvest);
    const Vec2 sun = centre(lesson->sun);
    drag(sun, {300, sun.y}, 0.3f);
    h.frames(1);
    EXPECT_TRUE(viewVisited());
    h.advance(60);
    EXPECT_EQ(after(files(), "Ph1_SunFlower11.mp3"), std::vector<std::string>{});
}

}  // namespace

namespace {

using namespace garden_test;

class GardenMoods : public GardenRoughPlay {};

TEST_F(GardenMoods, AfterAQuietSpellTheSadFaceShowsAndBlinkingGoesOnOverIt) {
    h.advance(38);  // sad from 35 s on; the sad pose has had time to start
    int smiling = 0, sadBlinks = 0;
    std::string last;
    for (int frame = 0; frame < 60 * 50; ++frame) {
        h.frames(1);
        const std::string now = pose();
        if (now.find("ad") == std::string::npos) ++smiling;  // "idle_Sad...", "idle_sad"
        if (now == "idle_Sad_EB" && last != now) ++sadBlinks;
        last = now;
    }
    EXPECT_EQ(smiling, 0) << "last pose " << last;
    EXPECT_GE(sadBlinks, 10);  // every 3 s
}

}  // namespace

namespace {

using namespace garden_test;

class GardenCaptions : public GardenRoughPlay {};

// Every caption of every plant, high or low, lies inside the white caption box.
TEST_F(GardenCaptions, EveryLineFitsInsideTheBox) {
    h.advance(1);
    std::vector<std::string> spilling;
    for (int plant : {garden::kLily, garden::kSunflower, garden::kOrange}) {
        lesson->chosenPlant = plant;
        for (int n = 1; n <= garden::kLineCount; ++n) {
            lesson->narration.lineNumber = n;
            lesson->Vocal_Text();
            h.frames(1);
            Label* caption = lesson->caption;
            const Texture* text = caption->getTexture();
            if (!text) continue;
            const Size area = caption->getContentSize();
            const float top = caption->convertToWorldSpace({0, area.height}).y;
            const float bottom =
                caption->convertToWorldSpace({0, area.height - text->getPixelsHigh()}).y;
            const Rect box = lesson->captionBox->getBoundingBox();
            if (bottom < box.getMinY() || top > box.getMaxY())
                spilling.push_back(lesson->narration.currentLine().captionKey + " (" +
                                   std::to_string(caption->getLines().size()) + " lines)");
        }
    }
    EXPECT_EQ(spilling, std::vector<std::string>{});
}

}  // namespace
