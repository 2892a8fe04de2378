/*
 * Puts one lazily created cache behind the skeleton loader's two hooks, so that builds from files
 * reach load(). There the book picks the slot and the table supplies the data; a miss is parsed
 * and then recorded.
 */
#include "game/app/SkeletonDataCache.h"

#include <memory>

#include "engine/data/FileUtils.h"
#include "engine/skeleton/SkeletonLoader.h"

namespace {
// Hands out the owning pointer itself so that reset() can destroy the cache; references taken from
// instance() earlier dangle after that.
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
    engine::SkeletonLoader::setDataLoader(nullptr);
    engine::SkeletonLoader::setFileReader(nullptr);
    current().reset();
}

void SkeletonDataCache::install() {
    engine::SkeletonLoader::setFileReader([](const std::string& name) {
        return engine::FileUtils::instance().getStringFromFile(name);
    });
    // Captures nothing and asks for the instance on each call, so no hook holds a pointer to a
    // destroyed cache.
    engine::SkeletonLoader::setDataLoader(
        [](const std::string& json, const std::string& atlas, float scale) {
            return SkeletonDataCache::instance().load(json, atlas, scale);
        });
}

engine::Ptr<engine::SkeletonData> SkeletonDataCache::load(const std::string& jsonFile,
                                                          const std::string& atlasFile,
                                                          float scale) {
    // The JSON name alone selects the slot; atlas and scale count only when parsing.
    if (const int slot = book_.cachedSlot(jsonFile); slot > 0 && mydata[slot]) return mydata[slot];
    auto data = engine::SkeletonLoader::parse(jsonFile, atlasFile, scale);
    if (!data) return nullptr;
    if (const int slot = book_.record(jsonFile); slot > 0) mydata[slot] = data;
    return data;
}
