// The order in which the program looks for its art when --assets does not name a folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "desktop/lib/AssetFolder.h"
#include "support/TempFolder.h"

namespace {
namespace fs = std::filesystem;

TEST(AssetFolder, TheFirstFolderThatExistsWins) {
    struct Case {
        std::vector<std::string> made;  // folders under the root
        std::string expected;           // relative to the root
    };
    const Case cases[] = {
        {{"bin/assets", "share/florimo", "kit"}, "bin/assets"},  // a build tree
        {{"share/florimo", "kit"}, "share/florimo"},             // installed
        {{"kit"}, "kit"},                                        // run from elsewhere
        {{}, "bin/assets"},  // nothing: the first, and the game shows placeholders
    };
    for (const Case& c : cases) {
        testing_support::TempFolder root;
        fs::create_directories(root.path() / "bin");
        for (const std::string& d : c.made)
            fs::create_directories(root.path() / d);
        EXPECT_EQ(desktop::findAssetFolder(root / "bin", root / "kit"), root / c.expected)
            << c.expected;
    }
}

TEST(AssetFolder, AFileIsNotAFolderAndNoBuiltKitIsLookedFor) {
    testing_support::TempFolder root;
    fs::create_directories(root.path() / "bin");
    fs::create_directories(root.path() / "share");
    std::ofstream(root / "bin/assets") << "a file";
    std::ofstream(root / "share/florimo") << "a file";
    EXPECT_EQ(desktop::assetFolderCandidates(root / "bin", "").size(), 2u);
    EXPECT_EQ(desktop::findAssetFolder(root / "bin", ""), root / "bin/assets");
}

}  // namespace
