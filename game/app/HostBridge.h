// The boundary between the game and its host (the Java activity on Android, the desktop
// edition's trace elsewhere).
//
// Every call the game makes into the host is one HostCall: a static void method of one of the
// host's classes, with no argument or one text argument, or one of the two hooks that only
// some hosts act on, or opening a web page. demoClass and GoogleAnalytics build the calls;
// the process-wide HostBridge carries them:
//   - JniHostBridge calls the Java methods through engine/host/JniHelper (Android);
//   - DesktopHostBridge writes each call to the log and to an observer, and opens web pages
//     with xdg-open (the default bridge);
//   - RecordingHostBridge keeps every call in order (tests).
// The game never waits for the host and never learns what it did with a call.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct GameSettings;

/// Which host class, or which other kind of call, a HostCall is for.
enum class HostTarget {
    MainActivity,  ///< the main activity, `AppActivity`
    AdActivity,    ///< the ad activity, `ZUVActivity`
    Analytics,     ///< the analytics class, `GoogleAnalytics`
    Hook,          ///< a demoClass hook that does nothing on Android (method = its name)
    Browser,       ///< open the web page in `text` (method "open")
};

/// The short name of a target, as trace lines show it ("AppActivity", "demoClass"...).
const char* targetName(HostTarget target);

struct HostCall {
    HostTarget target = HostTarget::Hook;
    std::string method = {};                         ///< the Java static method, the hook or "open"
    std::optional<std::string> text = std::nullopt;  ///< the String argument, if it takes one
    std::optional<int> number = std::nullopt;        ///< the int argument of a hook, if any

    bool operator==(const HostCall&) const = default;
};

/// The trace line of a call: `host AppActivity.adshow`,
/// `host GoogleAnalytics.sendScreen "Florimo :: HelloWorld"`, `host demoClass.My_LanguageCodeIs
/// 13`. Quotes, backslashes and control characters in the text are escaped.
std::string traceLine(const HostCall& call);
/// The same line written into `line` (emptied first), reusing its room: for callers that
/// trace a call every frame.
void writeTraceLine(const HostCall& call, std::string& line);
/// `text` between double quotes with '"', '\\' and control characters escaped (\n, \t, \xNN).
std::string quoted(std::string_view text);

class HostBridge {
  public:
    virtual ~HostBridge() = default;

    /// At launch, once the settings are read: the bridge learns the host's class names and
    /// binds the host's callbacks into the game.
    virtual void start(const GameSettings& settings) { (void)settings; }
    /// Makes the call. False when the host has no such method (the call was skipped); true
    /// when it was made, whatever the host did with it.
    virtual bool call(const HostCall& call) = 0;
};

/// The process-wide bridge (a DesktopHostBridge until one is set). Main thread only.
HostBridge& hostBridge();
/// Installs `bridge` (null restores the default) and returns a reference to it.
HostBridge& setHostBridge(std::unique_ptr<HostBridge> bridge);
