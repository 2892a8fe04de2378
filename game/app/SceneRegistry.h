// The scene registry: every scene class of this build that can be opened by its class name.
//
//   if (auto scene = SceneRegistry::instance().make("Phase1_View1"))
//       director.replaceScene(TransitionRoundFade::create(1.5f, scene));
//
// The level screen opens its levels through it, the outdoor entry and the house hub open
// theirs through it, and the desktop edition lists and opens its names (--scene). A scene
// whose code is not in this build is simply not registered: asking for it gives nothing, and
// the caller logs that and carries on.
//
// The registry itself knows no scene: it sits at the bottom of the game so that every scene may
// open others through it. The game context (game/startup/GameContext.h) fills it from the table
// of built-in scenes (game/registry/SceneTable.cpp: a scene class joins the build by adding one
// line there) and empties it when the run ends. Tests may add or remove entries, or make a
// registry of their own.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {
class Scene;
}

class SceneRegistry {
  public:
    /// Makes a new engine scene holding the scene class's layer (null when it cannot).
    using Factory = std::function<engine::Ptr<engine::Scene>()>;

    /// The process-wide registry (the game context fills it; empty before that).
    static SceneRegistry& instance();
    /// Empties the process-wide registry.
    static void reset();

    SceneRegistry() = default;

    /// Adds `name`, or replaces its factory when it is there already (its place stays).
    void add(std::string name, Factory factory);
    /// Takes `name` out; unknown names are ignored.
    void remove(std::string_view name);
    bool contains(std::string_view name) const;
    /// A new scene of that class, or null when the class is not registered (or its factory
    /// made nothing).
    engine::Ptr<engine::Scene> make(std::string_view name) const;
    /// The registered class names, built-in ones first in the table's order, then those added
    /// later in the order they came.
    std::vector<std::string> names() const;

  private:
    struct Entry {
        std::string name;
        Factory factory;
    };
    const Entry* find(std::string_view name) const;

    std::vector<Entry> entries_;
};
