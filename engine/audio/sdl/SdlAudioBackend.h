// Real sound output through SDL2_mixer.
//
//   if (auto sdl = SdlAudioBackend::open()) AudioEngine::instance().setBackend(std::move(sdl));
//
// Music streams from its file (MP3, OGG, WAV: the format is told by the file's content, not
// its extension). Effects are decoded in full on first use (or preloadEffect) and cached per
// resolved path until unloadEffect or the backend goes; each plays on a mixer channel of its
// own, and the channels grow from SdlAudioConfig::voices up to maxVoices when many effects
// overlap.
//
// Bad input: a file that is missing or cannot be decoded is logged once by name with the
// reason ("audio" tag) and plays nothing; its effect id stays valid and simply reports "not
// playing". The file is not tried again while the backend lives (an effect file, until
// unloadEffect names it).
//
// Pitch: SDL_mixer cannot change a sound's rate, so effects always play at their recorded
// pitch; a request for another pitch is noted once in the log. Pan uses the mixer's
// left/right levels (centre plays both sides at full level), gain scales the channel volume
// together with the effects volume.
//
// Pause: the backend keeps which effects it paused itself (the mixer's own mark is a tick
// count that reads as "not paused" in SDL's first millisecond), and makes sure the mixer
// really holds them.
//
// Only one SdlAudioBackend may be open at a time (the mixer is process-wide): destroy the old
// one before opening a new one (AudioEngine::setBackend(nullptr) does), and before SDL_Quit.
// Without a sound card, run with SDL_AUDIODRIVER=dummy: the mixer then runs in real time
// without any output.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/base/Log.h"

namespace engine {

struct SdlAudioConfig {
    int frequency = 44100;  ///< output rate, Hz
    int channels = 2;       ///< output channels (stereo)
    int chunkSize = 1024;   ///< samples per mixing buffer: smaller is quicker, costlier
    int voices = 16;        ///< mixer channels to start with
    int maxVoices = 256;    ///< effects beyond this many at once are dropped (logged once)
};

class SdlAudioBackend final : public AudioBackend {
  public:
    /// Opens the audio device; null (with the reason logged) when SDL cannot, or when
    /// another SdlAudioBackend is still open.
    static std::unique_ptr<SdlAudioBackend> open(const SdlAudioConfig& config = {});
    /// The same without logging, for a thread other than the game's (DeferredAudioBackend):
    /// the lines open() would log are added to `log`.
    using OpenLog = std::vector<std::pair<LogLevel, std::string>>;
    static std::unique_ptr<SdlAudioBackend> openQuietly(const SdlAudioConfig& config, OpenLog& log);
    /// A DeferredAudioBackend that opens the device with openQuietly on its own thread.
    static std::unique_ptr<AudioBackend> openInBackground(const SdlAudioConfig& config = {});
    /// Stops every sound, frees every decoded file and closes the device.
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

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

    /// Decoded effect files held in the cache.
    size_t cachedEffectCount() const;
    /// Mixer channels allocated so far.
    int voiceCount() const;
    /// The mixer level (0..128) of a playing effect, or -1 when it is not playing.
    int effectLevel(unsigned id) const;
    /// The mixer level (0..128) of the music.
    int musicLevel() const;

  private:
    struct State;
    explicit SdlAudioBackend(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

}  // namespace engine
