/*
 * Checks what the AudioEngine facade does to a call before and while it reaches a backend:
 * numbering effects, clamping values, resolving file names and telling the observer. Each test
 * drives the one global engine and reads the outcome from a backend it has installed, usually a
 * recording one that keeps both a log of calls and the books of what plays. A backend is installed
 * before the calls it should see, and the reference that emplaceBackend returns is used only while
 * that backend is in place. No sound device is involved.
 */
#include "engine/audio/AudioEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/audio/recording/RecordingAudioBackend.h"

using engine::AudioEngine;
using engine::AudioEvent;
using engine::EffectParams;
using engine::RecordingAudioBackend;
using engine::SilentAudioBackend;
using engine::SoundFile;

namespace {

// The engine is one global instance, so it is reset on both sides of a test: before, in case
// something else left state behind, and after, so that no backend, observer, resolver, volume or
// id count reaches the next one.
class AudioEngineTest : public ::testing::Test {
  protected:
    AudioEngineTest() { AudioEngine::reset(); }
    ~AudioEngineTest() override { AudioEngine::reset(); }
    AudioEngine& audio() { return AudioEngine::instance(); }
};

// The count belongs to the engine, not to the backend. Id 2 is stopped and the next play still
// gets 3, so an id kept by the game can't come to mean another sound.
TEST_F(AudioEngineTest, EffectIdsStartAtOneAndNeverRepeat) {
    EXPECT_EQ(audio().playEffect("a.mp3"), 1u);
    EXPECT_EQ(audio().playEffect("b.mp3", true), 2u);
    audio().stopEffect(2);
    EXPECT_EQ(audio().playEffect("b.mp3", true), 3u);  // a stopped id is not handed out again
    audio().emplaceBackend<RecordingAudioBackend>();
    EXPECT_EQ(audio().playEffect("c.mp3"), 4u);  // a new backend does not restart the count
    AudioEngine::reset();
    EXPECT_EQ(audio().playEffect("c.mp3"), 1u);  // a new run does
}

TEST_F(AudioEngineTest, EveryCallIsObservedAndRecordedAsOneTraceLine) {
    struct Step {
        std::function<void(AudioEngine&)> call;
        const char* line;
    };
    // The order matters: the ids in the expected lines come from the fixture's fresh count, so the
    // three plays get 1, 2 and 3. Values at their defaults are left out of a line: the rain step
    // passes pitch 1.0 explicitly, and only pan and gain show up. Stopping id 0 plays nothing and
    // stops nothing, yet is still traced.
    const Step steps[] = {
        {[](AudioEngine& a) { a.playMusic("main screen.mp3", true); },
         "music play \"main screen.mp3\" loop"},
        {[](AudioEngine& a) { a.playMusic("Ph1_Common1.mp3"); },
         "music play \"Ph1_Common1.mp3\" once"},
        {[](AudioEngine& a) { a.setMusicVolume(0.5f); }, "music volume 0.5"},
        {[](AudioEngine& a) { a.pauseMusic(); }, "music pause"},
        {[](AudioEngine& a) { a.resumeMusic(); }, "music resume"},
        {[](AudioEngine& a) { a.stopMusic(); }, "music stop"},
        {[](AudioEngine& a) { a.stopMusic(true); }, "music stop release"},
        {[](AudioEngine& a) { a.playEffect("tap button.mp3"); },
         "effect play \"tap button.mp3\" once id=1"},
        {[](AudioEngine& a) { a.playEffect("rain.mp3", true, 1.0f, -0.5f, 0.25f); },
         "effect play \"rain.mp3\" loop id=2 pan=-0.5 gain=0.25"},
        {[](AudioEngine& a) { a.playEffect("bird fly.mp3", false, 2.0f); },
         "effect play \"bird fly.mp3\" once id=3 pitch=2"},
        {[](AudioEngine& a) { a.pauseEffect(2); }, "effect pause id=2"},
        {[](AudioEngine& a) { a.resumeEffect(2); }, "effect resume id=2"},
        {[](AudioEngine& a) { a.stopEffect(2); }, "effect stop id=2"},
        {[](AudioEngine& a) { a.stopEffect(0); }, "effect stop id=0"},
        {[](AudioEngine& a) { a.pauseAllEffects(); }, "effect pause-all"},
        {[](AudioEngine& a) { a.resumeAllEffects(); }, "effect resume-all"},
        {[](AudioEngine& a) { a.stopAllEffects(); }, "effect stop-all"},
        {[](AudioEngine& a) { a.setEffectsVolume(0); }, "effect volume 0"},
        {[](AudioEngine& a) { a.preloadEffect("cat.mp3"); }, "effect preload \"cat.mp3\""},
        {[](AudioEngine& a) { a.unloadEffect("cat.mp3"); }, "effect unload \"cat.mp3\""},
    };
    auto& rec = audio().emplaceBackend<RecordingAudioBackend>();
    std::vector<std::string> observed;
    // The lambda writes into a local of this test, so the observer is good only for calls made
    // before the body ends.
    audio().setObserver([&](const AudioEvent& e) { observed.push_back(describe(e)); });
    std::vector<std::string> expected;
    for (const Step& s : steps) {
        s.call(audio());
        expected.push_back(s.line);
    }
    // The observer and the backend are compared with the same list, which ties both to one
    // wording, one order and one line per call.
    EXPECT_EQ(observed, expected);
    EXPECT_EQ(rec.lines(), expected);
}

TEST_F(AudioEngineTest, VolumesAreClampedToTheUnitRange) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // NaN needs its own row because it fails every comparison, so a plain min/max clamp can let it
    // through. Here it must become 0, that is, silence rather than full volume.
    const struct {
        float given, kept;
    } cases[] = {{-1, 0}, {0, 0}, {0.25f, 0.25f}, {1, 1}, {7, 1}, {nan, 0}};
    auto& rec = audio().emplaceBackend<RecordingAudioBackend>();
    for (const auto& c : cases) {
        audio().setMusicVolume(c.given);
        audio().setEffectsVolume(c.given);
        // Both sides are read: the engine's own value and the one handed to the backend, so that a
        // clamp applied to only one of them is caught.
        EXPECT_EQ(audio().getMusicVolume(), c.kept) << c.given;
        EXPECT_EQ(audio().getEffectsVolume(), c.kept) << c.given;
        EXPECT_EQ(rec.musicVolume(), c.kept) << c.given;
        EXPECT_EQ(rec.effectsVolume(), c.kept) << c.given;
    }
}

