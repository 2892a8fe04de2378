/*
 * Moves several globals off their start values, calls resetGlobals and checks the values it
 * leaves.
 */
#include "game/app/Globals.h"

#include <gtest/gtest.h>

namespace {

TEST(Globals, ResetRestoresTheStartValues) {
    music = 0;
    I5_Width = 44;
    isIphone5 = true;
    LanguageID = 54;
    // Appended: assigning a literal trips a false GCC 12 -O3 warning.
    MoreAppPath.append("more/button.png");
    ScalePixels = 8;
    resetGlobals();
    EXPECT_EQ(music, 1);
    // Music, effects and Bunch_Selected were not changed above, so only their values after the
    // reset are checked.
    EXPECT_EQ(Music, 1);
    EXPECT_EQ(effects, 1);
    EXPECT_EQ(Bunch_Selected, 1);
    EXPECT_EQ(I5_Width, 0);
    EXPECT_FALSE(isIphone5);
    EXPECT_EQ(LanguageID, 13);
    EXPECT_TRUE(MoreAppPath.empty());
    EXPECT_FLOAT_EQ(ScalePixels, 100.0f);
}

}  // namespace
