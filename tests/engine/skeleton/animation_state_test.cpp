/*
 * Drives an AnimationState in steps of 1/60 s and checks which entry is current on a track, which
 * notifications arrive and what pose reaches a skeleton. update() moves time on and apply() writes
 * the pose, so the queue and notification tests need no Skeleton. The queue rules are a table of
 * timed steps played by one parameterised test. All tests but the one on looping events, which
 * brings its own JSON, share the data from chain().
 */
#include "engine/skeleton/AnimationState.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SkeletonFixtures.h"
#include "engine/base/Log.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonJson.h"
#include "engine/skeleton/SkeletonLoader.h"

using engine::AnimationState;
using engine::Ptr;
using engine::Skeleton;
using engine::SkeletonData;
using engine::SkeletonLoader;
using engine::TrackEntry;
using skeleton_test::fixture;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// In the fixture: "blink" is a 0.5 s one-shot with an event at 0.2 s, "idle" a 1 s loop,
// "fade" 1 s; each frame is 1/60 s.
Ptr<SkeletonData> chain() {
    // Parsed at the first call and then shared; a failed parse would be kept too and not tried
    // again.
    static Ptr<SkeletonData> data =
        SkeletonLoader::parse(fixture("chain.json"), fixture("chain.atlas"), 1);
    return data;
}

// One action or check at a point in time. The cases fill the fields by position, so reordering
// them changes what the table means.
struct Step {
    enum Op { Set, Add, Clear, ClearTrack, Expect };
    // Counted from the start of the case, not from the previous step, so frames must not go down
    // within a case. Steps on the same frame run with no update between them.
    int frame;  // performed after this many frames
    Op op;
    const char* animation = nullptr;  // Expect: the current entry's name, or null for none
    bool loop = false;
    float delay = 0;
    int track = 0;
    // Zero is a real check (the entry has just started), so the mark for "not checked" has to be
    // negative.
    float trackTime = -1;  // Expect: the current entry's time, when not negative
};

struct QueueCase {
    const char* name;
    std::vector<Step> steps;
};

// googletest finds this by argument-dependent lookup, so it has to stay in QueueCase's namespace.
void PrintTo(const QueueCase& c, std::ostream* os) {
    *os << c.name;
}

class QueueRules : public ::testing::TestWithParam<QueueCase> {};

TEST_P(QueueRules, CurrentEntryOverTime) {
    AnimationState state(chain());
    int frame = 0;
    for (const Step& s : GetParam().steps) {
        // Time moves only here: a step at frame 30 after one at frame 0 is preceded by 30 updates,
        // or 0.5 s.
        for (; frame < s.frame; ++frame)
            state.update(kFrame);
        SCOPED_TRACE("frame " + std::to_string(s.frame));
        switch (s.op) {
            case Step::Set:
                ASSERT_TRUE(state.setAnimation(s.track, s.animation, s.loop));
                break;
            case Step::Add:
                ASSERT_TRUE(state.addAnimation(s.track, s.animation, s.loop, s.delay));
                break;
            case Step::Clear:
                state.clearTracks();
                break;
            case Step::ClearTrack:
                state.clearTrack(s.track);
                break;
            case Step::Expect: {
                TrackEntry* cur = state.getCurrent(s.track);
                // A null name asks for an empty track; the break leaves the switch before the
                // entry is read.
                if (!s.animation) {
                    EXPECT_EQ(cur, nullptr);
                    break;
                }
                ASSERT_TRUE(cur);
                EXPECT_EQ(cur->getAnimationName(), s.animation);
                if (s.trackTime >= 0) {
                    // Summing 1/60 in floats is inexact, so the tolerance allows for drift while
                    // staying far below one frame.
                    EXPECT_NEAR(cur->getTrackTime(), s.trackTime, 1e-5);
                }
                break;
            }
        }
    }
}

