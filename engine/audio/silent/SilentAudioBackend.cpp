/*
 * Keeps a record of the sounds a game asks for, without output. Music is a single record, and
 * effects live in a slot table where id 0 marks a free slot. Calls about one effect find its slot
 * by a linear search on the id, while starting a new one may first free a slot by evicting an
 * older effect. Pausing and stopping only change these records, and the queries read them back.
 */
#include "engine/audio/silent/SilentAudioBackend.h"

#include <algorithm>
#include <utility>

namespace engine {

SilentAudioBackend::SilentAudioBackend() {
    // Growth stops at kVoices, so this one reservation keeps the vector from reallocating and
    // moving its slots.
    slots_.reserve(kVoices);
}

// The track's name is copied into the same string each time, so a line does not take new
// memory once a name that long has been kept.
void SilentAudioBackend::playMusic(const SoundFile& file, bool loop) {
    music_.file.assign(file.name);
    music_.loop = loop;
    music_.paused = false;
}

void SilentAudioBackend::stopMusic(bool) {
    endMusic();
}

void SilentAudioBackend::endMusic() {
    music_.file.clear();
    music_.loop = false;
    music_.paused = false;
}

void SilentAudioBackend::pauseMusic() {
    // Without a track the flag stays false, so a pause cannot carry over to later music.
    if (isMusicPlaying()) music_.paused = true;
}

void SilentAudioBackend::resumeMusic() {
    music_.paused = false;
}

// The returned view points into a set node, which stays put as other names are added. Names are
// never erased, not even by unloadEffect, so a slot's view cannot dangle.
std::string_view SilentAudioBackend::keptName(std::string_view name) {
    auto it = names_.find(name);
    if (it == names_.end()) it = names_.emplace(name).first;
    return *it;
}

// With a full table holding starts 5 (looping), 9 and 7 (both played once), the slot with start 7
// is returned.
SilentAudioBackend::Slot* SilentAudioBackend::slotForNewEffect() {
    Slot* oldestOnce = nullptr;
    for (Slot& s : slots_) {
        if (s.id == 0) return &s;
        if (!s.effect.params.loop && (!oldestOnce || s.start < oldestOnce->start)) oldestOnce = &s;
    }
    if (slots_.size() < kVoices) return &slots_.emplace_back();
    return oldestOnce;
}

void SilentAudioBackend::playEffect(unsigned id, const SoundFile& file,
                                    const EffectParams& params) {
    if (id == 0) return;
    Slot* slot = slotOf(id);  // an id played again replaces its effect
    if (!slot) slot = slotForNewEffect();
    // Leaving here means a dropped effect neither advances plays_ nor adds its name.
    if (!slot) return;
    *slot = {
        .id = id, .start = ++plays_, .effect = {.file = keptName(file.name), .params = params}};
}

void SilentAudioBackend::stopEffect(unsigned id) {
    endEffect(id);
}

void SilentAudioBackend::endEffect(unsigned id) {
    if (Slot* s = slotOf(id)) *s = {};
}

void SilentAudioBackend::pauseEffect(unsigned id) {
    if (Slot* s = slotOf(id)) s->effect.paused = true;
}

void SilentAudioBackend::resumeEffect(unsigned id) {
    if (Slot* s = slotOf(id)) s->effect.paused = false;
}

void SilentAudioBackend::stopAllEffects() {
    for (Slot& s : slots_)
        s = {};
}

void SilentAudioBackend::pauseAllEffects() {
    for (Slot& s : slots_)
        if (s.id != 0) s.effect.paused = true;
}

void SilentAudioBackend::resumeAllEffects() {
    for (Slot& s : slots_)
        s.effect.paused = false;
}

bool SilentAudioBackend::isEffectPaused(unsigned id) const {
    const Effect* e = effect(id);
    return e && e->paused;
}

void SilentAudioBackend::preloadEffect(const SoundFile& file) {
    if (!isPreloaded(file.name)) preloaded_.emplace(file.name);
}

void SilentAudioBackend::unloadEffect(const SoundFile& file) {
    if (auto it = preloaded_.find(file.name); it != preloaded_.end()) preloaded_.erase(it);
    // A real backend cannot keep playing data it has freed; neither do the books.
    for (Slot& s : slots_)
        if (s.id != 0 && s.effect.file == file.name) s = {};
}

const SilentAudioBackend::Slot* SilentAudioBackend::slotOf(unsigned id) const {
    // Without this check, id 0 would match the first free slot and report it as a playing effect.
    if (id == 0) return nullptr;  // a free slot's id
    for (const Slot& s : slots_)
        if (s.id == id) return &s;
    return nullptr;
}

SilentAudioBackend::Slot* SilentAudioBackend::slotOf(unsigned id) {
    return const_cast<Slot*>(std::as_const(*this).slotOf(id));
}

const SilentAudioBackend::Effect* SilentAudioBackend::effect(unsigned id) const {
    const Slot* s = slotOf(id);
    return s ? &s->effect : nullptr;
}

std::vector<unsigned> SilentAudioBackend::playingEffects() const {
    std::vector<unsigned> ids;
    for (const Slot& s : slots_)
        if (s.id != 0) ids.push_back(s.id);
    // Slots are reused in any order, so ids 9 and 4 in slots 0 and 1 come out as 4, 9.
    std::sort(ids.begin(), ids.end());
    return ids;
}

}  // namespace engine
