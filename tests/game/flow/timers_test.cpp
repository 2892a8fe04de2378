// Named timers: once, every, cancel, and the restart that counts from now.
#include "game/flow/Timers.h"

#include <gtest/gtest.h>

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "support/Harness.h"

namespace {

using testing_support::Harness;

// A node that counts its callbacks, with the game's clock read at each.
class Ticker : public engine::Node {
  public:
    void Bell() { rings.push_back(now); }
    std::vector<int> rings;  // frame numbers
    int now = 0;
};

// Ties the key the timer is scheduled under to the method it calls; once, every, pending and
// cancel find the timer through it.
constexpr flow::Timer<Ticker> kBell{"Bell", &Ticker::Bell};

class Timers : public ::testing::Test {
  protected:
    Timers() {
        scene = h.runScene(engine::Scene::create());
        auto node = engine::createWithInit<Ticker>();
        scene->addChild(node);
        ticker = node.get();
    }
    // The number goes up before the frame runs, so a callback in the nth frame records n rather
    // than n - 1.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            ++ticker->now;
            h.frames(1);
        }
    }
    Harness h;
    engine::Scene* scene = nullptr;
    Ticker* ticker = nullptr;
};

TEST_F(Timers, OnceRunsTheCallbackOnceUnderItsKey) {
    flow::once(*ticker, kBell, 0.5f);
    EXPECT_TRUE(flow::pending(*ticker, kBell));
    EXPECT_TRUE(ticker->isScheduled("Bell"));
    // 0.5 s are 30 frames; the other 30 show that it does not ring again.
    frames(60);
    EXPECT_EQ(ticker->rings, std::vector<int>{30});
    EXPECT_FALSE(flow::pending(*ticker, kBell));
}

TEST_F(Timers, EveryTakesItsFirstDelayThenTheInterval) {
    // The interval comes before the first delay: the first ring is after 1.0 s at frame 60, then
    // one follows each 30 frames.
    flow::every(*ticker, kBell, 0.5f, 1.0f);
    frames(120);
    EXPECT_EQ(ticker->rings, (std::vector<int>{60, 90, 120}));
    flow::cancel(*ticker, kBell);
    frames(60);
    EXPECT_EQ(ticker->rings.size(), 3u);
}

TEST_F(Timers, AskingAgainKeepsTheCountdownButARestartCountsFromNow) {
    struct Case {
        bool restart;
        int ringsAt;
    };
    // Both cases ask again at frame 30. A plain once leaves the countdown alone and rings at 60; a
    // restart begins a new second there and rings at 30 + 60 = 90. Running to frame 120 also shows
    // that there is a single ring.
    for (Case c : {Case{false, 60}, Case{true, 90}}) {
        // The two cases share one ticker, so its list and frame number start over; the timer of
        // the first case has already rung and left the key free.
        ticker->rings.clear();
        ticker->now = 0;
        flow::once(*ticker, kBell, 1.0f);
        frames(30);
        if (c.restart)
            flow::restartOnce(*ticker, kBell, 1.0f);
        else
            flow::once(*ticker, kBell, 1.0f);
        frames(90);
        EXPECT_EQ(ticker->rings, std::vector<int>{c.ringsAt}) << "restart " << c.restart;
    }
}

}  // namespace