using S = Step;
// In the first case blink ends at 0.5 s, frame 30: it is still current at frame 29, idle is
// current at time 0 on frame 30, and idle reads 15 / 60 = 0.25 s at frame 45. Several cases check
// both sides of the switch this way. The tests are named by index because the descriptions hold
// spaces and punctuation that googletest does not accept in names.
INSTANTIATE_TEST_SUITE_P(
    Cases, QueueRules,
    ::testing::Values(
        QueueCase{"delay 0 behind a one-shot: starts at its end, overshoot carried",
                  {{0, S::Set, "blink"},
                   {0, S::Add, "idle", true},
                   {29, S::Expect, "blink"},
                   {30, S::Expect, "idle", false, 0, 0, 0},
                   {45, S::Expect, "idle", false, 0, 0, 0.25f}}},
        QueueCase{"delay 0 behind a looping entry: at the end of the loop in progress",
                  {{0, S::Set, "idle", true},
                   {30, S::Add, "blink"},
                   {59, S::Expect, "idle"},
                   {60, S::Expect, "blink", false, 0, 0, 0}}},
        QueueCase{"delay 0 behind a loop in its second round",
                  {{0, S::Set, "idle", true},
                   {90, S::Add, "blink"},
                   {119, S::Expect, "idle"},
                   {120, S::Expect, "blink"}}},
        QueueCase{"positive delay: counted from the previous start, even when it loops",
                  {{0, S::Set, "idle", true},
                   {0, S::Add, "blink", false, 0.25f},
                   {14, S::Expect, "idle"},
                   {15, S::Expect, "blink"}}},
        QueueCase{"a chain of queued entries",
                  {{0, S::Set, "blink"},
                   {0, S::Add, "blink"},
                   {0, S::Add, "idle", true},
                   {30, S::Expect, "blink", false, 0, 0, 0},
                   {59, S::Expect, "blink"},
                   {60, S::Expect, "idle"}}},
        QueueCase{"set drops the queue; a finished one-shot holds",
                  {{0, S::Set, "blink"},
                   {0, S::Add, "idle", true},
                   {10, S::Set, "fade"},
                   {200, S::Expect, "fade"}}},
        QueueCase{"add on an empty track is a set",
                  {{0, S::Add, "idle", true}, {0, S::Expect, "idle"}}},
        QueueCase{"add on an empty track with a delay holds back the start",
                  {{0, S::Add, "idle", true, 0.5f},
                   {30, S::Expect, "idle", false, 0, 0, 0},
                   {45, S::Expect, "idle", false, 0, 0, 0.25f}}},
        QueueCase{"delay 0 behind a finished one-shot: at once",
                  {{0, S::Set, "blink"},
                   {60, S::Expect, "blink"},
                   {60, S::Add, "idle", true},
                   {61, S::Expect, "idle"}}},
        QueueCase{"clearing drops current and queued entries",
                  {{0, S::Set, "idle", true},
                   {0, S::Add, "blink"},
                   {10, S::Clear},
                   {10, S::Expect, nullptr},
                   {200, S::Expect, nullptr}}},
        QueueCase{"tracks are independent",
                  {{0, S::Set, "idle", true, 0, 1},
                   {0, S::Set, "blink"},
                   {5, S::ClearTrack},
                   {5, S::Expect, nullptr},
                   {5, S::Expect, "idle", false, 0, 1}}}),
    [](const auto& p) { return std::to_string(p.index); });

TEST(AnimationState, AnUnknownNameIsLoggedAndChangesNothing) {
    AnimationState state(chain());
    state.setAnimation(0, "idle", true);
    state.addAnimation(0, "blink", false);
    engine::LogCapture log;
    EXPECT_EQ(state.setAnimation(0, "dance", true), nullptr);
    EXPECT_EQ(state.addAnimation(0, "jump", false), nullptr);
    ASSERT_EQ(log.records().size(), 2u);
    EXPECT_NE(log.records()[0].text.find("\"dance\""), std::string::npos);
    EXPECT_NE(log.records()[0].text.find("chain.json"), std::string::npos);
    // At 0.5 s idle is still in its first loop; blink waits for the loop's end at 1 s, which the
    // second run of 30 frames reaches.
    for (int i = 0; i < 30; ++i)
        state.update(kFrame);
    EXPECT_EQ(state.getCurrent(0)->getAnimationName(), "idle");  // the queue survived too
    for (int i = 0; i < 30; ++i)
        state.update(kFrame);
    EXPECT_EQ(state.getCurrent(0)->getAnimationName(), "blink");
}

