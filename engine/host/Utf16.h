// UTF-8 <-> UTF-16 conversion for text crossing into Java.
//
// Java strings are UTF-16. JNI's own "UTF" calls take a modified UTF-8 that differs from
// real UTF-8 for NUL and for characters outside the basic plane (an emoji in a caption), and
// some VMs abort on input they reject, so text is converted here and passed as UTF-16.
// Malformed input never fails: each bad sequence becomes U+FFFD.
#pragma once

#include <string>
#include <string_view>

namespace engine {

/// UTF-8 to UTF-16; invalid, overlong or truncated sequences and encoded surrogates become
/// U+FFFD.
std::u16string utf8ToUtf16(std::string_view utf8);
/// UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string utf16ToUtf8(std::u16string_view utf16);

}  // namespace engine
