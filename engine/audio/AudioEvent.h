// The vocabulary of the audio engine: a sound file, how an effect plays, and the record of
// one audio call (what the facade's observer and the recording backend see).
#pragma once

#include <string>

namespace engine {

/// A sound file as the game named it and as the resolver found it on disk.
struct SoundFile {
    std::string name;  ///< the game's own name ("tap button.mp3"); used in logs and records
    std::string path;  ///< where to read it; empty when the resolver found nothing
};

/// How a sound effect plays. The facade passes values already clamped to their ranges.
struct EffectParams {
    bool loop = false;
    float pitch = 1.0f;  ///< playback rate, > 0 (1 = as recorded)
    float pan = 0.0f;    ///< -1 left .. 0 centre .. 1 right
    float gain = 1.0f;   ///< 0..1, multiplied with the effects volume
};

/// What a call to the audio engine was; the facade's observer and the recording backend
/// both see these.
enum class AudioCall {
    MusicPlay,
    MusicStop,
    MusicPause,
    MusicResume,
    MusicVolume,
    EffectPlay,
    EffectStop,
    EffectPause,
    EffectResume,
    EffectStopAll,
    EffectPauseAll,
    EffectResumeAll,
    EffectVolume,
    EffectPreload,
    EffectUnload,
};

/// One audio call with its arguments. Fields a call does not use keep their defaults.
struct AudioEvent {
    AudioCall call = AudioCall::MusicStop;
    std::string file{};        ///< the game's name for the file (never the resolved path)
    unsigned id = 0;           ///< effect id (play, stop, pause, resume)
    bool loop = false;         ///< music or effect play
    bool releaseData = false;  ///< music stop: the decoded track is freed as well
    float volume = 0.0f;       ///< music or effects volume
    EffectParams params{};     ///< effect play (params.loop mirrors loop)
};

/// The trace line for one call, e.g. `music play "main screen.mp3" loop`,
/// `effect play "tap button.mp3" once id=3`, `effect stop id=3`, `effect stop-all`,
/// `music volume 0.5`. Pitch, pan and gain are appended only when they differ from 1, 0, 1.
std::string describe(const AudioEvent& event);

}  // namespace engine
