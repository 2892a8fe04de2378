// demoClass: the game's calls into the host's ads, promotion views and browser.
//
// Each call goes through the process-wide HostBridge as a static void Java method of the
// main activity (`AppActivity`) or the ad activity (`ZUVActivity`), with no arguments ("()V").
// A method the host lacks is skipped. Nothing returns a value: the game never learns whether
// an ad was shown.
#pragma once

class demoClass {
  public:
    static void ShowFullScreenAd();             ///< ZUVActivity.showInterstitialAd
    static void Hide_Small_Ad();                ///< ZUVActivity.hideRectAd
    static void Show_Banner();                  ///< AppActivity.adshow
    static void Hide_Banner();                  ///< AppActivity.adhide
    static void ZUVPromotion_ShowMoreButton();  ///< AppActivity.showMore
    static void ZUVPromotion_HideMoreButton();  ///< AppActivity.hideMore
    /// AppActivity.openMoreApps: the host's more-apps page, asked for when the host reported a
    /// tap on its button (AndroidJNI::MoreAppsTapped) and the parental gate let it through.
    static void ZUVPromotion_OpenMoreApps();
    /// AppActivity.mainScreenTrue when `on`, AppActivity.mainScreenFalse otherwise.
    static void ZUVPromotion_ShowHomeScreenPopup(bool on);
    static void getInstance();  ///< AppActivity.getInstance

    /// The language chosen for the host (a hook: the Android host does nothing with it).
    static void My_LanguageCodeIs(int languageId);
    /// The share sheet for "Image_Save.png" (a hook: the Android host does nothing with it).
    static void Open_Share_Sheet();
    /// Opens the privacy-policy page of the settings in the system browser.
    static void Open_Privacy_Policy();
};
