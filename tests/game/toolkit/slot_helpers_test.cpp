/*
 * Checks the slot helpers on a rig from makeRig(), built anew for each test and table row because
 * hiding changes the rig in place. What still draws is read back through shownSlots(), and what
 * the helpers write is read from a LogCapture opened before the calls it watches.
 */
#include "game/toolkit/SlotHelpers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Rig.h"
#include "engine/base/Log.h"

using Lines = std::vector<std::string>;

namespace {

/// The names of the slots that still draw.
Lines shownSlots(const engine::SkeletonNode& rig) {
    Lines shown;
    for (size_t i = 0; i < rig.getSlotCount(); ++i)
        if (rig.getSlot(i)->getColor().a > 0) shown.push_back(rig.getSlot(i)->getName());
    return shown;
}

TEST(SlotHelpers, HideSlotHidesOnlyThatSlotAndIgnoresUnknownNames) {
    auto rig = toolkit_test::makeRig();
    ASSERT_TRUE(rig->hasSkeleton());
    HideSlot(rig, "Body");
    HideSlot(rig, "no such slot");
    HideSlot(nullptr, "Body");
    // "Body_B" still draws, so the whole name has to match. The unknown name and the null rig
    // change nothing further.
    EXPECT_EQ(shownSlots(*rig), (Lines{"head", "Body_B", "Legs_B", "nobody"}));
    EXPECT_EQ(rig->findSlot("head")->getColor().r, 1.0f);  // only the alpha changes
}

TEST(SlotHelpers, HideSlotSubStrHidesEverySlotContainingThePartAndLogsEachSlot) {
    struct Case {
        const char* part;
        Lines shown;
        Lines hiddenLines;
    };
    const Case cases[] = {
        {"Body", {"head", "Legs_B", "nobody"}, {"Hidden 0", "Hidden 2"}},
        {"_B", {"Body", "head", "nobody"}, {"Hidden 2", "Hidden 3"}},
        {"body", {"Body", "head", "Body_B", "Legs_B"}, {"Hidden 4"}},  // case matters
        {"Arm", {"Body", "head", "Body_B", "Legs_B", "nobody"}, {}},
    };
    for (const Case& c : cases) {
        auto rig = toolkit_test::makeRig();
        engine::LogCapture log;
        HideSlotSubStr(rig, c.part);
        EXPECT_EQ(shownSlots(*rig), c.shown) << c.part;
        // The number in a "Hidden" line is the slot's index: "Body" is in slot 0 (Body) and slot 2
        // (Body_B), but not in "nobody".
        Lines hidden;
        for (const auto& line : log.lines())
            if (line.rfind("Hidden ", 0) == 0) hidden.push_back(line);
        EXPECT_EQ(hidden, c.hiddenLines) << c.part;
        // The rig has five slots, and the "Str" line comes once for each of them, matching or not.
        EXPECT_EQ(log.count(std::string("Str ") + c.part), 5) << c.part;
        EXPECT_EQ(log.lines().front(), "Slot Body");
    }
}

TEST(SlotHelpers, ListingsWriteEveryAnimationAndSlot) {
    auto rig = toolkit_test::makeRig();
    engine::LogCapture log;
    PrintAllAnimation(rig);
    PrintAllSlots(rig);
    EXPECT_EQ(log.lines(), (Lines{"wave,2.000000", "idle,0.500000", "Body", "head", "Body_B",
                                  "Legs_B", "nobody"}));
}

}  // namespace
