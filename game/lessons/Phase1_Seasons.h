// Phase1_Seasons: the seasons lesson, third of bunch 1.
//
// A character stands in a summer landscape; above it the Earth circles the Sun on an orbit.
// After the orbit show the child drags the Earth along the orbit a quarter at a time (a Box2D
// body pulled by a mouse joint, kept on the path by the orbit's walls from the shape file);
// each quarter turns the landscape to the next season: autumn (the child taps the tree, its
// leaves fall, and dresses the character), winter (night, snow, a frozen river; warm clothes),
// spring (the snow melts; the winter clothes come off) and summer again, with the end line.
// The character speaks each step with a caption, reminds an idle child, plays a thought when
// tapped and turns sad after 30 s without a touch.
//
// Tables are in Phase1_SeasonsLayout.h. Phase1_Seasons.cpp builds the scene and takes the
// touches; Phase1_SeasonsNarration.cpp holds the lines, the reminder, the thoughts and the
// moods; Phase1_SeasonsOrbit.cpp the orbit show, the physics world and the drag;
// Phase1_SeasonsDressing.cpp the tree and the dressing tasks; Phase1_SeasonsScenery.cpp the
// cross-fades, winter and spring. Nodes and state are public so tests read what a child sees.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "engine/base/Math.h"
#include "game/flow/Completion.h"
#include "game/lessons/Phase1_SeasonsLayout.h"
#include "game/toolkit/SceneLayer.h"

class b2World;
class b2Body;
class b2MouseJoint;
class SkeletonSprite;

namespace engine {
class DrawNode;
class Label;
class Layer;
class ParticleSystem;
class PhysicsDebugDraw;
class SkeletonNode;
class Sprite;
}  // namespace engine

class Phase1_Seasons : public SceneClass<Phase1_Seasons> {
  public:
    static constexpr const char* kClassName = "Phase1_Seasons";
    Phase1_Seasons();
    ~Phase1_Seasons() override;
    bool init() override;
    void update(float dt) override;
    /// Leaving the lesson stops the winter's looping snow sound, which would go on otherwise.
    void onExit() override;

    bool onTouchesBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchesMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchesEnded(engine::Touch* touch, engine::Event* event) override;

    // ---- Narration ------------------------------------------------------------------------
    void Vocal_Text();
    void Vocal_Repeat();
    void Show_Label();
    void Hide_Label();
    void Idle_Mode();
    void Thinking_Vocal();
    void Thinking_Vocal_Stop();
    void Unschedule_Vocal_Rpeat();
    // ---- Moods ----------------------------------------------------------------------------
    void random_Animation();
    void idle_Animation();
    void ShiveringAnimation();
    void user_Did_Not_Touch_Since_Long_Time();
    // ---- Orbit ----------------------------------------------------------------------------
    void Orbit_Show();
    void Orbit_Earth_Move();
    void Orbit_Sky_Show();
    void Set_Earth_Zorder();
    // ---- Scenery and dressing ---------------------------------------------------------------
    void Winter_Animation();
    void Spring_Animation_Start();
    void Spring_Animation_Stop();
    void appreciation_Vocal();

    // ---- State ----------------------------------------------------------------------------
    int lineNumber = 0;
    int orbitQuarter = seasons::kNoQuarter;
    bool orbitReady = false;
    bool earthInFront = false;
    int waypointHits = 0;
    int idleTicks = 0;
    int noTouchTicks = 0;
    bool isSad = false;
    bool isThinking = false;
    bool isLabelShown = false;
    int dressSet = 100;
    std::array<std::array<bool, seasons::kGarmentCount>, 4> garmentOn{};  ///< by set 1..3
    std::array<int, 4> garmentsDone{};                                    ///< by set 1..3
    bool treeTapped = false;
    /// The caption up is the reminder's (the line again, or a dressing prompt), which a
    /// completed quarter or set takes down with it.
    bool promptShown = false;
    /// Set when the first release after a quarter opened has armed the quick reminder.
    bool releasedSinceOpen = false;
    /// The looping snow sound's id while winter lasts; 0 when none plays.
    unsigned snowSound = 0;
    /// The quarter whose drag the caption's close opened; a release arms the reminder once.
    int openedQuarter = 0;

