// What the seasons lesson's physics costs: reading the orbit's shape file into the shape cache,
// and one 1/60 s frame (world step with its 25 velocity iterations, the sprites following their
// bodies) while the Earth is held against the orbit's walls by the mouse joint.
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
#include "engine/media/Sprite.h"
#include "engine/physics/ShapeCache.h"
#include "engine/scene/Scene.h"
#include "game/lessons/Phase1_Seasons.h"

namespace {

namespace fs = std::filesystem;

class BenchSeasons {
  public:
    BenchSeasons()
        : folder_(fs::temp_directory_path() /
                  ("florimo-seasons-bench-" + std::to_string(getpid()))) {
        engine::Log::setEchoLevel(engine::LogLevel::Warning);
        fs::create_directories(folder_);
        engine::FileUtils::instance().setSearchPaths({FLORIMO_ASSETS_DIR});
        engine::useFileSearchForAssets();
        engine::KeyValueStore::openInFolder(folder_.string());
    }
    ~BenchSeasons() {
        engine::Director::reset();
        engine::ShapeCache::reset();
        engine::KeyValueStore::resetInstance();
        engine::resetAssetSearch();
        engine::FileUtils::reset();
        engine::AudioEngine::reset();
        fs::remove_all(folder_);
    }

  private:
    fs::path folder_;
};

void BM_ReadOrbitShapes(benchmark::State& state) {
    BenchSeasons seasons;
    for (auto _ : state) {
        engine::ShapeCache::reset();
        benchmark::DoNotOptimize(
            engine::ShapeCache::instance().addShapesWithFile(seasons::kShapeFile));
    }
}
BENCHMARK(BM_ReadOrbitShapes)->Unit(benchmark::kMicrosecond);

void BM_SeasonsDragFrame(benchmark::State& state) {
    BenchSeasons seasons;
    auto& director = engine::Director::instance();
    auto scene = Phase1_Seasons::scene();
    auto* lesson = static_cast<Phase1_Seasons*>(scene->getChildren().front().get());
    director.runWithScene(scene);
    for (int i = 0; i < 60 * 24; ++i)
        director.step(1.0f / 60);  // past the orbit show: quarter 1 is open
    lesson->touchPoint = lesson->earth->getPosition();
    lesson->onTouchesBegan(nullptr, nullptr);
    // The finger pulls outward, across the wall: the Earth presses on it every frame.
    const engine::Vec2 pulls[] = {{650, 520}, {660, 600}};
    int k = 0;
    for (auto _ : state) {
        lesson->touchPoint = pulls[k ^= 1];
        lesson->onTouchesMoved(nullptr, nullptr);
        director.step(1.0f / 60);
    }
}
BENCHMARK(BM_SeasonsDragFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
