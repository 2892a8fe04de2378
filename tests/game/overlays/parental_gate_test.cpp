/*
 * Drives the question that stands between a way out of the game and the host call that takes it.
 * The fixture runs a test scene with its settings panel; a test starts a way out through `Share()`
 * or the host's more-apps callback, looks up the open gate, answers it with simulated taps and
 * then reads the lines the fake host recorded. The open gate disappears from the lookup as soon as
 * it is answered, but the host call is checked after the clock has moved a frame, so tests advance
 * time between answering and counting.
 */
#include "game/overlays/ParentalGate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/media/Label.h"
#include "engine/media/Sprite.h"
#include "game/app/HostCallbacks.h"
#include "game/app/StoredKeys.h"
#include "game/overlays/SettingPanal.h"
#include "game/startup/ScreenWiring.h"
#include "support/SceneFixture.h"
#include "support/Touches.h"

using engine::Vec2;
using testing_support::SceneFixture;
using testing_support::TestScene;

namespace {

constexpr double kKeysOn = 2.1;  // the test scene hears keys from 2 s

class ParentalGateTest : public ::testing::Test {
  protected:
    ParentalGateTest() : scene(game.runTestScene()), panel(scene->getSettingPanal()) {}

    // Looks the gate up afresh on each call, so null means that none is open over the scene at
    // that moment. A pointer kept from before an answer says nothing about whether the gate is
    // still open.
    ParentalGate* gate() const { return ParentalGate::openOver(scene); }

    /// Taps the centre of `node` where it shows on screen.
    static void tapOn(const engine::Node* node) {
        // Half the content size is a point in the node's own space; the conversion carries it
        // through the parents' positions and scales, so the tap lands right wherever the gate
        // places its buttons.
        const engine::Size size = node->getContentSize();
        const Vec2 p = node->convertToWorldSpace({size.width / 2, size.height / 2});
        testing_support::tap(p.x, p.y);
    }
    /// The button of a number on the gate that is not the asked one.
    static engine::Sprite* wrongButton(const ParentalGate* g) {
        // The order of the choices is drawn, so the button has to be found by comparing numbers
        // and not by a fixed index. The same index serves for the number and for its button.
        for (int k = 0; k < ParentalGate::kChoiceCount; ++k)
            if (g->getChoices()[static_cast<size_t>(k)] != g->getAsked())
                return g->getChoiceButton(k);
        return nullptr;
    }
    static engine::Sprite* rightButton(const ParentalGate* g) {
        for (int k = 0; k < ParentalGate::kChoiceCount; ++k)
            if (g->getChoices()[static_cast<size_t>(k)] == g->getAsked())
                return g->getChoiceButton(k);
        return nullptr;
    }
    size_t shareSheets() {
        // The local copy gives `begin` and `end` the same container. Whole lines are compared, and
        // the count covers everything since the host was last cleared.
        const auto lines = game.host().lines();
        return static_cast<size_t>(
            std::count(lines.begin(), lines.end(), "host demoClass.Open_Share_Sheet"));
    }

    // Declaration order matters: members are initialised from top to bottom, and `scene` is
    // obtained from `game`, then `panel` from `scene`. The two pointers are not deleted here.
    SceneFixture game;
    TestScene* scene;
    SettingPanal* panel;
};

TEST(ParentalGateWords, NumbersReadAsTensAndOnes) {
    SceneFixture game;  // the kit's dictionary
    struct Case {
        int number;
        const char* words;
    };
    // The first four rows run from one end of the range to the other; the rest try whole tens, a
    // hundred, a teen and a negative number.
    const Case cases[] = {{21, "twenty-one"},
                          {47, "forty-seven"},
                          {58, "fifty-eight"},
                          {99, "ninety-nine"},
                          {20, ""},
                          {30, ""},
                          {100, ""},
                          {19, ""},
                          {-47, ""}};
    for (const Case& c : cases)
        EXPECT_EQ(ParentalGate::numberInWords(c.number), c.words) << c.number;
}

TEST_F(ParentalGateTest, TheStoredSettingTurnsItOff) {
    struct Case {
        const char* stored;  // null: the key is missing
        bool on;
    };
    // A missing key counts as on, so a player who has never touched the setting still gets the
    // question.
    const Case cases[] = {{nullptr, true}, {"true", true}, {"false", false}, {"0", false}};
    for (const Case& c : cases) {
        if (c.stored)
            game.store().setStringForKey(stored_keys::kParentalGate, c.stored);
        else
            game.store().deleteValueForKey(stored_keys::kParentalGate);
        // The rows share one store, which is why the null row deletes the key: an earlier value
        // would otherwise still be read.
        EXPECT_EQ(ParentalGate::isOn(), c.on) << (c.stored ? c.stored : "missing");
    }
}

TEST_F(ParentalGateTest, AsksANumberInWordsAmongSixInADrawnOrder) {
    // Tens index 2 and ones index 6: forty-seven; then five other numbers and the shuffle.
    engine::Random::queue(2);
    engine::Random::queue(6);
    panel->Share();
    ParentalGate* g = gate();
    ASSERT_NE(g, nullptr);
    // Tens start at twenty and ones at one, so index 2 gives 40, index 6 gives 7, and the sum is
    // 47. The queue has to be filled before `Share()`, because the gate draws while it opens.
    EXPECT_EQ(g->getAsked(), 47);
    EXPECT_EQ(g->getWords()->getString(), "forty-seven");
    EXPECT_EQ(g->getPrompt()->getString(), "For grown-ups: tap the number");
    const auto& choices = g->getChoices();
    EXPECT_EQ(std::count(choices.begin(), choices.end(), 47), 1);
    EXPECT_EQ(std::set<int>(choices.begin(), choices.end()).size(), choices.size()) << "distinct";
    for (int n : choices) {
        // `numberInWords` doubles as the range check: a number it has no words for could never be
        // asked, and would stand out among the choices.
        EXPECT_FALSE(ParentalGate::numberInWords(n).empty()) << n << " is out of the range";
        EXPECT_NE(n % 10, 0) << n;
    }
    // Each button shows its number in digits.
    for (int k = 0; k < ParentalGate::kChoiceCount; ++k) {
        const auto& kids = g->getChoiceButton(k)->getChildren();
        // Stops the test before `kids[0]` is read from an empty list.
        ASSERT_EQ(kids.size(), 1u);
        auto* label = dynamic_cast<engine::Label*>(kids[0].get());
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getString(), std::to_string(choices[static_cast<size_t>(k)]));
    }
    EXPECT_EQ(shareSheets(), 0u) << "nothing leaves before the answer";
}

