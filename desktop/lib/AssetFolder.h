// Where the program finds its art when --assets does not say.
//
//   std::string dir = desktop::findAssetFolder(programDir, FLORIMO_KIT_DIR);
//
// In this order, the first that is a folder wins:
//   1. <program dir>/assets             a build tree, or a folder the kit was copied next to
//   2. <program dir>/../share/florimo   an installed game (bin/florimo, share/florimo/)
//   3. the kit the build made           a program run from elsewhere on the build machine
// When none is, the first is returned (the game then shows placeholders) and one warning says
// where a kit was looked for.
#pragma once

#include <string>
#include <vector>

namespace desktop {

/// The folders looked at, in order (the built kit only when it is not empty).
std::vector<std::string> assetFolderCandidates(const std::string& programDir,
                                               const std::string& builtKit);

std::string findAssetFolder(const std::string& programDir, const std::string& builtKit);

}  // namespace desktop
