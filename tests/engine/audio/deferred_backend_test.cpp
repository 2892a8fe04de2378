// The backend whose device opens on a thread of its own: silent books until the opener is
// done, then the device takes over with the music and volumes the game had asked for.
#include "engine/audio/DeferredAudioBackend.h"

#include <gtest/gtest.h>

#include <future>
#include <string>
#include <vector>

#include "engine/audio/recording/RecordingAudioBackend.h"
#include "support/Harness.h"

using namespace engine;

namespace {

// An opener held back until the test lets it finish, handing over a recording device.
struct HeldOpener {
    // Fulfilled by the test to let the opener finish. A promise can be fulfilled only once, so
    // each backend needs a HeldOpener of its own.
    std::promise<void> release;
    // Set on the opener's thread and owned by the backend that receives it. Read it only after
    // waitUntilOpen(); it stays null when giveDevice is false.
    RecordingAudioBackend* device = nullptr;
    bool giveDevice = true;

    // Call this once per object, since a promise gives out its future only once. The future is
    // shared so that the closure can be copied. The closure also points back to this object, which
    // therefore has to outlive the opener's thread; the tests declare it before the backend for
    // that reason.
    DeferredAudioBackend::Opener opener() {
        auto released = release.get_future().share();
        return [this, released] {
            released.wait();
            DeferredAudioBackend::Opened opened;
            if (giveDevice) {
                auto rec = std::make_unique<RecordingAudioBackend>();
                device = rec.get();
                opened.backend = std::move(rec);
            } else {
                // The message travels back with the result instead of being logged here, because
                // this code runs off the game's thread.
                opened.log.emplace_back(LogLevel::Error, "cannot open the audio device: none");
            }
            return opened;
        };
    }
};

const SoundFile kTheme{"theme.mp3", "/assets/theme.mp3"};
const SoundFile kTap{"tap.mp3", "/assets/tap.mp3"};

TEST(DeferredAudioBackend, KeepsSilentBooksWhileTheDeviceOpens) {
    HeldOpener held;
    DeferredAudioBackend audio(held.opener());
    audio.playMusic(kTheme, true);
    audio.playEffect(1, kTap, {});
    EXPECT_FALSE(audio.isOpen());
    EXPECT_TRUE(audio.isMusicPlaying());
    EXPECT_TRUE(audio.isEffectPlaying(1));
    // Without this the opener would still be blocked in wait() when the backend is destroyed.
    held.release.set_value();
}

TEST(DeferredAudioBackend, TheDeviceTakesOverWhatShouldBeHeard) {
    // The device hears the state, not the history: volumes first, so that the music starts at the
    // right level, then the track, then its pause. A stopped track leaves only the two volumes.
    const struct {
        const char* name;
        bool pause, stop;
        std::vector<std::string> heard;
    } cases[] = {
        {"playing",
         false,
         false,
         {"music volume 0.5", "effect volume 0.25", "music play \"theme.mp3\" loop"}},
        {"paused",
         true,
         false,
         {"music volume 0.5", "effect volume 0.25", "music play \"theme.mp3\" loop",
          "music pause"}},
        {"stopped", false, true, {"music volume 0.5", "effect volume 0.25"}},
    };
    for (const auto& c : cases) {
        HeldOpener held;
        DeferredAudioBackend audio(held.opener());
        audio.setMusicVolume(0.5f);
        audio.setEffectsVolume(0.25f);
        audio.playMusic(kTheme, true);
        audio.playEffect(1, kTap, {});
        if (c.pause) audio.pauseMusic();
        if (c.stop) audio.stopMusic(false);
        // Every call above is made while the opener is still held, so whatever the device records
        // up to the check below comes from the takeover.
        held.release.set_value();
        audio.waitUntilOpen();
        ASSERT_TRUE(audio.isOpen()) << c.name;
        EXPECT_EQ(held.device->lines(), c.heard) << c.name;
        // The effect played before was never heard: it counts as finished.
        EXPECT_FALSE(audio.isEffectPlaying(1)) << c.name;
        audio.playEffect(2, kTap, {});
        EXPECT_TRUE(held.device->wasEffectPlayed("tap.mp3")) << c.name;
    }
}

TEST(DeferredAudioBackend, WithoutADeviceStaysSilentAndLogsWhyOnTheGamesThread) {
    testing_support::Harness harness;
    HeldOpener held;
    held.giveDevice = false;
    DeferredAudioBackend audio(held.opener());
    held.release.set_value();
    // The wait ends on a failed opening too; isOpen() tells the two outcomes apart.
    audio.waitUntilOpen();
    EXPECT_FALSE(audio.isOpen());
    audio.playMusic(kTheme, false);
    EXPECT_TRUE(audio.isMusicPlaying());
    EXPECT_TRUE(harness.log().has("cannot open the audio device: none"));
}

}  // namespace
