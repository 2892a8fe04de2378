// What the water cycle costs: building the whole park (about 330 sprites: 100 clouds, 86
// drops, the fountain's 71 frames loaded, a skeleton, seven sparkle systems, two labels) and
// one 1/60 s frame of its timers and actions (no drawing) in the storm, when the most runs at
// once: 36 clouds fading, a flash every half second, the rain, 86 drops and three frogs.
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
#include "game/lessons/Water_Cycle_View.h"

namespace {

namespace fs = std::filesystem;

// The kit as the game's assets and a store of its own, for the whole run.
class BenchPark {
  public:
    BenchPark()
        : folder_(fs::temp_directory_path() / ("florimo-water-bench-" + std::to_string(getpid()))) {
        engine::Log::setEchoLevel(engine::LogLevel::Warning);
        fs::create_directories(folder_);
        engine::FileUtils::instance().setSearchPaths({FLORIMO_ASSETS_DIR});
        engine::useFileSearchForAssets();
        engine::KeyValueStore::openInFolder(folder_.string());
    }
    ~BenchPark() {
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

void BM_BuildWaterCycle(benchmark::State& state) {
    BenchPark park;
    for (auto _ : state) {
        auto scene = Water_Cycle_View::scene();
        benchmark::DoNotOptimize(scene.get());
    }
}
BENCHMARK(BM_BuildWaterCycle)->Unit(benchmark::kMillisecond);

void BM_WaterCycleStormFrame(benchmark::State& state) {
    BenchPark park;
    auto& director = engine::Director::instance();
    auto scene = Water_Cycle_View::scene();
    auto* lesson = static_cast<Water_Cycle_View*>(scene->getChildren().front().get());
    director.runWithScene(scene);
    director.step(1.0f / 60);
    // The storm and the rain straight away, as the lesson would bring them.
    lesson->bunch1Clouds();
    lesson->bunch2Clouds();
    lesson->bunch3Clouds();
    lesson->twelveStep();
    lesson->seventeenStep();
    lesson->eighteenStep();
    for (int i = 0; i < 60 * 3; ++i)
        director.step(1.0f / 60);
    for (auto _ : state)
        director.step(1.0f / 60);
}
BENCHMARK(BM_WaterCycleStormFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
