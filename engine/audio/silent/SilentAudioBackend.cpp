#include "engine/audio/silent/SilentAudioBackend.h"

#include <map>

namespace engine {

void SilentAudioBackend::playMusic(const SoundFile& file, bool loop) {
    music_ = {.file = file.name, .loop = loop};
}

void SilentAudioBackend::stopMusic(bool) {
    music_ = {};
}

void SilentAudioBackend::pauseMusic() {
    if (isMusicPlaying()) music_.paused = true;
}

void SilentAudioBackend::resumeMusic() {
    music_.paused = false;
}

void SilentAudioBackend::playEffect(unsigned id, const SoundFile& file,
                                    const EffectParams& params) {
    effects_[id] = {.file = file.name, .params = params};
}

void SilentAudioBackend::pauseEffect(unsigned id) {
    if (auto it = effects_.find(id); it != effects_.end()) it->second.paused = true;
}

void SilentAudioBackend::resumeEffect(unsigned id) {
    if (auto it = effects_.find(id); it != effects_.end()) it->second.paused = false;
}

void SilentAudioBackend::pauseAllEffects() {
    for (auto& [id, e] : effects_)
        e.paused = true;
}

void SilentAudioBackend::resumeAllEffects() {
    for (auto& [id, e] : effects_)
        e.paused = false;
}

bool SilentAudioBackend::isEffectPaused(unsigned id) const {
    const Effect* e = effect(id);
    return e && e->paused;
}

void SilentAudioBackend::unloadEffect(const SoundFile& file) {
    preloaded_.erase(file.name);
    // A real backend cannot keep playing data it has freed; neither do the books.
    std::erase_if(effects_, [&](const auto& entry) { return entry.second.file == file.name; });
}

const SilentAudioBackend::Effect* SilentAudioBackend::effect(unsigned id) const {
    auto it = effects_.find(id);
    return it == effects_.end() ? nullptr : &it->second;
}

std::vector<unsigned> SilentAudioBackend::playingEffects() const {
    std::vector<unsigned> ids;
    ids.reserve(effects_.size());
    for (const auto& entry : effects_)
        ids.push_back(entry.first);
    return ids;
}

}  // namespace engine
