/*
 * Gives the game one place to ask for sounds and forwards each request to a replaceable backend.
 * Calls clean up their numbers, turn the file name into a SoundFile through a cached resolver,
 * call the backend and then tell the observer, which therefore hears of a request after the
 * backend has had it. Volumes and the id counter live here and not in the backend, so they outlast
 * a change of backend.
 */
#include "engine/audio/AudioEngine.h"

#include <cmath>

#include "engine/audio/silent/SilentAudioBackend.h"

namespace engine {
namespace {

// Holds the one shared engine. instance fills it on first use and reset empties it, after which
// references from earlier instance calls dangle.
std::unique_ptr<AudioEngine>& slot() {
    static std::unique_ptr<AudioEngine> engine;
    return engine;
}

// NaN would slip through both comparisons, so it gets an explicit fallback.
float clampTo(float v, float lo, float hi, float fallback) {
    if (std::isnan(v)) return fallback;
    return v < lo ? lo : (v > hi ? hi : v);
}
// Volumes and gains that are NaN become 0, which is silence.
float unit(float v) {
    return clampTo(v, 0.0f, 1.0f, 0.0f);
}

}  // namespace

AudioEngine& AudioEngine::instance() {
    auto& engine = slot();
    if (!engine) engine = std::make_unique<AudioEngine>();
    return *engine;
}

void AudioEngine::reset() {
    slot().reset();
}

AudioEngine::AudioEngine() : backend_(std::make_unique<SilentAudioBackend>()) {}
AudioEngine::~AudioEngine() = default;

void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) {
    backend_.reset();  // the old one lets go of its device before a new one may open it
    // A null backend means the silent one, so the other methods can use backend_ without a check.
    backend_ = backend ? std::move(backend) : std::make_unique<SilentAudioBackend>();
    // A backend starts at full volume; only a lowered volume needs passing on.
    if (musicVolume_ != 1.0f) backend_->setMusicVolume(musicVolume_);
    if (effectsVolume_ != 1.0f) backend_->setEffectsVolume(effectsVolume_);
}

void AudioEngine::setResolver(Resolver resolver, ResolverVersion version) {
    resolver_ = std::move(resolver);
    resolverVersion_ = std::move(version);
    // Asks the member, as the parameter has just been moved from. Noting the version now spares
    // the next resolve a needless clearing; the cache itself must go because its paths came from
    // the old resolver.
    resolvedVersion_ = resolverVersion_ ? resolverVersion_() : 0;
    resolved_.clear();
}
void AudioEngine::setObserver(Observer observer) {
    observer_ = std::move(observer);
}

// The result refers into the cache, so it must not be kept past the current call: a later resolve
// may clear the cache when the version has changed.
const SoundFile& AudioEngine::resolve(std::string_view name) {
    if (resolverVersion_) {
        if (const uint64_t version = resolverVersion_(); version != resolvedVersion_) {
            resolved_.clear();
            resolvedVersion_ = version;
        }
    }
    if (auto it = resolved_.find(name); it != resolved_.end()) return it->second;
    std::string key(name);
    // Without a resolver the name itself serves as the path. Whatever the resolver returns is
    // cached too, so it is asked once per name and version.
    std::string path = resolver_ ? resolver_(key) : key;
    SoundFile file{key, std::move(path)};
    return resolved_.emplace(std::move(key), std::move(file)).first->second;
}

void AudioEngine::notify(const AudioEvent& event) const {
    if (observer_) observer_(event);
}

unsigned AudioEngine::nextId() {
    // Ids keep counting across backends, so an id from the old backend does not soon name a new
    // effect.
    if (++lastId_ == 0) lastId_ = 1;  // 0 is "no sound"; wrapping takes 2^32 plays
    return lastId_;
}

// ---- Music -----------------------------------------------------------------------------

void AudioEngine::playMusic(std::string_view file, bool loop) {
    backend_->playMusic(resolve(file), loop);
    // The check is repeated outside notify to avoid copying the file name into an event nobody
    // receives. Events without a string skip it.
    if (observer_) notify({.call = AudioCall::MusicPlay, .file = std::string(file), .loop = loop});
}

void AudioEngine::stopMusic(bool releaseData) {
    backend_->stopMusic(releaseData);
    notify({.call = AudioCall::MusicStop, .releaseData = releaseData});
}

void AudioEngine::pauseMusic() {
    backend_->pauseMusic();
    notify({.call = AudioCall::MusicPause});
}

void AudioEngine::resumeMusic() {
    backend_->resumeMusic();
    notify({.call = AudioCall::MusicResume});
}

void AudioEngine::setMusicVolume(float volume) {
    // The limited value is stored, as setBackend passes it to the next backend.
    musicVolume_ = unit(volume);
    backend_->setMusicVolume(musicVolume_);
    notify({.call = AudioCall::MusicVolume, .volume = musicVolume_});
}

// ---- Effects ---------------------------------------------------------------------------

unsigned AudioEngine::playEffect(std::string_view file, bool loop, float pitch, float pan,
                                 float gain) {
    // A pitch that is zero, negative, infinite or NaN falls back to 1. A pan of -3 becomes -1, and
    // a gain of 1.5 becomes 1. The event carries these corrected values too.
    EffectParams params{
        .loop = loop,
        .pitch = std::isfinite(pitch) && pitch > 0 ? pitch : 1.0f,
        .pan = clampTo(pan, -1.0f, 1.0f, 0.0f),
        .gain = unit(gain),
    };
    unsigned id = nextId();
    backend_->playEffect(id, resolve(file), params);
    if (observer_) {
        notify({.call = AudioCall::EffectPlay,
                .file = std::string(file),
                .id = id,
                .loop = loop,
                .params = params});
    }
    // The id is returned whether or not the backend could play the file, since playEffect there
    // reports nothing.
    return id;
}

void AudioEngine::stopEffect(unsigned id) {
    backend_->stopEffect(id);
    notify({.call = AudioCall::EffectStop, .id = id});
}

void AudioEngine::pauseEffect(unsigned id) {
    backend_->pauseEffect(id);
    notify({.call = AudioCall::EffectPause, .id = id});
}

void AudioEngine::resumeEffect(unsigned id) {
    backend_->resumeEffect(id);
    notify({.call = AudioCall::EffectResume, .id = id});
}

void AudioEngine::stopAllEffects() {
    backend_->stopAllEffects();
    notify({.call = AudioCall::EffectStopAll});
}

void AudioEngine::pauseAllEffects() {
    backend_->pauseAllEffects();
    notify({.call = AudioCall::EffectPauseAll});
}

void AudioEngine::resumeAllEffects() {
    backend_->resumeAllEffects();
    notify({.call = AudioCall::EffectResumeAll});
}

void AudioEngine::setEffectsVolume(float volume) {
    effectsVolume_ = unit(volume);
    backend_->setEffectsVolume(effectsVolume_);
    notify({.call = AudioCall::EffectVolume, .volume = effectsVolume_});
}

void AudioEngine::preloadEffect(std::string_view file) {
    // The backend gets the resolved file, while the observer sees the name as the caller wrote it.
    backend_->preloadEffect(resolve(file));
    if (observer_) notify({.call = AudioCall::EffectPreload, .file = std::string(file)});
}

void AudioEngine::unloadEffect(std::string_view file) {
    backend_->unloadEffect(resolve(file));
    if (observer_) notify({.call = AudioCall::EffectUnload, .file = std::string(file)});
}

}  // namespace engine
