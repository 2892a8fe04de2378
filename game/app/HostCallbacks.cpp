/*
 * Carries out what the host asks of the game: pausing or resuming the director, storing values in
 * the globals, and running one installed handler. A path is stored as it came, while the log gets
 * a copy passed through printable().
 */
#include "game/app/HostCallbacks.h"

#include <limits>
#include <string>
#include <utility>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/data/NumberText.h"
#include "game/app/Globals.h"
#include "game/app/TextHelpers.h"

namespace AndroidJNI {
namespace {
// The host's text goes into the log as one line: control characters are shown escaped, so
// a path cannot forge further lines.
std::string printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            out += getFormatedString("\\x%02x", byte);
        } else {
            out += c;
        }
    }
    return out;
}
}  // namespace

std::function<void()>& moreAppsHandler() {
    static std::function<void()> handler;
    return handler;
}

void PauseView() {
    engine::Director::instance().pause();
}

void ResumeView() {
    engine::Director::instance().resume();
}

void getMorePath(std::string_view path) {
    MoreAppPath = std::string(path);
    engine::Log::write(engine::LogLevel::Debug, "game", "MoreAppBTNImgPath : " + printable(path));
    engine::logLine("img Path 1");
}

// The :: in the body picks the global variable; inside this namespace the bare name means this
// function.
void isMoreAppShowFromService(bool on) {
    ::isMoreAppShowFromService = on;
}

void isshowFullAdAtLevelScreenFromService(bool on) {
    ::isshowFullAdAtLevelScreenFromService = on;
}

int parseScale(std::string_view text) {
    auto n = engine::parseInteger(text);
    // The range is tested before the cast: "2147483648" is one above the largest int and gives 0
    // instead of a narrowed value.
    if (!n || *n < std::numeric_limits<int>::min() || *n > std::numeric_limits<int>::max())
        return 0;
    return static_cast<int>(*n);
}

void ScaleMyView(std::string_view number) {
    const int n = parseScale(number);
    // The 1 is added after the conversion to float, so the largest int cannot overflow. "99" gives
    // 100.0, and text that counts as 0 gives 1.0.
    ScalePixels = static_cast<float>(n) + 1.0f;
    IsScaleWithAnimation = true;
    engine::logLine("%d View Scale", n);
}

void InternetFalseCallback() {}
void InternetTrueCallback() {}
void SignOutSuccessfully() {}
void SignInSuccessfully() {}

void MoreAppsTapped() {
    // Calling an empty std::function throws std::bad_function_call, hence the test first.
    if (moreAppsHandler()) moreAppsHandler()();
}

void setMoreAppsTapped(std::function<void()> handler) {
    moreAppsHandler() = std::move(handler);
}

}  // namespace AndroidJNI
