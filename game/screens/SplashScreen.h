// SplashScreen: the first screen. One picture for half a second, then the home screen.
#pragma once

#include "game/toolkit/SceneLayer.h"

namespace engine {
class Sprite;
}

class SplashScreen : public SceneClass<SplashScreen> {
  public:
    static constexpr const char* kClassName = "SplashScreen";

    /// A new scene holding the splash screen (the application's first scene).
    static engine::Ptr<engine::Scene> createScene() { return scene(); }
    bool init() override;

    engine::Sprite* getPicture() const { return picture_; }

  private:
    engine::Sprite* picture_ = nullptr;
};
