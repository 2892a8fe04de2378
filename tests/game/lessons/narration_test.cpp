/*
 * Runs the narration against a stage that only logs what it is told, with a recording audio
 * backend and a clock moved by hand. A test starts a line or a thought, advances time and compares
 * the log, so the order of the stage calls is checked as well as their presence. Lines, thoughts
 * and reminders share the music channel, the caption flag and the idle tick count, and most tests
 * are about one of them taking over from another without leaving a timer behind.
 */
#include "game/lessons/Narration.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/recording/RecordingAudioBackend.h"
#include "engine/base/Random.h"
#include "engine/scene/Scene.h"
#include "support/Harness.h"

namespace {

using engine::AudioEngine;
using engine::RecordingAudioBackend;
using lessons::Narration;
using lessons::SpokenLine;

// Each entry is the thought's time in seconds and its font size. Thoughts are numbered from 1, so
// entry 1 is thought 2, with think2.mp3 and caption T2.
constexpr std::array<lessons::ThoughtLine, 2> kThoughts{{{2.0f, 26}, {3.0f, 22}}};
// Four ticks of 1 s mean that a line which arms the reminder is repeated 4 s after it closes.
constexpr lessons::NarrationScript kScript{
    .restMusic = "rest.mp3",
    .reminderTicks = 4,
    .reminderInterval = 1.0f,
    .thoughtAudioFormat = "think%d.mp3",
    .thoughtCaptionFormat = "T%d",
    .thoughts = kThoughts,
};

// Lines 1 (3 s, arms the reminder), 2 (no timer), 3 (2 s, high, no reminder); others empty.
class RecordingStage : public lessons::NarrationStage {
  public:
    // The default branch returns an empty line, which is how the script says that a number has
    // nothing to speak.
    SpokenLine lineFor(int n) const override {
        switch (n) {
            case 1:
                return {"line1.mp3", "K1", false, 3.0f, 0};
            case 2:
                return {"line2.mp3", "K2", false, 0, 24};
            case 3:
                return {"line3.mp3", "K3", true, 2.0f, 0};
            default:
                return {};
        }
    }
    // The reminder of line 1 keeps its caption up for 1 s only.
    SpokenLine repeatFor(int n) const override {
        SpokenLine line = lineFor(n);
        if (n == 1) line.duration = 1.0f;
        return line;
    }
    bool armsReminder(int n) const override { return n == 1; }
    void afterClose(int n) override { log.push_back("after:" + std::to_string(n)); }
    void clearCaption() override { log.push_back("clear"); }
    void speakingPose() override { log.push_back("pose:speak"); }
    void setCaption(const std::string& key, int size) override {
        log.push_back("caption:" + key + "@" + std::to_string(size));
    }
    void openCaption(bool high) override { log.push_back(high ? "open:high" : "open:low"); }
    void closeCaption() override { log.push_back("close"); }
    void thinkingPose() override { log.push_back("pose:think"); }
    void openThought(const std::string& key, int size) override {
        log.push_back("thought:" + key + "@" + std::to_string(size));
    }
    void endThought() override { log.push_back("thought-end"); }

    std::vector<std::string> log;
};

class NarrationTest : public ::testing::Test {
  protected:
    // The audio engine is shared by the whole process, so it is reset before this test's backend
    // goes in; the destructor resets it again for the next test.
    NarrationTest() {
        AudioEngine::reset();
        rec = &AudioEngine::instance().emplaceBackend<RecordingAudioBackend>();
        h.director().runWithScene(scene);
        scene->addChild(owner);
    }
    ~NarrationTest() override { AudioEngine::reset(); }

    // startLine takes no argument and reads lineNumber, so the number has to be set first.
    void start(int n) {
        narration.lineNumber = n;
        narration.startLine();
    }
    // Hands over the log and leaves it empty, so each check sees only the calls made since the one
    // before.
    std::vector<std::string> takeLog() { return std::exchange(stage.log, {}); }

    testing_support::Harness h;
    engine::Ptr<engine::Scene> scene = engine::Scene::create();
    engine::Ptr<engine::Node> owner = engine::Node::create();
    RecordingStage stage;
    // The narration calls back into the stage for as long as it lives, so it is declared after the
    // owner and the stage and is destroyed before them.
    Narration narration{kScript, *owner, stage};
    RecordingAudioBackend* rec = nullptr;
};

// The tap effect is started first to show that a new line silences effects still playing. The
// voice then takes the music channel without looping, and the resting music comes back looped when
// the 2 s line closes: nothing at 1.99 s, closed at 2.01 s.
TEST_F(NarrationTest, ALineSpeaksThenClosesAndRestartsTheMusic) {
    rec->playEffect(99, {"tap.mp3", ""}, {});
    start(3);
    EXPECT_EQ(takeLog(),
              (std::vector<std::string>{"clear", "pose:speak", "caption:K3@0", "open:high"}));
    EXPECT_TRUE(rec->playingEffects().empty());
    EXPECT_EQ(rec->music().file, "line3.mp3");
    EXPECT_FALSE(rec->music().loop);
    EXPECT_TRUE(narration.isNarrating && narration.isLabelShown);
    EXPECT_FALSE(narration.canThink());

    h.advance(1.99);
    EXPECT_TRUE(takeLog().empty());
    h.advance(0.02);
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"close", "after:3"}));
    EXPECT_EQ(rec->music().file, "rest.mp3");
    EXPECT_TRUE(rec->music().loop);
    EXPECT_TRUE(narration.canThink());
    // Line 3 does not arm the reminder: nothing comes back.
    h.advance(30);
    EXPECT_TRUE(takeLog().empty());
}

