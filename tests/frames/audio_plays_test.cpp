// Playing a sound again takes no memory: the facade keeps the file it resolved, the silent
// books keep their table and the names they were given.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/silent/SilentAudioBackend.h"
#include "support/AllocationCounter.h"

using engine::AudioEngine;
using engine::SilentAudioBackend;
using engine::SoundFile;

namespace {

SoundFile sound(const char* name) {
    return {name, name};
}

TEST(AudioPlays, TheSilentBooksTakeNoMemoryForAFileTheyKnow) {
    SilentAudioBackend books;
    const SoundFile file = sound("P1_Lwater pour and something longer.mp3");
    books.playEffect(1, file, {});
    books.playMusic(file, false);
    const uint64_t before = testing_support::allocationCount();
    // Twice round the table: new slots first, then the ones the oldest effects leave.
    for (unsigned id = 2; id < 2 * SilentAudioBackend::kVoices; ++id) {
        books.playEffect(id, file, {});
        books.stopMusic(false);
        books.playMusic(file, true);
    }
    EXPECT_EQ(testing_support::allocationCount() - before, 0u);
}

TEST(AudioPlays, ASoundPlayedBeforeTakesNoMemoryWithoutAnObserver) {
    AudioEngine::reset();
    auto& audio = AudioEngine::instance();
    audio.setResolver([](const std::string& name) { return "/a folder deep down/" + name; });
    const std::string name = "a sound with a long file name.mp3";
    audio.playEffect(name);
    audio.playMusic(name);
    const uint64_t before = testing_support::allocationCount();
    for (int i = 0; i < 100; ++i) {
        audio.stopEffect(audio.playEffect(name));
        audio.playMusic(name);
    }
    EXPECT_EQ(testing_support::allocationCount() - before, 0u);
    AudioEngine::reset();
}

}  // namespace
