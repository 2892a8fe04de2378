/*
 * Turns a scene or node into the short class name that identifies it. layerClassName picks the
 * node that stands for a scene and hands it to className, which asks a SceneLayer for its own name
 * and otherwise demangles the C++ type and strips its scopes.
 */
#include "desktop/lib/SceneName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/core/TransitionScene.h"
#include "engine/scene/Scene.h"
#include "game/toolkit/SceneLayer.h"

namespace desktop {

std::string className(const engine::Node& node) {
    // The game's screens say their class name themselves, as their analytics name does.
    if (const auto* screen = dynamic_cast<const SceneLayer*>(&node)) return screen->getClassName();
    const char* mangled = typeid(node).name();
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
    // A failed demangling falls back to the raw mangled name, so a failure still gives some name.
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    // Drop namespaces and enclosing classes, but not the "::" inside template arguments.
    size_t depth = 0, cut = 0;
    for (size_t i = 0; i < name.size(); ++i) {
        if (name[i] == '<') ++depth;
        if (name[i] == '>' && depth > 0) --depth;
        // Each "::" outside angle brackets moves the cut, so the last one wins: "a::B<c::D>" gives
        // "B<c::D>".
        if (depth == 0 && name.compare(i, 2, "::") == 0) cut = i + 2;
    }
    return name.substr(cut);
}

std::string layerClassName(const engine::Scene* scene) {
    if (const auto* t = dynamic_cast<const engine::TransitionScene*>(scene)) {
        scene = t->getInScene();
    }
    if (!scene) return {};
    const auto& children = scene->getChildren();
    return className(children.empty() ? static_cast<const engine::Node&>(*scene)
                                      : *children.front());
}

}  // namespace desktop
