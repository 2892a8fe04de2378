// The audio engine the game calls: background music and sound effects.
//
// Usage:
//   auto& audio = AudioEngine::instance();
//   audio.playMusic("main screen.mp3", true);         // one track at a time
//   unsigned id = audio.playEffect("rain.mp3", true);  // loop, pitch 1, pan 0, gain 1
//   audio.stopEffect(id);
//
// Spoken lines use the music channel, so a new line cuts the one before. Effects are named
// by the id playEffect returns: ids start at 1 and never repeat within a run, and 0 means
// "no sound" (stopping 0 does nothing). Every play returns a fresh id, even when the file
// is missing and nothing is heard, so a run hands out the same ids whatever the backend.
//
// The facade owns one backend (silent until another is set): SdlAudioBackend for real
// output, SilentAudioBackend for headless runs, RecordingAudioBackend in tests. File names
// go through a resolver (identity by default) before they reach the backend, once per name:
// what it found is kept until another resolver is set, or until the resolver's version says
// that what it looks in has changed. The observer sees every call with the game's own names,
// for the desktop edition's trace. A play takes no memory once its file has been named.
// Volumes and gains are clamped to 0..1 (NaN counts as 0), pan to -1..1, and a pitch that
// is not a positive number becomes 1.
// Main thread only. Tests call AudioEngine::reset() to start from a fresh engine.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "engine/audio/AudioBackend.h"

namespace engine {

class AudioEngine {
  public:
    using Resolver = std::function<std::string(const std::string&)>;
    using Observer = std::function<void(const AudioEvent&)>;
    /// A number that changes whenever the resolver would answer differently (new search paths).
    using ResolverVersion = std::function<uint64_t()>;

    /// The process-wide engine, made on first use with the silent backend.
    static AudioEngine& instance();
    /// Destroys the engine (and its backend); the next instance() is a fresh one whose ids
    /// start at 1 again.
    static void reset();

    AudioEngine();
    ~AudioEngine();
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    /// Replaces the backend (null means silent). The old one is destroyed first, so what it
    /// was playing stops; the current volumes carry over to the new one, ids keep counting.
    void setBackend(std::unique_ptr<AudioBackend> backend);
    /// Builds a backend in place and returns it; the reference lives until the backend is
    /// replaced or the engine reset.
    template <class B, class... Args>
    B& emplaceBackend(Args&&... args) {
        auto backend = std::make_unique<B>(std::forward<Args>(args)...);
        B& ref = *backend;
        setBackend(std::move(backend));
        return ref;
    }
    AudioBackend& backend() { return *backend_; }

    /// Maps the game's file names to paths; null restores the identity. A resolver that
    /// returns an empty path means "not found": the backend logs it and plays nothing. Each
    /// name is resolved once; `version`, when given, is asked at every play, and when its
    /// answer changes the names are resolved again.
    void setResolver(Resolver resolver, ResolverVersion version = nullptr);
    /// Called after every call, in order; null removes it.
    void setObserver(Observer observer);

    // ---- Background music --------------------------------------------------------------
    /// Stops the current track and plays `file` from its start; loops forever when `loop`.
    void playMusic(std::string_view file, bool loop = false);
    /// Stops the track; releaseData also frees its decoded data.
    void stopMusic(bool releaseData = false);
    void pauseMusic();
    void resumeMusic();
    /// True while a track plays or is paused (see AudioBackend).
    bool isMusicPlaying() const { return backend_->isMusicPlaying(); }
    bool isMusicPaused() const { return backend_->isMusicPaused(); }
    void setMusicVolume(float volume);
    float getMusicVolume() const { return musicVolume_; }

    // ---- Sound effects -----------------------------------------------------------------
    /// Plays `file` and returns its id (never 0).
    unsigned playEffect(std::string_view file, bool loop = false, float pitch = 1.0f,
                        float pan = 0.0f, float gain = 1.0f);
    void stopEffect(unsigned id);
    void pauseEffect(unsigned id);
    void resumeEffect(unsigned id);
    void stopAllEffects();
    void pauseAllEffects();
    void resumeAllEffects();
    bool isEffectPlaying(unsigned id) const { return backend_->isEffectPlaying(id); }
    bool isEffectPaused(unsigned id) const { return backend_->isEffectPaused(id); }
    void setEffectsVolume(float volume);
    float getEffectsVolume() const { return effectsVolume_; }
    void preloadEffect(std::string_view file);
    void unloadEffect(std::string_view file);

  private:
    /// The file kept for `name` (looked up on its first use); lives until the next resolve.
    const SoundFile& resolve(std::string_view name);
    void notify(const AudioEvent& event) const;
    unsigned nextId();

    std::unique_ptr<AudioBackend> backend_;
    Resolver resolver_;
    ResolverVersion resolverVersion_;
    uint64_t resolvedVersion_ = 0;
    std::map<std::string, SoundFile, std::less<>> resolved_;  // by the game's name
    Observer observer_;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
    unsigned lastId_ = 0;
};

}  // namespace engine
