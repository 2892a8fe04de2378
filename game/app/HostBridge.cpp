/*
 * Holds the one bridge that carries the game's calls to the host, and renders calls as trace
 * lines. hostBridge() fills an empty slot with a DesktopHostBridge on first use, while
 * setHostBridge() replaces what the slot owns. Both trace functions share one formatter built on
 * targetName() and quoted().
 */
#include "game/app/HostBridge.h"

#include <utility>

#include "game/app/DesktopHostBridge.h"
#include "game/app/TextHelpers.h"

namespace {
std::unique_ptr<HostBridge>& installed() {
    static std::unique_ptr<HostBridge> bridge;
    return bridge;
}
}  // namespace

const char* targetName(HostTarget target) {
    switch (target) {
        case HostTarget::MainActivity:
            return "AppActivity";
        case HostTarget::AdActivity:
            return "ZUVActivity";
        case HostTarget::Analytics:
            return "GoogleAnalytics";
        case HostTarget::Hook:
            return "demoClass";
        case HostTarget::Browser:
            return "browser";
    }
    return "?";
}

std::string quoted(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        // Where char is signed, a UTF-8 byte such as 0xC3 is negative and would pass the < 0x20
        // test; as unsigned it is copied unchanged.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (byte < 0x20 || byte == 0x7f) {
            out += getFormatedString("\\x%02x", byte);
        } else {
            out += c;
        }
    }
    out += '"';
    return out;
}

std::string traceLine(const HostCall& call) {
    std::string line;
    writeTraceLine(call, line);
    return line;
}

void writeTraceLine(const HostCall& call, std::string& line) {
    // Appended piece by piece: chains of operator+ set off a false -Wrestrict in GCC 12 -O3.
    line.assign("host ");
    line.append(targetName(call.target)).append(".").append(call.method);
    if (call.text) line.append(" ").append(quoted(*call.text));
    if (call.number) line.append(" ").append(std::to_string(*call.number));
}

HostBridge& hostBridge() {
    auto& bridge = installed();
    if (!bridge) bridge = std::make_unique<DesktopHostBridge>();
    return *bridge;
}

HostBridge& setHostBridge(std::unique_ptr<HostBridge> bridge) {
    // Destroys the previous bridge, so references obtained from it earlier must not be used again.
    // After a null, the next line builds the default at once.
    installed() = std::move(bridge);
    return hostBridge();
}
