// Phase2_NatureView: the nature scene, outdoor scene 1 of bunch 2.
//
// It opens on a snowy landscape. The child taps the twelve pieces of snow away; when the last
// is gone spring arrives (EntryEffect): birds fly over, butterflies come in, a cat walks in, and
// from then on the trees, flowers, bushes, plants, the pond (a fish leaps where the water shows),
// the turtle freed from its ice and the cat all answer taps, often with a spoken compliment.
//
// The files: the layout tables (NatureLayout.h) and the building of the scene
// (Phase2_NatureView.cpp), the tap rules in their order (NatureTaps.cpp), the creatures and the
// idle life (NatureCreatures.cpp) and the pond's pixel test (NaturePond.cpp). The shared outdoor
// pieces (puzzle button, sound button, bursts) come from OutdoorScene.
//
// State only moves forward: the snow's and the floes' tapped flags, springArrived, grassShown
// and each plant's stage (0 tiny, 1 grown, 2 final picture). Nothing is stored; a puzzle pushed
// over the scene returns to it unchanged. The back key does nothing here. Taps act on release.
#pragma once

#include <array>

#include "game/flow/Timers.h"
#include "game/outdoor/NatureLayout.h"
#include "game/outdoor/OutdoorScene.h"

namespace engine {
class RenderTexture;
class SkeletonNode;
class Sprite;
}  // namespace engine

class Phase2_NatureView : public OutdoorSceneClass<Phase2_NatureView> {
  public:
    static constexpr const char* kClassName = "Phase2_NatureView";

    bool init() override;
    void ScaleMyView_Init() {}
    void ScaleMyView() {}

    void onTouchesEnded(engine::Touch* touch, engine::Event* event) override;
    /// A touch the platform takes away is no tap.
    void onTouchesCancelled(engine::Touch*, engine::Event*) override {}

    // ---- Idle life and spring -----------------------------------------------------------
    void Turtle_EyeBlink();
    void Turtle_IdleExpression();
    /// Blinks the turtle (not the cat): from spring on the turtle blinks on two timers.
    void Cat_EyeBlink();
    void Cat_IdleExpression();
    void EntryEffect();
    /// The birds mirrored (flying back west) and not (flying east).
    void Bird_FlipY_1();
    void Bird_FlipY_2();
    void Butterfly_Movement();
    /// A fish leaps out of the pond at touchPoint, with its ring; a compliment may follow.
    void FishMoving();
    /// A spoken compliment, about half the time.
    void Appreciation();
    /// Whether a's and b's boxes overlap and, with `pixelPerfect`, whether some pixel is drawn
    /// by both (a drawn in red, b in green into the off-screen target, only the overlap read).
    bool isCollisionBetweenSpriteA(engine::Sprite* a, engine::Sprite* b, bool pixelPerfect);

    /// Applies the tap rules to touchPoint (the first that matches acts), then the spring test.
    void applyTap();

    // ---- State (public for the tests) ----------------------------------------------------
    int springArrived = 0;
    std::array<int, nature::kSnowCount> snowTapped{};
    std::array<int, nature::kFloeCount> floeTapped{};
    int grassShown = 0;
    std::array<int, nature::kPlantCount> plantStage{};
    int fishCount = 0;

    // ---- Nodes (owned by the scene graph) -------------------------------------------------
    std::array<engine::Sprite*, nature::kSnowCount> snow{};
    std::array<engine::Sprite*, nature::kTreeCount> trees{};
    std::array<engine::Sprite*, nature::kFlowerCount> flowers{};
    std::array<engine::Sprite*, nature::kBushCount> bushes{};
    std::array<engine::Sprite*, nature::kFloeCount> floes{};
    std::array<engine::Sprite*, nature::kPlantCount> plants{};
    std::array<engine::Sprite*, nature::kPlantCount> holes{};
    std::array<engine::Sprite*, nature::kCloudCount> clouds{};
    std::array<engine::SkeletonNode*, 3> butterflies{};
    engine::Sprite* iceSheet = nullptr;
    engine::Sprite* mire = nullptr;
    engine::Sprite* grass = nullptr;
    engine::Sprite* pond = nullptr;
    engine::Sprite* sky = nullptr;
    engine::Sprite* sun = nullptr;
    engine::Sprite* background = nullptr;
    engine::Sprite* stone = nullptr;
    engine::Sprite* probe = nullptr;
    engine::SkeletonNode* turtle = nullptr;
    engine::SkeletonNode* idleCat = nullptr;
    engine::SkeletonNode* walkingCat = nullptr;
    engine::SkeletonNode* birds = nullptr;
    engine::RenderTexture* pixelTarget = nullptr;

  private:
    // Building (Phase2_NatureView.cpp)
    engine::Sprite* place(const nature::Prop& prop);
    void buildPondAndSky();
    void buildLandscape();
    void buildCreatures();
    void buildPondProbe();
    void startIdleTimers();

    // Tap rules (NatureTaps.cpp); each returns true when it acted.
    bool tapTree(int i);
    bool tapIceSheet();
    bool tapTurtle();
    bool tapFlower(int i);
    bool tapSnow(int i);
    bool tapBush(int i);
    bool tapFloe(int i);
    bool tapCat();
    bool tapHole(int i);
    bool tapGrownPlant(int i);
    bool tapFinalPlant(int i);
    bool tapMire();
    bool tapPond();
    void springTest();
    bool hit(const engine::Node* node) const;
    void scheduleAppreciation();
    void hop(engine::SkeletonNode* creature, const char* once, const char* loop);
    engine::Vec2 plantPlace(int i) const;
    engine::Vec2 flutter(float x, float y) const;

    friend struct NatureTapRows;
};

namespace nature {

// The scene's timers, by the callback each runs.
inline constexpr flow::Timer<Phase2_NatureView> kTurtleEyeBlink{
    "Turtle_EyeBlink", &Phase2_NatureView::Turtle_EyeBlink};
inline constexpr flow::Timer<Phase2_NatureView> kTurtleIdleExpression{
    "Turtle_IdleExpression", &Phase2_NatureView::Turtle_IdleExpression};
inline constexpr flow::Timer<Phase2_NatureView> kCatEyeBlink{"Cat_EyeBlink",
                                                             &Phase2_NatureView::Cat_EyeBlink};
inline constexpr flow::Timer<Phase2_NatureView> kCatIdleExpression{
    "Cat_IdleExpression", &Phase2_NatureView::Cat_IdleExpression};
/// A compliment 1 s after a prop answered (a pending one keeps its time).
inline constexpr flow::Timer<Phase2_NatureView> kAppreciation{"Appreciation",
                                                              &Phase2_NatureView::Appreciation};

}  // namespace nature
