// The rules every backend keeps, checked against the silent bookkeeping and real SDL output
// alike, so that tests on the silent one say something about the game with sound.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/sdl/SdlAudioBackend.h"
#include "engine/audio/silent/SilentAudioBackend.h"
#include "support/TempFolder.h"
#include "support/Wav.h"

using engine::AudioEngine;
using engine::SdlAudioBackend;
using engine::SilentAudioBackend;

namespace {

enum class Kind { Silent, Sdl };

// Stops the clock of the SDL mixer while it lives: the audio thread mixes nothing, so no sound
// ends on its own however long the test takes. It holds the lock the mixer's audio callback
// runs under (SDL's locks are recursive, so the backend's own calls still go through); the
// mixer keeps its device id to itself, but it is the only device a test process opens.
class MixerClock {
  public:
    void stop() {
        for (SDL_AudioDeviceID id = 1; id < 64 && !device_; ++id) {
            if (SDL_GetAudioDeviceStatus(id) != SDL_AUDIO_STOPPED) {
                SDL_LockAudioDevice(id);
                device_ = id;
            }
        }
        ASSERT_NE(device_, 0u) << "no open audio device";
    }
    void start() {
        if (device_) SDL_UnlockAudioDevice(device_);
        device_ = 0;
    }
    ~MixerClock() { start(); }

  private:
    SDL_AudioDeviceID device_ = 0;
};

class BackendContract : public ::testing::TestWithParam<Kind> {
  protected:
    void SetUp() override {
        AudioEngine::reset();
        const std::filesystem::path dir = folder_.path();
        testing_support::writeBytes(dir / "short.wav", testing_support::toneWav(0.05));
        testing_support::writeBytes(dir / "long.wav", testing_support::toneWav(1.0));
        audio().setResolver([dir](const std::string& name) { return dir / name; });
        if (GetParam() == Kind::Sdl) {
            setenv("SDL_AUDIODRIVER", "dummy", 1);  // never a real device in tests
            auto sdl = SdlAudioBackend::open();
            ASSERT_NE(sdl, nullptr);
            sdl_ = sdl.get();
            audio().setBackend(std::move(sdl));
            // The dummy device plays in real time: time passes for its sounds only where a
            // test waits for one to end.
            clock_.stop();
        } else {
            silent_ = &audio().emplaceBackend<SilentAudioBackend>();
        }
    }
    void TearDown() override {
        clock_.start();  // closing the device waits for the audio thread
        AudioEngine::reset();
    }

    AudioEngine& audio() { return AudioEngine::instance(); }

    // The natural end of a sound played once: awaited from the mixer, or stood in for.
    bool effectEnds(unsigned id) {
        if (silent_) silent_->finishEffect(id);
        return waitUntil([&] { return !audio().isEffectPlaying(id); });
    }
    bool musicEnds() {
        if (silent_) silent_->finishMusic();
        return waitUntil([&] { return !audio().isMusicPlaying(); });
    }
    float backendMusicVolume() const {
        return sdl_ ? static_cast<float>(sdl_->musicLevel()) / 128.0f : silent_->musicVolume();
    }

  private:
    // Lets the mixer play until `done`. A short sound ends within milliseconds; the bound only
    // turns a sound that never ends into a failure instead of a hung test.
    template <class F>
    bool waitUntil(F done) {
        if (sdl_) clock_.start();
        for (int i = 0; i < 60000 && !done(); ++i)
            SDL_Delay(1);
        if (sdl_) clock_.stop();
        return done();
    }

