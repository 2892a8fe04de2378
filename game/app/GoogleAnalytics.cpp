/*
 * Wraps each analytics call in a HostCall with one text argument and hands it to the installed
 * bridge. A false result ends in callAnalytics() as a debug line, so callers never learn that a
 * call was skipped.
 */
#include "game/app/GoogleAnalytics.h"

#include "engine/base/Log.h"
#include "game/app/HostBridge.h"

namespace {
void callAnalytics(const char* method, const std::string& text) {
    if (!hostBridge().call({.target = HostTarget::Analytics, .method = method, .text = text})) {
        engine::Log::write(engine::LogLevel::Debug, GoogleAnalytics::kLogTag,
                           std::string("Failed to find static method of ") + method);
    }
}
}  // namespace

void GoogleAnalytics::setTrackerWithTrackingId(const std::string& trackingId) {
    callAnalytics("setTrackerWithTrackingId", trackingId);
}

void GoogleAnalytics::sendScreen(const std::string& screenName) {
    engine::Log::write(engine::LogLevel::Debug, kLogTag, "called");
    callAnalytics("sendScreen", screenName);
}
