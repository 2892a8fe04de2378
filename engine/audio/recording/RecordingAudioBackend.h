// The recording backend: the silent bookkeeping plus every call, in order, for tests.
//
//   auto& rec = AudioEngine::instance().emplaceBackend<RecordingAudioBackend>();
//   ... run the scene ...
//   EXPECT_EQ(rec.music().file, "music.mp3");
//   EXPECT_TRUE(rec.wasEffectPlayed("rain.mp3", /*loop=*/true));
//   EXPECT_EQ(rec.playingEffects(), std::vector<unsigned>{3});
//   EXPECT_EQ(rec.lines().back(), "effect stop id=3");
//
// Calls are recorded as the backend receives them: file names as the game wrote them, ids
// as the facade handed them out, volumes and parameters after clamping.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/silent/SilentAudioBackend.h"

namespace engine {

class RecordingAudioBackend : public SilentAudioBackend {
  public:
    void playMusic(const SoundFile& file, bool loop) override;
    void stopMusic(bool releaseData) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void setMusicVolume(float volume) override;
    void playEffect(unsigned id, const SoundFile& file, const EffectParams& params) override;
    void stopEffect(unsigned id) override;
    void pauseEffect(unsigned id) override;
    void resumeEffect(unsigned id) override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void setEffectsVolume(float volume) override;
    void preloadEffect(const SoundFile& file) override;
    void unloadEffect(const SoundFile& file) override;

    /// Every call so far, oldest first.
    const std::vector<AudioEvent>& calls() const { return calls_; }
    /// The same as trace lines (see describe()).
    std::vector<std::string> lines() const;
    /// Forgets the calls; the bookkeeping (what is playing, volumes) stays.
    void clearCalls() { calls_.clear(); }

    /// The plays of one effect file, oldest first.
    std::vector<AudioEvent> effectPlays(std::string_view file) const;
    bool wasEffectPlayed(std::string_view file) const { return !effectPlays(file).empty(); }
    /// True when some play of `file` had this loop flag.
    bool wasEffectPlayed(std::string_view file, bool loop) const;
    /// The music files played, oldest first (spoken lines included).
    std::vector<std::string> musicPlays() const;

  private:
    std::vector<AudioEvent> calls_;
};

}  // namespace engine