    testing_support::TempFolder folder_;
    MixerClock clock_;
    SilentAudioBackend* silent_ = nullptr;
    SdlAudioBackend* sdl_ = nullptr;
};

TEST_P(BackendContract, OneMusicTrackAtATime) {
    audio().playMusic("long.wav", true);
    EXPECT_TRUE(audio().isMusicPlaying());
    EXPECT_FALSE(audio().isMusicPaused());
    audio().pauseMusic();
    EXPECT_TRUE(audio().isMusicPlaying());  // paused still counts as playing
    EXPECT_TRUE(audio().isMusicPaused());
    audio().playMusic("short.wav", true);  // a new line cuts the old one, paused or not
    EXPECT_TRUE(audio().isMusicPlaying());
    EXPECT_FALSE(audio().isMusicPaused());
    audio().stopMusic();
    EXPECT_FALSE(audio().isMusicPlaying());
    audio().resumeMusic();  // nothing to resume
    audio().stopMusic(true);
    EXPECT_FALSE(audio().isMusicPlaying());
    audio().playMusic("short.wav", true);  // released data loads again
    EXPECT_TRUE(audio().isMusicPlaying());
}

TEST_P(BackendContract, MusicPlayedOnceEnds) {
    audio().playMusic("short.wav");
    EXPECT_TRUE(audio().isMusicPlaying());
    EXPECT_TRUE(musicEnds());
}

TEST_P(BackendContract, MusicVolumeOutlivesTheTrack) {
    audio().playMusic("long.wav", true);
    audio().setMusicVolume(0);  // the home screen with its music switched off
    audio().playMusic("short.wav", true);
    EXPECT_EQ(backendMusicVolume(), 0.0f);
    audio().setMusicVolume(1);
    EXPECT_EQ(backendMusicVolume(), 1.0f);
}

TEST_P(BackendContract, EffectLivesUntilStoppedOrEnded) {
    unsigned loop = audio().playEffect("long.wav", true);
    unsigned once = audio().playEffect("short.wav");
    EXPECT_TRUE(audio().isEffectPlaying(loop));
    EXPECT_TRUE(audio().isEffectPlaying(once));
    EXPECT_TRUE(effectEnds(once));
    EXPECT_TRUE(audio().isEffectPlaying(loop));

    audio().pauseEffect(loop);
    EXPECT_TRUE(audio().isEffectPaused(loop));
    EXPECT_TRUE(audio().isEffectPlaying(loop));
    audio().resumeEffect(loop);
    EXPECT_FALSE(audio().isEffectPaused(loop));
    audio().stopEffect(loop);
    EXPECT_FALSE(audio().isEffectPlaying(loop));

    // Ids that are gone, never were, or mean "no sound" are ignored everywhere.
    for (unsigned id : {loop, once, 0u, 999u}) {
        audio().stopEffect(id);
        audio().pauseEffect(id);
        audio().resumeEffect(id);
        EXPECT_FALSE(audio().isEffectPlaying(id)) << id;
        EXPECT_FALSE(audio().isEffectPaused(id)) << id;
    }
}

TEST_P(BackendContract, PauseAllHoldsWhatPlaysAndLetsNewSoundsThrough) {
    unsigned rain = audio().playEffect("long.wav", true);
    unsigned thunder = audio().playEffect("long.wav", true);
    audio().pauseAllEffects();  // the app went to the background, or a popup opened
    EXPECT_TRUE(audio().isEffectPaused(rain));
    EXPECT_TRUE(audio().isEffectPaused(thunder));
    unsigned tap = audio().playEffect("long.wav", true);  // a popup button's sound
    EXPECT_TRUE(audio().isEffectPlaying(tap));
    EXPECT_FALSE(audio().isEffectPaused(tap));
    audio().resumeAllEffects();
    for (unsigned id : {rain, thunder, tap}) {
        EXPECT_TRUE(audio().isEffectPlaying(id)) << id;
        EXPECT_FALSE(audio().isEffectPaused(id)) << id;
    }
    audio().pauseAllEffects();
    audio().stopAllEffects();  // stops paused ones too
    for (unsigned id : {rain, thunder, tap})
        EXPECT_FALSE(audio().isEffectPlaying(id)) << id;
}

TEST_P(BackendContract, UnloadingAFileStopsItsEffects) {
    audio().preloadEffect("long.wav");
    unsigned a = audio().playEffect("long.wav", true);
    unsigned other = audio().playEffect("short.wav", true);
    audio().unloadEffect("long.wav");
    EXPECT_FALSE(audio().isEffectPlaying(a));
    EXPECT_TRUE(audio().isEffectPlaying(other));
    EXPECT_TRUE(audio().isEffectPlaying(audio().playEffect("long.wav", true)));
}

INSTANTIATE_TEST_SUITE_P(Backends, BackendContract, ::testing::Values(Kind::Silent, Kind::Sdl),
                         [](const auto& p) { return p.param == Kind::Sdl ? "Sdl" : "Silent"; });

}  // namespace
