// Running the program twice in one process is exactly like running it twice: the second run
// starts from nothing the first one left (no cached texture or skeleton, the built-in scenes,
// fresh ids and random numbers) and writes the same trace, picture and store.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "desktop/lib/GameBinding.h"
#include "desktop/lib/Program.h"
#include "engine/media/TextureCache.h"
#include "game/app/SceneRegistry.h"
#include "game/app/SkeletonDataCache.h"
#include "support/TempFolder.h"

namespace {

using testing_support::TempFolder;

/// What the process-wide caches hold at one moment of a run.
struct Held {
    size_t textures = 0;
    size_t skeletons = 0;
    size_t scenes = 0;
};

Held heldNow() {
    Held h;
    h.textures = engine::TextureCache::instance().size();
    for (const auto& data : SkeletonDataCache::instance().mydata)
        if (data) ++h.skeletons;
    h.scenes = SceneRegistry::instance().names().size();
    return h;
}

/// The real game, noting what the caches hold when it launches and when the run is over.
class WatchedGame final : public desktop::GameBinding {
  public:
    WatchedGame(Held& atLaunch, Held& atEnd)
        : game_(desktop::makeFlorimoGame()), atLaunch_(atLaunch), atEnd_(atEnd) {}
    void launch(const desktop::LaunchPlan& plan) override {
        atLaunch_ = heldNow();
        game_->launch(plan);
    }
    void enterBackground() override { game_->enterBackground(); }
    void enterForeground() override { game_->enterForeground(); }
    std::vector<std::string> sceneNames() const override { return game_->sceneNames(); }
    void setHostObserver(std::function<void(const std::string&)> observer) override {
        if (!observer) atEnd_ = heldNow();  // the program lets go of the trace: the run is over
        game_->setHostObserver(std::move(observer));
    }

  private:
    std::unique_ptr<desktop::GameBinding> game_;
    Held& atLaunch_;
    Held& atEnd_;
};

struct RunOutcome {
    int status = -1;
    std::string err;
    std::string trace;
    std::string picture;
    std::string store;
    Held atLaunch;
    Held atEnd;
};

std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

/// One headless run of the lily lesson, with a data folder of its own under `folder`.
RunOutcome lilyLesson(const TempFolder& folder, const std::string& name) {
    RunOutcome run;
    const std::string data = folder / (name + "-data");
    const std::string trace = folder / (name + "-trace.txt");
    const std::string picture = folder / (name + ".png");
    std::ostringstream err;
    desktop::ProgramEnv env;
    env.err = &err;
    env.makeGame = [&run]() -> std::unique_ptr<desktop::GameBinding> {
        return std::make_unique<WatchedGame>(run.atLaunch, run.atEnd);
    };
    const std::string script =
        std::string(FLORIMO_SOURCE_DIR) + "/tests/desktop/scripts/garden_lily.script";
    run.status = desktop::runProgram(
        {"--headless", "--scene", "Phase1_View1", "--script", script, "--assets",
         FLORIMO_ASSETS_DIR, "--data", data, "--trace", trace, "--screenshot", picture},
        env);
    run.err = err.str();
    run.trace = readBytes(trace);
    run.picture = readBytes(picture);
    run.store = readBytes(data + "/store.txt");
    return run;
}

TEST(TwoRuns, TheSecondRunInOneProcessIsLikeAFirstOne) {
    TempFolder folder;
    const RunOutcome first = lilyLesson(folder, "first");
    const RunOutcome second = lilyLesson(folder, "second");
    ASSERT_EQ(first.status, 0) << first.err;
    ASSERT_EQ(second.status, 0) << second.err;

    // The lesson fills the caches; the next run starts without what it cached.
    EXPECT_GT(first.atEnd.textures, 0u);
    EXPECT_GT(first.atEnd.skeletons, 0u);
    for (const RunOutcome* run : {&first, &second}) {
        EXPECT_EQ(run->atLaunch.textures, 0u);
        EXPECT_EQ(run->atLaunch.skeletons, 0u);
    }
    EXPECT_EQ(second.atLaunch.scenes, first.atLaunch.scenes);
    EXPECT_GT(first.atLaunch.scenes, 0u);

    EXPECT_FALSE(first.trace.empty());
    EXPECT_EQ(second.trace, first.trace);
    EXPECT_FALSE(first.picture.empty());
    EXPECT_TRUE(second.picture == first.picture) << "the last frames differ";
    EXPECT_FALSE(first.store.empty());
    EXPECT_EQ(second.store, first.store);
}

}  // namespace
