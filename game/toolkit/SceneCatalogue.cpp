/*
 * Keeps one catalogue for the whole program and tests each function before calling it, because
 * calling an empty std::function throws; the answer is then false or null.
 */
#include "game/toolkit/SceneCatalogue.h"

#include <utility>

namespace {

SceneCatalogue& current() {
    static SceneCatalogue catalogue;
    return catalogue;
}

}  // namespace

void setSceneCatalogue(SceneCatalogue catalogue) {
    current() = std::move(catalogue);
}

bool sceneInBuild(std::string_view className) {
    return current().contains && current().contains(className);
}

engine::Ptr<engine::Scene> makeSceneNamed(std::string_view className) {
    if (!current().make) return nullptr;
    return current().make(className);
}
