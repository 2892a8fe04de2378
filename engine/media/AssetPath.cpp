/*
 * Keeps the process-wide path resolver in a function-local static, so it exists from its first use
 * onwards.
 */
#include "engine/media/AssetPath.h"

namespace engine {
namespace {
PathResolver& resolver() {
    static PathResolver r;
    return r;
}
}  // namespace

void setAssetPathResolver(PathResolver r) {
    resolver() = std::move(r);
}

std::string resolveAssetPath(const std::string& name) {
    const PathResolver& r = resolver();
    return r ? r(name) : name;
}

}  // namespace engine
