// The program reads the pictures of the game's own first frame before it opens its window and
// makes the game context; the run's first ask for one takes what was read then.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "TestGame.h"
#include "desktop/lib/Program.h"
#include "engine/media/Sprite.h"
#include "engine/render/Image.h"
#include "support/TempFolder.h"

namespace {

using testing_support::TempFolder;

constexpr const char* kPicture = "first.png";

engine::Image flat(uint8_t r, uint8_t g, uint8_t b) {
    engine::Image image{4, 4, {}};
    for (int i = 0; i < 16; ++i)
        image.rgba.insert(image.rgba.end(), {r, g, b, 255});
    return image;
}

/// Its first scene shows kPicture across the screen; its launch first replaces the picture's
/// file with a blue one, as if the art changed after the program started.
class PictureGame final : public desktop::GameBinding {
  public:
    explicit PictureGame(std::string assets) : assets_(std::move(assets)) {}
    void launch(const desktop::LaunchPlan&) override {
        std::string reason;
        EXPECT_TRUE(engine::savePng(flat(0, 0, 255), assets_ + "/" + kPicture, reason)) << reason;
        auto picture = engine::Sprite::create(kPicture);
        picture->setPosition(512, 384);
        picture->setScale(300);
        auto scene = engine::Scene::create();
        scene->addChild(picture.get());
        engine::Director::instance().runWithScene(scene);
    }
    void enterBackground() override {}
    void enterForeground() override {}
    std::vector<std::string> firstScenePictures() const override { return {kPicture}; }
    std::vector<std::string> sceneNames() const override { return {"PictureScene"}; }
    void setHostObserver(std::function<void(const std::string&)>) override {}

  private:
    std::string assets_;
};

/// The centre pixel of the first frame of a headless run with `extra` options.
uint32_t firstFrameCentre(std::vector<std::string> extra) {
    TempFolder folder;
    std::string reason;
    EXPECT_TRUE(engine::savePng(flat(255, 0, 0), folder / kPicture, reason)) << reason;
    std::vector<std::string> args = {"--headless", "--data",       folder / "data",
                                     "--assets",   folder.str(),   "--seconds",
                                     "0.1",        "--screenshot", folder / "shot.png"};
    args.insert(args.end(), extra.begin(), extra.end());
    std::ostringstream out, err;
    desktop::ProgramEnv env;
    env.out = &out;
    env.err = &err;
    env.programDir = folder.str();
    const std::string assets = folder.str();
    env.makeGame = [assets] { return std::make_unique<PictureGame>(assets); };
    EXPECT_EQ(desktop::runProgram(args, env), 0) << err.str();
    engine::Image shot;
    EXPECT_TRUE(engine::decodeImageFile(folder / "shot.png", shot, reason)) << reason;
    return shot.pixelAt(512, 384);
}

TEST(PicturesAhead, TheFirstScenesPicturesAreReadBeforeTheLaunchUnlessASceneIsNamed) {
    EXPECT_EQ(firstFrameCentre({}), 0xFF0000FFu) << "read before the launch changed it";
    EXPECT_EQ(firstFrameCentre({"--scene", "PictureScene"}), 0x0000FFFFu) << "read when asked for";
}

}  // namespace
