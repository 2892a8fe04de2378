// The skeleton-data cache: every skeletal animation built from a JSON file and an atlas file
// goes through it, so each file is parsed once per run.
//
// install() puts load() on the skeleton runtime's loading path (SkeletonLoader's data
// loader); launch does it. load(J, A, s) reuses the data of J when the bookkeeping
// (SkeletonCacheBook) says this run cached it, and otherwise parses J with atlas A at scale s
// and caches the result in the next slot of `mydata`. The cached data, with the atlas it was
// read with, belongs to the cache for the rest of the run: nodes built from it only add
// their own reference. A file that cannot be parsed is not cached (the node comes out empty
// and the next build tries again); once every slot is taken, files are parsed for each node.
//
// reset() starts a new run in the same process (the game context calls it when a run starts
// and when it ends): the table empties, the bookkeeping forgets its slots and the loading path
// and file reads go back to the runtime's defaults.
#pragma once

#include <array>
#include <string>

#include "game/app/SkeletonCacheBook.h"

#include "engine/base/Ref.h"
#include "engine/skeleton/SkeletonData.h"

class SkeletonDataCache {
  public:
    static constexpr int kSlots = SkeletonCacheBook::kSlots;

    static SkeletonDataCache& instance();
    /// A new run: empties the table and the bookkeeping, and uninstalls the cache.
    static void reset();

    /// Routes the skeleton runtime's builds from files through load(), and its file reads
    /// through FileUtils' asset roots (the game names its skeleton files as assets).
    void install();
    SkeletonCacheBook& book() { return book_; }

    /// The data for (JSON file, atlas file, scale): cached, freshly parsed, or null when the
    /// files cannot be loaded (the runtime has logged why).
    engine::Ptr<engine::SkeletonData> load(const std::string& jsonFile,
                                           const std::string& atlasFile, float scale);

    /// The table of cached data, slot 0 unused.
    std::array<engine::Ptr<engine::SkeletonData>, kSlots> mydata;

  private:
    SkeletonCacheBook book_;
};
