// GoogleAnalytics: the game's calls into the host's analytics class.
//
// Both are static Java methods taking one String ("(Ljava/lang/String;)V"). Their log lines
// use the tag "GoogleAnalyticsJni" at debug level: sendScreen logs "called" before the call,
// and a method the host lacks logs "Failed to find static method of " and its name.
#pragma once

#include <string>

class GoogleAnalytics {
  public:
    static constexpr const char* kLogTag = "GoogleAnalyticsJni";

    /// Once at launch, with the tracking id of the settings.
    static void setTrackerWithTrackingId(const std::string& trackingId);
    /// Once per scene: "Florimo :: " followed by the scene's class name.
    static void sendScreen(const std::string& screenName);
};
