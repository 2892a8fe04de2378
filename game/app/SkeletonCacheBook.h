// The skeleton-data cache's bookkeeping: which file sits in which slot, kept in the stored
// settings, and its reset at launch.
//
// The cache (SkeletonDataCache) keeps the parsed data of each skeleton JSON file in a table
// of kSlots slots, numbered from 1 in every run (slot 0 is never used). The table lives in
// memory only; the store remembers, per file, a flag ("SpineDataFlag_<file>") and its slot
// ("SpineDataIndexNumber_<file>"), the next free slot ("SpineIndex"), and which files this run
// cached under the numbered keys "1000", "1001", ... up to "SpineResetData" (the next
// number). Launch clears the flags the previous run set and restarts both counters.
//
// A build from file J asks cachedSlot(J) first: a slot > 0 means "reuse that slot's data".
// Otherwise the caller parses J and, when that worked, calls record(J), which claims the next
// slot (0 when none is left: the data is then used without being cached).
//
// A stored flag can be true while this run's table holds nothing for the file (a run that
// stopped between two writes, or edited settings). Such a flag is not trusted: the file is
// parsed and cached again, as if the flag were false.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace engine {
class KeyValueStore;
}

class SkeletonCacheBook {
  public:
    static constexpr int kSlots = 200;
    /// The highest numbered key one run can write (one per slot).
    static constexpr int kLastNumberedKey = 1000 + kSlots - 1;

    /// The launch reset: clears the flag of every file listed under the numbered keys of the
    /// last run, then sets "SpineIndex" to 1, "IsAppOpenFirsTime_Spine" to false and
    /// "SpineResetData" to 1000, flushing after each write.
    static void resetAtLaunch(engine::KeyValueStore& store);

    /// The slot holding `json`'s data in this run (logging "<json> Created From Cache
    /// Animations "), or 0 when it has to be parsed.
    int cachedSlot(std::string_view json);
    /// After `json` was parsed: stores it in the next slot and returns that slot (> 0), or 0
    /// when every slot is taken (logged once per run).
    int record(std::string_view json);

    /// The file in `slot` this run, or "" (slot out of range or empty).
    std::string_view fileInSlot(int slot) const;
    /// Forgets what the slots hold (a new run); the store is not touched.
    void clear();

  private:
    static bool isSlot(int slot) { return slot >= 1 && slot < kSlots; }

    std::array<std::string, kSlots> files_;
    bool fullReported_ = false;
};
