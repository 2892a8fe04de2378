/*
 * Holds one replaceable scene maker, and falls back to the application's first scene when that
 * maker is unset or returns null.
 */
#include "game/toolkit/LevelScreenFactory.h"

#include "game/app/GameApp.h"

namespace {

LevelScreenFactory& factory() {
    static LevelScreenFactory current;
    return current;
}

}  // namespace

void setLevelScreenFactory(LevelScreenFactory f) {
    factory() = std::move(f);
}

engine::Ptr<engine::Scene> makeLevelScreen() {
    if (factory())
        if (auto scene = factory()()) return scene;
    return GameApp::makeFirstScene();
}