TEST_F(AudioEngineTest, EffectParametersAreMadeSafeBeforeTheBackendSeesThem) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Pitch is replaced rather than clamped: zero, negative, NaN and infinite values all become 1,
    // while 0.5 is kept. Pan is held to -1..1 and gain to 0..1, so infinity ends at the upper
    // bound of each. NaN becomes the centre for pan but silence for gain.
    const struct {
        float pitch, pan, gain;
        EffectParams kept;
    } cases[] = {
        {1, 0, 1, {.pitch = 1, .pan = 0, .gain = 1}},
        {0.5f, -0.25f, 0.75f, {.pitch = 0.5f, .pan = -0.25f, .gain = 0.75f}},
        {0, -3, -1, {.pitch = 1, .pan = -1, .gain = 0}},
        {-2, 3, 2, {.pitch = 1, .pan = 1, .gain = 1}},
        {nan, nan, nan, {.pitch = 1, .pan = 0, .gain = 0}},
        {inf, inf, inf, {.pitch = 1, .pan = 1, .gain = 1}},
    };
    auto& rec = audio().emplaceBackend<RecordingAudioBackend>();
    for (const auto& c : cases) {
        unsigned id = audio().playEffect("tap button.mp3", false, c.pitch, c.pan, c.gain);
        // The lookup gives null for an id that is not in the books, so the test has to stop here
        // before it reads the parameters.
        const SilentAudioBackend::Effect* e = rec.effect(id);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->params.pitch, c.kept.pitch) << c.pitch;
        EXPECT_EQ(e->params.pan, c.kept.pan) << c.pan;
        EXPECT_EQ(e->params.gain, c.kept.gain) << c.gain;
    }
}

