/*
 * Runs the SDL backend through the real mixer on SDL's dummy driver, so decoding, channels, levels
 * and log messages are the genuine ones while nothing is heard. A test writes its sound files to a
 * temporary folder, opens a backend, hands it to the global engine and then plays by file name,
 * with the resolver turning names into paths in that folder. Only one device can be open at a
 * time, so a test that opens again first takes the old backend out of the engine. Tests that count
 * log records start the capture after the opening.
 */
#include "engine/audio/sdl/SdlAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/DeferredAudioBackend.h"
#include "engine/base/Log.h"
#include "support/TempFolder.h"
#include "support/Wav.h"

using engine::AudioEngine;
using engine::LogCapture;
using engine::SdlAudioBackend;
using engine::SdlAudioConfig;

namespace {

class SdlAudio : public ::testing::Test {
  protected:
    void SetUp() override {
        AudioEngine::reset();
        // Has to be set before a backend opens, because SDL picks its driver when its audio
        // starts.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        audio().setResolver([dir = folder_.path()](const std::string& name) { return dir / name; });
    }
    void TearDown() override { AudioEngine::reset(); }

    // Gives the backend to the engine and returns a reference for the questions only the SDL one
    // can answer. The reference is taken before the move, which empties the pointer, and ends with
    // the next setBackend or reset.
    SdlAudioBackend& open(const SdlAudioConfig& config = {}) {
        auto sdl = SdlAudioBackend::open(config);
        EXPECT_NE(sdl, nullptr);
        SdlAudioBackend& ref = *sdl;
        audio().setBackend(std::move(sdl));
        return ref;
    }
    void write(const std::string& name, const std::vector<uint8_t>& bytes) {
        testing_support::writeBytes(folder_.path() / name, bytes);
    }
    AudioEngine& audio() { return AudioEngine::instance(); }

