// HelloWorld: the home screen.
//
// The animated title with its rain and snow, the music and voice switches, an off-screen share
// button, the large play button that leads to the level screen, and the privacy-policy link.
// Its layout is the table home_layout (ScreenLayout.h).
//
// Input: for the first 2.5 s nothing reaches anyone (the engine's event dispatching is off).
// A touch that begins on the privacy link opens the policy page (past the parental gate,
// ParentalGate.h); one that begins on the title
// flips it (once per 3 s). The buttons fire on release through button_Clicked. Any key calls
// the host's getInstance. When the stored settings cannot be written, a notice says so over
// the screen once per run (SaveFailureNotice.h).
#pragma once

#include <array>

#include "game/toolkit/SceneLayer.h"

namespace engine {
class Label;
class MenuItem;
class MenuItemSprite;
class ParticleSystem;
class Sprite;
}  // namespace engine

class HelloWorld : public SceneClass<HelloWorld> {
  public:
    static constexpr const char* kClassName = "HelloWorld";

    bool init() override;
    /// Starts decoding the screen's large pictures in the background (the texture cache keeps
    /// them), so that the frame which later builds the screen does not wait for them.
    static void decodePicturesAhead();

    /// The one call-back of every home-screen button, by the sender's tag (music 1, share 2,
    /// play 4, voice 10); other tags do nothing.
    void button_Clicked(engine::MenuItem* sender);
    /// Replaces the scene with the level screen through a 1.5 s round-fade.
    void navigateToPlayarea();
    /// Touch off (on) for the layer and the music, share and play menus, and the engine's
    /// event dispatching off (on) for everyone. The voice switch is left as it is.
    void setTouchOff();
    void setTouchOn();
    /// Saves a picture of the screen without its buttons as "Image_Save.png" in the writable
    /// folder and opens the host's share sheet; only while the share menu runs no action, and
    /// once a grown-up has answered the parental gate (at once when the gate is off).
    void Share();

    /// Brings the snowfall in and starts the twenty drops' rain cycles.
    void change_Title_Order();
    /// A three-step shake of the title that ends where it began: +80, -80, back, one frame each.
    void title_Random_Effect();
    /// The title may be tapped again.
    void title_Enable();

    bool onTouchesBegan(engine::Touch* touch, engine::Event* event) override;
    void onKeyReleased(engine::KeyCode key, engine::Event* event) override;
    /// The end of the transition that brought the screen in switches input on for everyone; while
    /// the screen's own touch gate is still closed it is switched off again.
    void onEnterTransitionDidFinish() override;

    /// 1 while the title's tap animation runs.
    int titleBusy = 0;

    // ---- Nodes (owned by the scene graph) ------------------------------------------------
    engine::Sprite* getBackground() const { return background_; }
    engine::Sprite* getWeather() const { return weather_; }
    engine::Sprite* getTitle() const { return title_; }
    engine::Sprite* getDrop(int k) const { return drops_[static_cast<size_t>(k)]; }
    engine::ParticleSystem* getSnowfall() const { return snowfall_; }
    engine::Label* getPrivacyLabel() const { return privacyLabel_; }
    engine::Menu* getMusicMenu() const { return musicMenu_; }
    engine::Menu* getVoiceMenu() const { return voiceMenu_; }
    engine::Menu* getShareMenu() const { return shareMenu_; }
    engine::Menu* getPlayMenu() const { return playMenu_; }
    engine::MenuItemSprite* getMusicButton() const { return musicButton_; }
    engine::MenuItemSprite* getVoiceButton() const { return voiceButton_; }
    engine::MenuItemSprite* getShareButton() const { return shareButton_; }
    engine::MenuItemSprite* getPlayButton() const { return playButton_; }

  private:
    /// What Share() does past the gate.
    void sharePicture();
    engine::Vec2 at(float x, float y, int i5 = 0) const;
    void addScenery();
    void addTitleAndWeather();
    void addButtons();
    engine::MenuItemSprite* addButton(const char* image, int tag, engine::Vec2 position, int z,
                                      engine::Menu** menu);
    void showOnButton(engine::MenuItemSprite* button, const char* image);
    /// Moves the title by step `step` of the shake; the next step lands a frame later.
    void shakeTitle(size_t step);

    engine::Sprite* background_ = nullptr;
    engine::Sprite* weather_ = nullptr;
    engine::Sprite* title_ = nullptr;
    std::array<engine::Sprite*, 20> drops_{};
    engine::ParticleSystem* sky_ = nullptr;
    engine::ParticleSystem* clouds_ = nullptr;
    engine::ParticleSystem* snowfall_ = nullptr;
    engine::Label* privacyLabel_ = nullptr;
    engine::Menu* musicMenu_ = nullptr;
    engine::Menu* voiceMenu_ = nullptr;
    engine::Menu* shareMenu_ = nullptr;
    engine::Menu* playMenu_ = nullptr;
    engine::MenuItemSprite* musicButton_ = nullptr;
    engine::MenuItemSprite* voiceButton_ = nullptr;
    engine::MenuItemSprite* shareButton_ = nullptr;
    engine::MenuItemSprite* playButton_ = nullptr;
};
