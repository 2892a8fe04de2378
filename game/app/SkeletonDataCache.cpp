#include "game/app/SkeletonDataCache.h"

#include <memory>

#if FLORIMO_HAS_SKELETON_RUNTIME
#include "engine/skeleton/SkeletonLoader.h"
#endif

namespace {
std::unique_ptr<SkeletonDataCache>& current() {
    static std::unique_ptr<SkeletonDataCache> cache;
    return cache;
}
}  // namespace

SkeletonDataCache& SkeletonDataCache::instance() {
    auto& cache = current();
    if (!cache) cache = std::make_unique<SkeletonDataCache>();
    return *cache;
}

void SkeletonDataCache::reset() {
#if FLORIMO_HAS_SKELETON_RUNTIME
    engine::SkeletonLoader::setDataLoader(nullptr);
#endif
    current().reset();
}

void SkeletonDataCache::install() {
#if FLORIMO_HAS_SKELETON_RUNTIME
    engine::SkeletonLoader::setDataLoader(
        [](const std::string& json, const std::string& atlas, float scale) {
            return SkeletonDataCache::instance().load(json, atlas, scale);
        });
#endif
}

#if FLORIMO_HAS_SKELETON_RUNTIME
engine::Ptr<engine::SkeletonData> SkeletonDataCache::load(const std::string& jsonFile,
                                                          const std::string& atlasFile,
                                                          float scale) {
    if (const int slot = book_.cachedSlot(jsonFile); slot > 0 && mydata[slot]) return mydata[slot];
    auto data = engine::SkeletonLoader::parse(jsonFile, atlasFile, scale);
    if (!data) return nullptr;
    if (const int slot = book_.record(jsonFile); slot > 0) mydata[slot] = data;
    return data;
}
#endif
