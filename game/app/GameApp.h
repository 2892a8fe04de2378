// GameApp: the application object the platform creates once and calls at launch and when the
// app goes to the background or comes back.
//
// The platform (the Android glue or the desktop edition) does, in order:
//   GameApp app;
//   app.initGLContextAttrs();            // then reads app.glContextAttrs() to make its surface
//   app.applicationDidFinishLaunching(); // the first scene is running after this
//   ... each frame: Director::instance().step(dt) ...
//   app.applicationDidEnterBackground(); app.applicationWillEnterForeground();
//
// The first scene comes from a replaceable factory (the screens set the splash screen, the
// desktop edition may start elsewhere); until one is set, launch runs a bare scene.
#pragma once

#include <functional>

#include "engine/base/Ref.h"

namespace engine {
class Scene;
}

/// The drawing surface the game asks for.
struct GLContextAttrs {
    int redBits = 0;
    int greenBits = 0;
    int blueBits = 0;
    int alphaBits = 0;
    int depthBits = 0;
    int stencilBits = 0;
    int multisamplingCount = 0;  ///< 0: no multisampling

    bool operator==(const GLContextAttrs&) const = default;
};

class GameApp {
  public:
    using SceneFactory = std::function<engine::Ptr<engine::Scene>()>;
    /// The name of the view launch makes when the platform gave none.
    static constexpr const char* kViewName = "AndroidSampleProject";

    /// Asks for 8 bits of red, green, blue and alpha, a 24-bit depth buffer, an 8-bit stencil
    /// and no multisampling.
    void initGLContextAttrs();
    /// What initGLContextAttrs() asked for (all zero before it ran).
    const GLContextAttrs& glContextAttrs() const { return glContextAttrs_; }

    /// The launch sequence; the first scene runs from the next frame on. Returns true.
    bool applicationDidFinishLaunching();
    /// Pauses the director and the sound effects, silences music and effects, and writes out
    /// the stored settings.
    void applicationDidEnterBackground();
    /// Resumes the director and the effects; restores each volume whose switch is on.
    void applicationWillEnterForeground();

    /// Sets what launch runs first (null restores the bare scene).
    static void setFirstSceneFactory(SceneFactory factory);
    /// The factory set now (empty: the bare scene), so a platform can wrap it.
    static SceneFactory getFirstSceneFactory();
    /// The first scene as the current factory makes it (a bare scene when it makes none).
    static engine::Ptr<engine::Scene> makeFirstScene();

  private:
    GLContextAttrs glContextAttrs_;
};