TEST_F(AudioEngineTest, ResolverFindsThePathWhileRecordsKeepTheGameName) {
    // Notes the path each call arrives with, then passes plays on to the silent backend so that
    // its books stay right; music() is read from them at the end. Preloading is only noted. The
    // vector belongs to the test.
    struct PathLog : SilentAudioBackend {
        std::vector<std::string>* paths;
        explicit PathLog(std::vector<std::string>* p) : paths(p) {}
        void playMusic(const SoundFile& f, bool loop) override {
            paths->push_back(f.path);
            SilentAudioBackend::playMusic(f, loop);
        }
        void playEffect(unsigned id, const SoundFile& f, const EffectParams& p) override {
            paths->push_back(f.path);
            SilentAudioBackend::playEffect(id, f, p);
        }
        void preloadEffect(const SoundFile& f) override { paths->push_back(f.path); }
    };
    std::vector<std::string> paths;
    auto& backend = audio().emplaceBackend<PathLog>(&paths);
    std::vector<std::string> observedFiles;
    audio().setObserver([&](const AudioEvent& e) { observedFiles.push_back(e.file); });

    audio().playMusic("music.mp3");  // identity until a resolver is set
    audio().setResolver([](const std::string& name) { return "/kit/sounds/" + name; });
    audio().playMusic("music.mp3", true);
    audio().playEffect("rain.mp3");
    audio().preloadEffect("cat.mp3");
    // Clearing the resolver brings back the identity: rain.mp3 went out as /kit/sounds/rain.mp3 a
    // moment ago and now goes out as plain rain.mp3.
    audio().setResolver(nullptr);
    audio().playEffect("rain.mp3");

    EXPECT_EQ(paths, (std::vector<std::string>{"music.mp3", "/kit/sounds/music.mp3",
                                               "/kit/sounds/rain.mp3", "/kit/sounds/cat.mp3",
                                               "rain.mp3"}));
    // The same five calls under the names the game used: the resolver changes the path and leaves
    // the name alone, so traces don't depend on where the files lie.
    EXPECT_EQ(observedFiles, (std::vector<std::string>{"music.mp3", "music.mp3", "rain.mp3",
                                                       "cat.mp3", "rain.mp3"}));
    EXPECT_EQ(backend.music().file, "music.mp3");
}

TEST_F(AudioEngineTest, ANewBackendTakesOverLoweredVolumes) {
    audio().setMusicVolume(0.3f);
    audio().setEffectsVolume(0);
    auto& rec = audio().emplaceBackend<RecordingAudioBackend>();
    // The volumes were set before this backend existed, so they can only have come from the engine
    // handing them over on installation.
    EXPECT_EQ(rec.musicVolume(), 0.3f);
    EXPECT_EQ(rec.effectsVolume(), 0.0f);
    // At full volume there is nothing to pass on, so a fresh recording starts empty.
    AudioEngine::reset();
    EXPECT_TRUE(audio().emplaceBackend<RecordingAudioBackend>().calls().empty());
}

// The recorder answers two kinds of question: what was ever asked for, from the call log, and what
// is playing now, from the books.
TEST_F(AudioEngineTest, RecordingAnswersWhatWasPlayed) {
    auto& rec = audio().emplaceBackend<RecordingAudioBackend>();
    audio().playMusic("Ph1_Common1.mp3");
    audio().stopMusic();
    audio().playMusic("Ph1_Common2.mp3");
    unsigned pour = audio().playEffect("P1_Lwater pour.mp3", true);
    unsigned tap = audio().playEffect("P1_Ltap button.mp3");
    audio().playEffect("P1_Ltap button.mp3");
    audio().stopEffect(tap);

    EXPECT_EQ(rec.music().file, "Ph1_Common2.mp3");
    EXPECT_FALSE(rec.music().loop);
    // The log keeps both tracks, including the one that was stopped, while music() above knows
    // only the latest.
    EXPECT_EQ(rec.musicPlays(), (std::vector<std::string>{"Ph1_Common1.mp3", "Ph1_Common2.mp3"}));
    EXPECT_TRUE(rec.wasEffectPlayed("P1_Lwater pour.mp3", true));
    // The second argument narrows the question to looped or single plays. The pour was looped, so
    // asking for a single play finds nothing.
    EXPECT_FALSE(rec.wasEffectPlayed("P1_Lwater pour.mp3", false));
    EXPECT_EQ(rec.effectPlays("P1_Ltap button.mp3").size(), 2u);
    EXPECT_FALSE(rec.wasEffectPlayed("rain.mp3"));
    // The second tap's id was not kept, but ids are consecutive, so it is tap + 1. With pour = 1
    // and tap = 2 stopped, ids 1 and 3 are left.
    EXPECT_EQ(rec.playingEffects(), (std::vector<unsigned>{pour, tap + 1}));

    rec.clearCalls();
    EXPECT_TRUE(rec.calls().empty());
    EXPECT_EQ(rec.playingEffects().size(), 2u);  // the books outlive the call log
}

}  // namespace
