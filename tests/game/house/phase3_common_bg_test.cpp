// The house hub: its four looks, its greeting and the activity its button opens.
#include "game/house/Phase3_Common_Bg.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/recording/RecordingAudioBackend.h"
#include "engine/input/Menu.h"
#include "engine/media/MenuItemImage.h"
#include "engine/media/Sprite.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "game/app/Globals.h"
#include "game/app/SceneRegistry.h"
#include "game/overlays/SettingPanal.h"
#include "game/toolkit/HintAnimation.h"
#include "game/toolkit/TransitionRoundFade.h"
#include "support/GameHarness.h"
#include "support/Touches.h"

namespace {

using namespace engine;
using namespace testing_support;

// Ordered by view number, so view n opens entry n - 1: view 2 leads to Phase3_Bubble_View.
constexpr const char* kActivities[] = {"Phase3_BirdView", "Phase3_Bubble_View",
                                       "Phase3_LeafJigsaw_View", "Phase3_DressupView"};

// The cast turns a null node, or one that is not a sprite, into "", so a row that was never made
// fails a comparison rather than crashing the test.
std::string image(const Node* node) {
    const auto* sprite = dynamic_cast<const Sprite*>(node);
    return sprite && sprite->getTexture() ? sprite->getTexture()->getName() : "";
}

// Leaves opening the hub to open(), so a test can first change the registry or choose the view.
class HouseHub : public ::testing::Test {
  protected:
    HouseHub() {
        isIphone5 = true;
        I5_Width = 44;
        standInForMissingActivities();
    }
    ~HouseHub() override { SceneRegistry::reset(); }

    // The activities not built yet stand in as empty scenes, so the button can be followed (each
    // run of the game starts with the built-in scenes only).
    void standInForMissingActivities() {
        // A name that is already registered is left alone, so an activity that exists is opened
        // for real.
        for (const char* name : kActivities)
            if (!SceneRegistry::instance().contains(name)) standIn(name);
    }
    /// Whether the activity is opened as itself (it is in this build) or as a stand-in.
    bool built(const std::string& name) const { return !standIns.contains(name); }

    void standIn(const char* name) {
        standIns.insert(name);
        // Keeps a pointer to the name, which is fine for the string literals used here. Each
        // creation is counted in made. The scene gets one plain node, so it has a first child, but
        // not a SceneLayer, which is why heading() gives "" for it.
        SceneRegistry::instance().add(name, [this, name] {
            ++made[name];
            auto scene = Scene::create();
            scene->addChild(Node::create());
            return scene;
        });
    }

    // The chosen view goes into the global before the scene is created, because the hub takes its
    // look from it while being built.
    Phase3_Common_Bg* open(int view) {
        Bunch_Level_Selected = view;
        auto scene = Phase3_Common_Bg::scene();
        hub = static_cast<Phase3_Common_Bg*>(scene->getChildren().front().get());
        h.director().runWithScene(scene);
        return hub;
    }
    void tapButton() {
        // The button's position is relative to its menu, so the menu converts it to the world
        // point to tap.
        const Vec2 at = hub->buttonMenu->convertToWorldSpace(hub->button->getPosition());
        tap(at.x, at.y);
        h.frames(1);
    }
    /// The class of the running scene's layer (of the scene a transition leads to); "" for a
    /// stand-in.
    std::string heading() {
        auto* layer = h.runningLayer<SceneLayer>();
        return layer ? layer->getClassName() : "";
    }
    size_t plays(const char* file) { return h.audio().effectPlays(file).size(); }

