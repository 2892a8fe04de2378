#include "desktop/lib/HeadlessScreen.h"

#include "engine/core/Director.h"
#include "engine/render/Image.h"
#include "engine/render/software/SoftwareRenderer.h"

namespace desktop {

/// Writes the software renderer's canvas as a PNG, opaque as the screen shows it (a mask can
/// leave alpha 0 in the canvas, which the screen shows black); false with the reason.
bool saveCanvasPng(const engine::SoftwareRenderer& renderer, const std::string& path,
                   std::string& error) {
    engine::Image image = renderer.capture();
    engine::flattenOverBlack(image.rgba);
    return engine::savePng(image, path, error);
}

namespace {

// The frame is drawn in memory by the software rasterizer, the same pixels on every machine.
// Nobody looks at a headless frame until a picture is taken, so frames are drawn only then:
// drawing is a pure function of the scene graph, so the picture is the one every frame would
// have shown, and a long scripted run costs only its game logic.
class HeadlessScreen final : public Screen {
  public:
    HeadlessScreen(int width, int height) : renderer_(width, height) {
        renderer_.setDesignSize(engine::Director::kDesignSize);
    }
    engine::Renderer* renderer() override { return nullptr; }
    bool savePng(const std::string& path, std::string& error) override {
        auto& director = engine::Director::instance();
        engine::Renderer* previous = director.getRenderer();
        director.setRenderer(&renderer_);
        director.drawScene();
        director.setRenderer(previous);
        return saveCanvasPng(renderer_, path, error);
    }
    engine::Size pixelSize() const override {
        return {static_cast<float>(renderer_.canvas().width),
                static_cast<float>(renderer_.canvas().height)};
    }

  private:
    engine::SoftwareRenderer renderer_;
};

}  // namespace

std::unique_ptr<Screen> makeHeadlessScreen(int width, int height) {
    return std::make_unique<HeadlessScreen>(width, height);
}

}  // namespace desktop
