// Setting one of the game's global variables from the command line (--global NAME=VALUE).
//
// The names and types come from the game's own list (FLORIMO_GLOBALS in game/app/Globals.h),
// so a global added there is settable here with no other change. VALUE is read by the
// variable's type: int and unsigned int as whole decimal numbers in range, bool as
// true/false/1/0, float as a finite decimal number, a string as it stands.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace desktop {

struct GlobalAssignment {
    std::string name;
    std::string value;
    bool operator==(const GlobalAssignment&) const = default;
};

/// Reads "NAME=VALUE". Nothing, with the reason in `error`, when there is no '=', the name is
/// not a global of the game or the value does not read as its type.
std::optional<GlobalAssignment> parseGlobalAssignment(std::string_view text, std::string& error);

/// Sets the variable (the assignment must have come from parseGlobalAssignment).
void applyGlobal(const GlobalAssignment& assignment);

/// The variable's current value written the way VALUE is read ("", when there is no such
/// global).
std::string globalValueText(std::string_view name);

/// Every global's name, in the game's order.
std::vector<std::string_view> globalNames();

}  // namespace desktop
