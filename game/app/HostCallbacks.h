// What the host's calls into the game do: the native callbacks that the Java bridge class
// `AndroidJNI` declares (JniHostBridge binds them). They run on the game's main thread.
//
// Their arguments come from outside the game and are treated as data: a path is stored and
// logged as text, never used as a format, and a scale that is not a whole decimal number
// counts as 0.
#pragma once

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

/// The number ScaleMyView reads from its text: 0 unless the text is a whole decimal int.
int parseScale(std::string_view text);

}  // namespace AndroidJNI
