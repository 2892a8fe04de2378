// What the skeleton-data cache saves per node, and what a caption costs when the dictionary is
// read on every call.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/data/KeyValueStore.h"
#include "engine/data/Plist.h"
#include "engine/skeleton/SkeletonLoader.h"
#include "engine/skeleton/SkeletonNode.h"
#include "game/app/SkeletonDataCache.h"
#include "game/app/TextHelpers.h"
#include "game/startup/GameContext.h"
#include "support/ProcessFolder.h"
#include "support/SyntheticSkeleton.h"

namespace {

namespace fs = std::filesystem;

// Assets and a store in a folder of their own, for the whole benchmark run.
class BenchGame {
  public:
    // The assets must be on disk before the context is made, and the skeleton cache is installed
    // last, once the context exists.
    BenchGame() : folder_(testing_support::freshFolder("app")) {
        fs::create_directories(folder_ / "assets");
        write("Girl.json", testing_support::syntheticSkeletonJson({}));  // 40 bones, 4 animations
        write("Girl.atlas", testing_support::syntheticAtlas());
        write(kMultiLanguageFile, captions(200));
        engine::EngineSetup setup;
        setup.assetFolders.push_back((folder_ / "assets").string());
        setup.storeFolder = (folder_ / "store").string();
        context_ = std::make_unique<GameContext>(std::move(setup));
        SkeletonCacheBook::resetAtLaunch(engine::KeyValueStore::instance());
        SkeletonDataCache::instance().install();
    }
    ~BenchGame() {
        // Members are destroyed only after this body ends, so without the explicit reset the
        // context would outlive the folder it was set up with.
        context_.reset();
        fs::remove_all(folder_);
    }

  private:
    void write(const std::string& name, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the text is flushed before
        // the next step can read the file.
        std::ofstream(folder_ / "assets" / name, std::ios::binary) << text;
    }
    // A dictionary like the game's: `keys` captions, eleven languages each.
    static std::string captions(int keys) {
        engine::PlistValue root = engine::PlistValue::dict();
        for (int i = 0; i < keys; ++i) {
            engine::PlistValue lines = engine::PlistValue::array();
            for (int lang = 0; lang < 11; ++lang)
                lines.push(engine::PlistValue::string(
                    "Look, the leaves turn red and gold in autumn, and then they fall. " +
                    std::to_string(i)));
            // Keys run from P1_T0 to P1_T199 for 200 captions, and all eleven lines under a key
            // hold the same text, ending in the key's number.
            root.set("P1_T" + std::to_string(i), std::move(lines));
        }
        return engine::writePlist(root);
    }

    fs::path folder_;
    std::unique_ptr<GameContext> context_;
};

BenchGame& benchGame() {
    // Built on the first call and shared by the three benchmarks, so a cache filled by one stays
    // filled for the next; destroyed at program exit.
    static BenchGame game;
    return game;
}

void BM_SkeletonNodeFromCache(benchmark::State& state) {
    // Called before the loop to keep the set-up out of the timing.
    benchGame();
    for (auto _ : state) {
        // The node is released at the end of each pass, so its destruction is timed too.
        auto node = engine::SkeletonNode::createWithFile("Girl.json", "Girl.atlas", 0.5f);
        benchmark::DoNotOptimize(node.get());
    }
}
BENCHMARK(BM_SkeletonNodeFromCache)->Unit(benchmark::kMicrosecond);

void BM_SkeletonNodeParsedEachTime(benchmark::State& state) {
    benchGame();
    for (auto _ : state) {
        // Same files and 0.5 scale as the cached benchmark, so the two times can be compared
        // directly.
        auto node = engine::SkeletonNode::createWithData(
            engine::SkeletonLoader::parse("Girl.json", "Girl.atlas", 0.5f));
        benchmark::DoNotOptimize(node.get());
    }
}
BENCHMARK(BM_SkeletonNodeParsedEachTime)->Unit(benchmark::kMicrosecond);

void BM_CaptionText(benchmark::State& state) {
    benchGame();
    for (auto _ : state) {
        // This key exists only while captions() is asked for more than 100 keys.
        std::string text = ZuvMultiLanguageString("P1_T100");
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(BM_CaptionText)->Unit(benchmark::kMicrosecond);

}  // namespace
