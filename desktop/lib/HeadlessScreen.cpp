#include "desktop/lib/HeadlessScreen.h"

namespace desktop {
namespace {

// Until the software renderer is part of the engine, a headless run draws nothing.
class NoRenderScreen final : public Screen {
  public:
    NoRenderScreen(int width, int height)
        : size_(static_cast<float>(width), static_cast<float>(height)) {}
    engine::Renderer* renderer() override { return nullptr; }
    bool savePng(const std::string&, std::string& error) override {
        error = "this build draws nothing headless yet";
        return false;
    }
    engine::Size pixelSize() const override { return size_; }

  private:
    engine::Size size_;
};

}  // namespace

std::unique_ptr<Screen> makeHeadlessScreen(int width, int height) {
    return std::make_unique<NoRenderScreen>(width, height);
}

}  // namespace desktop
