// The game's two text helpers: caption texts from the dictionary, and one-number formats.
#pragma once

#include <string>
#include <string_view>

/// The dictionary of caption texts (in the asset folder).
inline constexpr const char* kMultiLanguageFile = "MultiLanguage.plist";
/// The entry of a caption's array that the game shows: the default language, id 13.
inline constexpr int kCaptionEntry = 10;

/// The caption text under `key`. A stored language choice ("IsLocalAppLanguage" and
/// "MyMultiLanguageID") first becomes `LanguageID`; the dictionary is read on every call
/// (and parsed again when its file changed).
/// The text is entry 10 of the key's array of strings. A missing file or key, a value that is
/// not an array, or an array without an entry 10, gives "" (with one log line naming the file
/// and the key).
std::string ZuvMultiLanguageString(const std::string& key);
/// The same text without a copy, valid until the next lookup (which may read the dictionary
/// again): for handing it straight on, as to a caption's label.
std::string_view ZuvMultiLanguageText(const std::string& key);

/// `format` with the integer `n` put in (printf rules), e.g. ("Language%d_Title.png", 10).
/// The format may hold at most one conversion, and it must print an int (d, i, o, u, x, X or
/// c, with flags, width and precision but no '*'); any other format is logged and returned
/// unchanged, since printing it would read an argument that is not there.
std::string getFormatedString(const std::string& format, int n);
/// The same, written into `out` (whose memory is used again): for names made every round.
void getFormatedString(const char* format, int n, std::string& out);