TEST_F(ParentalGateTest, OnlyTheRightAnswerLeavesTheGame) {
    struct Case {
        const char* how;
        bool leaves;
    };
    const Case cases[] = {{"right answer", true},
                          {"wrong answer", false},
                          {"close button", false},
                          {"back key", false}};
    // The scene must already be hearing keys. Otherwise its key list would stay empty in the back
    // key row even if the gate let the key through, and the check would prove nothing.
    game.advance(kKeysOn);
    for (const Case& c : cases) {
        // Without the clearing, the share sheet opened in the first row would be counted again in
        // the three rows that expect 0.
        game.host().clear();
        const size_t touchesBefore = scene->touches.size();
        panel->Share();
        ParentalGate* g = gate();
        ASSERT_NE(g, nullptr) << c.how;
        EXPECT_TRUE(game.host().lines().empty()) << c.how;

        // A touch on the box but on no button does nothing, and the scene does not hear it.
        testing_support::tap(512, 478);
        game.advance(0.1);
        ASSERT_EQ(gate(), g) << c.how;

        // As a `std::string` the comparisons below go by text; with plain `const char*` they would
        // compare addresses.
        const std::string how = c.how;
        if (how == "right answer") tapOn(rightButton(g));
        if (how == "wrong answer") tapOn(wrongButton(g));
        if (how == "close button") tapOn(g->getCloseButton());
        if (how == "back key") testing_support::keyRelease(engine::KeyCode::Back);
        EXPECT_EQ(gate(), nullptr) << c.how << ": the gate closes";
        game.advance(1.0 / 60);
        // Counted twice: here to show that one frame is enough for the way out, and again 0.1 s
        // later to catch a repeated call.
        EXPECT_EQ(shareSheets(), c.leaves ? 1u : 0u) << c.how << ": the next frame";
        game.advance(0.1);
        EXPECT_EQ(scene->getChildByTag(ParentalGate::kTag), nullptr) << c.how;
        EXPECT_EQ(scene->touches.size(), touchesBefore) << c.how << ": no touch reached the scene";
        EXPECT_TRUE(scene->keys.empty()) << c.how << ": the back key stayed with the gate";
        EXPECT_EQ(shareSheets(), c.leaves ? 1u : 0u) << c.how << ": and only once";
    }
}

TEST_F(ParentalGateTest, WithTheGateOffTheWayOutIsTakenAtOnce) {
    game.store().setBoolForKey(stored_keys::kParentalGate, false);
    panel->Share();
    EXPECT_EQ(gate(), nullptr);
    // No time is advanced first, so the host call has to happen inside `Share()` itself.
    EXPECT_EQ(shareSheets(), 1u);
}

