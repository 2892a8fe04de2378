#include "desktop/lib/GameBinding.h"
#include "engine/core/Director.h"

namespace desktop {
namespace {

// The game's binding. Until the application object and the scene registry are in, the launch
// runs no scene and only the engine's side of the lifecycle happens.
class FlorimoGame final : public GameBinding {
  public:
    void launch(const LaunchPlan& plan) override {
        if (plan.beforeFirstScene) plan.beforeFirstScene();
    }
    void enterBackground() override { engine::Director::instance().pause(); }
    void enterForeground() override { engine::Director::instance().resume(); }
    std::vector<std::string> sceneNames() const override { return {}; }
    void setHostObserver(std::function<void(const std::string&)>) override {}
};

}  // namespace

std::unique_ptr<GameBinding> makeFlorimoGame() {
    return std::make_unique<FlorimoGame>();
}

}  // namespace desktop
