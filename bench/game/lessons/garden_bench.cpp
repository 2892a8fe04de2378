// What the garden lesson costs: building the whole scene (about 150 sprites, two skeletons,
// eleven particle systems, two labels) and one 1/60 s frame of its timers and actions (no
// drawing) while the first lines play.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/data/FileUtils.h"
#include "engine/data/KeyValueStore.h"
#include "engine/media/AssetSearch.h"
#include "engine/scene/Scene.h"
#include "game/lessons/Phase1_View1.h"
#include "support/ProcessFolder.h"

namespace {

namespace fs = std::filesystem;

// The kit as the game's assets and a store of its own, for the whole run.
class BenchGarden {
  public:
    BenchGarden() : folder_(testing_support::freshFolder("garden")) {
        engine::Log::setEchoLevel(engine::LogLevel::Warning);
        fs::create_directories(folder_);
        engine::FileUtils::instance().setSearchPaths({FLORIMO_ASSETS_DIR});
        engine::useFileSearchForAssets();
        engine::KeyValueStore::openInFolder(folder_.string());
    }
    ~BenchGarden() {
        engine::Director::reset();
        engine::KeyValueStore::resetInstance();
        engine::resetAssetSearch();
        engine::FileUtils::reset();
        engine::AudioEngine::reset();
        fs::remove_all(folder_);
    }

  private:
    fs::path folder_;
};

void BM_BuildGarden(benchmark::State& state) {
    BenchGarden garden;
    for (auto _ : state) {
        auto scene = Phase1_View1::scene();
        benchmark::DoNotOptimize(scene.get());
    }
}
BENCHMARK(BM_BuildGarden)->Unit(benchmark::kMillisecond);

void BM_GardenFrame(benchmark::State& state) {
    BenchGarden garden;
    auto& director = engine::Director::instance();
    director.runWithScene(Phase1_View1::scene());
    for (int i = 0; i < 60 * 20; ++i)
        director.step(1.0f / 60);  // clouds drifting, line 2 up
    for (auto _ : state)
        director.step(1.0f / 60);
}
BENCHMARK(BM_GardenFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
