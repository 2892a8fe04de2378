/*
 * Joins the game and Java in both directions. start() copies the settings and registers the jni
 * functions with the bridge class; each of them converts its arguments and passes them to its
 * AndroidJNI counterpart. call() takes a class name from the same copy and invokes a static Java
 * method, so before start() it works with the built-in default names.
 */
#include "game/app/JniHostBridge.h"

#include <jni.h>

#include "engine/base/Log.h"
#include "engine/host/JniHelper.h"
#include "game/app/HostCallbacks.h"

namespace {

using engine::JavaStatus;
using engine::JniHelper;

// In a JNI signature the parentheses hold the parameter types and V is a void return. A Java
// method of the right name but another signature is not matched.
constexpr const char* kNoArgument = "()V";
constexpr const char* kTextArgument = "(Ljava/lang/String;)V";

void JNICALL jniPauseView(JNIEnv*, jclass) {
    AndroidJNI::PauseView();
}
void JNICALL jniResumeView(JNIEnv*, jclass) {
    AndroidJNI::ResumeView();
}
void JNICALL jniGetMorePath(JNIEnv* env, jclass, jstring path) {
    // The result of toUtf8 lives until the end of this statement, long enough for getMorePath,
    // which copies the text out of its view.
    AndroidJNI::getMorePath(JniHelper::toUtf8(env, path));
}
void JNICALL jniIsMoreAppShowFromService(JNIEnv*, jclass, jboolean on) {
    AndroidJNI::isMoreAppShowFromService(on == JNI_TRUE);
}
void JNICALL jniIsShowFullAdAtLevelScreenFromService(JNIEnv*, jclass, jboolean on) {
    AndroidJNI::isshowFullAdAtLevelScreenFromService(on == JNI_TRUE);
}
void JNICALL jniScaleMyView(JNIEnv* env, jclass, jstring number) {
    AndroidJNI::ScaleMyView(JniHelper::toUtf8(env, number));
}
void JNICALL jniInternetFalseCallback(JNIEnv*, jclass) {
    AndroidJNI::InternetFalseCallback();
}
void JNICALL jniInternetTrueCallback(JNIEnv*, jclass) {
    AndroidJNI::InternetTrueCallback();
}
void JNICALL jniSignOutSuccessfully(JNIEnv*, jclass) {
    AndroidJNI::SignOutSuccessfully();
}
void JNICALL jniSignInSuccessfully(JNIEnv*, jclass) {
    AndroidJNI::SignInSuccessfully();
}
void JNICALL jniMoreAppsTapped(JNIEnv*, jclass) {
    AndroidJNI::MoreAppsTapped();
}

// Keeps the strings const so that the table can hold literals; start() casts that away because
// some jni.h headers declare the fields of JNINativeMethod as plain char pointers.
struct Callback {
    const char* name;
    const char* signature;
    void* function;
};
// Name and signature must match the Java native declaration exactly. The signature must also fit
// the C++ function, as the cast to void* hides its parameters from the compiler: "(Z)V" goes with
// one jboolean after the env and class.
const Callback kCallbacks[] = {
    {"PauseView", "()V", reinterpret_cast<void*>(&jniPauseView)},
    {"ResumeView", "()V", reinterpret_cast<void*>(&jniResumeView)},
    {"getMorePath", "(Ljava/lang/String;)V", reinterpret_cast<void*>(&jniGetMorePath)},
    {"isMoreAppShowFromService", "(Z)V", reinterpret_cast<void*>(&jniIsMoreAppShowFromService)},
    {"isshowFullAdAtLevelScreenFromService", "(Z)V",
     reinterpret_cast<void*>(&jniIsShowFullAdAtLevelScreenFromService)},
    {"ScaleMyView", "(Ljava/lang/String;)V", reinterpret_cast<void*>(&jniScaleMyView)},
    {"InternetFalseCallback", "()V", reinterpret_cast<void*>(&jniInternetFalseCallback)},
    {"InternetTrueCallback", "()V", reinterpret_cast<void*>(&jniInternetTrueCallback)},
    {"SignOutSuccessfully", "()V", reinterpret_cast<void*>(&jniSignOutSuccessfully)},
    {"SignInSuccessfully", "()V", reinterpret_cast<void*>(&jniSignInSuccessfully)},
    {"MoreAppsTapped", "()V", reinterpret_cast<void*>(&jniMoreAppsTapped)},
};

}  // namespace

void JniHostBridge::start(const GameSettings& settings) {
    settings_ = settings;
    // A repeated start() counts only its own bindings.
    bound_ = 0;
    for (const Callback& c : kCallbacks) {
        const JNINativeMethod method{const_cast<char*>(c.name), const_cast<char*>(c.signature),
                                     c.function};
        const JavaStatus status =
            JniHelper::registerNatives(settings_.nativeBridgeClass, &method, 1);
        if (status == JavaStatus::Done) ++bound_;
        // The class and the VM are the same for every row, so these two results would only repeat;
        // any other failure skips just its own row.
        if (status == JavaStatus::ClassMissing || status == JavaStatus::NoJavaVM) break;
    }
    if (bound_ == 0) {
        engine::logWarning("host",
                           "no callback of %s could be bound: the host cannot reach the game",
                           settings_.nativeBridgeClass.c_str());
    }
}

// Null means that the target has no Java class, which call() treats as nothing to do. Other
// results point into settings_, so a later start() changes what they refer to.
const std::string* JniHostBridge::classFor(HostTarget target) const {
    switch (target) {
        case HostTarget::MainActivity:
        case HostTarget::Browser:
            return &settings_.mainActivityClass;
        case HostTarget::AdActivity:
            return &settings_.adActivityClass;
        case HostTarget::Analytics:
            return &settings_.analyticsClass;
        case HostTarget::Hook:
            return nullptr;
    }
    return nullptr;
}

bool JniHostBridge::call(const HostCall& call) {
    const std::string* cls = classFor(call.target);
    if (!cls) return true;  // the hooks do nothing on Android
    // The branches differ in type, so the conditional yields a temporary std::string, a copy of
    // call.method in the second case. Binding it to a const reference keeps it alive until the
    // function returns.
    const std::string& method = call.target == HostTarget::Browser ? "openUrl" : call.method;
    // The text alone decides the signature, and an empty but present text still selects the
    // one-argument form. call.number is not looked at here.
    JavaStatus status = call.text ? JniHelper::callStatic(*cls, method, kTextArgument, *call.text)
                                  : JniHelper::callStatic(*cls, method, kNoArgument);
    return status == JavaStatus::Done || status == JavaStatus::Threw;
}
