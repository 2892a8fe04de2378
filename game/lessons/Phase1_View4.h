// Phase1_View4: the picture-frame shelf, second lesson of bunch 1.
//
// Four empty frames, one per season, glide from right to left across the top of the room,
// over and over; four season cards wait on the shelf below, one of them gently pulsing at a
// time. The child drags each card up into the moving frame of its season: a good drop puts
// the picture into the frame (which then carries it along) with a sparkle and a word of
// praise; any other drop sends the card back to the shelf, with a "wrong" line when the
// finger was high enough to have meant a frame. With all four placed the frames stop, the
// level-complete burst comes, the settings panel's menu control pulses and view 2 is marked
// visited.
//
// The tables are in ShelfLayout.h. Callbacks keep the lesson's own names (Frame1Moving ..
// Frame4Moving, Random_Scale, appreciation_Vocal, wrong_Appreciation). Nodes and state are
// public so that the lesson's tests can read what a child would see. Cards, frames and
// seasons are numbered 1..4; the arrays below hold them at index k − 1.
#pragma once

#include <array>

#include "engine/base/Math.h"
#include "game/lessons/ShelfLayout.h"
#include "game/toolkit/SceneLayer.h"

namespace engine {
class Sprite;
class ParticleSystem;
class Touch;
class Event;
}  // namespace engine

class Phase1_View4 : public SceneClass<Phase1_View4> {
  public:
    static constexpr const char* kClassName = "Phase1_View4";
    bool init() override;

    bool onTouchesBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchesMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchesEnded(engine::Touch* touch, engine::Event* event) override;

    // ---- Callbacks (the lesson's own names) -----------------------------------------------
    /// Frame k's endless round: hide, back to the right at 1307, show, then four legs left.
    void Frame1Moving();
    void Frame2Moving();
    void Frame3Moving();
    void Frame4Moving();
    /// The next card in turn (and its shadow) pulses once.
    void Random_Scale();
    /// A word of praise (random & 3).
    void appreciation_Vocal();
    /// A "wrong" line (random modulo 3).
    void wrong_Appreciation();

    // ---- Queries for what the child sees --------------------------------------------------
    /// The drop target of frame k right now: 200 × 200 (design) from the world position of
    /// the hidden picture in the frame, so it travels with the frame. In this layer's space.
    engine::Rect dropTarget(int k) const;
    /// The centre of slot s (1..4), in screen points.
    engine::Vec2 slotPosition(int s) const;
    bool isComplete() const { return completed; }

    // ---- State ----------------------------------------------------------------------------
    std::array<int, shelf::kCards> slotOf{};  ///< the slot (1..4) of card k
    float leg = shelf::kLegSeconds;           ///< one step of the frames' journey
    int selectedCard = 0;                     ///< 0: none held, else 1..4
    std::array<bool, shelf::kCards> placed{};
    int pulseIndex = 0;  ///< the card Random_Scale pulsed last (1..4; 0 before the first)
    bool completed = false;

    // ---- Nodes (owned by the scene graph) -------------------------------------------------
    engine::Sprite* background = nullptr;
    std::array<engine::Sprite*, shelf::kCards> frames{};
    std::array<engine::Sprite*, shelf::kCards> pictures{};  ///< inside the frames, hidden
    std::array<engine::ParticleSystem*, shelf::kCards> sparkles{};
    engine::Sprite* shelfBoard = nullptr;
    std::array<engine::Sprite*, shelf::kCards> shadows{};
    std::array<engine::Sprite*, shelf::kCards> cards{};

  private:
    // Layout
    void dealCards();
    void buildFrames();
    void buildShelf();
    void startJourney();
    void startTimers();
    /// Design (x, y) fitted, plus `xPoints` and `yPoints` screen points, with the wide-screen
    /// offset on X when `shifted`.
    engine::Vec2 at(float x, float y, bool shifted = true, float xPoints = 0,
                    float yPoints = 0) const;
    float avg() const;
    /// The endless round of frame k (Frame1Moving .. Frame4Moving).
    void frameMoving(int k);

    // Play
    int cardUnder(engine::Vec2 point) const;
    void pickCard(int k);
    void dropCard(int k);
    void placeCard(int k);
    void returnCard(int k);
    bool allPlaced() const;
    void completeLesson();

    engine::Sprite* card(int k) const { return cards[static_cast<size_t>(k - 1)]; }
    engine::Sprite* shadow(int k) const { return shadows[static_cast<size_t>(k - 1)]; }
    engine::Sprite* frame(int k) const { return frames[static_cast<size_t>(k - 1)]; }

    float i5_ = 0;
};
