/*
 * Checks the conversion between UTF-8 and UTF-16 in both directions, first with well-formed text
 * that must survive unchanged, then with broken input on either side. Broken input does not make
 * the conversion fail: the bad part turns into U+FFFD and the text around it is kept.
 */
#include "engine/host/Utf16.h"

#include <gtest/gtest.h>

#include <string>

using engine::utf16ToUtf8;
using engine::utf8ToUtf16;

namespace {

TEST(Utf16, WellFormedTextRoundTrips) {
    // The flower U+1F338 shows the pair arithmetic: less 0x10000 it is 0xF338, whose upper bits
    // 0x3C give D83C and whose lower ten bits 0x338 give DF38.
    const struct {
        std::string utf8;
        std::u16string utf16;
    } cases[] = {
        {"", u""},
        {"Florimo :: HelloWorld", u"Florimo :: HelloWorld"},
        {"\xC3\xA9t\xC3\xA9", u"\u00E9t\u00E9"},            // two-byte forms
        {"\xE2\x82\xAC 5", u"\u20AC 5"},                    // three-byte form
        {"\xF0\x9F\x8C\xB8 spring", u"\U0001F338 spring"},  // a surrogate pair
        {std::string("nul\0inside", 10), std::u16string(u"nul\0inside", 10)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(utf8ToUtf16(c.utf8), c.utf16) << c.utf8;
        EXPECT_EQ(utf16ToUtf8(c.utf16), c.utf8) << c.utf8;
    }
}

TEST(Utf16, EachMalformedSequenceBecomesOneReplacement) {
    // A whole bad sequence counts once, so the three bytes ED A0 80 give one replacement. A byte
    // that ends a sequence early is not consumed: after E2 82 the z still comes through.
    const struct {
        const char* what;
        std::string utf8;
        std::u16string utf16;
    } cases[] = {
        {"lone continuation", "a\x80z", u"a\uFFFDz"},
        {"cut short at the end", "a\xC3", u"a\uFFFD"},
        {"cut short by a letter", "a\xE2\x82z", u"a\uFFFDz"},
        {"overlong slash", "\xC0\xAF", u"\uFFFD"},
        {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD"},
        {"invalid lead byte", "\xFF!", u"\uFFFD!"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(utf8ToUtf16(c.utf8), c.utf16) << c.what;
}

TEST(Utf16, UnpairedSurrogatesBecomeReplacements) {
    // EF BF BD is U+FFFD in UTF-8. A low half before a high one forms no pair, so each gets its
    // own replacement.
    const struct {
        const char* what;
        std::u16string utf16;
        std::string utf8;
    } cases[] = {
        {"high then letter", u"\xD83Cx", "\xEF\xBF\xBDx"},
        {"high at the end", u"x\xD83C", "x\xEF\xBF\xBD"},
        {"low alone", u"\xDF38", "\xEF\xBF\xBD"},
        {"low before high", u"\xDF38\xD83C", "\xEF\xBF\xBD\xEF\xBF\xBD"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(utf16ToUtf8(c.utf16), c.utf8) << c.what;
}

}  // namespace
