// The engine context owns every process-wide service: each one starts from nothing, and tearing
// one down lets the scenes leave first, while everything they use still works.
#include "engine/context/EngineContext.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/recording/RecordingAudioBackend.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/data/FileUtils.h"
#include "engine/data/KeyValueStore.h"
#include "engine/input/EventDispatcher.h"
#include "engine/media/ImageReadAhead.h"
#include "engine/media/TextureCache.h"
#include "engine/render/Image.h"
#include "engine/scene/NodeContext.h"
#include "engine/scene/Scene.h"
#include "engine/scheduler/Scheduler.h"
#include "support/TempFolder.h"

namespace {

using namespace engine;
using testing_support::TempFolder;

// Gives each name its own asset, data and store folders under the temporary one, so contexts set
// up as "a" and "b" share no files. The folders are only named here; a test that puts files in one
// has to create it first.
EngineSetup setupIn(const TempFolder& folder, const std::string& name) {
    EngineSetup setup;
    setup.assetFolders = {folder / (name + "-assets")};
    setup.writableFolder = folder / (name + "-data");
    setup.storeFolder = folder / (name + "-store");
    setup.searchAssets = false;
    return setup;
}

TEST(EngineContext, EachContextStartsFromNothing) {
    TempFolder folder;
    uint32_t firstDraw = 0;
    {
        EngineContext first(setupIn(folder, "a"));
        // Drawn before anything else in this run, because it is compared with the first draw of
        // the second run.
        firstDraw = Random::random32();
        // No draw follows in this block, so the 7 stays pending and the second run would find it
        // if the queue outlived its context.
        Random::queue(7);
        AudioEngine::instance().playEffect("rain.mp3", true);
        AudioEngine::instance().playEffect("wind.mp3", false);
        TextureCache::instance().addImage("missing.png");  // cached as a placeholder
        ASSERT_EQ(TextureCache::instance().size(), 1u);
        GLView::setCurrent(GLView::create("first"));
        FileUtils::instance().addSearchPath(folder / "more");
        KeyValueStore::instance().setBoolForKey("IsView_Enable_1", true);
        Director::instance().setDesignResolutionSize(800, 600);
        // One step makes the frame count non-zero, so the later check for 0 frames can tell a new
        // director from a kept one.
        Director::instance().step(1.0f / 60);
    }
    // Nothing of the first run is reachable once it is over.
    EXPECT_EQ(EngineContext::current(), nullptr);
    EXPECT_EQ(Director::instanceIfAlive(), nullptr);
    EXPECT_EQ(NodeContext::current(), nullptr);
    EXPECT_EQ(EventDispatcher::current(), nullptr);
    EXPECT_EQ(Scheduler::current(), nullptr);

    // Allowed only because the block above has already destroyed the first context; two alive at
    // once end the process, as the death test below shows.
    EngineContext second(setupIn(folder, "b"));
    EXPECT_EQ(FileUtils::instance().getSearchPaths(),
              std::vector<std::string>{folder / "b-assets"});
    // The first run handed out ids 1 and 2, so a counter that had survived would give 3 here.
    EXPECT_EQ(AudioEngine::instance().playEffect("rain.mp3", true), 1u) << "ids start again";
    EXPECT_EQ(Random::queuedCount(), 0u);
    EXPECT_EQ(Random::random32(), firstDraw) << "the same seed gives the same numbers";
    EXPECT_EQ(TextureCache::instance().size(), 0u);
    EXPECT_EQ(GLView::current(), nullptr);
    EXPECT_EQ(Director::instance().getWinSize().width, Director::kDesignSize.width);
    EXPECT_EQ(Director::instance().getTotalFrames(), 0u);
    EXPECT_EQ(KeyValueStore::instance().filePath(), folder / "b-store/store.txt");
    EXPECT_FALSE(KeyValueStore::instance().hasKey("IsView_Enable_1"));
    // The first run's store was written out when it ended.
    EXPECT_TRUE(KeyValueStore(folder / "a-store/store.txt").getBoolForKey("IsView_Enable_1"));
}

/// What a node saw of the services when its scene left the stage at the end of the run.
struct Seen {
    // The flags start false and are set only in Leaver::onExit, so a scene that was never told to
    // leave fails the checks instead of passing them.
    bool left = false;
    bool director = false;
    bool nodes = false;
    bool dispatcher = false;
    std::vector<std::string> audio;
};

// Reports from inside the teardown into a Seen that lives outside the context. The seen pointer
// must be set before the node goes on stage, since onExit uses it without a null check.
class Leaver : public Node {
  public:
    Seen* seen = nullptr;
    unsigned rain = 0;
    void onExit() override {
        Node::onExit();
        seen->left = true;
        seen->director = Director::instanceIfAlive() != nullptr;
        seen->nodes = NodeContext::current() != nullptr;
        seen->dispatcher = EventDispatcher::current() != nullptr;
        // The stop is sent before the backend's lines are copied below, so it is the last line the
        // test finds. The copy is needed because the context owns the backend and is gone when the
        // test looks.
        AudioEngine::instance().stopEffect(rain);
        KeyValueStore::instance().setBoolForKey("left", true);
        auto* rec = dynamic_cast<RecordingAudioBackend*>(&AudioEngine::instance().backend());
        if (rec) seen->audio = rec->lines();
    }
};

// No scene change or end() is asked for: the closing brace alone ends the run. The local scene and
// leaver pointers are declared after the context and so released before it, which leaves the
// director's own hold to keep the scene alive until it exits.
TEST(EngineContext, TheScenesLeaveFirstWhileEveryServiceStillWorks) {
    TempFolder folder;
    Seen seen;
    {
        EngineSetup setup = setupIn(folder, "a");
        setup.audio = std::make_unique<RecordingAudioBackend>();
        EngineContext context(std::move(setup));
        auto scene = Scene::create();
        auto leaver = createWithInit<Leaver>();
        leaver->seen = &seen;
        leaver->rain = AudioEngine::instance().playEffect("rain.mp3", true);
        scene->addChild(leaver);
        context.director().runWithScene(scene);
        context.director().step(1.0f / 60);
    }
    EXPECT_TRUE(seen.left);
    EXPECT_TRUE(seen.director);
    EXPECT_TRUE(seen.nodes);
    EXPECT_TRUE(seen.dispatcher);
    // This has to stop the test when nothing was recorded, because back() on an empty vector is
    // undefined.
    ASSERT_FALSE(seen.audio.empty());
    EXPECT_EQ(seen.audio.back(), "effect stop id=1");
    EXPECT_TRUE(KeyValueStore(folder / "a-store/store.txt").getBoolForKey("left"));
}

TEST(EngineContext, ItsTextureCacheTakesThePicturesReadAheadOfIt) {
    TempFolder folder;
    EngineSetup setup = setupIn(folder, "a");
    setup.searchAssets = true;  // the game's names, found in the asset folder
    const std::string assets = setup.assetFolders.front();
    std::filesystem::create_directories(assets);
    std::string reason;
    // A 2 x 2 opaque picture of one colour, four bytes a pixel. With (255, 0) it is red and with
    // (0, 255) green, so one pixel is enough to tell which save was loaded.
    const auto flat = [](uint8_t r, uint8_t g) {
        return Image{2, 2, {r, g, 0, 255, r, g, 0, 255, r, g, 0, 255, r, g, 0, 255}};
    };
    ASSERT_TRUE(savePng(flat(255, 0), assets + "/first.png", reason)) << reason;
    std::optional<ImageReadAhead> ahead = readImageAhead("first.png", setup.assetFolders);
    ASSERT_TRUE(ahead);
    // Must come before the setup is moved into the context, which is how the picture gets there.
    setup.imagesAhead.push_back(std::move(*ahead));
    // Changed after the read: the run shows what was read ahead, not this.
    ASSERT_TRUE(savePng(flat(0, 255), assets + "/first.png", reason)) << reason;
    EngineContext context(std::move(setup));
    EXPECT_EQ(TextureCache::instance().size(), 0u);  // made when asked for, as any picture
    EXPECT_EQ(TextureCache::instance().addImage("first.png")->pixelAt(1, 1), 0xFF0000FFu);
}

TEST(EngineContextDeathTest, OneContextAtATimeAndNodesNeedOne) {
    // The threadsafe style runs the test program afresh for the dying statement rather than
    // carrying on in a forked copy, which matters if other threads are running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            EngineContext first;
            EngineContext second;
        },
        "a second engine context");
    EXPECT_DEATH(Node::create()->scheduleUpdate(), "no engine context alive");
}

}  // namespace
