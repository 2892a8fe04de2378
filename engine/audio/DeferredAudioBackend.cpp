/*
 * Forwards each audio call to a device that opens on another thread, or to silent books until
 * then. The path is the same throughout: current() polls the future, adopts a finished device, and
 * returns the target for that one call. The last music and both volumes are kept here as well,
 * because adopt() must replay them on the new device. They are written before current() is called,
 * since that very call may do the adopting.
 */
#include "engine/audio/DeferredAudioBackend.h"

#include <chrono>
#include <utility>

namespace engine {
namespace {
constexpr const char* kTag = "audio";
}  // namespace

// The explicit async policy matters: a deferred task would never report ready to the zero wait in
// poll(), so the device would never be taken over.
DeferredAudioBackend::DeferredAudioBackend(Opener opener)
    : opening_(std::async(std::launch::async, std::move(opener))) {}

// If nothing was adopted, get() waits and its discarded result closes the device at once. After
// adoption the future is no longer valid and device_ holds the only owner.
DeferredAudioBackend::~DeferredAudioBackend() {
    // The opener's device is closed here, on the game's thread, like any other backend's.
    if (opening_.valid()) opening_.get();
    device_.reset();
}

bool DeferredAudioBackend::isOpen() const {
    poll();
    return device_ != nullptr;
}

void DeferredAudioBackend::waitUntilOpen() {
    if (opening_.valid()) adopt(opening_.get());
}

// Const because queries such as isMusicPlaying() can also trigger the takeover, hence the mutable
// members. get() leaves the future invalid, so adoption happens at most once.
void DeferredAudioBackend::poll() const {
    if (opening_.valid() && opening_.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
        adopt(opening_.get());
}

void DeferredAudioBackend::adopt(Opened opened) const {
    // Logged before the null check below, so the reasons for a failed opening still reach the log.
    for (const auto& [level, line] : opened.log) {
        if (level == LogLevel::Error)
            logError(kTag, "%s", line.c_str());
        else if (level == LogLevel::Warning)
            logWarning(kTag, "%s", line.c_str());
        else
            logInfo(kTag, "%s", line.c_str());
    }
    if (!opened.backend) return;
    device_ = std::move(opened.backend);
    // Volumes go first so that the music starts at its proper level: with 0.3 set while opening,
    // no moment plays at the device's own default.
    device_->setMusicVolume(musicVolume_);
    device_->setEffectsVolume(effectsVolume_);
    if (hasMusic_ && silent_.isMusicPlaying()) {
        device_->playMusic(music_, musicLoop_);
        if (silent_.isMusicPaused()) device_->pauseMusic();
    }
}

AudioBackend& DeferredAudioBackend::current() const {
    poll();
    if (device_) return *device_;
    return silent_;
}

void DeferredAudioBackend::playMusic(const SoundFile& file, bool loop) {
    music_.name.assign(file.name);
    music_.path.assign(file.path);
    hasMusic_ = true;
    musicLoop_ = loop;
    current().playMusic(file, loop);
}
void DeferredAudioBackend::stopMusic(bool releaseData) {
    // Cleared first: if current() adopts the device now, the silent books still show the track as
    // playing, and adopt() would start it only for it to be stopped.
    hasMusic_ = false;
    current().stopMusic(releaseData);
}
void DeferredAudioBackend::pauseMusic() {
    current().pauseMusic();
}
void DeferredAudioBackend::resumeMusic() {
    current().resumeMusic();
}
bool DeferredAudioBackend::isMusicPlaying() const {
    return current().isMusicPlaying();
}
bool DeferredAudioBackend::isMusicPaused() const {
    return current().isMusicPaused();
}
void DeferredAudioBackend::setMusicVolume(float volume) {
    musicVolume_ = volume;
    current().setMusicVolume(volume);
}

void DeferredAudioBackend::playEffect(unsigned id, const SoundFile& file,
                                      const EffectParams& params) {
    current().playEffect(id, file, params);
}
void DeferredAudioBackend::stopEffect(unsigned id) {
    current().stopEffect(id);
}
void DeferredAudioBackend::pauseEffect(unsigned id) {
    current().pauseEffect(id);
}
void DeferredAudioBackend::resumeEffect(unsigned id) {
    current().resumeEffect(id);
}
void DeferredAudioBackend::stopAllEffects() {
    current().stopAllEffects();
}
void DeferredAudioBackend::pauseAllEffects() {
    current().pauseAllEffects();
}
void DeferredAudioBackend::resumeAllEffects() {
    current().resumeAllEffects();
}
bool DeferredAudioBackend::isEffectPlaying(unsigned id) const {
    return current().isEffectPlaying(id);
}
bool DeferredAudioBackend::isEffectPaused(unsigned id) const {
    return current().isEffectPaused(id);
}
void DeferredAudioBackend::setEffectsVolume(float volume) {
    effectsVolume_ = volume;
    current().setEffectsVolume(volume);
}
void DeferredAudioBackend::preloadEffect(const SoundFile& file) {
    // Preloads sent to the silent books are not repeated by adopt().
    current().preloadEffect(file);
}
void DeferredAudioBackend::unloadEffect(const SoundFile& file) {
    current().unloadEffect(file);
}

}  // namespace engine
