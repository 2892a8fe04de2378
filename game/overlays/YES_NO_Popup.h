// YES_NO_Popup: the exit confirmation the settings panel's exit button opens.
//
//   auto popup = YES_NO_Popup::create();
//   panel->addChild(popup, SettingPanal::kPopupZ, SettingPanal::kPopupTag);
//   popup->PauseMethod();   // the scene under it falls silent and freezes
//
// It dims the scene and asks "Are You Sure You Want To Exit?". Yes shows a full-screen ad
// through the host and goes back to the level screen (makeLevelScreen()) through a 0.1 s fade;
// No closes the popup and the scene goes on exactly where it stopped: its music, its sound
// effects, its running actions and timers. A tapped answer pops and plays the tap sound, and
// takes effect 0.4 s later; meanwhile the popup hears no touch at all. A button is hit where it
// shows: the touch is taken into the buttons' own layer before it is tested against them. The popup
// takes every touch while it is open (the scene's listeners are paused and its own swallow), and
// its key handler does nothing, so the back key does nothing either.
//
// Layout (design space; every element but the inner layer draws at global z 500, above the
// whole scene): the dimmer "PopUp_Bg.png" at (512, 384), opacity 130, scale 2; an inner layer
// at (−40, −20) holding the dialog box "Exit_Popup.png" at (884, 576), the Yes and No buttons
// "Exit_PopupBtn.png" at (745, 520) and (1027, 520) with their labels, and the question at
// (881, 600) in a centred 400 × 200 box. The popup layer has X scale 0.8 (the wide layout).
#pragma once

#include <functional>

#include "engine/input/EventListener.h"
#include "engine/input/Layer.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

class YES_NO_Popup : public engine::Layer {
  public:
    /// The global z-order of everything the popup shows.
    static constexpr float kGlobalZ = 500;
    /// How long after the tap the answer takes effect.
    static constexpr float kAnswerDelay = 0.4f;
    /// The tag of the Yes and No labels on their buttons.
    static constexpr int kLabelTag = 1;

    static engine::Ptr<YES_NO_Popup> create();
    bool init() override;

    /// Silences the sound effects and the music, freezes the scene under the popup (its
    /// grandparent's subtree, then its parent's, then the parent itself), and lets the popup
    /// itself run.
    void PauseMethod();
    /// Resumes the sound effects and the music, and the grandparent's subtree (the parent's
    /// when there is no grandparent), then the parent.
    void ResumeMethod();

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    /// Runs every frame while the popup is open (it has nothing to do).
    void update(float dt) override;

    engine::Sprite* getDimmer() const { return dimmer_; }
    engine::Layer* getInnerLayer() const { return inner_; }
    engine::Sprite* getDialogBox() const { return box_; }
    engine::Sprite* getYesButton() const { return yes_; }
    engine::Sprite* getNoButton() const { return no_; }
    engine::Label* getQuestion() const { return question_; }
    engine::EventListenerKeyboard* getKeyListener() const { return keys_.get(); }
    /// The popup's touch listener (null once the popup has left the stage).
    engine::EventListenerTouchOneByOne* getPopupTouchListener() const { return getTouchListener(); }
    /// The last touch, in the popup's space.
    engine::Vec2 getTouchPoint() const { return touchPoint_; }

  private:
    /// The button's box holds the touch (both in the inner layer's space).
    bool hits(const engine::Sprite* button, engine::Touch* touch) const;
    void answer(engine::Sprite* button, std::function<void()> action);
    void yesAction();
    void noAction();
    /// Lets touches through again, for whatever comes after the popup.
    void releaseTouches();

    engine::Sprite* dimmer_ = nullptr;
    engine::Layer* inner_ = nullptr;
    engine::Sprite* box_ = nullptr;
    engine::Sprite* yes_ = nullptr;
    engine::Sprite* no_ = nullptr;
    engine::Label* question_ = nullptr;
    engine::Ptr<engine::EventListenerKeyboard> keys_;
    engine::Vec2 touchPoint_;
};
