// Helpers that hide parts of a skeletal animation by slot, and list what a skeleton holds.
//
//   HideSlot(cat, "Leg_01_L");        // that slot's attachment is no longer drawn
//   HideSlotSubStr(face, "Body");     // every slot whose name contains "Body"
//
// Hiding sets the slot colour's alpha to 0: the slot still animates, it just draws nothing.
// An animation that keys the slot's colour later shows it again. The listing helpers are
// diagnostics: they only write to the debug log.
#pragma once

#include <string_view>

namespace engine {
class SkeletonNode;
}

/// Hides the slot called `name`; a name the skeleton lacks changes nothing.
void HideSlot(engine::SkeletonNode* skeleton, std::string_view name);
/// Hides every slot whose name contains `part`, logging "Slot %s" and "Str %s" for each slot
/// and "Hidden %d" (its index) for each one hidden.
void HideSlotSubStr(engine::SkeletonNode* skeleton, std::string_view part);
/// Logs "%s,%f" with the name and duration of every animation.
void PrintAllAnimation(engine::SkeletonNode* skeleton);
/// Logs "%s" with the name of every slot.
void PrintAllSlots(engine::SkeletonNode* skeleton);
