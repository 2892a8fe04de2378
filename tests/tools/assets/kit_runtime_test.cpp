// The generated kit read back by the engine's own runtime: every skeleton loads, plays each of
// its animations and has something to tap; every particle file loads and emits.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/data/FileUtils.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/skeleton/SkeletonNode.h"
#include "support/Harness.h"

namespace {

namespace fs = std::filesystem;

// Looks only at the top level of the assets folder. The sort is there because directory order is
// unspecified, and it keeps runs and their failure output in the same order.
std::vector<fs::path> kitFiles(const std::string& extension) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(FLORIMO_ASSETS_DIR))
        if (e.path().extension() == extension) out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

// Warnings count as well as errors, so a file that loads with a complaint fails its test.
bool hasErrors(const engine::LogCapture& log) {
    for (const auto& r : log.records())
        if (r.level >= engine::LogLevel::Warning) return true;
    return false;
}

TEST(KitRuntime, EverySkeletonLoadsAndPlaysEachAnimation) {
    testing_support::Harness h;
    auto scene = engine::Scene::create();
    h.director().runWithScene(scene);
    const auto files = kitFiles(".json");
    // With no files the loop would check nothing and the test would pass.
    ASSERT_FALSE(files.empty());
    for (const fs::path& json : files) {
        // A skeleton and its atlas are paired by name: the same path with the extension swapped.
        fs::path atlas = json;
        atlas.replace_extension(".atlas");
        // Begun before the load and renewed for each file, so the messages it holds belong to this
        // one.
        engine::LogCapture log;
        auto node = engine::SkeletonNode::createWithFile(json.string(), atlas.string(), 1.0f);
        // ASSERT, because everything after this needs a skeleton.
        ASSERT_TRUE(node->hasSkeleton()) << json;
        scene->addChild(node);
        const auto animations = node->getAnimationList();
        EXPECT_FALSE(animations.empty()) << json;
        for (const auto& [name, duration] : animations) {
            EXPECT_GT(duration, 0.0f) << json << " " << name;
            EXPECT_NE(node->setAnimation(0, name, false), nullptr) << json << " " << name;
            // Runs 0.1 s past the end, so the whole animation is played, its last moment included.
            h.advance(duration + 0.1);
        }
        EXPECT_FALSE(node->getBoundingBox().isEmpty()) << json;
        EXPECT_FALSE(hasErrors(log)) << json << ": " << (log.lines().empty() ? "" : log.lines()[0]);
        // Taken out so that later files do not play with this one still in the scene.
        node->removeFromParent();
    }
}

TEST(KitRuntime, EveryParticleFileLoadsAndEmits) {
    testing_support::Harness h;
    // The systems below are created by bare file name, which this search path resolves. FileUtils
    // is shared, so the last line of the test resets it.
    engine::FileUtils::instance().setSearchPaths({FLORIMO_ASSETS_DIR});
    auto scene = engine::Scene::create();
    h.director().runWithScene(scene);
    for (const fs::path& plist : kitFiles(".plist")) {
        const std::string name = plist.filename().string();
        // These two share the extension but are not loaded as particle files.
        if (name == "MultiLanguage.plist" || name == "earthRound.plist") continue;
        engine::LogCapture log;
        auto system = engine::ParticleSystem::create(name);
        ASSERT_TRUE(system);
        EXPECT_TRUE(system->isLoaded()) << name;
        scene->addChild(system);
        // Slow emitters (drifting clouds: 8 particles over 25 s) need a few seconds.
        for (int frame = 0; frame < 600 && system->getParticleCount() == 0; ++frame)
            h.frames(1);
        // The loop above stops at the first live particle, so this fails only after 600 frames
        // without one.
        EXPECT_GT(system->getParticleCount(), 0u) << name;
        EXPECT_FALSE(hasErrors(log)) << name << ": " << (log.lines().empty() ? "" : log.lines()[0]);
        system->removeFromParent();
    }
    engine::FileUtils::reset();
}

}  // namespace