    // ---- Nodes (owned by the scene graph) ---------------------------------------------------
    std::array<engine::Sprite*, seasons::kLayerCount> layers{};
    std::array<std::array<engine::Sprite*, 3>, seasons::kLayerCount> stoneRows{};
    std::array<engine::Sprite*, 7> leaves{};
    engine::Sprite* daySky = nullptr;
    engine::Sprite* topSky = nullptr;
    engine::Sprite* orbitImage = nullptr;
    engine::Sprite* sun = nullptr;
    std::array<engine::Sprite*, 2> moons{};
    engine::Sprite* travellingEarth = nullptr;
    engine::Sprite* earth = nullptr;
    std::array<engine::Sprite*, 82> waypoints{};
    engine::Layer* character = nullptr;  ///< the character group
    engine::Sprite* body = nullptr;
    engine::SkeletonNode* skeleton = nullptr;
    std::array<engine::Sprite*, 4> drops{};
    SkeletonSprite* cap = nullptr;
    engine::Sprite* shoes = nullptr;
    engine::Sprite* bottoms = nullptr;
    engine::Sprite* shirt = nullptr;
    engine::ParticleSystem* snow = nullptr;
    engine::Layer* thinkingLayer = nullptr;
    engine::Sprite* thoughtBubble = nullptr;
    engine::Label* thoughtCaption = nullptr;
    engine::Layer* narrationLayer = nullptr;
    engine::Sprite* captionBox = nullptr;
    engine::Label* caption = nullptr;
    engine::DrawNode* debugOverlay = nullptr;
    ParticleSetup* particles = nullptr;
    SettingPanal* settingPanel = nullptr;

    // ---- Physics --------------------------------------------------------------------------
    std::unique_ptr<b2World> world;
    b2Body* groundBody = nullptr;
    b2Body* orbitBody = nullptr;
    b2Body* earthBody = nullptr;
    b2MouseJoint* mouseJoint = nullptr;
    /// Whether the orbit body has walls (the shape file was read).
    bool orbitHasWalls = false;

    /// The layer sprite, or for a stone row its first stone.
    engine::Sprite* layer(seasons::Scenery l) const { return layers[static_cast<size_t>(l)]; }
    /// Every sprite of a layer (one, or the row's three).
    void forLayer(seasons::Scenery l, const std::function<void(engine::Sprite*)>& each) const;

  private:
    // Building
    void buildSky();
    void buildLandscape();
    void buildOrbit();
    void buildCharacter();
    void buildNarration();
    void buildPhysics();
    void startTimers();

    // Narration
    void startLine(const std::string& audio, const std::string& captionKey, float closeAfter);
    void closeCaption();
    void afterClose(int line);
    void openDressingTask(int line);

    // Touches
    void resetMoodOnTouch();
    bool tapTree();
    bool tapGarment();
    bool pickUpEarth();
    void dragEarth();
    void releaseEarth();
    void putOn(seasons::Garment g);
    void destroyJoint();
    void completeQuarter(int q);
    void crossFade(int q, int tag);
    void stopSnowSound();
    void setSceneryOpacity(seasons::Scenery l, unsigned char opacity);
    void fadeScenery(seasons::Scenery l, float seconds, bool in);
    void playFrames(engine::Sprite* sprite, const char* format, std::initializer_list<int> frames,
                    float perFrame);
    engine::Vec2 designOf(engine::Vec2 screen) const;

    flow::Completion completion{*this};
    std::unique_ptr<engine::PhysicsDebugDraw> debugDraw_;
    float earthWidth_ = 0;
};
