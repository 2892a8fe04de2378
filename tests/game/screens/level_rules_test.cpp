/*
 * Checks the level screen's rules from tables, without running a screen. Visited flags written to
 * a store decide which tiles are open and how opaque they are; a bunch and a tile give a scene
 * name with its fade time; and a tile of bunch two gives an outdoor scene number. The tables
 * include bunches, tiles and numbers outside the normal range, which must give an empty target or
 * pass through unchanged.
 */
#include "game/screens/LevelRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/data/KeyValueStore.h"
#include "support/TempFolder.h"

namespace {

using namespace level_rules;

struct TileCase {
    // View numbers run on across the bunches: 1 to 3 open tiles in bunch 1, 4 and 5 in bunch 2, 7
    // and 9 in bunch 3. With {7, 9}, tiles 2 and 4 of bunch 3 are open while tile 3 stays closed,
    // so a gap is not filled from either side.
    std::vector<int> visited;  // views marked visited
    int bunch;
    std::vector<bool> open;  // tiles 1..4
};

TEST(LevelRulesTest, TilesOpenInOrderFromTheVisitedFlags) {
    const TileCase cases[] = {
        {{}, 1, {true, false, false, false}},
        {{}, 2, {true, false, false, false}},
        {{}, 3, {true, false, false, false}},
        {{1}, 1, {true, true, false, false}},
        {{1, 2, 3}, 1, {true, true, true, true}},
        {{1, 2, 3}, 2, {true, false, false, false}},  // another bunch's flags open nothing
        {{4}, 2, {true, true, false, false}},         // the farm opens the snow tile
        {{5, 6}, 2, {true, false, true, true}},       // the snow scene opens the last two
        {{7, 9}, 3, {true, true, false, true}},
    };
    for (const auto& c : cases) {
        // A new folder and store for each case, so that flags of an earlier row cannot open tiles
        // in a later one.
        testing_support::TempFolder folder;
        engine::KeyValueStore store(folder / "store.txt");
        for (int view : c.visited)
            store.setBoolForKey(viewFlagKey(view), true);
        for (int tile = 1; tile <= kTilesPerBunch; ++tile) {
            // Tiles count from 1 and the vector from 0.
            const bool open = c.open[tile - 1];
            EXPECT_EQ(isTileOpen(store, c.bunch, tile), open)
                << "bunch " << c.bunch << " tile " << tile << " first visited "
                << (c.visited.empty() ? 0 : c.visited.front());
            EXPECT_EQ(tileOpacity(store, c.bunch, tile), open ? 255 : 150);
        }
    }
}

TEST(LevelRulesTest, EachTileLeadsToItsSceneThroughItsFade) {
    struct Case {
        int bunch, tile;
        // Null stands for a bunch or tile that leads nowhere, such as tile 5 of bunch 1; its fade
        // is then 0.
        const char* scene;
        float fade;
    };
    const Case cases[] = {
        {1, 1, "Phase1_View1", 1.5f},
        {1, 2, "Phase1_View4", 1.5f},
        {1, 3, "Phase1_Seasons", 1.5f},
        {1, 4, "Water_Cycle_View", 1.5f},
        {1, 5, nullptr, 0},
        {2, 1, "Phase2_mainJigShow", 1.0f},
        {2, 4, "Phase2_mainJigShow", 1.0f},
        {3, 2, "Phase3_Common_Bg", 1.5f},
        {0, 1, nullptr, 0},
        {4, 1, nullptr, 0},
    };
    for (const auto& c : cases) {
        const LevelTarget target = levelTarget(c.bunch, c.tile);
        // Comparing the bare pointers would compare addresses, and a std::string must not be built
        // from null, so null is turned into an empty string on both sides.
        EXPECT_EQ(target.className ? std::string(target.className) : std::string(),
                  c.scene ? std::string(c.scene) : std::string())
            << c.bunch << "/" << c.tile;
        EXPECT_EQ(target.fadeSeconds, c.fade) << c.bunch << "/" << c.tile;
    }
}

TEST(LevelRulesTest, BunchTwoTilesNameTheirOutdoorScene) {
    // Tiles show farm, snow, nature, beach; the outdoor entry numbers nature 1, beach 2,
    // farm 3, snow 4. Anything else passes through.
    const std::pair<int, int> cases[] = {{1, 3}, {2, 4}, {3, 1},      {4, 2},
                                         {0, 0}, {5, 5}, {2000, 2000}};
    // 2000 is in the table because the home button puts that value in Bunch_Level_Selected, where
    // a tile number otherwise stands.
    for (auto [tile, scene] : cases)
        EXPECT_EQ(outdoorSceneForTile(tile), scene) << tile;
}

}  // namespace
