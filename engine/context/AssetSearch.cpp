#include "engine/context/AssetSearch.h"

#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/data/FileUtils.h"
#include "engine/media/AssetPath.h"
#include "engine/media/TextureCache.h"
#include "engine/skeleton/SkeletonLoader.h"

namespace engine {
namespace {
// A name the search does not find stays as it is, so the loader's error names the asset.
std::string searched(const std::string& name) {
    std::string path = FileUtils::instance().fullPathForFilename(name);
    return path.empty() ? name : path;
}
}  // namespace

void useFileSearchForAssets() {
    setAssetPathResolver(searched);
    // Sounds play again and again: each name is looked up once while the roots stay the same.
    AudioEngine::instance().setResolver(searched,
                                        [] { return FileUtils::instance().searchPathsVersion(); });
    SkeletonLoader::setFileReader(
        [](const std::string& name) { return FileUtils::instance().getStringFromFile(name); });
    SkeletonLoader::setTextureLoader(
        [](const std::string& name) { return TextureCache::instance().addImage(name); });
}

void resetAssetSearch() {
    setAssetPathResolver(nullptr);
    AudioEngine::instance().setResolver(nullptr);
    SkeletonLoader::setFileReader(nullptr);
    SkeletonLoader::setTextureLoader(nullptr);
}

}  // namespace engine