    GameHarness h;
    Phase3_Common_Bg* hub = nullptr;
    std::map<std::string, int> made;
    std::set<std::string> standIns;
};

// Runs the whole visit for each view: look, hand, greeting, tap, burst and transition. Views 1 and
// 2 share their look and differ in greeting, button and target.
TEST_F(HouseHub, EachViewHasItsLookGreetingAndActivity) {
    struct Case {
        int view;
        const char *background, *sky, *treeB, *wood;
        Vec2 woodAt;
        bool homeBg;
        const char* falling;
        Vec2 fallingAt;
        const char* greeting;
        float greetingSeconds;
        Vec2 buttonAt;
    };
    // View 4 is the odd one: it has no home background row, its wood picture and place differ, and
    // snow falls from y = 800 instead of leaves from 600.
    const Case cases[] = {
        {1,
         "Phase3_p1bg.png",
         "Phase3_p1skybg.png",
         "Phase3_p1skytree_02.png",
         "ph3_wood.png",
         {622, 554},
         true,
         "Particle_LEaf_2.plist",
         {344, 600},
         "HEY LET'S ENJOY THE DAY .mp3",
         1.93f,
         {433, 550}},
        {2,
         "Phase3_p1bg.png",
         "Phase3_p1skybg.png",
         "Phase3_p1skytree_02.png",
         "ph3_wood.png",
         {622, 554},
         true,
         "Particle_LEaf_2.plist",
         {344, 600},
         "IT'S FUN TIME .mp3",
         1.56f,
         {716, 475}},
        {3,
         "Phase3_p3bg.png",
         "Phase3_p3skybg.png",
         "Phase3_p3skytree_02.png",
         "ph3_wood.png",
         {622, 554},
         true,
         "Particle_LEaf_2.plist",
         {344, 600},
         "LET'S HAVE FUN.mp3",
         1.59f,
         {438, 503}},
        {4,
         "Phase3_p4bg.png",
         "Phase3_p1skybg.png",
         "Phase3_p4skytree_02.png",
         "ph3_wood4.png",
         {485, 554},
         false,
         "snowfall.plist",
         {344, 800},
         "TIME TO ENJOY.mp3",
         1.75f,
         {595, 499}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("view " + std::to_string(c.view));
        h.restart();
        standInForMissingActivities();
        isIphone5 = true;
        I5_Width = 44;
        made.clear();
        open(c.view);
        EXPECT_EQ(Phase3_ViewNo, c.view);

        // The look.
        EXPECT_EQ(image(hub->rows[house::kBackgroundRow]), c.background);
        EXPECT_EQ(image(hub->rows[house::kSkyRow]), c.sky);
        EXPECT_EQ(image(hub->rows[house::kTreeBRow]), c.treeB);
        EXPECT_EQ(image(hub->rows[house::kWoodRow]), c.wood);
        EXPECT_EQ(hub->rows[house::kWoodRow]->getPosition(), c.woodAt);
        EXPECT_EQ(hub->rows[house::kHomeBgRow] != nullptr, c.homeBg);
        const auto* falling = dynamic_cast<ParticleSystem*>(hub->rows[house::kFallingRow]);
        // Stops here if the row is missing or is not a particle system, since the next lines read
        // through the pointer.
        ASSERT_NE(falling, nullptr);
        EXPECT_EQ(falling->getSourceName(), c.falling);
        EXPECT_EQ(falling->getPosition(), c.fallingAt);
        EXPECT_EQ(image(hub->button->getNormalImage()),
                  "Phase3_button_0" + std::to_string(c.view) + ".png");
        EXPECT_EQ(hub->buttonMenu->getPosition(), c.buttonAt);
        // The hand blinks just below and right of the button.
        EXPECT_EQ(hub->hint->getHand()->getPosition(), c.buttonAt + Vec2(40, -50));

        // The greeting: 2 s after entry, for its length.
        h.advance(1.99);
        // Checked 0.01 s on either side of the 2 s mark, so a greeting that is early or late
        // fails.
        EXPECT_EQ(plays(c.greeting), 0u);
        h.advance(0.02);
        const auto greeting = h.audio().effectPlays(c.greeting);
        ASSERT_EQ(greeting.size(), 1u);
        EXPECT_FALSE(greeting[0].loop);
        // Brackets the end of the sound the same way. View 1's greeting starts at 2 s and lasts
        // 1.93 s, so it ends at 3.93 s; the checks fall at about 3.89 s and 3.99 s.
        h.advance(c.greetingSeconds - 0.05);
        EXPECT_TRUE(AudioEngine::instance().isEffectPlaying(greeting[0].id));
        h.advance(0.1);
        EXPECT_FALSE(AudioEngine::instance().isEffectPlaying(greeting[0].id));

        // The target.
        tapButton();
        EXPECT_EQ(plays("Other button.mp3"), 1u);
        h.advance(1.45);
        EXPECT_EQ(heading(), "Phase3_Common_Bg") << "the burst plays for 1.5 s first";
        h.advance(0.1);
        auto* fade = dynamic_cast<TransitionRoundFade*>(h.runningScene());
        // The hub must hand over through this transition, so a plain scene change gives null and
        // stops the test.
        ASSERT_NE(fade, nullptr);
        EXPECT_FLOAT_EQ(fade->getDuration(), 1.5f);
        if (built(kActivities[c.view - 1])) {
            EXPECT_EQ(heading(), kActivities[c.view - 1]);
        } else {
            EXPECT_EQ(made[kActivities[c.view - 1]], 1);
        }
    }
}

// Rows are picked by index: the two trees by name, the flowers as plain numbers, written as size_t
// so that the list has a single type.
TEST_F(HouseHub, TheTreesAndFlowersSwayAtTheirFoot) {
    open(1);
    for (size_t r : {house::kTreeARow, house::kTreeBRow, size_t{21}, size_t{26}}) {
        // An anchor at the bottom middle makes the row turn about its foot; with a centred anchor
        // the foot would swing too.
        EXPECT_EQ(hub->rows[r]->getAnchorPoint(), Vec2(0.5f, 0)) << "row " << r;
        EXPECT_EQ(hub->rows[r]->getNumberOfRunningActions(), 1u) << "row " << r;
    }
    h.advance(1.4);
    // Both trees lean left first, the flowers right, never past their angle.
    EXPECT_LT(hub->rows[house::kTreeARow]->getRotation(), 0);
    EXPECT_GT(hub->rows[21]->getRotation(), 0);
    // Watches every one of 600 frames, ten seconds at 60 a second, because a swing beyond the
    // limit could last only a moment. The tree may reach 2 degrees, the flower 4.
    for (int i = 0; i < 600; ++i) {
        h.frames(1);
        ASSERT_LE(std::abs(hub->rows[house::kTreeBRow]->getRotation()), 2.0f);
        ASSERT_LE(std::abs(hub->rows[23]->getRotation()), 4.0f);
    }
}

// Takes seven samples, 0.2 s apart, the first at entry.
TEST_F(HouseHub, TheWaterRipplesThroughItsFrames) {
    open(1);
    std::vector<std::string> seen;
    for (int i = 0; i < 7; ++i) {
        seen.push_back(image(hub->rows[house::kWaterFramesRow]));
        h.advance(0.2);
    }
    // The samples at 1.0 s and 1.2 s both show the first picture, so it is held longer where the
    // cycle closes. A plain loop of five would already be at the second picture.
    EXPECT_EQ(seen, (std::vector<std::string>{"Phase3_watarAni_01.png", "Phase3_watarAni_02.png",
                                              "Phase3_watarAni_03.png", "Phase3_watarAni_04.png",
                                              "Phase3_watarAni_05.png", "Phase3_watarAni_01.png",
                                              "Phase3_watarAni_01.png"}));
}

// The tap comes at 1 s, before the greeting is due at 2 s, so the pending greeting has to be
// cancelled rather than stopped.
TEST_F(HouseHub, AnEarlyTapCancelsTheGreetingAndStillOpensTheActivity) {
    open(2);
    h.advance(1);
    ASSERT_TRUE(hub->isScheduled("EnableKeyBack"));
    tapButton();
    EXPECT_FALSE(hub->isScheduled("EnableKeyBack"));
    EXPECT_EQ(hub->getNumberOfRunningActions(), 0u);
    // With the menu off, a second tap during the burst cannot start the activity again.
    EXPECT_FALSE(hub->buttonMenu->isEnabled());
    EXPECT_FLOAT_EQ(hub->settingPanel->getMenuControl()->getPositionX(), SettingPanal::kHiddenX);
    EXPECT_EQ(hub->hint->getHand()->getOpacity(), 0);
    h.advance(1.4);
    // About 2.4 s after entry, past the moment the greeting would have sounded. The final check
    // repeats this once the next scene has taken over.
    EXPECT_EQ(plays("IT'S FUN TIME .mp3"), 0u);
    EXPECT_EQ(plays("particle 1.mp3"), 1u);
    EXPECT_EQ(heading(), "Phase3_Common_Bg");
    h.advance(0.2);
    EXPECT_EQ(heading(), "Phase3_Bubble_View");
    h.advance(3);
    EXPECT_EQ(plays("IT'S FUN TIME .mp3"), 0u);
}

TEST_F(HouseHub, TapsElsewhereAndTheBackKeyDoNothing) {
    open(1);
    h.advance(4.5);  // the greeting is over
    // Clears the greeting from the record, so the empty list below speaks only for the taps and
    // the key.
    h.audio().clearCalls();
    for (const Vec2 p : {Vec2{900, 100}, Vec2{100, 700}, Vec2{600, 300}}) {
        tap(p.x, p.y);
        h.frames(1);
    }
    keyTap(KeyCode::Back);
    h.advance(3);
    EXPECT_TRUE(h.audio().calls().empty());
    EXPECT_EQ(heading(), "Phase3_Common_Bg");
    EXPECT_TRUE(hub->buttonMenu->isEnabled());
}

// The activity is removed after the fixture has filled the registry and before the button is
// tapped, so the hub finds no scene under that name.
TEST_F(HouseHub, AnActivityMissingFromTheBuildLogsOnceAndGivesTheButtonBack) {
    SceneRegistry::instance().remove("Phase3_DressupView");
    open(4);
    h.advance(2.5);
    tapButton();
    h.advance(1.6);
    EXPECT_EQ(heading(), "Phase3_Common_Bg");
    // Compares the object itself, so a hub that was built anew would not pass.
    EXPECT_EQ(h.runningScene()->getChildren().front().get(), hub);
    int lines = 0;
    for (const std::string& line : h.log().lines())
        if (line.find("Phase3_DressupView is not in this build") != std::string::npos) ++lines;
    // Exactly one line: a message repeated each frame would fail too.
    EXPECT_EQ(lines, 1);
    // The child can tap again, or leave through the exit button.
    EXPECT_TRUE(hub->buttonMenu->isEnabled());
    EXPECT_NE(hub->settingPanel->getMenuControl()->getPositionX(), SettingPanal::kHiddenX);
    tapButton();
    // The second sound proves that the button really takes a tap again, not just that it looks
    // enabled.
    EXPECT_EQ(plays("Other button.mp3"), 2u);
}

// View 7 has no entry among the activities. The background falls back to the one of view 1, and
// the button still sounds when tapped.
TEST_F(HouseHub, AViewOutsideTheFourHearsNothingAndOpensNothing) {
    open(7);
    EXPECT_EQ(image(hub->rows[house::kBackgroundRow]), "Phase3_p1bg.png");
    h.advance(4);
    tapButton();
    h.advance(2);
    EXPECT_EQ(heading(), "Phase3_Common_Bg");
    EXPECT_EQ(plays("Other button.mp3"), 1u);
    for (const auto& [name, count] : made)
        EXPECT_EQ(count, 0) << name;
    // The button must be usable again after the burst, as no other scene took over.
    EXPECT_TRUE(hub->buttonMenu->isEnabled());
}

}  // namespace
