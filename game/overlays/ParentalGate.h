// ParentalGate: a small question for a grown-up before the game hands the child to the outside
// (the privacy page in a browser, the host's share sheet).
//
//   ParentalGate::guard(this, [] { demoClass::Open_Privacy_Policy(); });
//
// With the gate on (the stored "ParentalGate" is true, or missing and `parentalGateByDefault`
// is true) guard() opens the gate over the scene and the way out runs only after the right
// answer; with the gate off it runs at once. The default is on wherever a child plays (the
// window, the Android library); a headless run, which never starts another program, defaults
// to off, so scripted runs see the links as the game's own rules have them.
//
// The gate asks "For grown-ups: tap the number" with a number from 21 to 99 (not a multiple of
// ten) in words, "forty-seven", over six buttons with numbers in digits, the asked one among
// them, in an order drawn from the engine's generator. A child who cannot read yet has one
// chance in six; a grown-up taps it at once. The right button closes the gate and runs the way
// out; a wrong one, the close button and the back key close it and nothing leaves the game.
// Touches anywhere else do nothing. The gate disappears at the answer; the scene wakes and the
// way out is taken on the next frame, so the answering touch or key never reaches the scene.
//
// Like the exit popup it dims and freezes the scene under it: the gate is added on top of the
// scene's root, every node of the scene that was running is paused (actions, timers and
// listeners), the sound effects and the music are paused, and closing the gate resumes exactly
// what it paused. Its words come from the text dictionary (rows "ParentalGate_*"), each with an
// English fallback when a dictionary lacks it.
//
// Layout (design space, on the scene's root, every element at global z 600, above the exit
// popup): the dimmer "PopUp_Bg.png" at (512, 384), opacity 160, scale 2; the box
// "Exit_Popup.png" at (512, 400) scaled 1.4; the prompt at (512, 540) and the number in words at
// (512, 478); two rows of three "Exit_PopupBtn.png" buttons at y 380 and 290, x 322, 512, 702;
// the close button "PopUp_Close.png" at (842, 560), scale 0.7.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/input/EventListener.h"
#include "engine/input/Layer.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

class ParentalGate : public engine::Layer {
  public:
    /// The gate's tag and z-order on the scene's root.
    static constexpr int kTag = 8863;
    static constexpr int kZOrder = 20000;
    /// The global z-order of everything the gate shows.
    static constexpr float kGlobalZ = 600;
    static constexpr int kChoiceCount = 6;
    /// The asked number: tens 2..9 and ones 1..9, so its words always read "tens-ones".
    static constexpr int kLowestTens = 2;
    static constexpr int kTensCount = 8;
    static constexpr int kOnesCount = 9;

    /// True unless the stored "ParentalGate" is false.
    static bool isOn();
    /// Runs `leave` at once when the gate is off. Otherwise opens the gate over the scene that
    /// holds `from` and returns it; `leave` runs only after the right answer. A gate already
    /// open stays the only one (the second ask is dropped).
    static ParentalGate* guard(engine::Node* from, std::function<void()> leave);
    /// The gate open over the scene that holds `node`, if any.
    static ParentalGate* openOver(const engine::Node* node);

    /// A gate that runs `leave` on the right answer (not yet on stage; guard() places it).
    static engine::Ptr<ParentalGate> create(std::function<void()> leave);
    bool init() override;

    /// The words of `number`, 21..99 and not a multiple of ten ("forty-seven"), from the text
    /// dictionary or the English fallback.
    static std::string numberInWords(int number);

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    /// Leaving the stage with the scene, the gate lets go of the nodes it paused (they are its
    /// scene's, and the scene holds the gate).
    void onExit() override;

    int getAsked() const { return asked_; }
    /// The numbers on the buttons, in their order on screen (row by row).
    const std::array<int, kChoiceCount>& getChoices() const { return choices_; }
    engine::Sprite* getChoiceButton(int k) const { return buttons_[static_cast<size_t>(k)]; }
    engine::Sprite* getCloseButton() const { return close_; }
    engine::Label* getPrompt() const { return prompt_; }
    engine::Label* getWords() const { return words_; }
    engine::EventListenerKeyboard* getKeyListener() const { return keys_.get(); }

  private:
    void drawQuestion();
    void buildLayout();
    /// Pauses the sounds and every running node of the scene under `root` but the gate.
    void freeze(engine::Node* root);
    /// Hides the gate at once; on the next frame finish() runs.
    void close(bool leave);
    /// Resumes what freeze() paused, takes the gate off the stage and, when `leave`, takes the
    /// way out.
    void finish(bool leave);
    void answered(int number);
    bool hits(const engine::Node* node, engine::Touch* touch) const;

    std::function<void()> leave_;
    int asked_ = 0;
    std::array<int, kChoiceCount> choices_{};
    std::array<engine::Sprite*, kChoiceCount> buttons_{};
    engine::Sprite* dimmer_ = nullptr;
    engine::Sprite* box_ = nullptr;
    engine::Sprite* close_ = nullptr;
    engine::Label* prompt_ = nullptr;
    engine::Label* words_ = nullptr;
    engine::Ptr<engine::EventListenerKeyboard> keys_;
    std::vector<engine::Ptr<engine::Node>> paused_;
    bool closed_ = false;
    /// Music that was not playing (stopped, or paused by someone else) is not resumed.
    bool musicWasPlaying_ = false;
};
