// Every asset name the game's code quotes is in the manifest, so the kit (and a studio's
// folder checked against it) holds every file the game will ask for.
#include <filesystem>

#include "tests/tools/assets/KitFixture.h"

namespace {

// Names are expected in source order with escapes resolved, so \" becomes a plain quote, and with
// the space before an extension kept. The quote in the character literal '"' must not open a
// string, commented names are ignored, and a string without an extension is dropped.
TEST(GameAssetNames, ScannerFindsQuotedNames) {
    struct Case {
        const char* source;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {R"(auto s = Sprite::create("Phase1_View1sky.png");)", {"Phase1_View1sky.png"}},
        {R"(play("MATCH THE IMAGES AS PER THE SEASONS .mp3", 3.47f);)",
         {"MATCH THE IMAGES AS PER THE SEASONS .mp3"}},
        {R"(format("Phase1_View4Frame%d.png", k); load("Cat Standing.json", "Cat Standing.atlas");)",
         {"Phase1_View4Frame%d.png", "Cat Standing.json", "Cat Standing.atlas"}},
        {R"(x = "THAT'S \"WRONG\".mp3"; c = '"'; y = "a.png";)", {"THAT'S \"WRONG\".mp3", "a.png"}},
        {"// \"commented.png\"\n/* \"also.png\" */ \"kept.plist\"", {"kept.plist"}},
        {R"(log("no asset here"); path = name + ".json";)", {".json"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(assetkit::quotedAssetNames(c.source), c.names) << c.source;
}

// A format pattern counts as known when the manifest has rows it could expand to, and its
// extension must agree: the same frame pattern passes as .png and fails as .jpg. Spaces matter
// too, as the two LOVELY rows show. A bare ".json" must pass, because code that appends it to a
// variable quotes nothing more.
TEST(GameAssetNames, PatternsMatchExpandedRows) {
    struct Case {
        const char* name;
        bool known;
    };
    const Case cases[] = {
        {"Phase1_View4Frame%d.png", true},
        {"Black-And-White-Parts%dOf%d.jpg", true},
        {"Phase3_button_0%d.png", true},
        {"butter_fly_%d.json", true},
        {"%s.atlas", true},
        {"LOVELY .mp3", true},
        {"LOVELY.mp3", false},
        {"Phase1_View4Frame%d.jpg", false},
        {"Phase9_Nothing%d.png", false},
        {".json", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(assetkit::manifestHasName(kit_test::realManifest(), c.name), c.known) << c.name;
}

TEST(GameAssetNames, EveryNameTheGameQuotesIsInTheManifest) {
    namespace fs = std::filesystem;
    fs::path game = fs::path(FLORIMO_SOURCE_DIR) / "game";
    if (!fs::exists(game)) GTEST_SKIP() << "no game sources yet";
    for (const auto& entry : fs::recursive_directory_iterator(game)) {
        // Only .cpp and .h files are read; other files under the folder are passed over.
        std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
        // EXPECT rather than ASSERT, so one run reports every unlisted name in every file.
        for (const std::string& name : assetkit::quotedAssetNames(kit_test::readText(entry.path())))
            EXPECT_TRUE(assetkit::manifestHasName(kit_test::realManifest(), name))
                << fs::relative(entry.path(), FLORIMO_SOURCE_DIR).string() << " names \"" << name
                << "\", which tools/assets/manifest.tsv does not list";
    }
}

}  // namespace
