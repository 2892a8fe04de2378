// The scene skeleton: what every screen of the game shares.
//
// Each screen is one layer class, alone in an engine scene. It derives from SceneClass<itself>,
// names itself, and builds everything in init() from the steps below, in the order and with the
// z-orders its own layout gives:
//
//   class Phase1_View1 : public SceneClass<Phase1_View1> {
//     public:
//       static constexpr const char* kClassName = "Phase1_View1";
//       bool init() override {
//           if (!SceneLayer::init()) return false;
//           addBlackStrip();                 // z 10000
//           sendScreenName();                // "Florimo :: Phase1_View1"
//           scheduleEnableKeyBack();         // the layer's keypad joins in after 2 s
//           addParticleLayer(49);
//           addSettingPanal(1001);
//           ... the layout ...
//           registerSceneListeners();        // keys and one-by-one touches
//           return true;
//       }
//       bool onTouchesBegan(engine::Touch*, engine::Event*) override;  // touchPoint is set
//   };
//   director.replaceScene(Phase1_View1::scene());
//
// Input. registerSceneListeners() adds a keyboard listener whose releases reach onKeyReleased,
// and a one-by-one touch listener (scene-graph priority, not swallowing, so overlays and menus
// of the scene hear the same touches) whose phases reach onTouchesBegan/Moved/Ended after the
// touch has been converted into `touchPoint`, in this layer's space. A touch the scene takes in
// onTouchesBegan (true, the default) is followed to its end wherever it goes. Once
// EnableKeyBack() has run, every key release reaches onKeyReleased a second time, through the
// layer's own keypad input.
//
// Touch gating. setTouchOff() makes the scene ignore every touch that begins from then on (a
// touch already down is still followed to its end) and disables the menus given to
// gateMenuWithTouch(); setTouchOn() restores both. setEventDispatchOff() goes further and
// switches the engine's event dispatching off for everyone, keys included.
//
// The scene owns its nodes through the scene graph: the pointers kept here are plain, valid
// while the nodes are children of the layer.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/input/KeyCode.h"
#include "engine/input/Layer.h"
#include "engine/input/Menu.h"
#include "engine/scene/Scene.h"
#include "game/app/ScreenFit.h"

class BlackStrip;
class HintAnimation;
class ParticleSetup;
class SettingPanal;

class SceneLayer : public engine::Layer {
  public:
    /// What every screen name starts with in the analytics.
    static constexpr std::string_view kScreenNamePrefix = "Florimo :: ";
    /// The z-order of the black strip in every scene.
    static constexpr int kBlackStripZ = 10000;

    /// The scene class's own name ("Phase1_View1"): analytics, and the desktop edition's
    /// expect-scene and trace.
    virtual const char* getClassName() const = 0;

    /// Initialises the engine layer and reads the fitting factors; false when the layer fails.
    bool init() override;

    // ---- What a scene overrides ---------------------------------------------------------
    // onKeyReleased(key, event) is the layer's own (engine::Layer): it does nothing unless the
    // scene overrides it.

    /// Touch began; `touchPoint` holds the touch in this layer's space. True (the default)
    /// takes the touch, so its moves and end come here.
    virtual bool onTouchesBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchesMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchesEnded(engine::Touch* touch, engine::Event* event);
    /// The platform took the touch away; by default it ends as if lifted, so nothing the
    /// finger held stays stuck to it.
    virtual void onTouchesCancelled(engine::Touch* touch, engine::Event* event);

    // ---- Back key ---------------------------------------------------------------------
    /// Turns on the layer's keypad input: key releases also reach onKeyReleased this way.
    void EnableKeyBack();

    // ---- Touch gating -----------------------------------------------------------------
    /// New touches are ignored and the gated menus disabled until setTouchOn().
    void setTouchOff();
    void setTouchOn();
    bool isTouchOn() const { return touchOn_; }
    /// Adds a menu that setTouchOff() disables and setTouchOn() enables again.
    void gateMenuWithTouch(engine::Menu* menu);
    /// The engine's event dispatching for everyone (touches and keys).
    static void setEventDispatchOff();
    static void setEventDispatchOn();

    // ---- Shared children --------------------------------------------------------------
    BlackStrip* getBlackStrip() const { return blackStrip_; }
    ParticleSetup* getParticleLayer() const { return particleLayer_; }
    SettingPanal* getSettingPanal() const { return settingPanal_; }
    HintAnimation* getHintLayer() const { return hintLayer_; }
    /// The scene's listeners (null before registerSceneListeners()).
    engine::EventListenerTouchOneByOne* getSceneTouchListener() const { return touches_.get(); }
    engine::EventListenerKeyboard* getSceneKeyListener() const { return keys_.get(); }

    /// The touch being handled, in this layer's space.
    engine::Vec2 touchPoint;

  protected:
    // ---- Steps of init(), in the order the scene chooses ---------------------------------
    /// A BlackStrip at `z`.
    BlackStrip* addBlackStrip(int z = kBlackStripZ);
    /// Reports "Florimo :: " + getClassName() to the analytics.
    void sendScreenName();
    /// Runs EnableKeyBack once, `delay` seconds from now.
    void scheduleEnableKeyBack(float delay = 2.0f);
    /// The shared particle layer at `z`.
    ParticleSetup* addParticleLayer(int z);
    /// The settings panel at `z`.
    SettingPanal* addSettingPanal(int z);
    /// A hint layer at `z`.
    HintAnimation* addHintLayer(int z);
    /// The keyboard listener (releases reach onKeyReleased) and the one-by-one touch
    /// listener, both at scene-graph priority; the touch listener does not swallow.
    void registerSceneListeners();

    /// Design space to this window: a design point (x, y) goes to (x·fx, y·fy).
    engine::Vec2 fitted(float x, float y) const { return {x * fit.fx, y * fit.fy}; }

    /// The fitting factors of the window, read in init().
    FitFactors fit;

  private:
    bool touchBegan(engine::Touch* touch, engine::Event* event);
    void convertTouch(engine::Touch* touch);

    BlackStrip* blackStrip_ = nullptr;
    ParticleSetup* particleLayer_ = nullptr;
    SettingPanal* settingPanal_ = nullptr;
    HintAnimation* hintLayer_ = nullptr;
    engine::Ptr<engine::EventListenerTouchOneByOne> touches_;
    engine::Ptr<engine::EventListenerKeyboard> keys_;
    std::vector<engine::Ptr<engine::Menu>> gatedMenus_;
    bool touchOn_ = true;
};

/// The base of one scene class T: `scene()`, `create()` and the class name, which T gives as
/// `static constexpr const char* kClassName`. `Base` is the scene skeleton T builds on: this one,
/// or a family's own on top of it (the outdoor scenes', the puzzles').
template <class T, class Base = SceneLayer>
class SceneClass : public Base {
  public:
    /// A new engine scene holding a new T as its only child (an empty scene when T's init
    /// fails).
    static engine::Ptr<engine::Scene> scene() {
        auto scene = engine::Scene::create();
        if (auto layer = create()) scene->addChild(layer);
        return scene;
    }
    /// A new T, or nothing when its init() fails.
    static engine::Ptr<T> create() { return engine::createWithInit<T>(); }

    const char* getClassName() const override { return T::kClassName; }
};

/// The scene layer of the running scene (of the scene a transition leads to, while one runs),
/// or nullptr.
SceneLayer* runningSceneLayer();
/// Its class name, or "" when the running scene has none.
std::string runningSceneClassName();
