// How the desktop program drives a game: its launch, its lifecycle and its scenes.
//
// The program never names the game's classes; it talks to a GameBinding. The real game's
// binding (makeFlorimoGame) wraps its application object and scene registry; tests pass a
// binding of their own with a few small scenes.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"

namespace engine {
class Scene;
}

namespace desktop {

/// What the launch is asked to do besides the game's own start-up.
struct LaunchPlan {
    /// The scene class to run first; empty for the game's own first scene.
    std::string firstScene;
    /// Called right before the first scene is made (after the rest of the launch sequence),
    /// to set globals the way an earlier screen would have.
    std::function<void()> beforeFirstScene;
    /// False for a headless run: the game starts no other program (a web page it asks for is
    /// traced as a host call and not opened).
    bool startsPrograms = true;
    /// When set, web pages open through it instead of another program (the browser edition
    /// opens a tab). The parental gate then stands before them as in a window.
    std::function<bool(const std::string& address)> openPage;
};

class GameBinding {
  public:
    virtual ~GameBinding() = default;

    /// The application's launch sequence; it runs the first scene. `plan.firstScene` is one
    /// of sceneNames() or empty.
    virtual void launch(const LaunchPlan& plan) = 0;
    /// The application leaves the foreground / comes back to it.
    virtual void enterBackground() = 0;
    virtual void enterForeground() = 0;
    /// The pictures the game's own first scene draws in its first frame, by asset name: the
    /// program starts decoding them before the launch (engine/media/ImageReadAhead.h).
    virtual std::vector<std::string> firstScenePictures() const { return {}; }
    /// The scene classes that can be opened by name, in a stable order.
    virtual std::vector<std::string> sceneNames() const = 0;
    /// Where calls to the host's services are reported ("CLASS.method [argument]"); the
    /// program points it at the trace before launch. Null stops the reports.
    virtual void setHostObserver(std::function<void(const std::string&)> observer) = 0;
    /// Where a child would tap now to leave the running scene, in order, in design space,
    /// read from the scene's own buttons (an open exit confirmation's Yes, else the exit
    /// button). The monkey taps them when its events are over and asks again after each
    /// round, so a button that opens a popup is followed by the popup's answer. Empty: the
    /// scene has no way out by touch now (the back key or a timer may still lead on).
    virtual std::vector<engine::Vec2> recoveryTaps() const { return {}; }
};

/// The game itself.
std::unique_ptr<GameBinding> makeFlorimoGame();

}  // namespace desktop
