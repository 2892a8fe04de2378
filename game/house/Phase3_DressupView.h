// Phase3_DressupView: dress-up, the fourth house activity.
//
// A character stands on the right: its head is the skeleton "Bubble_face" with its own body
// hidden, its body a group of sprites that breathes. A panel on the left holds eight clothing
// icons. The child drags an icon onto the character; when the icon touches the place where its
// garment belongs, the icon leaves the panel and the garment shows with a pop, a sparkle and a
// word of praise. Item 5 goes on only after item 3, item 7 only after item 6. When all eight
// are worn the panel shrinks away, a large burst plays and the settings panel's menu control
// pulses. Meanwhile the face idles, turns sad after 30 s without a touch, and one icon after
// another wiggles. The activity stores nothing.
//
// Layout and rules are tables in DressupLayout.h. Phase3_DressupView.cpp builds the scene and
// holds the touches; Phase3_DressupViewLife.cpp holds the face's idle life, the quiet-time
// counter and the icon wiggle. Nodes and state are public so that the activity's tests read
// what a child sees.
#pragma once

#include <array>

#include "game/flow/Completion.h"
#include "game/flow/IdleMood.h"
#include "game/house/DressupLayout.h"
#include "game/toolkit/SceneLayer.h"

namespace engine {
class SkeletonNode;
class Sprite;
}  // namespace engine
class SkeletonSprite;

class Phase3_DressupView : public SceneClass<Phase3_DressupView> {
  public:
    static constexpr const char* kClassName = "Phase3_DressupView";

    bool init() override;
    /// The back key has no effect here.
    void onKeyReleased(engine::KeyCode key, engine::Event* event) override;

    bool onTouchesBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchesMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchesEnded(engine::Touch* touch, engine::Event* event) override;

    /// Praise (right) or a try-again line.
    void appreciation_Vocal(bool right);
    /// Every 5 s until the end: the next icon still in the panel pops.
    void dress_Random_Effect();
    // ---- The face's idle life (Phase3_DressupViewLife.cpp) ---------------------------------
    void random_Animation();
    void idle_Animation();
    void user_Did_Not_Touch_Since_Long_Time();

    /// Icon k, its home, and item k's garment (item 1: the hair sprite; items 2 and 3: their
    /// first part), k = 1..8.
    engine::Sprite* icon(int k) const { return icons[static_cast<size_t>(k - 1)]; }
    engine::Vec2 iconHome(int k) const { return iconHomes[static_cast<size_t>(k - 1)]; }
    engine::Sprite* garment(int k) const;
    /// The second part of items 2 and 3, else null.
    engine::Sprite* secondPart(int k) const;
    /// Whether item k is worn (its garment shows).
    bool worn(int k) const;

    /// The next event burst waiting for the particle layer, which keeps one at a time.
    /// The big burst, when its time comes.
    void levelCompleteBurst();

    // ---- Nodes (owned by the scene graph) ------------------------------------------------
    HintAnimation* hint = nullptr;
    engine::Sprite* background = nullptr;
    engine::Layer* bodyGroup = nullptr;
    engine::Sprite* body = nullptr;
    engine::Sprite* bodyShirt = nullptr;
    engine::Sprite* bodyPant = nullptr;
    engine::SkeletonNode* face = nullptr;
    SkeletonSprite* hairItem = nullptr;
    engine::Sprite* panel = nullptr;
    std::array<engine::Sprite*, dressup::kItemCount> icons{};
    /// The garments of items 2..8 at [k − 1] (items 2 and 3: their first part); [0] is unused.
    std::array<engine::Sprite*, dressup::kItemCount> wornItems{};
    std::array<engine::Sprite*, 2> wornSecond{};
    ParticleSetup* particles = nullptr;
    SettingPanal* settingPanel = nullptr;

    // ---- State --------------------------------------------------------------------------
    std::array<engine::Vec2, dressup::kItemCount> iconHomes{};
    int selectedItem = 0;
    int wornCount = 0;
    bool item3Worn = false;
    bool item6Worn = false;
    int pulseIndex = 0;
    bool isSad = false;
    /// Seconds counted since the last touch ended.
    flow::IdleMood noTouchSeconds{dressup::kSadAfterSeconds};

  private:
    void buildBody();
    void buildFace();
    void buildPanel();
    void buildGarments();
    void buildHair();
    engine::Sprite* addGarment(const char* format, int k, engine::Vec2 at, int z = 0);
    engine::Vec2 groupPoint(engine::Vec2 design) const;
    /// The node's bounding box in this layer's space.
    engine::Rect boxInLayer(const engine::Node* node) const;
    /// Where the node stands, in this layer's space.
    engine::Vec2 positionInLayer(const engine::Node* node) const;
    bool accepts(int k) const;
    void wear(int k);
    void putOn(engine::Sprite* garment, engine::Vec2 burstAt);
    void eventBurst(engine::Vec2 at);
    void completeActivity();
    flow::Completion completion{*this};
};
