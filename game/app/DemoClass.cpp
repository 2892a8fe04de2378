/*
 * Turns static calls into HostCall values for the process-wide bridge. Calls that need no data
 * pair a target with a method name in a constant and share callJava; the language, share sheet and
 * privacy policy calls build their HostCall in place, since they go to the Hook or Browser target
 * and some carry a number or text.
 */
#include "game/app/DemoClass.h"

#include "game/app/GameSettings.h"
#include "game/app/HostBridge.h"

namespace {

// The name is plain text to the compiler, so a misspelt one still builds.
struct JavaMethod {
    HostTarget target;
    const char* name;
};
constexpr JavaMethod kShowFullScreenAd{HostTarget::AdActivity, "showInterstitialAd"};
constexpr JavaMethod kHideSmallAd{HostTarget::AdActivity, "hideRectAd"};
constexpr JavaMethod kShowBanner{HostTarget::MainActivity, "adshow"};
constexpr JavaMethod kHideBanner{HostTarget::MainActivity, "adhide"};
constexpr JavaMethod kShowMore{HostTarget::MainActivity, "showMore"};
constexpr JavaMethod kHideMore{HostTarget::MainActivity, "hideMore"};
constexpr JavaMethod kOpenMoreApps{HostTarget::MainActivity, "openMoreApps"};
constexpr JavaMethod kMainScreenTrue{HostTarget::MainActivity, "mainScreenTrue"};
constexpr JavaMethod kMainScreenFalse{HostTarget::MainActivity, "mainScreenFalse"};
constexpr JavaMethod kGetInstance{HostTarget::MainActivity, "getInstance"};

void callJava(const JavaMethod& method) {
    hostBridge().call({.target = method.target, .method = method.name});
}

}  // namespace

void demoClass::ShowFullScreenAd() {
    callJava(kShowFullScreenAd);
}
void demoClass::Hide_Small_Ad() {
    callJava(kHideSmallAd);
}
void demoClass::Show_Banner() {
    callJava(kShowBanner);
}
void demoClass::Hide_Banner() {
    callJava(kHideBanner);
}
void demoClass::ZUVPromotion_ShowMoreButton() {
    callJava(kShowMore);
}
void demoClass::ZUVPromotion_HideMoreButton() {
    callJava(kHideMore);
}
void demoClass::ZUVPromotion_OpenMoreApps() {
    callJava(kOpenMoreApps);
}
void demoClass::ZUVPromotion_ShowHomeScreenPopup(bool on) {
    // The flag picks the method name rather than travelling as an argument.
    callJava(on ? kMainScreenTrue : kMainScreenFalse);
}
void demoClass::getInstance() {
    callJava(kGetInstance);
}

void demoClass::My_LanguageCodeIs(int languageId) {
    hostBridge().call(
        {.target = HostTarget::Hook, .method = "My_LanguageCodeIs", .number = languageId});
}
void demoClass::Open_Share_Sheet() {
    hostBridge().call({.target = HostTarget::Hook, .method = "Open_Share_Sheet"});
}
void demoClass::Open_Privacy_Policy() {
    hostBridge().call(
        {.target = HostTarget::Browser, .method = "open", .text = gameSettings().privacyPolicyUrl});
}