    testing_support::TempFolder folder_;
};

TEST_F(SdlAudio, ContentNotExtensionTellsTheFormatAndEachFileIsDecodedOnce) {
    auto& sdl = open();
    const auto tone = testing_support::toneWav(1.0);
    write("tap button.mp3", tone);  // the kit writes its sounds as WAV data under .mp3 names
    write("tap button.wav", tone);
    unsigned a = audio().playEffect("tap button.mp3", true);
    unsigned b = audio().playEffect("tap button.mp3", true);
    unsigned c = audio().playEffect("tap button.wav", true);
    for (unsigned id : {a, b, c})
        EXPECT_TRUE(audio().isEffectPlaying(id)) << id;
    // Three plays but two decoded sounds: the cache goes by file, so the repeated .mp3 shares one
    // entry, while the .wav has its own although its bytes are the same.
    EXPECT_EQ(sdl.cachedEffectCount(), 2u);
    audio().playMusic("tap button.mp3", true);
    EXPECT_TRUE(audio().isMusicPlaying());
}

TEST_F(SdlAudio, UnplayableFilesAreLoggedOncePerNameAndStaySilent) {
    const auto wav = testing_support::toneWav(0.5);
    using Bytes = std::vector<uint8_t>;
    // Each row fails at a different stage: no file, no bytes, bytes of no known format, and a WAV
    // cut at 30 bytes, short of the 44 that a plain PCM header takes. Only the first reason is
    // pinned, since the others would depend on the decoder's wording.
    const struct {
        const char* name;
        std::optional<Bytes> bytes;  // none: no file at all
        const char* reason;          // a fragment of the logged reason, or "" for any
    } cases[] = {
        {"missing.mp3", std::nullopt, "no such file"},
        {"empty.mp3", Bytes{}, ""},
        {"garbage.mp3", Bytes(256, 'x'), ""},
        {"truncated.mp3", Bytes(wav.begin(), wav.begin() + 30), ""},
    };
    open();
    for (const auto& c : cases)
        if (c.bytes) write(c.name, *c.bytes);
    // A folder with a sound's name exists on disk, so a check for existence alone would not catch
    // it.
    std::filesystem::create_directories(folder_.path() / "folder.mp3");

    LogCapture log;
    // The second round repeats every failure, which would double the lines if they were not
    // limited to one per name.
    for (int round = 0; round < 2; ++round) {
        for (const auto& c : cases) {
            unsigned id = audio().playEffect(c.name);
            // A failed play still uses up an id, so the game can treat it like any other and stop
            // it later.
            EXPECT_NE(id, 0u);
            EXPECT_FALSE(audio().isEffectPlaying(id)) << c.name;
            audio().stopEffect(id);  // harmless
            audio().playMusic(c.name);
            EXPECT_FALSE(audio().isMusicPlaying()) << c.name;
        }
        audio().playEffect("folder.mp3");
    }
    for (const auto& c : cases) {
        const std::string sound = "cannot play sound \"" + std::string(c.name) + "\" (";
        const std::string music = "cannot play music \"" + std::string(c.name) + "\" (";
        int sounds = 0, musics = 0;
        for (const std::string& line : log.lines()) {
            // rfind with position 0 matches only at the start of the line, which makes it a prefix
            // test.
            const bool isSound = line.rfind(sound, 0) == 0, isMusic = line.rfind(music, 0) == 0;
            sounds += isSound;
            musics += isMusic;
            if (isSound || isMusic) {
                // An empty reason is found in any string, so those rows accept whatever the
                // decoder said.
                EXPECT_NE(line.find(c.reason), std::string::npos) << line;
            }
        }
        // Sounds and music are counted apart: a name that failed as a sound is still reported once
        // as music.
        EXPECT_EQ(sounds, 1) << c.name;
        EXPECT_EQ(musics, 1) << c.name;
    }
    EXPECT_TRUE(log.contains("\"folder.mp3\""));
    EXPECT_TRUE(log.contains("not a regular file"));
}

TEST_F(SdlAudio, FileTheResolverCannotFindIsReportedByItsName) {
    open();
    // An empty path is the resolver's way of saying that there is no such file. The message then
    // carries the game's name, the only one there is.
    audio().setResolver([](const std::string&) { return std::string(); });
    LogCapture log;
    audio().playEffect("rain.mp3");
    EXPECT_TRUE(log.has("cannot play sound \"rain.mp3\": not found"));
}

TEST_F(SdlAudio, ChannelLevelFollowsEffectsVolumeTimesGain) {
    // The level is volume x gain on the mixer's scale of 0 to 128: 0.5 x 0.5 x 128 = 32.
    const struct {
        float volume, gain;
        int level;
    } cases[] = {{1, 1, 128}, {1, 0.5f, 64}, {0.5f, 0.5f, 32}, {0, 1, 0}, {0.25f, 0, 0}};
    auto& sdl = open();
    write("rain.mp3", testing_support::toneWav(1.0));
    for (const auto& c : cases) {
        // Back to full first, so that the first effect starts at its gain alone and has to follow
        // the change below, while the later one starts under the new volume. Both must reach the
        // same level.
        audio().setEffectsVolume(1);
        unsigned id = audio().playEffect("rain.mp3", true, 1, 0, c.gain);
        audio().setEffectsVolume(c.volume);  // reaches the effects already playing
        EXPECT_EQ(sdl.effectLevel(id), c.level) << c.volume << " x " << c.gain;
        unsigned later = audio().playEffect("rain.mp3", true, 1, 0, c.gain);
        EXPECT_EQ(sdl.effectLevel(later), c.level) << c.volume << " x " << c.gain;
        audio().stopAllEffects();
    }
}

TEST_F(SdlAudio, ChannelsGrowUpToTheCapThenDropWithOneWarning) {
    auto& sdl = open({.voices = 2, .maxVoices = 4});
    write("rain.mp3", testing_support::toneWav(1.0));
    LogCapture log;
    std::vector<unsigned> ids;
    for (int i = 0; i < 6; ++i)
        ids.push_back(audio().playEffect("rain.mp3", true));
    EXPECT_EQ(sdl.voiceCount(), 4);
    // Two channels grow to four, so plays 0 to 3 sound and 4 and 5 are dropped. A dropped play
    // still gets an id, which simply isn't playing.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(audio().isEffectPlaying(ids[i]), i < 4) << i;
    EXPECT_EQ(log.records().size(), 1u);
    EXPECT_TRUE(log.contains("4 sounds already playing"));
    audio().stopEffect(ids[0]);
    // The channel freed by the stop is taken again, so reaching the cap is not final.
    EXPECT_TRUE(audio().isEffectPlaying(audio().playEffect("rain.mp3", true)));
}

TEST_F(SdlAudio, PitchIsNotedOnceAndTheSoundStillPlays) {
    open();
    write("bird fly.mp3", testing_support::toneWav(1.0));
    LogCapture log;
    unsigned a = audio().playEffect("bird fly.mp3", true, 1.5f);
    unsigned b = audio().playEffect("bird fly.mp3", true, 0.5f);
    EXPECT_TRUE(audio().isEffectPlaying(a));
    EXPECT_TRUE(audio().isEffectPlaying(b));
    // Two different pitches, 1.5 and 0.5, still make one record: the note is about pitch in
    // general, not about each value or play.
    EXPECT_EQ(log.records().size(), 1u);
    EXPECT_TRUE(log.contains("recorded pitch"));
}

TEST_F(SdlAudio, APauseInTheFirstMillisecondHoldsTheSound) {
    // The mixer stamps a pause with SDL's tick count, which starts at 0 when SDL starts: a
    // pause made right after the start, as a game sent to the background at once makes it,
    // must still hold the sound, and the mixer must agree that it does.
    write("rain.mp3", testing_support::toneWav(0.02));  // short, so that it loads at once
    for (bool all : {false, true}) {
        open();  // the first opening loads the decoders, which would take the millisecond
        // The backend has to close its device before SDL itself is shut down below.
        audio().setBackend(nullptr);
        SDL_Quit();  // SDL's ticks start again from 0 with the next opening
        open();
        unsigned id = audio().playEffect("rain.mp3", true);
        if (all) {
            audio().pauseAllEffects();
        } else {
            audio().pauseEffect(id);
        }
        EXPECT_TRUE(audio().isEffectPaused(id)) << all;
        // With -1 the mixer returns how many channels are paused. One effect plays, so 1 means
        // that the mixer agrees with the backend's own answer.
        EXPECT_EQ(Mix_Paused(-1), 1) << all;
        audio().resumeAllEffects();
        EXPECT_FALSE(audio().isEffectPaused(id)) << all;
        EXPECT_EQ(Mix_Paused(-1), 0) << all;
        // Lets the device go, or the open() of the next round would be refused.
        audio().setBackend(nullptr);
    }
}

TEST_F(SdlAudio, OnlyOneDeviceIsOpenAtATime) {
    open();
    LogCapture log;
    EXPECT_EQ(SdlAudioBackend::open(), nullptr);
    EXPECT_TRUE(log.contains("still open"));
    audio().setBackend(nullptr);  // back to silent, which lets the device go
    // The returned backend is a temporary, so it closes again at the end of this statement.
    EXPECT_NE(SdlAudioBackend::open(), nullptr);
}

// Opened on its own thread, the device takes over the music asked for while it opened, and
// a second device is refused there too, with the reason logged on the game's thread.
TEST_F(SdlAudio, TheDeviceOpensInTheBackgroundAndTakesTheMusicOver) {
    write("theme.wav", testing_support::toneWav(1.0));
    LogCapture log;
    auto background = SdlAudioBackend::openInBackground();
    // openInBackground() returns the general backend type; waiting and isOpen() need the deferred
    // one. The reference is taken before the pointer moves into the engine.
    auto& deferred = static_cast<engine::DeferredAudioBackend&>(*background);
    audio().setBackend(std::move(background));
    // The opening may or may not be done by now, so the next check has to hold for the silent
    // books and for the device alike.
    audio().playMusic("theme.wav", true);
    EXPECT_TRUE(audio().isMusicPlaying());
    deferred.waitUntilOpen();
    ASSERT_TRUE(deferred.isOpen());
    EXPECT_TRUE(audio().isMusicPlaying());

    // The first backend still holds the device through the engine, so this opening must fail. It
    // never becomes the engine's backend.
    auto second = SdlAudioBackend::openInBackground();
    auto& refused = static_cast<engine::DeferredAudioBackend&>(*second);
    refused.waitUntilOpen();
    EXPECT_FALSE(refused.isOpen());
    EXPECT_TRUE(log.contains("still open"));
}

}  // namespace
