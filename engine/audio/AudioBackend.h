// The interface every audio backend implements.
//
// The game never talks to a backend: it calls the AudioEngine facade, which resolves file
// names, hands out effect ids, clamps volumes and forwards each call here. A backend only
// makes (or pretends to make) the sound:
//   - sdl/        SDL2_mixer: real output (MP3, OGG, WAV), decoded effects cached per file;
//   - silent/     no output, but the same bookkeeping (ids, playing state, volumes);
//   - recording/  the silent bookkeeping plus every call in order, for tests.
// All calls happen on the game's main thread; backends need no locking of their own beyond
// what their library asks for.
#pragma once

#include "engine/audio/AudioEvent.h"

namespace engine {

/// A backend starts with nothing playing and both volumes at 1.
class AudioBackend {
  public:
    virtual ~AudioBackend() = default;

    // ---- Background music: one track at a time ------------------------------------------
    /// Stops any track and starts `file` from its beginning (looping forever when `loop`).
    virtual void playMusic(const SoundFile& file, bool loop) = 0;
    /// Stops the track; with releaseData the decoded track is freed too.
    virtual void stopMusic(bool releaseData) = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    /// True from play until the track ends or is stopped; a paused track counts as playing.
    virtual bool isMusicPlaying() const = 0;
    virtual bool isMusicPaused() const = 0;
    /// 0..1; applies to the current track and to every later one.
    virtual void setMusicVolume(float volume) = 0;

    // ---- Sound effects, named by the id the facade gave them ----------------------------
    virtual void playEffect(unsigned id, const SoundFile& file, const EffectParams& params) = 0;
    /// Unknown or finished ids (0 among them) are ignored by every call taking an id.
    virtual void stopEffect(unsigned id) = 0;
    virtual void pauseEffect(unsigned id) = 0;
    virtual void resumeEffect(unsigned id) = 0;
    virtual void stopAllEffects() = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    /// True from play until the effect ends or is stopped; a paused effect counts as playing.
    virtual bool isEffectPlaying(unsigned id) const = 0;
    virtual bool isEffectPaused(unsigned id) const = 0;
    /// 0..1; applies to the effects playing now and to every later one.
    virtual void setEffectsVolume(float volume) = 0;
    /// Decodes the file ahead of its first play.
    virtual void preloadEffect(const SoundFile& file) = 0;
    /// Frees the decoded file; effects still playing it stop first.
    virtual void unloadEffect(const SoundFile& file) = 0;
};

}  // namespace engine
