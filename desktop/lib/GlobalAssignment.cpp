/*
 * Turns NAME=VALUE text into a checked assignment to one of the game's globals, and reads those
 * globals back as text. FLORIMO_GLOBALS is expanded into a constant table whose rows pair a name
 * with two functions instantiated for that variable, so the type is settled at compile time and
 * lookups need only the name. Parsing runs the row's assign function without storing; applying
 * runs it again and stores.
 */
#include "desktop/lib/GlobalAssignment.h"

#include <limits>
#include <type_traits>

#include "engine/data/NumberText.h"
#include "game/app/Globals.h"

namespace desktop {
namespace {

// One reader per type the game's globals use: the reason the text is refused, or nullptr.
const char* read(std::string_view text, int& out) {
    auto v = engine::parseInteger(text);
    if (!v) return "not a whole number";
    // Tested before the cast, while the value is still wider than an int: 2147483648 is refused
    // here instead of becoming a different number.
    if (*v < std::numeric_limits<int>::min() || *v > std::numeric_limits<int>::max())
        return "out of range";
    out = static_cast<int>(*v);
    return nullptr;
}
const char* read(std::string_view text, unsigned int& out) {
    auto v = engine::parseInteger(text);
    if (!v) return "not a whole number";
    // The lower bound keeps -1 from wrapping to 4294967295 in the cast.
    if (*v < 0 || *v > std::numeric_limits<unsigned int>::max()) return "out of range";
    out = static_cast<unsigned int>(*v);
    return nullptr;
}
const char* read(std::string_view text, bool& out) {
    if (text == "true" || text == "1") {
        out = true;
    } else if (text == "false" || text == "0") {
        out = false;
    } else {
        return "not true, false, 1 or 0";
    }
    return nullptr;
}
const char* read(std::string_view text, float& out) {
    auto v = engine::parseReal(text);
    if (!v) return "not a number";
    // The lower bound is -max() because min() of a floating type is its smallest positive normal
    // value, not its most negative one.
    if (*v > std::numeric_limits<float>::max() || *v < -std::numeric_limits<float>::max())
        return "out of range";
    out = static_cast<float>(*v);
    return nullptr;
}
const char* read(std::string_view text, std::string& out) {
    out = std::string(text);
    return nullptr;
}

std::string write(int v) {
    return std::to_string(v);
}
std::string write(unsigned int v) {
    return std::to_string(v);
}
std::string write(bool v) {
    return v ? "true" : "false";
}
std::string write(float v) {
    return engine::formatFloat(v);
}
std::string write(const std::string& v) {
    return v;
}

// Reads `text` as the variable's type; sets the variable only when `apply`.
template <class T, T* Var>
const char* assign(std::string_view text, bool apply) {
    // Reading goes into a local, so refused text leaves the variable as it was, and a check and a
    // real assignment accept exactly the same values.
    T value{};
    if (const char* why = read(text, value)) return why;
    if (apply) *Var = value;
    return nullptr;
}
template <class T, T* Var>
std::string show() {
    return write(*Var);
}

struct GlobalEntry {
    std::string_view name;
    const char* (*assign)(std::string_view, bool);
    std::string (*show)();
};

// Each type in the game's list needs a read and a write overload above, or this fails to compile.
// The leading :: picks the variable at global scope; `initial` is not used here.
#define FLORIMO_GLOBAL_ENTRY(type, name, initial) \
    GlobalEntry{#name, &assign<type, &::name>, &show<type, &::name>},
constexpr GlobalEntry kGlobals[] = {FLORIMO_GLOBALS(FLORIMO_GLOBAL_ENTRY)};
#undef FLORIMO_GLOBAL_ENTRY

const GlobalEntry* find(std::string_view name) {
    for (const auto& g : kGlobals)
        if (g.name == name) return &g;
    return nullptr;
}

}  // namespace

std::optional<GlobalAssignment> parseGlobalAssignment(std::string_view text, std::string& error) {
    // The first '=' splits the text, so a string value may contain more of them: "a=b=c" is the
    // name "a" with the value "b=c".
    const size_t eq = text.find('=');
    if (eq == std::string_view::npos) {
        error = "--global " + std::string(text) + ": expected NAME=VALUE";
        return std::nullopt;
    }
    GlobalAssignment a{std::string(text.substr(0, eq)), std::string(text.substr(eq + 1))};
    const GlobalEntry* entry = find(a.name);
    if (!entry) {
        error =
            "--global " + std::string(text) + ": the game has no global named \"" + a.name + "\"";
        return std::nullopt;
    }
    // A trial run: the value is converted and checked, but the game's variable stays untouched
    // until applyGlobal.
    if (const char* why = entry->assign(a.value, false)) {
        error = "--global " + std::string(text) + ": " + why;
        return std::nullopt;
    }
    return a;
}

void applyGlobal(const GlobalAssignment& a) {
    // The stored text is converted a second time. An unknown name is ignored and a refusal is
    // dropped, since parseGlobalAssignment has already reported both.
    if (const GlobalEntry* entry = find(a.name)) entry->assign(a.value, true);
}

std::string globalValueText(std::string_view name) {
    const GlobalEntry* entry = find(name);
    // A string global that is currently empty gives the same result as an unknown name.
    return entry ? entry->show() : std::string();
}

std::vector<std::string_view> globalNames() {
    // The views point at string literals in the table, so they stay valid after the vector is
    // gone.
    std::vector<std::string_view> names;
    for (const auto& g : kGlobals)
        names.push_back(g.name);
    return names;
}

}  // namespace desktop
