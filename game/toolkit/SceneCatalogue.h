// The scenes a scene may open by class name, for the scene folders that cannot reach the scene
// registry (it stands above them all).
//
//   if (auto next = makeSceneNamed("Phase2_NatureView"))     // null: not in this build
//       director.replaceScene(TransitionFade::create(0.1f, next));
//
// The registry puts itself here once (installScreens()); until then, and in a build without
// it, no class is in the catalogue.
#pragma once

#include <functional>
#include <string_view>

#include "engine/base/Ref.h"
#include "engine/scene/Scene.h"

struct SceneCatalogue {
    /// Whether the class is in this build.
    std::function<bool(std::string_view)> contains;
    /// A new scene of the class, or null.
    std::function<engine::Ptr<engine::Scene>(std::string_view)> make;
};

/// Replaces the catalogue; an empty one holds no class.
void setSceneCatalogue(SceneCatalogue catalogue);
bool sceneInBuild(std::string_view className);
/// A new scene of the class, or null when it is not in this build.
engine::Ptr<engine::Scene> makeSceneNamed(std::string_view className);
