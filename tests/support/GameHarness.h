// The fixture of the game's tests: one run of the game with nothing shared between tests.
//
// On top of Harness (a fresh director, fixed 1/60 s frames, seeded random numbers) it gives
// each test:
//   - a key-value store in a temporary folder (store()), read back from its file on restart();
//   - a writable folder and an asset folder of its own (addAsset() writes into it; it is
//     searched first), then the generated asset kit FLORIMO_ASSETS_DIR when it exists;
//   - the recording audio backend (audio()) and the recording host bridge (host());
//   - the game's globals, settings, skeleton cache and view back at their start.
// All of it is one game context (game/startup/GameContext.h), as the program runs in.
//
//   class LaunchTest : public ::testing::Test {
//     protected:
//       testing_support::GameHarness game;
//   };
//   TEST_F(LaunchTest, ...) { game.launch(); game.advance(0.5); EXPECT_EQ(game.host().lines(),
//   ...); }
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/recording/RecordingAudioBackend.h"
#include "engine/core/Director.h"
#include "engine/data/FileUtils.h"
#include "engine/data/KeyValueStore.h"
#include "game/app/GameApp.h"
#include "game/app/GameSettings.h"
#include "game/app/Globals.h"
#include "game/app/HostBridge.h"
#include "game/app/RecordingHostBridge.h"
#include "game/app/SkeletonDataCache.h"
#include "game/startup/GameContext.h"
#include "support/Harness.h"
#include "support/TempFolder.h"

namespace testing_support {

class GameHarness : public Harness {
  public:
    GameHarness() : Harness(NoContext{}) {
        std::filesystem::create_directories(assetFolder());
        beginRun();
    }
    ~GameHarness() { endRun(); }

    engine::KeyValueStore& store() { return engine::KeyValueStore::instance(); }
    engine::RecordingAudioBackend& audio() { return *audio_; }
    RecordingHostBridge& host() { return *host_; }
    GameApp& app() { return app_; }
    const TempFolder& folder() const { return folder_; }
    std::string assetFolder() const { return folder_ / "assets"; }
    std::string storeFolder() const { return folder_ / "store"; }

    /// Writes an asset file (found before the kit's files of the same name).
    void addAsset(const std::string& name, std::string_view content) {
        const auto path = std::filesystem::path(assetFolder()) / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << content;
    }

    /// Runs the launch sequence of this run's application object.
    GameApp& launch() {
        app_.initGLContextAttrs();
        app_.applicationDidFinishLaunching();
        return app_;
    }

    /// Ends this run and starts the next one, as quitting and opening the app again would:
    /// the game context goes (the store is written out) and a new one starts (the store is
    /// read back from its file; everything else, audio and host recordings included, starts
    /// over).
    void restart() {
        endRun();
        beginRun();
    }

  private:
    void beginRun() {
        engine::EngineSetup setup;
        setup.assetFolders.push_back(assetFolder());
#ifdef FLORIMO_ASSETS_DIR
        if (std::filesystem::is_directory(FLORIMO_ASSETS_DIR))
            setup.assetFolders.push_back(FLORIMO_ASSETS_DIR);
#endif
        setup.writableFolder = folder_ / "writable";
        setup.storeFolder = storeFolder();
        auto audio = std::make_unique<engine::RecordingAudioBackend>();
        audio_ = audio.get();
        setup.audio = std::move(audio);
        game_ = std::make_unique<GameContext>(std::move(setup));
        host_ = &static_cast<RecordingHostBridge&>(
            setHostBridge(std::make_unique<RecordingHostBridge>()));
        app_ = GameApp{};
    }

    void endRun() {
        game_.reset();
        audio_ = nullptr;
        host_ = nullptr;
    }

    TempFolder folder_;
    std::unique_ptr<GameContext> game_;
    GameApp app_;
    engine::RecordingAudioBackend* audio_ = nullptr;
    RecordingHostBridge* host_ = nullptr;
};

}  // namespace testing_support
