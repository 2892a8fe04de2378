/*
 * Keeps a list of scene names with the factories that make them, and opens scenes by name. The
 * constructor fills the list from a constant table, and callers may then add, replace or remove
 * entries. Lookups for contains() and make() both go through find(). The shared registry is built
 * on first use, and a reset drops it together with the callers' changes.
 */
#include "game/screens/SceneRegistry.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "engine/scene/Scene.h"
#include "game/house/Phase3_BirdView.h"
#include "game/house/Phase3_Common_Bg.h"
#include "game/lessons/Phase1_Seasons.h"
#include "game/lessons/Phase1_View1.h"
#include "game/lessons/Phase1_View4.h"
#include "game/screens/HelloWorld.h"
#include "game/screens/LevelScreen.h"
#include "game/screens/SplashScreen.h"

namespace {

// The scene classes of this build, in the order the desktop edition lists them.
struct BuiltIn {
    const char* name;
    engine::Ptr<engine::Scene> (*factory)();
};
const BuiltIn kBuiltInScenes[] = {
    {SplashScreen::kClassName, &SplashScreen::scene},
    {HelloWorld::kClassName, &HelloWorld::scene},
    {LevelScreen::kClassName, &LevelScreen::scene},
    {Phase1_View1::kClassName, &Phase1_View1::scene},
    {Phase1_View4::kClassName, &Phase1_View4::scene},
    {Phase1_Seasons::kClassName, &Phase1_Seasons::scene},
    {Phase3_Common_Bg::kClassName, &Phase3_Common_Bg::scene},
    {Phase3_BirdView::kClassName, &Phase3_BirdView::scene},
};

// Owns the shared registry. As a function-local static it is ready on the first call, whatever the
// order in which other static objects are initialised.
std::unique_ptr<SceneRegistry>& registrySlot() {
    static std::unique_ptr<SceneRegistry> registry;
    return registry;
}

}  // namespace

SceneRegistry::SceneRegistry() {
    for (const auto& scene : kBuiltInScenes)
        entries_.push_back({scene.name, scene.factory});
}

SceneRegistry& SceneRegistry::instance() {
    auto& slot = registrySlot();
    if (!slot) slot.reset(new SceneRegistry());
    return *slot;
}

// References taken from instance() dangle after this. The next instance() call builds a new
// registry from the table.
void SceneRegistry::reset() {
    registrySlot().reset();
}

// Keeps added names unique: a known name keeps its place in the list and only its factory changes,
// so adding "SplashScreen" again replaces the built-in one.
void SceneRegistry::add(std::string name, Factory factory) {
    for (auto& entry : entries_) {
        if (entry.name == name) {
            entry.factory = std::move(factory);
            return;
        }
    }
    entries_.push_back({std::move(name), std::move(factory)});
}

void SceneRegistry::remove(std::string_view name) {
    // A name that is not in the list leaves it unchanged.
    std::erase_if(entries_, [name](const Entry& e) { return e.name == name; });
}

// The result points into entries_, so it must not be kept across an add() or remove(), which can
// move or destroy the entry.
const SceneRegistry::Entry* SceneRegistry::find(std::string_view name) const {
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [name](const Entry& e) { return e.name == name; });
    return it == entries_.end() ? nullptr : &*it;
}

bool SceneRegistry::contains(std::string_view name) const {
    return find(name) != nullptr;
}

engine::Ptr<engine::Scene> SceneRegistry::make(std::string_view name) const {
    const Entry* entry = find(name);
    // An entry with an empty factory also gives null here, although contains() is true for its
    // name.
    if (!entry || !entry->factory) return nullptr;
    const Factory factory = entry->factory;  // the scene it makes may change the registry
    return factory();
}

std::vector<std::string> SceneRegistry::names() const {
    std::vector<std::string> out;
    out.reserve(entries_.size());
    for (const auto& entry : entries_)
        out.push_back(entry.name);
    return out;
}