TEST_F(NarrationTest, TheReminderRepeatsTheLineWithoutThePose) {
    start(1);
    h.advance(3.01);
    takeLog();
    h.advance(3.9);
    EXPECT_TRUE(takeLog().empty());
    h.advance(0.2);  // fourth idle tick
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"caption:K1@0", "open:low"}));
    EXPECT_EQ(rec->music().file, "line1.mp3");
    EXPECT_EQ(narration.idleTicks, 0);
    // The repeat closes after its own length and arms the reminder again.
    h.advance(1 + 4);
    EXPECT_EQ(takeLog(),
              (std::vector<std::string>{"close", "after:1", "caption:K1@0", "open:low"}));
}

TEST_F(NarrationTest, ANewLineCancelsThePendingClose) {
    start(1);
    h.advance(2);
    start(2);
    h.advance(5);
    EXPECT_TRUE(narration.isLabelShown);
    EXPECT_EQ(narration.currentLine().captionKey, "K2");
    EXPECT_EQ(takeLog().back(), "open:low");
}

// currentLine keeps the last line that had something to say, so it still gives K1 although
// lineNumber is already 7.
TEST_F(NarrationTest, AnEmptyLineLeavesEverythingAsItWas) {
    start(1);
    takeLog();
    start(7);
    narration.lineNumber = 7;
    narration.repeatLine();
    EXPECT_TRUE(takeLog().empty());
    EXPECT_EQ(narration.currentLine().captionKey, "K1");
}

TEST_F(NarrationTest, AThoughtTakesOverTheReminderAtItsOwnPace) {
    start(1);
    h.advance(3.01);
    h.advance(2);  // two 1 s ticks of the line's reminder
    ASSERT_EQ(narration.idleTicks, 2);
    takeLog();
    engine::Random::queue(1);  // k = 2: 3 s, font 22
    narration.startThought();
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"pose:think", "thought:T2@22"}));
    EXPECT_EQ(rec->music().file, "think2.mp3");
    EXPECT_TRUE(narration.isThinking && narration.isLabelShown);
    EXPECT_EQ(narration.idleTicks, 0);

    h.advance(2.99);
    EXPECT_EQ(narration.idleTicks, 0);  // the 1 s ticks are gone
    h.advance(0.02);
    EXPECT_EQ(takeLog(), std::vector<std::string>{"thought-end"});
    EXPECT_EQ(narration.idleTicks, 1);
    EXPECT_FALSE(narration.isThinking || narration.isLabelShown);
    // The end of the thought counted as the first tick at 3 s; the others fall at 6, 9 and 12 s.
    h.advance(3 * 3);  // the fourth tick at the thought's pace replays the line
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"caption:K1@0", "open:low"}));
}

// A thought and a line share isLabelShown. The line's caption opens before "thought-end" is
// logged, so ending the thought must not clear the flag, and neither must the thought's 2 s timer.
TEST_F(NarrationTest, ALineEndsAThoughtAndItsTimerStaysQuiet) {
    engine::Random::queue(0);  // 2 s
    narration.startThought();
    takeLog();
    start(2);
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"clear", "pose:speak", "caption:K2@24",
                                                   "open:low", "thought-end"}));
    EXPECT_TRUE(narration.isLabelShown);
    h.advance(5);
    EXPECT_TRUE(takeLog().empty());
    EXPECT_TRUE(narration.isLabelShown);
}

// The first close was due at 2 s. The repeat at 1.5 s replaces it and gives the caption a full 2 s
// again, so it stays at 3.4 s and is gone by 3.6 s.
TEST_F(NarrationTest, ALineRepeatedBeforeItClosedKeepsItsCaptionForItsWholeTime) {
    start(3);  // 2 s
    h.advance(1.5);
    narration.repeatLine();
    takeLog();
    h.advance(1.9);
    EXPECT_TRUE(narration.isLabelShown);
    EXPECT_TRUE(takeLog().empty());
    h.advance(0.2);
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"close", "after:3"}));
}

// The 2.5 s already gone on the thought's 3 s interval must not count towards the new one. Armed
// at 2.5 s, the ticks fall at 3.5, 4.5, 5.5 and 6.5 s, so there are three at 6.4 s and the line is
// back by 6.6 s.
TEST_F(NarrationTest, AReminderArmedAgainCountsFromNow) {
    engine::Random::queue(1);  // a 3 s thought: the reminder ticks every 3 s
    narration.startThought();
    h.advance(2.5);
    narration.lineNumber = 1;
    narration.hideLabel();  // line 1's close arms the 1 s reminder: four ticks from now
    takeLog();
    h.advance(3.9);
    EXPECT_EQ(narration.idleTicks, 3);
    EXPECT_EQ(rec->music().file, "rest.mp3");
    h.advance(0.2);
    EXPECT_EQ(rec->music().file, "line1.mp3");
}

// Stops after the third tick, one short of the repeat; the 20 s that follow would hold several
// repeats if the timer still ran.
TEST_F(NarrationTest, StopReminderForgetsTheTicks) {
    start(1);
    h.advance(3.01 + 3);
    narration.stopReminder();
    EXPECT_EQ(narration.idleTicks, 0);
    takeLog();
    h.advance(20);
    EXPECT_TRUE(takeLog().empty());
}

}  // namespace
