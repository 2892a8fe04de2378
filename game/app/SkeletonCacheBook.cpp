/*
 * Pairs flags and counters that persist in the store with a slot table that lives only in memory,
 * to decide whether a skeleton file can be reused. Launch clears the flags listed by the last run;
 * after that each build looks its file up and, once parsed, records it in the next slot. A stored
 * flag alone never gives a hit: the table must name the same file in the stored slot.
 */
#include "game/app/SkeletonCacheBook.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/base/Log.h"
#include "engine/data/KeyValueStore.h"
#include "game/app/StoredKeys.h"

namespace {

constexpr const char* kTag = "skeleton cache";

std::string flagKey(std::string_view json) {
    return "SpineDataFlag_" + std::string(json);
}
std::string slotKey(std::string_view json) {
    return "SpineDataIndexNumber_" + std::string(json);
}
// Stays at the largest int, where adding one would be signed overflow.
int next(int n) {
    return n < std::numeric_limits<int>::max() ? n + 1 : n;
}

}  // namespace

void SkeletonCacheBook::resetAtLaunch(engine::KeyValueStore& store) {
    using namespace stored_keys;
    const int last = store.getIntegerForKey(kSpineResetData);
    // One run writes at most one numbered key per slot; a larger count comes from edited
    // settings and would only make launch slow.
    const int end = std::min(last, kLastNumberedKey + 1);
    if (end < last) {
        engine::logWarning(kTag, "\"%s\" is %d, more than one run can write; clearing up to %d",
                           kSpineResetData, last, end);
    }
    // After three files the counter is 1003, so this visits 1000 to 1003, the last being the
    // number due next. A missing counter reads 0 and the loop does not run.
    for (int n = kFirstNumberedKey; n <= end; ++n) {
        const std::string json = store.getStringForKey(std::to_string(n));
        store.setBoolForKey(flagKey(json), false);
        store.flush();
    }
    store.setIntegerForKey(kSpineIndex, 1);
    store.flush();
    store.setBoolForKey(kIsAppOpenFirsTimeSpine, false);
    store.flush();
    store.setIntegerForKey(kSpineResetData, kFirstNumberedKey);
    store.flush();
}

int SkeletonCacheBook::cachedSlot(std::string_view json) {
    auto& store = engine::KeyValueStore::instance();
    if (!store.getBoolForKey(flagKey(json))) return 0;
    const int slot = store.getIntegerForKey(slotKey(json));
    // The range test comes first because it guards the array index against whatever number was
    // stored.
    if (!isSlot(slot) || files_[static_cast<size_t>(slot)] != json) {
        engine::logWarning(kTag,
                           "%.*s is marked cached in slot %d, which holds nothing for it "
                           "in this run: parsing it again",
                           static_cast<int>(json.size()), json.data(), slot);
        // The parse that follows leads to record(), which claims a new slot and overwrites the
        // stored number.
        return 0;
    }
    engine::Log::write(engine::LogLevel::Debug, "game",
                       std::string(json) + " Created From Cache Animations ");
    return slot;
}

int SkeletonCacheBook::record(std::string_view json) {
    using namespace stored_keys;
    auto& store = engine::KeyValueStore::instance();
    const int slot = store.getIntegerForKey(kSpineIndex);
    // Slots 1 to 199 pass. A counter of 200 means full, and the 0 of a missing counter fails as
    // well, so the launch reset must come before the first record.
    if (!isSlot(slot)) {
        if (!fullReported_) {
            engine::logWarning(kTag,
                               "all %d slots are taken: %.*s and the files after it are parsed "
                               "for every node, without caching",
                               kSlots - 1, static_cast<int>(json.size()), json.data());
            fullReported_ = true;
        }
        return 0;
    }
    // If the run stops between this write and the numbered key below, the next launch may not
    // clear the flag; cachedSlot() then turns it down by comparing names.
    store.setBoolForKey(flagKey(json), true);
    store.flush();
    files_[static_cast<size_t>(slot)] = std::string(json);
    store.setIntegerForKey(slotKey(json), slot);
    store.flush();
    engine::logLine("%d Created From File index", store.getIntegerForKey(slotKey(json)));
    store.setIntegerForKey(kSpineIndex, slot + 1);
    store.flush();
    const int key = store.getIntegerForKey(kSpineResetData);
    store.setStringForKey(std::to_string(key), json);
    store.flush();
    store.setIntegerForKey(kSpineResetData, next(key));
    store.flush();
    return slot;
}

std::string_view SkeletonCacheBook::fileInSlot(int slot) const {
    return isSlot(slot) ? std::string_view(files_[static_cast<size_t>(slot)]) : std::string_view();
}

void SkeletonCacheBook::clear() {
    // Stored flags may still be true, but the emptied names make cachedSlot() miss.
    for (std::string& f : files_)
        f.clear();
    fullReported_ = false;
}