TEST(AnimationState, NotificationsInOrderAndListenersMayChangeTheState) {
    AnimationState state(chain());
    std::vector<std::string> seen;
    // The returned lambda copies the pointer, since the parameter is gone once note returns, but
    // refers to the shared list.
    auto note = [&](const char* what) {
        return [&seen, what](TrackEntry& e) { seen.push_back(what + e.getAnimationName()); };
    };
    state.setStartListener(note("start "));
    state.setInterruptListener(note("interrupt "));
    state.setEndListener(note("end "));
    state.setCompleteListener(note("complete "));
    state.setEventListener([&](TrackEntry&, const engine::SkeletonEvent& ev) {
        seen.push_back("event " + ev.name() + " " + std::to_string(ev.intValue));
    });
    TrackEntry* blink = state.setAnimation(0, "blink", false);
    int ownCompletes = 0;
    // An entry's own listener works beside the state's: this one counts while "complete blink" is
    // still recorded.
    blink->setCompleteListener([&](TrackEntry&) { ++ownCompletes; });
    state.addAnimation(0, "idle", true);
    // 150 updates are 2.5 s: blink completes at 0.5 s, and idle, starting there, finishes loops at
    // 1.5 s and 2.5 s, hence two "complete idle".
    for (int i = 0; i < 30 + 120; ++i)
        state.update(kFrame);
    EXPECT_EQ(ownCompletes, 1);
    const std::vector<std::string> expected = {
        "start blink", "event blinked 7", "complete blink", "interrupt blink",
        "end blink",   "start idle",      "complete idle",  "complete idle",
    };
    EXPECT_EQ(seen, expected);

    // A one-shot whose completion starts the next expression from its own listener.
    seen.clear();
    TrackEntry* fade = state.setAnimation(0, "fade", false);
    // Runs inside update() and removes the very entry being reported before starting another on
    // its track, so the state must cope with its tracks changing while it notifies.
    fade->setCompleteListener([&state](TrackEntry&) {
        state.clearTracks();
        state.setAnimation(0, "blink", false);
    });
    // fade completes at 1 s, frame 60. One frame later blink's event at 0.2 s is still ahead, so
    // its start is the last thing recorded.
    for (int i = 0; i < 61; ++i)
        state.update(kFrame);
    ASSERT_TRUE(state.getCurrent(0));
    EXPECT_EQ(state.getCurrent(0)->getAnimationName(), "blink");
    EXPECT_EQ(seen.back(), "start blink");
}

TEST(AnimationState, LoopingEventsFireEveryLoopIncludingKeysAtTimeZero) {
    // The rotate key at 1 s sets the loop's length; the events alone end at 0.5 s.
    const char* json = R"({"bones":[{"name":"root"}],"events":{"tick":{}},
        "animations":{"a":{"events":[{"time":0,"name":"tick"},{"time":0.5,"name":"tick"}],
                           "bones":{"root":{"rotate":[{"time":1}]}}}}})";
    Ptr<SkeletonData> data = engine::readSkeletonJson(json, "ticks.json", nullptr);
    ASSERT_TRUE(data);
    AnimationState state(data);
    int ticks = 0;
    state.setEventListener([&](TrackEntry&, const engine::SkeletonEvent&) { ++ticks; });
    state.setAnimation(0, "a", true);
    for (int i = 0; i < 150; ++i)  // 2.5 s: keys at 0, 0.5, 1, 1.5, 2 and 2.5
        state.update(kFrame);
    EXPECT_EQ(ticks, 6);
}

TEST(AnimationState, PosesHoldAndCrossfade) {
    Skeleton skeleton(chain());
    AnimationState state(chain());
    engine::Bone& lower = *skeleton.findBone("lower");  // setup rotation -90
    auto step = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            state.update(kFrame);
            state.apply(skeleton);
        }
    };
    state.setAnimation(0, "blink", false);
    step(90);  // past its 0.5 s: holds the last key (10 degrees)
    // Key values are added to the setup rotation: -90 + 10 = -80.
    EXPECT_NEAR(lower.getRotation(), -80, 1e-3);

    state.setAnimation(0, "idle", true);
    step(30);  // idle at 0.5 s: 10 degrees
    state.setMix("idle", "blink", 0.5f);
    state.setAnimation(0, "blink", false);
    step(15);  // halfway: idle at 0.75 s (15) blended with blink at 0.25 s (5)
    // Half of 15 plus half of 5 is 10. Idle alone would give -75 and blink alone -85, so the check
    // tells a blend from either one.
    EXPECT_NEAR(lower.getRotation(), -90 + 10, 1e-3);
    step(15);  // the mix is over: blink alone at 0.5 s
    EXPECT_NEAR(lower.getRotation(), -80, 1e-3);

    state.clearTracks();
    // The angle differs from both the setup pose (-90) and the last animated one (-80), so a reset
    // or a leftover entry would show.
    lower.setRotation(33);  // nothing plays: the pose is left alone
    step(30);
    EXPECT_FALSE(state.apply(skeleton));
    EXPECT_FLOAT_EQ(lower.getRotation(), 33);
}

}  // namespace
