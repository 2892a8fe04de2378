/*
 * Builds the ordered list of places the art may lie in and picks the first that is a folder,
 * looking at the disk afresh on each call and keeping nothing in between.
 */
#include "desktop/lib/AssetFolder.h"

#include <filesystem>

#include "engine/base/Log.h"

#ifndef FLORIMO_SHARE_FROM_BIN
#define FLORIMO_SHARE_FROM_BIN "../share/florimo"
#endif

namespace desktop {
namespace fs = std::filesystem;

std::vector<std::string> assetFolderCandidates(const std::string& programDir,
                                               const std::string& builtKit) {
    const fs::path dir(programDir);
    // These two entries are there whatever the arguments, and findAssetFolder relies on that when
    // it reads candidates[0] and [1]. Normalising is purely textual: /opt/bin gives
    // /opt/share/florimo, with no symbolic link followed.
    std::vector<std::string> out{(dir / "assets").string(),
                                 (dir / FLORIMO_SHARE_FROM_BIN).lexically_normal().string()};
    if (!builtKit.empty()) out.push_back(builtKit);
    return out;
}

std::string findAssetFolder(const std::string& programDir, const std::string& builtKit) {
    const std::vector<std::string> candidates = assetFolderCandidates(programDir, builtKit);
    for (const std::string& c : candidates) {
        std::error_code ec;  // a symbolic-link loop or an unreadable path is simply not a folder
        if (fs::is_directory(c, ec)) return c;
    }
    engine::logWarning("desktop", "no asset kit at %s or %s (florimo-assets make %s makes one)",
                       candidates[0].c_str(), candidates[1].c_str(), candidates[0].c_str());
    return candidates[0];
}

}  // namespace desktop
