// One run of the game for a benchmark: the asset kit as the game's assets, a store in a fresh
// folder of this process's own, and the whole game context, for as long as the object lives.
//
//   void BM_BuildGarden(benchmark::State& state) {
//       BenchGame game("garden");
//       for (auto _ : state) ...
//   }
#pragma once

#include <filesystem>
#include <memory>
#include <span>
#include <string>

#include "engine/base/Log.h"
#include "engine/media/ImageReadAhead.h"
#include "game/startup/GameContext.h"
#include "support/ProcessFolder.h"

class BenchGame {
  public:
    /// `picturesAhead` are read and put to decoding before the context is made, as the desktop
    /// program does with the first scene's pictures before it opens its window.
    explicit BenchGame(const std::string& name, std::span<const char* const> picturesAhead = {})
        : folder_(testing_support::freshFolder(name)) {
        engine::Log::setEchoLevel(engine::LogLevel::Warning);
        std::filesystem::create_directories(folder_);
        engine::EngineSetup setup;
        setup.assetFolders.push_back(FLORIMO_ASSETS_DIR);
        for (const char* picture : picturesAhead)
            if (auto ahead = engine::readImageAhead(picture, setup.assetFolders))
                setup.imagesAhead.push_back(std::move(*ahead));
        setup.storeFolder = folder_.string();
        context_ = std::make_unique<GameContext>(std::move(setup));
    }
    ~BenchGame() { context_.reset(); }
    BenchGame(const BenchGame&) = delete;
    BenchGame& operator=(const BenchGame&) = delete;

  private:
    std::filesystem::path folder_;
    std::unique_ptr<GameContext> context_;
};
