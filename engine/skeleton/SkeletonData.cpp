/*
 * Stores skin attachments by slot and placeholder, and answers the lookups by name. A Skin keeps
 * one short list per slot, filled by add() and scanned by find(). The SkeletonData lookups walk
 * their vectors from the front, so the first match is returned and the cost grows with the list.
 */
#include "engine/skeleton/SkeletonData.h"

namespace engine {

void Skin::add(int slot, const std::string& placeholder, std::unique_ptr<Attachment> attachment) {
    if (slot < 0) return;
    // Slots may arrive in any order: adding to slot 5 of an empty skin makes six lists, five of
    // them empty.
    if (bySlot_.size() <= static_cast<size_t>(slot)) bySlot_.resize(static_cast<size_t>(slot) + 1);
    for (auto& entry : bySlot_[slot]) {
        if (entry.first == placeholder) {
            // Destroys the attachment held before, so pointers to it from find() end here.
            entry.second = std::move(attachment);
            return;
        }
    }
    bySlot_[slot].emplace_back(placeholder, std::move(attachment));
}

Attachment* Skin::find(int slot, std::string_view placeholder) const {
    if (slot < 0 || static_cast<size_t>(slot) >= bySlot_.size()) return nullptr;
    for (const auto& entry : bySlot_[slot])
        if (entry.first == placeholder) return entry.second.get();
    return nullptr;
}

const std::vector<std::pair<std::string, std::unique_ptr<Attachment>>>& Skin::slotEntries(
    int slot) const {
    // Shared empty list, so that an out-of-range slot can still return a reference that outlives
    // the call.
    static const std::vector<std::pair<std::string, std::unique_ptr<Attachment>>> none;
    if (slot < 0 || static_cast<size_t>(slot) >= bySlot_.size()) return none;
    return bySlot_[slot];
}

int SkeletonData::findBone(std::string_view name) const {
    for (const BoneData& b : bones_)
        if (b.name == name) return b.index;
    return -1;
}

int SkeletonData::findSlot(std::string_view name) const {
    for (const SlotData& s : slots_)
        if (s.name == name) return s.index;
    return -1;
}

const Skin* SkeletonData::findSkin(std::string_view name) const {
    for (const auto& s : skins_)
        if (s->name() == name) return s.get();
    return nullptr;
}

const SkeletonAnimation* SkeletonData::findAnimation(std::string_view name) const {
    for (const auto& a : animations_)
        if (a->name() == name) return a.get();
    return nullptr;
}

const EventData* SkeletonData::findEvent(std::string_view name) const {
    for (const EventData& e : events_)
        if (e.name == name) return &e;
    return nullptr;
}

}  // namespace engine
