#include <optional>
#include <utility>

#include "desktop/lib/GameBinding.h"
#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/input/MenuItem.h"
#include "engine/media/MenuItemImage.h"
#include "engine/media/Sprite.h"
#include "engine/scene/Scene.h"
#include "game/app/DesktopHostBridge.h"
#include "game/app/GameApp.h"
#include "game/app/Globals.h"
#include "game/app/HostBridge.h"
#include "game/app/SceneRegistry.h"
#include "game/outdoor/OutdoorPuzzle.h"
#include "game/overlays/SettingPanal.h"
#include "game/overlays/YES_NO_Popup.h"
#include "game/registry/SceneTable.h"
#include "game/screens/HelloWorld.h"
#include "game/screens/LanguageSelection.h"
#include "game/screens/LevelScreen.h"
#include "game/startup/ScreenWiring.h"

namespace desktop {
namespace {

constexpr const char* kViewName = "Florimo";
constexpr std::string_view kHostPrefix = "host ";

/// The game's scenes by class name: the built-in table (known before any run starts).
std::vector<std::string> registeredScenes() {
    SceneRegistry builtIn;
    addBuiltInScenes(builtIn);
    return builtIn.names();
}
/// Where `node` shows its middle, in world (design) space; none when it is not shown.
std::optional<engine::Vec2> middleOf(const engine::Node* node) {
    if (!node || !node->isVisibleInTree()) return std::nullopt;
    const engine::Size size = node->getContentSize();
    return node->convertToWorldSpace({size.width / 2, size.height / 2});
}

/// The way out a child has from `layer` now: an open exit confirmation's Yes; a puzzle's back
/// button; the settings panel's exit button; the level screen's home button (its language
/// chooser's close button while that is open); the home screen's play button.
std::optional<engine::Vec2> wayOut(const SceneLayer& layer) {
    if (const SettingPanal* panel = layer.getSettingPanal()) {
        if (auto* popup =
                dynamic_cast<const YES_NO_Popup*>(panel->getChildByTag(SettingPanal::kPopupTag)))
            return middleOf(popup->getYesButton());
    }
    if (const auto* puzzle = dynamic_cast<const OutdoorPuzzle*>(&layer))
        if (auto at = middleOf(puzzle->getBackButton())) return at;
    if (const SettingPanal* panel = layer.getSettingPanal())
        return middleOf(panel->getExitButton());
    if (const auto* levels = dynamic_cast<const LevelScreen*>(&layer)) {
        if (const LanguageSelection* chooser = levels->getLanguageChooser())
            return middleOf(chooser->getCloseButton());
        return middleOf(levels->getHomeButton());
    }
    if (const auto* home = dynamic_cast<const HelloWorld*>(&layer))
        return middleOf(home->getPlayButton());
    return std::nullopt;
}

engine::Ptr<engine::Scene> makeRegisteredScene(const std::string& name) {
    return SceneRegistry::instance().make(name);
}

/// The game itself: its application object, its host bridge and its first scene.
class FlorimoGame final : public GameBinding {
  public:
    // What launch sets up for a run (bridge, screens, view) is the game context's to undo.

    void launch(const LaunchPlan& plan) override {
        auto bridge = plan.openPage         ? std::make_unique<DesktopHostBridge>(plan.openPage)
                      : plan.startsPrograms ? std::make_unique<DesktopHostBridge>()
                                            : std::make_unique<DesktopHostBridge>("");
        bridge->setObserver([this](const HostCall& call) {
            if (!host_) return;
            std::string line = traceLine(call);
            if (line.starts_with(kHostPrefix)) line.erase(0, kHostPrefix.size());
            host_(line);
        });
        setHostBridge(std::move(bridge));
        // The gate stands before the ways out to other programs; a run that starts none (a
        // headless run) plays the links as they are, unless the store asks for the gate.
        parentalGateByDefault = plan.startsPrograms || plan.openPage;
        installScreens();
        engine::GLView::setCurrent(engine::GLView::create(kViewName));

        // The first scene: the game's own unless one was asked for, made right after the
        // globals of the plan are set.
        GameApp::SceneFactory gameFirst = GameApp::getFirstSceneFactory();
        GameApp::setFirstSceneFactory([plan, gameFirst]() -> engine::Ptr<engine::Scene> {
            if (plan.beforeFirstScene) plan.beforeFirstScene();
            if (!plan.firstScene.empty()) return makeRegisteredScene(plan.firstScene);
            return gameFirst ? gameFirst() : engine::Scene::create();
        });
        app_.initGLContextAttrs();
        app_.applicationDidFinishLaunching();
    }

    void enterBackground() override { app_.applicationDidEnterBackground(); }
    void enterForeground() override { app_.applicationWillEnterForeground(); }
    std::vector<std::string> firstScenePictures() const override {
        const auto pictures = ::firstScenePictures();
        return {pictures.begin(), pictures.end()};
    }
    std::vector<std::string> sceneNames() const override { return registeredScenes(); }
    void setHostObserver(std::function<void(const std::string&)> observer) override {
        host_ = std::move(observer);
    }
    std::vector<engine::Vec2> recoveryTaps() const override {
        // One tap a round: what shows next (a popup's Yes) is asked for in the next one.
        const engine::Scene* scene = engine::Director::instance().getRunningScene();
        if (!scene) return {};
        for (const auto& child : scene->getChildren())
            if (const auto* layer = dynamic_cast<const SceneLayer*>(child.get()))
                if (auto at = wayOut(*layer)) return {*at};
        return {};
    }

  private:
    GameApp app_;
    std::function<void(const std::string&)> host_;
};

}  // namespace

std::unique_ptr<GameBinding> makeFlorimoGame() {
    return std::make_unique<FlorimoGame>();
}

}  // namespace desktop
