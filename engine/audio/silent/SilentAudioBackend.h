// The silent backend: plays nothing, keeps the books.
//
// Headless runs and tests use it. It tracks what a real backend would be playing: the music
// track (file, loop, paused), every effect by id (file, parameters, paused) and both volumes,
// and answers the same questions. Having no clock, it cannot know when a sound would end on
// its own: a sound played once counts as playing until it is stopped, or until a test calls
// finishMusic() / finishEffect() to stand for its end. It reads no files.
//
// The effects are kept in a table of kVoices slots (as many as the SDL backend's mixer
// channels at most), taken once and reused, so that playing an effect takes no memory; file
// names are kept once each. When every slot is taken, the effect played once that started
// first counts as ended (a real one would long have), and a new one takes its slot; when all
// of them loop, the new effect is dropped, as a mixer without a free channel drops it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

class SilentAudioBackend : public AudioBackend {
  public:
    /// Effects kept at once.
    static constexpr size_t kVoices = 256;

    struct Music {
        std::string file;  ///< the game's name; empty when no track plays
        bool loop = false;
        bool paused = false;
    };
    struct Effect {
        std::string_view file;  ///< the game's name, kept by the backend while it lives
        EffectParams params;
        bool paused = false;
    };

    SilentAudioBackend();

    void playMusic(const SoundFile& file, bool loop) override;
    void stopMusic(bool releaseData) override;
    void pauseMusic() override;
    void resumeMusic() override;
    bool isMusicPlaying() const override { return !music_.file.empty(); }
    bool isMusicPaused() const override { return isMusicPlaying() && music_.paused; }
    void setMusicVolume(float volume) override { musicVolume_ = volume; }

    void playEffect(unsigned id, const SoundFile& file, const EffectParams& params) override;
    void stopEffect(unsigned id) override;
    void pauseEffect(unsigned id) override;
    void resumeEffect(unsigned id) override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    bool isEffectPlaying(unsigned id) const override { return effect(id) != nullptr; }
    bool isEffectPaused(unsigned id) const override;
    void setEffectsVolume(float volume) override { effectsVolume_ = volume; }
    void preloadEffect(const SoundFile& file) override;
    void unloadEffect(const SoundFile& file) override;

    // ---- What a test can ask ------------------------------------------------------------
    /// The current track; its file is empty when none plays.
    const Music& music() const { return music_; }
    /// The effect with this id, or null once it has ended (the pointer lives until the next
    /// call that changes the effects).
    const Effect* effect(unsigned id) const;
    /// Ids of the effects still playing (paused ones included), in ascending order.
    std::vector<unsigned> playingEffects() const;
    float musicVolume() const { return musicVolume_; }
    float effectsVolume() const { return effectsVolume_; }
    bool isPreloaded(std::string_view file) const { return preloaded_.count(file) != 0; }

    /// Stands for the natural end of the track (a line played once has been heard).
    void finishMusic() { endMusic(); }
    /// Stands for the natural end of one effect.
    void finishEffect(unsigned id) { endEffect(id); }

  private:
    struct Slot {
        unsigned id = 0;     // 0: free
        uint64_t start = 0;  // order of the plays, to find the oldest
        Effect effect;
    };

    // The books alone (what the overridable calls change, without their being called).
    void endMusic();
    void endEffect(unsigned id);
    Slot* slotOf(unsigned id);
    const Slot* slotOf(unsigned id) const;
    /// A free slot, or the one of the oldest effect played once; null when every slot holds
    /// a looping effect.
    Slot* slotForNewEffect();
    std::string_view keptName(std::string_view name);

    Music music_;
    std::vector<Slot> slots_;                   // reserved up front; grows to kVoices, never moves
    std::set<std::string, std::less<>> names_;  // every effect file named so far
    std::set<std::string, std::less<>> preloaded_;
    uint64_t plays_ = 0;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
};

}  // namespace engine
