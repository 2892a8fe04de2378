/*
 * Finds slots by name or by walking the indexes and changes them in place through one shared
 * hiding step; a null skeleton turns each call into a no-op.
 */
#include "game/toolkit/SlotHelpers.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/skeleton/SkeletonNode.h"

using engine::logLine;
using engine::Slot;

namespace {

void hide(Slot& slot) {
    // The colour is read and written back whole, so red, green and blue keep their values.
    engine::Color4F color = slot.getColor();
    color.a = 0;
    slot.setColor(color);
}

}  // namespace

void HideSlot(engine::SkeletonNode* skeleton, std::string_view name) {
    if (!skeleton) return;
    if (Slot* slot = skeleton->findSlot(name)) hide(*slot);
}

void HideSlotSubStr(engine::SkeletonNode* skeleton, std::string_view part) {
    if (!skeleton) return;
    // A view need not end in a zero, which %s relies on, hence the copy.
    const std::string wanted(part);
    for (size_t i = 0; i < skeleton->getSlotCount(); ++i) {
        Slot* slot = skeleton->getSlot(i);
        logLine("Slot %s", slot->getName().c_str());
        logLine("Str %s", wanted.c_str());
        // Case matters here, and an empty part matches at position 0 of every name.
        if (slot->getName().find(wanted) == std::string::npos) continue;
        hide(*slot);
        logLine("Hidden %d", static_cast<int>(i));
    }
}

void PrintAllAnimation(engine::SkeletonNode* skeleton) {
    if (!skeleton) return;
    for (const auto& [name, duration] : skeleton->getAnimationList())
        logLine("%s,%f", name.c_str(), static_cast<double>(duration));
}

void PrintAllSlots(engine::SkeletonNode* skeleton) {
    if (!skeleton) return;
    for (size_t i = 0; i < skeleton->getSlotCount(); ++i)
        logLine("%s", skeleton->getSlot(i)->getName().c_str());
}
