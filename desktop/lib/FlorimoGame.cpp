#include <utility>

#include "desktop/lib/GameBinding.h"
#include "engine/core/GLView.h"
#include "engine/scene/Scene.h"
#include "game/app/DesktopHostBridge.h"
#include "game/app/GameApp.h"
#include "game/app/Globals.h"
#include "game/app/HostBridge.h"
#include "game/app/SceneRegistry.h"
#include "game/registry/SceneTable.h"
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
engine::Ptr<engine::Scene> makeRegisteredScene(const std::string& name) {
    return SceneRegistry::instance().make(name);
}

/// The game itself: its application object, its host bridge and its first scene.
class FlorimoGame final : public GameBinding {
  public:
    // What launch sets up for a run (bridge, screens, view) is the game context's to undo.

    void launch(const LaunchPlan& plan) override {
        auto bridge = plan.startsPrograms ? std::make_unique<DesktopHostBridge>()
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
        parentalGateByDefault = plan.startsPrograms;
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
    std::vector<std::string> sceneNames() const override { return registeredScenes(); }
    void setHostObserver(std::function<void(const std::string&)> observer) override {
        host_ = std::move(observer);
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
