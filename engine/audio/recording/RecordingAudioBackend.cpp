/*
 * Keeps a log of audio calls on top of the silent bookkeeping. Each override appends one event to
 * calls_ and then runs the base version, so the playing state stays in step with the log. The
 * queries at the end only read calls_, which means that clearing it also resets what they report,
 * while the playing state is untouched.
 */
#include "engine/audio/recording/RecordingAudioBackend.h"

namespace engine {

void RecordingAudioBackend::playMusic(const SoundFile& file, bool loop) {
    // Only the game's name is stored, not the resolved path, so expectations do not depend on
    // where files lie. Fields left out of the braces take AudioEvent's defaults.
    calls_.push_back({.call = AudioCall::MusicPlay, .file = file.name, .loop = loop});
    SilentAudioBackend::playMusic(file, loop);
}

void RecordingAudioBackend::stopMusic(bool releaseData) {
    calls_.push_back({.call = AudioCall::MusicStop, .releaseData = releaseData});
    SilentAudioBackend::stopMusic(releaseData);
}

void RecordingAudioBackend::pauseMusic() {
    calls_.push_back({.call = AudioCall::MusicPause});
    SilentAudioBackend::pauseMusic();
}

void RecordingAudioBackend::resumeMusic() {
    calls_.push_back({.call = AudioCall::MusicResume});
    SilentAudioBackend::resumeMusic();
}

void RecordingAudioBackend::setMusicVolume(float volume) {
    calls_.push_back({.call = AudioCall::MusicVolume, .volume = volume});
    SilentAudioBackend::setMusicVolume(volume);
}

void RecordingAudioBackend::playEffect(unsigned id, const SoundFile& file,
                                       const EffectParams& params) {
    // The loop flag is stored twice: describe() and wasEffectPlayed() read the event's own loop,
    // while params keeps the full set as received.
    calls_.push_back({.call = AudioCall::EffectPlay,
                      .file = file.name,
                      .id = id,
                      .loop = params.loop,
                      .params = params});
    SilentAudioBackend::playEffect(id, file, params);
}

void RecordingAudioBackend::stopEffect(unsigned id) {
    // The id is not checked, so stopping the same effect twice leaves two records.
    calls_.push_back({.call = AudioCall::EffectStop, .id = id});
    SilentAudioBackend::stopEffect(id);
}

void RecordingAudioBackend::pauseEffect(unsigned id) {
    calls_.push_back({.call = AudioCall::EffectPause, .id = id});
    SilentAudioBackend::pauseEffect(id);
}

void RecordingAudioBackend::resumeEffect(unsigned id) {
    calls_.push_back({.call = AudioCall::EffectResume, .id = id});
    SilentAudioBackend::resumeEffect(id);
}

void RecordingAudioBackend::stopAllEffects() {
    // One record for the whole call, however many effects it touches; their ids are not listed.
    calls_.push_back({.call = AudioCall::EffectStopAll});
    SilentAudioBackend::stopAllEffects();
}

void RecordingAudioBackend::pauseAllEffects() {
    calls_.push_back({.call = AudioCall::EffectPauseAll});
    SilentAudioBackend::pauseAllEffects();
}

void RecordingAudioBackend::resumeAllEffects() {
    calls_.push_back({.call = AudioCall::EffectResumeAll});
    SilentAudioBackend::resumeAllEffects();
}

void RecordingAudioBackend::setEffectsVolume(float volume) {
    calls_.push_back({.call = AudioCall::EffectVolume, .volume = volume});
    SilentAudioBackend::setEffectsVolume(volume);
}

void RecordingAudioBackend::preloadEffect(const SoundFile& file) {
    calls_.push_back({.call = AudioCall::EffectPreload, .file = file.name});
    SilentAudioBackend::preloadEffect(file);
}

void RecordingAudioBackend::unloadEffect(const SoundFile& file) {
    calls_.push_back({.call = AudioCall::EffectUnload, .file = file.name});
    SilentAudioBackend::unloadEffect(file);
}

std::vector<std::string> RecordingAudioBackend::lines() const {
    std::vector<std::string> out;
    out.reserve(calls_.size());
    for (const AudioEvent& e : calls_)
        out.push_back(describe(e));
    return out;
}

// Matches the exact name the game used. The events are copies, so they stay usable after more
// calls are recorded or the log is cleared.
std::vector<AudioEvent> RecordingAudioBackend::effectPlays(std::string_view file) const {
    std::vector<AudioEvent> out;
    for (const AudioEvent& e : calls_)
        if (e.call == AudioCall::EffectPlay && e.file == file) out.push_back(e);
    return out;
}

// Looks at every play, not just the last: a file played once and later looped answers true for
// both flags. A file never played gives false for either.
bool RecordingAudioBackend::wasEffectPlayed(std::string_view file, bool loop) const {
    for (const AudioEvent& e : effectPlays(file))
        if (e.loop == loop) return true;
    return false;
}

// Repeats are kept, so the same track started twice appears twice, and a later stop removes
// nothing.
std::vector<std::string> RecordingAudioBackend::musicPlays() const {
    std::vector<std::string> out;
    for (const AudioEvent& e : calls_)
        if (e.call == AudioCall::MusicPlay) out.push_back(e.file);
    return out;
}

}  // namespace engine
