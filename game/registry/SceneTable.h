// The table of the scene classes this build holds: the one place that includes every scene.
//
// It sits above every scene folder, so no scene depends on the others through it; the scenes
// open one another by class name through the SceneRegistry (game/app/SceneRegistry.h), which
// the game context fills from this table. A scene class joins the build by adding one line to
// kBuiltInScenes in SceneTable.cpp (and the include of its header).
#pragma once

#include "game/app/SceneRegistry.h"

/// Adds every built-in scene class to `registry`, in the table's order.
void addBuiltInScenes(SceneRegistry& registry);
