// What the host's calls into the game do: the native callbacks that the Java bridge class
// `AndroidJNI` declares (JniHostBridge binds them). They run on the game's main thread.
//
// Their arguments come from outside the game and are treated as data: a path is stored and
// logged as text, never used as a format, and a scale that is not a whole decimal number
// counts as 0.
#pragma once

#include <functional>
#include <string_view>

namespace AndroidJNI {

void PauseView();   ///< pauses the director
void ResumeView();  ///< resumes the director
/// Stores `path` in MoreAppPath; logs "MoreAppBTNImgPath : " with it, then "img Path 1".
void getMorePath(std::string_view path);
void isMoreAppShowFromService(bool on);              ///< stores the flag of that name
void isshowFullAdAtLevelScreenFromService(bool on);  ///< stores the flag of that name
/// ScalePixels = the number + 1; sets IsScaleWithAnimation; logs "%d View Scale". The text is
/// a whole decimal number (blanks around it and a sign allowed); anything else counts as 0.
void ScaleMyView(std::string_view number);
void InternetFalseCallback();  ///< nothing
void InternetTrueCallback();   ///< nothing
void SignOutSuccessfully();    ///< nothing
void SignInSuccessfully();     ///< nothing
/// The host's more-apps button was tapped, by a host that asks the game before it leaves for
/// its promotion page: the game asks back with `demoClass::ZUVPromotion_OpenMoreApps`
/// (AppActivity.openMoreApps) once a grown-up has answered the parental gate, at once when
/// the gate is off. A host that does not declare this callback keeps its button to itself.
void MoreAppsTapped();
/// What MoreAppsTapped() does: installed at start-up (the gate is drawn by a layer above this
/// one). With none installed nothing leaves the game.
void setMoreAppsTapped(std::function<void()> handler);

/// The number ScaleMyView reads from its text: 0 unless the text is a whole decimal int.
int parseScale(std::string_view text);

}  // namespace AndroidJNI
