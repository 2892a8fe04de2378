// The garden lesson on stage for a test, and the steps a child takes through it.
//
//   class MyTest : public garden_test::GardenLesson {};
//   TEST_F(MyTest, ...) { growPlant(garden::kLily); ...; EXPECT_EQ(files(), ...); }
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/recording/RecordingAudioBackend.h"
#include "engine/base/Random.h"
#include "engine/data/KeyValueStore.h"
#include "engine/media/Label.h"
#include "engine/media/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/skeleton/SkeletonNode.h"
#include "game/app/Globals.h"
#include "game/lessons/Phase1_View1.h"
#include "game/overlays/SettingPanal.h"
#include "support/GameHarness.h"
#include "support/Touches.h"

namespace garden_test {

using namespace engine;
using namespace testing_support;

/// One spoken line as the child hears and reads it.
struct Heard {
    std::string file;
    std::string key;
    bool high;
    double at = 0;       ///< game time it started
    float duration = 0;  ///< the line's time to its caption closing (0: a thought, or none)
};

class GardenLesson : public ::testing::Test {
  protected:
    GardenLesson() {
        isIphone5 = true;
        I5_Width = 44;
        auto scene = Phase1_View1::scene();
        lesson = static_cast<Phase1_View1*>(scene->getChildren().front().get());
        AudioEngine::instance().setObserver([this](const AudioEvent& e) {
            if (e.call != AudioCall::MusicPlay || e.loop) return;
            const auto& line = lesson->narration.currentLine();
            const bool isLine = line.audio == e.file;
            heard.push_back({e.file, isLine ? line.captionKey : "", line.captionHigh,
                             h.director().getGameTime(), isLine ? line.duration : 0});
        });
        h.director().runWithScene(scene);
        rec = &h.audio();
    }

    static Vec2 centre(const Node* n) {
        const Rect box = n->getBoundingBox();
        const Vec2 mid{box.getMidX(), box.getMidY()};
        return n->getParent() ? n->getParent()->convertToWorldSpace(mid) : mid;
    }
    void tapOn(const Node* n) {
        const Vec2 p = centre(n);
        tap(p.x, p.y);
        h.frames(1);
    }
    // A point on the character away from the shovel's hit area.
    Vec2 onCharacter() const {
        const Rect body = lesson->character->getBoundingBox();
        const Rect shovel = lesson->shovelArea->getBoundingBox();
        for (float fx = 0.1f; fx < 1; fx += 0.1f)
            for (float fy = 0.1f; fy < 1; fy += 0.1f) {
                const Vec2 p{body.getMinX() + fx * body.size.width,
                             body.getMinY() + fy * body.size.height};
                if (!shovel.contains(p)) return p;
            }
        ADD_FAILURE() << "no point of the character lies off the shovel";
        return {};
    }
    void tapAt(Vec2 p) {
        tap(p.x, p.y);
        h.frames(1);
    }
    std::vector<std::string> files() const {
        std::vector<std::string> out;
        for (const Heard& line : heard)
            out.push_back(line.file);
        return out;
    }
    std::string pose() const {
        const TrackEntry* entry = lesson->character->getCurrent(1);
        return entry ? entry->getAnimationName() : "";
    }
    int effectPlays(const char* file) const {
        return static_cast<int>(rec->effectPlays(file).size());
    }
    bool viewVisited() const { return KeyValueStore::instance().getBoolForKey("IsView_Enable_1"); }
    bool menuPulses() const {
        return lesson->settingPanel->getMenuControl()->getActionByTag(5556) != nullptr;
    }

    // The common part of every lesson: dig, plant the card's seed, push the soil, water.
    void dig() {
        h.advance(3);  // line 1 is playing; touches are accepted from 2.5 s
        tapOn(lesson->shovelArea);
        h.advance(3.5);  // the pit is dug, line 2 plays
        ASSERT_EQ(lesson->stage, garden::kStageChoose);
    }
    void plantCard(int plant) {
        Sprite* card = lesson->cards[static_cast<size_t>(plant - 1)];
        // The copy rides 80 above the finger: bring it onto the drop target.
        const Vec2 target = centre(lesson->cardTarget) - Vec2(0, 80);
        drag(centre(card), target, 0.5f);
        ASSERT_EQ(lesson->chosenPlant, plant);
        h.advance(1.2);  // line 3; touch back on
    }
    void pushSoil() {
        const Vec2 from = centre(lesson->soilPile);
        drag(from, {centre(lesson->pit).x - 80, from.y}, 0.5f);
        h.advance(1.5);  // the pit fades, the can slides in, line 4
        ASSERT_EQ(lesson->stage, garden::kStageWater);
    }
    void water() {
        const Vec2 target = centre(lesson->waterTarget) - Vec2(90, 5);
        drag(centre(lesson->can), target, 0.5f);
        ASSERT_EQ(lesson->stage, garden::kStageGrowing);
        h.advance(1.1);  // growth starts
        ASSERT_EQ(lesson->stage, garden::kStageYoungPlant);
    }
    void growPlant(int plant) {
        dig();
        plantCard(plant);
        pushSoil();
        water();
    }
    // Drags item from `from` so that it (at the finger + lift) lands in basket spot k's box.
    void deliver(Vec2 from, int k, Vec2 lift) {
        const Vec2 spot = lesson->basketSpots[static_cast<size_t>(k)]->convertToWorldSpace({});
        drag(from, spot + Vec2(75, 75) - lift, 0.3f);
        h.frames(1);
    }

    GameHarness h;
    RecordingAudioBackend* rec = nullptr;
    Phase1_View1* lesson = nullptr;
    std::vector<Heard> heard;
};

inline const std::vector<std::string> kCommon{"Ph1_Common1.mp3", "Ph1_Common2.mp3",
                                              "Ph1_Common3.mp3", "Ph1_Common4.mp3"};

inline std::vector<std::string> withCommon(std::vector<std::string> rest) {
    std::vector<std::string> all = kCommon;
    all.insert(all.end(), rest.begin(), rest.end());
    return all;
}

}  // namespace garden_test
