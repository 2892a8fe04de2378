// DeferredAudioBackend: a backend whose device opens on a thread of its own, so that starting
// the audio never holds up the first frame (opening a device can wait on the system's sound
// server, or on its hot-plug thread when there is no device at all).
//
//   setup.audio = std::make_unique<DeferredAudioBackend>([] { return openMyDevice(); });
//
// Until the device is open every call keeps the silent books (SilentAudioBackend): ids,
// playing state and volumes answer as they would, nothing is heard. The first call after the
// opener has finished takes the device over, on the game's thread: the music that should be
// playing then starts there (from its beginning, paused if it was paused), both volumes are
// applied; effects played before that were never heard and now count as finished. When the
// opener gives no backend the books stay silent for the whole run. The facade above sees the
// same calls either way, so a trace of the game's sounds does not change.
//
// The opener runs on the worker thread and must not log (the log belongs to the game's
// thread): it returns its lines instead, and they are logged when the device is taken over.
#pragma once

#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/silent/SilentAudioBackend.h"
#include "engine/base/Log.h"

namespace engine {

class DeferredAudioBackend final : public AudioBackend {
  public:
    struct Opened {
        std::unique_ptr<AudioBackend> backend;  ///< null: no device
        std::vector<std::pair<LogLevel, std::string>> log;
    };
    using Opener = std::function<Opened()>;

    /// Starts `opener` on a thread of its own.
    explicit DeferredAudioBackend(Opener opener);
    /// Waits for the opener if it is still at work, then closes whatever it opened.
    ~DeferredAudioBackend() override;
    DeferredAudioBackend(const DeferredAudioBackend&) = delete;
    DeferredAudioBackend& operator=(const DeferredAudioBackend&) = delete;

    /// Whether the device has been taken over (false while opening, and for good without one).
    bool isOpen() const;
    /// Blocks until the opener is done and takes its device over (tests, and a program that
    /// must have its sound before it goes on).
    void waitUntilOpen();

    void playMusic(const SoundFile& file, bool loop) override;
    void stopMusic(bool releaseData) override;
    void pauseMusic() override;
    void resumeMusic() override;
    bool isMusicPlaying() const override;
    bool isMusicPaused() const override;
    void setMusicVolume(float volume) override;

    void playEffect(unsigned id, const SoundFile& file, const EffectParams& params) override;
    void stopEffect(unsigned id) override;
    void pauseEffect(unsigned id) override;
    void resumeEffect(unsigned id) override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    bool isEffectPlaying(unsigned id) const override;
    bool isEffectPaused(unsigned id) const override;
    void setEffectsVolume(float volume) override;
    void preloadEffect(const SoundFile& file) override;
    void unloadEffect(const SoundFile& file) override;

  private:
    /// The backend calls go to now: the device once taken over, else the silent books.
    AudioBackend& current() const;
    /// Takes the device over when the opener has finished (never waits).
    void poll() const;
    void adopt(Opened opened) const;

    mutable std::future<Opened> opening_;
    mutable std::unique_ptr<AudioBackend> device_;
    mutable SilentAudioBackend silent_;
    // What the device must be told when it is taken over.
    SoundFile music_;  // copied into the same strings each time: a line takes no new memory
    bool hasMusic_ = false, musicLoop_ = false;
    float musicVolume_ = 1, effectsVolume_ = 1;
};

}  // namespace engine
