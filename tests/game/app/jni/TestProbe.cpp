// The test host's window into the game inside libflorimo: the Java class
// florimo.testhost.Probe reads the game's state, makes the game call into Java and collects
// the game's log lines. Only the test host loads it, after libflorimo.
#include <jni.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/host/JniHelper.h"
#include "game/app/DemoClass.h"
#include "game/app/Globals.h"
#include "game/app/GoogleAnalytics.h"

namespace {

std::vector<std::string>& captured() {
    static std::vector<std::string> lines;
    return lines;
}

struct Operation {
    const char* name;
    void (*run)();
};
const Operation kOperations[] = {
    {"ShowFullScreenAd", demoClass::ShowFullScreenAd},
    {"Hide_Small_Ad", demoClass::Hide_Small_Ad},
    {"Show_Banner", demoClass::Show_Banner},
    {"Hide_Banner", demoClass::Hide_Banner},
    {"ZUVPromotion_ShowMoreButton", demoClass::ZUVPromotion_ShowMoreButton},
    {"ZUVPromotion_HideMoreButton", demoClass::ZUVPromotion_HideMoreButton},
    {"ShowHomeScreenPopup_true", [] { demoClass::ZUVPromotion_ShowHomeScreenPopup(true); }},
    {"ShowHomeScreenPopup_false", [] { demoClass::ZUVPromotion_ShowHomeScreenPopup(false); }},
    {"getInstance", demoClass::getInstance},
    {"My_LanguageCodeIs", [] { demoClass::My_LanguageCodeIs(LanguageID); }},
    {"Open_Share_Sheet", demoClass::Open_Share_Sheet},
    {"Open_Privacy_Policy", demoClass::Open_Privacy_Policy},
    {"sendScreen", [] { GoogleAnalytics::sendScreen("Florimo :: HelloWorld"); }},
};

}  // namespace

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM*, void*) {
    // From the start, so the lines of the launch are kept too.
    engine::Log::addSink([](const engine::LogRecord& r) { captured().push_back(r.text); });
    return JNI_VERSION_1_6;
}

JNIEXPORT jstring JNICALL Java_florimo_testhost_Probe_state(JNIEnv* env, jclass) {
    const std::string state = engine::formatString(
        "paused=%d scale=%g animated=%d more=%d fullAd=%d language=%d path=%s",
        engine::Director::instance().isPaused() ? 1 : 0, static_cast<double>(ScalePixels),
        IsScaleWithAnimation ? 1 : 0, isMoreAppShowFromService ? 1 : 0,
        isshowFullAdAtLevelScreenFromService ? 1 : 0, LanguageID, MoreAppPath.c_str());
    return engine::JniHelper::newString(env, state);
}

JNIEXPORT jboolean JNICALL Java_florimo_testhost_Probe_run(JNIEnv* env, jclass, jstring name) {
    const std::string wanted = engine::JniHelper::toUtf8(env, name);
    for (const Operation& op : kOperations) {
        if (wanted == op.name) {
            op.run();
            return JNI_TRUE;
        }
    }
    return JNI_FALSE;
}

/// The captured log lines since the last call, one per line.
JNIEXPORT jstring JNICALL Java_florimo_testhost_Probe_takeLog(JNIEnv* env, jclass) {
    std::string text;
    for (const std::string& line : captured())
        text += line + "\n";
    captured().clear();
    return engine::JniHelper::newString(env, text);
}

}  // extern "C"
