/*
 * Records host calls instead of making them. call() stores the call before it looks up
 * "Target.method" in the missing set, so a call that returns false is still listed.
 */
#include "game/app/RecordingHostBridge.h"

void RecordingHostBridge::start(const GameSettings& settings) {
    ++starts_;
    settings_ = settings;
}

bool RecordingHostBridge::call(const HostCall& call) {
    calls_.push_back(call);
    return !missing_.contains(std::string(targetName(call.target)) + "." + call.method);
}

std::vector<std::string> RecordingHostBridge::lines() const {
    std::vector<std::string> out;
    out.reserve(calls_.size());
    for (const HostCall& c : calls_)
        out.push_back(traceLine(c));
    return out;
}
