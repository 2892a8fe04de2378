// The silent backend: plays nothing, keeps the books.
//
// Headless runs and tests use it. It tracks what a real backend would be playing: the music
// track (file, loop, paused), every effect by id (file, parameters, paused) and both volumes,
// and answers the same questions. Having no clock, it cannot know when a sound would end on
// its own: a sound played once counts as playing until it is stopped, or until a test calls
// finishMusic() / finishEffect() to stand for its end. It reads no files.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

class SilentAudioBackend : public AudioBackend {
  public:
    struct Music {
        std::string file;  ///< the game's name; empty when no track plays
        bool loop = false;
        bool paused = false;
    };
    struct Effect {
        std::string file;
        EffectParams params;
        bool paused = false;
    };

    void playMusic(const SoundFile& file, bool loop) override;
    void stopMusic(bool releaseData) override;
    void pauseMusic() override;
    void resumeMusic() override;
    bool isMusicPlaying() const override { return !music_.file.empty(); }
    bool isMusicPaused() const override { return isMusicPlaying() && music_.paused; }
    void setMusicVolume(float volume) override { musicVolume_ = volume; }

    void playEffect(unsigned id, const SoundFile& file, const EffectParams& params) override;
    void stopEffect(unsigned id) override { effects_.erase(id); }
    void pauseEffect(unsigned id) override;
    void resumeEffect(unsigned id) override;
    void stopAllEffects() override { effects_.clear(); }
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    bool isEffectPlaying(unsigned id) const override { return effects_.count(id) != 0; }
    bool isEffectPaused(unsigned id) const override;
    void setEffectsVolume(float volume) override { effectsVolume_ = volume; }
    void preloadEffect(const SoundFile& file) override { preloaded_.insert(file.name); }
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
    bool isPreloaded(const std::string& file) const { return preloaded_.count(file) != 0; }

    /// Stands for the natural end of the track (a line played once has been heard).
    void finishMusic() { music_ = {}; }
    /// Stands for the natural end of one effect.
    void finishEffect(unsigned id) { effects_.erase(id); }

  private:
    Music music_;
    std::map<unsigned, Effect> effects_;
    std::set<std::string> preloaded_;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
};

}  // namespace engine
