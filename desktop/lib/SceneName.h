// The names the trace and scripts give scenes: the class of a scene's layer.
//
// Every screen of the game is one layer class inside a plain scene, so a scene is named by
// the class of its first child ("SplashScreen", "Water_Cycle_View"). A screen built on the
// game's scene skeleton gives its class name itself (getClassName, the name its analytics
// report uses); any other node is named by its C++ class without namespaces, read from the
// type. A transition is named by the scene it leads to; a scene with no children by its own
// class.
#pragma once

#include <string>

namespace engine {
class Node;
class Scene;
}  // namespace engine

namespace desktop {

/// The class name of `node` ("Layer", "SplashScreen"), as above.
std::string className(const engine::Node& node);

/// The layer class that names `scene` (see above); "" for null.
std::string layerClassName(const engine::Scene* scene);

}  // namespace desktop