TEST_F(ParentalGateTest, TheSceneUnderTheGateIsFrozenAndGoesOnWhereItStopped) {
    int ticks = 0;
    scene->schedule([&ticks](float) { ++ticks; }, "tick", 0.1f, engine::kRepeatForever, 0.1f);
    game.advance(1.0);
    const int ticksBefore = ticks;
    const float moverBefore = scene->mover->getPositionX();
    // With no ticks so far, the later check that the count stands still would pass even for a
    // timer that never ran.
    ASSERT_GT(ticksBefore, 0);
    // Something another overlay froze before the gate stays frozen after it.
    panel->getMenuControl()->pause();

    panel->Share();
    ASSERT_NE(gate(), nullptr);
    EXPECT_TRUE(game.audio().music().paused);
    EXPECT_TRUE(game.audio().effect(scene->rainId)->paused);
    game.advance(2.0);
    EXPECT_EQ(ticks, ticksBefore) << "the scene's timers stand still";
    EXPECT_FLOAT_EQ(scene->mover->getPositionX(), moverBefore) << "and so do its actions";
    // A second way out asked meanwhile does not stack a second gate.
    panel->Share();
    // A second gate would make this 3.
    EXPECT_EQ(engine::Director::instance().getRunningScene()->getChildrenCount(), 2u);

    tapOn(gate()->getCloseButton());
    game.advance(1.0 / 60);
    EXPECT_FALSE(game.audio().music().paused);
    EXPECT_FALSE(game.audio().effect(scene->rainId)->paused);
    game.advance(1.0);
    EXPECT_GT(ticks, ticksBefore);
    // Three seconds have passed since the position was noted, but two of them under the gate, so
    // the mover may gain only one second of travel. The tolerance leaves room for the extra frame
    // advanced after the tap.
    EXPECT_NEAR(scene->mover->getPositionX(), moverBefore + TestScene::kMoverSpeed, 2.5f);
    // Closing resumes only what the gate itself paused; resuming the whole tree would wake this
    // menu too.
    EXPECT_TRUE(panel->getMenuControl()->isPaused());
    EXPECT_FALSE(scene->isPaused());
}

TEST_F(ParentalGateTest, MusicPausedBeforeTheGateStaysPausedAfterIt) {
    engine::AudioEngine::instance().pauseMusic();
    panel->Share();
    ASSERT_NE(gate(), nullptr);
    tapOn(gate()->getCloseButton());
    game.advance(0.1);
    EXPECT_TRUE(game.audio().music().paused);
    // Music and effects are remembered separately: the music was already paused and stays so,
    // while the rain, which the gate stopped, plays on.
    EXPECT_FALSE(game.audio().effect(scene->rainId)->paused);
}

TEST_F(ParentalGateTest, ItDrawsAboveTheWholeScene) {
    panel->Share();
    ParentalGate* g = gate();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->getParent(), engine::Director::instance().getRunningScene());
    // The casts give the braced list a single element type, which the loop needs to deduce it from
    // sprites and a label.
    for (const engine::Node* n : {static_cast<const engine::Node*>(g->getCloseButton()),
                                  static_cast<const engine::Node*>(g->getChoiceButton(0)),
                                  static_cast<const engine::Node*>(g->getWords())})
        EXPECT_EQ(n->getGlobalZOrder(), ParentalGate::kGlobalZ);
    // Every button lies inside the window, apart from the others.
    for (int k = 0; k < ParentalGate::kChoiceCount; ++k) {
        const engine::Rect box = g->getChoiceButton(k)->getBoundingBox();
        EXPECT_GE(box.getMinX(), 0);
        EXPECT_LE(box.getMaxX(), 1024);
        EXPECT_FALSE(box.intersects(g->getCloseButton()->getBoundingBox())) << k;
        // Starting at `k + 1` compares each pair once and never a button with itself; six buttons
        // make 15 pairs.
        for (int j = k + 1; j < ParentalGate::kChoiceCount; ++j)
            EXPECT_FALSE(box.intersects(g->getChoiceButton(j)->getBoundingBox())) << k << j;
    }
}

TEST_F(ParentalGateTest, TheHostsMoreAppsButtonWaitsForTheGateToo) {
    installScreens();
    struct Case {
        bool gateOn;
        const char* answer;  // right, wrong, or none when the gate is off
        size_t opened;
    };
    // With the gate on, only the right answer opens the page; with it off, the page opens once
    // without a question.
    const Case cases[] = {{true, "right", 1}, {true, "wrong", 0}, {false, "none", 1}};
    for (const Case& c : cases) {
        game.store().setBoolForKey(stored_keys::kParentalGate, c.gateOn);
        game.host().clear();
        AndroidJNI::MoreAppsTapped();
        ParentalGate* g = gate();
        EXPECT_EQ(g != nullptr, c.gateOn) << c.answer;
        // The expectation above does not stop the test, so a gate that failed to open must be
        // skipped here and not dereferenced.
        if (g) {
            EXPECT_TRUE(game.host().lines().empty()) << c.answer;
            tapOn(std::string(c.answer) == "right" ? rightButton(g) : wrongButton(g));
        }
        game.advance(0.1);
        const auto lines = game.host().lines();
        // `std::count` returns a signed number, hence the cast of the unsigned expectation.
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "host AppActivity.openMoreApps"),
                  static_cast<long>(c.opened))
            << c.answer;
    }
}

}  // namespace
