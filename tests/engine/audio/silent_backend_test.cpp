// The silent books: a reused table of effects (what the headless program and every game test
// ask of it), and the facade's resolved files, looked up once per name until what the
// resolver looks in changes.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/silent/SilentAudioBackend.h"

using engine::AudioEngine;
using engine::EffectParams;
using engine::SilentAudioBackend;
using engine::SoundFile;

namespace {

// The size of the table of effects. The tests below count relative to it, so they hold if it
// changes.
constexpr size_t kVoices = SilentAudioBackend::kVoices;

// Uses one string as both the game's name and the path, as the books are asked only about names
// here.
SoundFile sound(const char* name) {
    return {name, name};
}

TEST(SilentAudioBackend, EffectsLiveUntilStoppedAndTheirSlotsAreTakenAgain) {
    SilentAudioBackend books;
    // Too long for the buffer inside a std::string, so a slot that is taken again has to replace a
    // heap string with a short one and back.
    const char* longName = "a file name longer than any short string.mp3";
    // The ids run 1 to 3, 4 to 6 and 7 to 9. Each round ends with an empty table, so the later
    // ones show that nothing of an earlier effect, such as its pause, sticks to a slot.
    for (unsigned round = 0; round < 3; ++round) {
        const unsigned first = 1 + round * 3;
        books.playEffect(first, sound(longName), {.loop = true, .gain = 0.5f});
        books.playEffect(first + 1, sound("tap.mp3"), {});
        books.playEffect(first + 2, sound(longName), {.pan = -1});
        books.pauseEffect(first + 1);
        // A paused effect is still listed as playing.
        EXPECT_EQ(books.playingEffects(), (std::vector<unsigned>{first, first + 1, first + 2}));
        ASSERT_NE(books.effect(first), nullptr);
        EXPECT_EQ(books.effect(first)->file, longName);
        EXPECT_EQ(books.effect(first)->params.gain, 0.5f);
        EXPECT_TRUE(books.isEffectPaused(first + 1));
        EXPECT_FALSE(books.isEffectPaused(first + 2));
        books.stopEffect(first + 1);
        books.finishEffect(first + 2);
        EXPECT_FALSE(books.isEffectPlaying(first + 1));
        EXPECT_EQ(books.effect(first + 2), nullptr);
        // Only the loop is left by now, the other two having been stopped and finished, so the
        // empty list below is the work of this call.
        books.unloadEffect(sound(longName));  // stops what plays it
        EXPECT_TRUE(books.playingEffects().empty());
    }
    EXPECT_FALSE(books.isEffectPlaying(0));  // a free slot is no effect
}

TEST(SilentAudioBackend, AFullTableEndsTheOldestEffectPlayedOnce) {
    SilentAudioBackend books;
    books.playEffect(1, sound("rain.mp3"), {.loop = true});
    // The loop holds one slot, which leaves kVoices - 1 for the kVoices + 9 taps. Ten of them must
    // give way, oldest first: ids 2 to 11 end and 12 is the first to survive.
    for (unsigned id = 2; id <= kVoices + 10; ++id)
        books.playEffect(id, sound("tap.mp3"), {});
    // The loop stays; the first ten sounds played once count as ended.
    EXPECT_TRUE(books.isEffectPlaying(1));
    EXPECT_FALSE(books.isEffectPlaying(2));
    EXPECT_FALSE(books.isEffectPlaying(11));
    EXPECT_TRUE(books.isEffectPlaying(12));
    EXPECT_TRUE(books.isEffectPlaying(kVoices + 10));
    EXPECT_EQ(books.playingEffects().size(), kVoices);
}

TEST(SilentAudioBackend, ATableFullOfLoopsDropsTheNewEffect) {
    SilentAudioBackend books;
    for (unsigned id = 1; id <= kVoices; ++id)
        books.playEffect(id, sound("rain.mp3"), {.loop = true});
    // A loop never ends by itself, so none can be counted as finished to make room. The newcomer
    // is dropped and the loops play on.
    books.playEffect(kVoices + 1, sound("tap.mp3"), {});
    EXPECT_FALSE(books.isEffectPlaying(kVoices + 1));
    EXPECT_TRUE(books.isEffectPlaying(1));
    books.stopAllEffects();
    books.playEffect(kVoices + 2, sound("tap.mp3"), {});
    EXPECT_EQ(books.playingEffects(), std::vector<unsigned>{kVoices + 2});
}

// The destructor's body runs before the members go, so the engine lets go of the backend and the
// resolver while the vectors they write to still exist.
class ResolvedFiles : public ::testing::Test {
  protected:
    ResolvedFiles() { AudioEngine::reset(); }
    ~ResolvedFiles() override { AudioEngine::reset(); }

    struct PathLog : SilentAudioBackend {
        std::vector<std::string>* paths;
        explicit PathLog(std::vector<std::string>* p) : paths(p) {}
        void playEffect(unsigned id, const SoundFile& f, const EffectParams& p) override {
            paths->push_back(f.path);
            SilentAudioBackend::playEffect(id, f, p);
        }
    };

    AudioEngine& audio() { return AudioEngine::instance(); }
    std::vector<std::string> paths;
    // The names the resolver was really asked for; a name answered from the kept paths adds
    // nothing here.
    std::vector<std::string> lookups;
    std::string root = "/first/";
    // Stands for the state of the folders the resolver looks in. The engine reads it through the
    // second callback and keeps its paths for as long as the number stays the same.
    uint64_t version = 1;
};

TEST_F(ResolvedFiles, EachNameIsLookedUpOnceUntilTheRootsChange) {
    audio().emplaceBackend<PathLog>(&paths);
    audio().setResolver(
        [this](const std::string& name) {
            lookups.push_back(name);
            return root + name;
        },
        [this] { return version; });
    audio().playEffect("rain.mp3");
    audio().playEffect("rain.mp3");
    audio().playEffect("tap.mp3");
    EXPECT_EQ(lookups, (std::vector<std::string>{"rain.mp3", "tap.mp3"}));

    root = "/second/";  // the same roots as far as the version says: the kept paths stand
    audio().playEffect("rain.mp3");
    ++version;  // new roots: looked up again
    audio().playEffect("rain.mp3");
    audio().playEffect("rain.mp3");
    // Five plays so far made three lookups before the version's effect is counted out: rain and
    // tap once each under version 1, and rain once more under version 2. The change of root alone
    // caused none.
    EXPECT_EQ(lookups, (std::vector<std::string>{"rain.mp3", "tap.mp3", "rain.mp3"}));

    audio().setResolver([](const std::string& name) { return "/third/" + name; });
    audio().playEffect("rain.mp3");  // another resolver starts afresh
    audio().setResolver(nullptr);
    audio().playEffect("rain.mp3");
    // The fourth path still starts with /first/ although root had already changed, because the
    // version had not. The last two show that setting or clearing a resolver drops the kept paths
    // without any version.
    EXPECT_EQ(paths, (std::vector<std::string>{
                         "/first/rain.mp3", "/first/rain.mp3", "/first/tap.mp3", "/first/rain.mp3",
                         "/second/rain.mp3", "/second/rain.mp3", "/third/rain.mp3", "rain.mp3"}));
}

}  // namespace
