// The names the trace and scripts give scenes: the class of a scene's layer.
//
// Every screen of the game is one layer class inside a plain scene, so a scene is named by
// the class of its first child ("SplashScreen", "Water_Cycle_View"). The name is the C++
// class name without its namespaces, read from the type itself, so a new scene needs nothing
// registered for it. A transition is named by the scene it leads to; a scene with no
// children by its own class.
#pragma once

#include <string>

namespace engine {
class Node;
class Scene;
}  // namespace engine

namespace desktop {

/// The class name of `node`'s dynamic type, namespaces dropped ("Layer", "SplashScreen").
std::string className(const engine::Node& node);

/// The layer class that names `scene` (see above); "" for null.
std::string layerClassName(const engine::Scene* scene);

}  // namespace desktop
