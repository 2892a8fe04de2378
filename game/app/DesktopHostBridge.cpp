/*
 * Logs each host call, shows it to the observer, and acts only on those aimed at the browser. A
 * page address is checked, then goes to the page opener if there is one, or else to a spawned
 * program whose pid is kept. Finished children are reaped at the next page request or on
 * destruction.
 */
#include "game/app/DesktopHostBridge.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

#include "engine/base/Log.h"

extern char** environ;

namespace {
constexpr const char* kTag = "host";

bool startsWithNoCase(const std::string& text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}
}  // namespace

DesktopHostBridge::DesktopHostBridge(std::string opener) : opener_(std::move(opener)) {}
DesktopHostBridge::DesktopHostBridge(PageOpener pageOpener) : pageOpener_(std::move(pageOpener)) {}

DesktopHostBridge::~DesktopHostBridge() {
    collectFinished();
}

bool DesktopHostBridge::call(const HostCall& call) {
    writeTraceLine(call, line_);
    engine::Log::write(engine::LogLevel::Debug, kTag, line_);
    // Runs before the address check, so the observer sees refused pages too.
    if (observer_) observer_(call);
    if (call.target == HostTarget::Browser) return openPage(call.text.value_or(""));
    return true;
}

bool DesktopHostBridge::isOpenableAddress(const std::string& address) {
    if (!startsWithNoCase(address, "http://") && !startsWithNoCase(address, "https://"))
        return false;
    return std::none_of(address.begin(), address.end(), [](char c) {
        // Where char is signed, bytes from 0x80 up would be negative and count as control
        // characters without this cast.
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7f;
    });
}

bool DesktopHostBridge::openPage(const std::string& address) {
    collectFinished();
    if (!isOpenableAddress(address)) {
        engine::logError(kTag, "not opening %s: only http and https addresses are opened",
                         quoted(address).c_str());
        return false;
    }
    // Must come before the empty-opener test: a bridge built with a page opener has no program
    // name.
    if (pageOpener_) return pageOpener_(address);
    if (opener_.empty()) {
        engine::logInfo(kTag, "not opening %s: this run starts no other program",
                        quoted(address).c_str());
        return true;
    }
    std::string program = opener_, argument = address;
#ifdef __EMSCRIPTEN__
    // A web page starts no program: its pages open through a PageOpener.
    const int failed = ENOSYS;
#else
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    // Returns the error number itself, which is why strerror gets failed and not errno.
    int failed = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
#endif
    if (failed != 0) {
        engine::logError(kTag, "cannot start %s to open %s: %s", program.c_str(),
                         quoted(address).c_str(), std::strerror(failed));
        return false;
    }
#ifndef __EMSCRIPTEN__
    openers_.push_back(pid);
#endif
    return true;
}

void DesktopHostBridge::collectFinished() {
    // waitpid gives 0 while the child still runs; a pid or -1 means there is nothing left to wait
    // for.
    std::erase_if(openers_, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

void DesktopHostBridge::waitForOpeners() {
    for (pid_t pid : openers_) {
        while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    openers_.clear();
}
