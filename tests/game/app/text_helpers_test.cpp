/*
 * Looks up texts in MultiLanguage.plist and puts one int into printf-style formats, checking both
 * the result and the log. The fixture writes a dictionary with one good key and several malformed
 * ones into a game harness; a failed lookup must give an empty text together with a log line.
 * Later tests replace the asset between lookups, so that a parsed copy cannot outlive the bytes it
 * came from. The format table goes through both the form that returns a string and the form that
 * fills a given one, and the two must agree.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/base/Log.h"
#include "game/app/Globals.h"
#include "game/app/TextHelpers.h"
#include "support/GameHarness.h"

namespace {

// Eleven entries in the language chooser's order; entry 10 is the default language.
std::string entries(const std::string& prefix, int count) {
    // Numbering starts at 0, so 11 is the smallest count that has an entry 10: entries("Hello",
    // 11) ends with "Hello 10", while entries("Only", 10) ends with "Only 9".
    std::string xml = "<array>";
    for (int i = 0; i < count; ++i)
        xml += "<string>" + prefix + " " + std::to_string(i) + "</string>";
    return xml + "</array>";
}

class MultiLanguageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // P1_T1 is the good key. Short stops one entry early, NotAnArray holds a plain string, and
        // Number has eleven entries of which entry 10 is an integer, so it has the right length
        // but no text there.
        game.addAsset("MultiLanguage.plist",
                      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                      "<key>P1_T1</key>" +
                          entries("Hello", 11) + "<key>Short</key>" + entries("Only", 10) +
                          "<key>NotAnArray</key><string>plain</string>"
                          "<key>Number</key>" +
                          "<array><string>a</string><string>b</string><string>c</string>"
                          "<string>d</string><string>e</string><string>f</string>"
                          "<string>g</string><string>h</string><string>i</string>"
                          "<string>j</string><integer>7</integer></array>"
                          "</dict></plist>");
    }
    // GoogleTest builds a new fixture object for each test, and SetUp writes the dictionary again,
    // so an asset replaced in one test does not carry over to the next.
    testing_support::GameHarness game;
};

TEST_F(MultiLanguageTest, EntryTenOrAnEmptyText) {
    const struct {
        const char* key;
        const char* text;
        const char* logged;  // a fragment of the log line, or nullptr for none
    } cases[] = {
        {"P1_T1", "Hello 10", nullptr},
        {"Missing", "", "no text for the key \"Missing\""},
        {"Short", "", "has no text at entry 10"},
        {"NotAnArray", "", "has no text at entry 10"},
        {"Number", "", "has no text at entry 10"},
    };
    for (const auto& c : cases) {
        // A capture for each case keeps the lines logged for one key from satisfying the check for
        // another.
        engine::LogCapture log;
        EXPECT_EQ(ZuvMultiLanguageString(c.key), c.text) << c.key;
        if (c.logged) {
            EXPECT_TRUE(log.contains(c.logged)) << c.key;
            EXPECT_TRUE(log.contains("MultiLanguage.plist")) << c.key;
        } else {
            // A successful lookup logs nothing at all.
            EXPECT_TRUE(log.lines().empty()) << c.key;
        }
    }
}

TEST_F(MultiLanguageTest, AStoredLanguageChoiceSetsTheLanguageButNotTheEntry) {
    // The stored 54 reaches LanguageID, yet the text is still entry 10. Using 54 as the entry
    // would run past the eleven that exist.
    game.store().setBoolForKey("IsLocalAppLanguage", true);
    game.store().setIntegerForKey("MyMultiLanguageID", 54);
    EXPECT_EQ(ZuvMultiLanguageString("P1_T1"), "Hello 10");
    EXPECT_EQ(LanguageID, 54);

    // The number 54 stays in the store; turning off the flag alone is enough for the 19 to
    // survive.
    game.store().setBoolForKey("IsLocalAppLanguage", false);
    LanguageID = 19;  // chosen in this run, not stored: left alone
    EXPECT_EQ(ZuvMultiLanguageString("P1_T1"), "Hello 10");
    EXPECT_EQ(LanguageID, 19);
}

TEST_F(MultiLanguageTest, TheDictionaryIsReadOnEveryCall) {
    EXPECT_EQ(ZuvMultiLanguageString("P1_T1"), "Hello 10");
    // The same asset name is written again, so "Bye 10" can come back only if the lookup notices
    // the new file.
    game.addAsset("MultiLanguage.plist", "<plist version=\"1.0\"><dict><key>P1_T1</key>" +
                                             entries("Bye", 11) + "</dict></plist>");
    EXPECT_EQ(ZuvMultiLanguageString("P1_T1"), "Bye 10");
}

// The text handed on without a copy is the same text.
TEST_F(MultiLanguageTest, TheTextWithoutACopyIsTheSame) {
    EXPECT_EQ(ZuvMultiLanguageText("P1_T1"), "Hello 10");
    EXPECT_EQ(ZuvMultiLanguageText("P1_T1"), ZuvMultiLanguageString("P1_T1"));
    // Started after the successful lookups, so the line it finds belongs to the failing key.
    engine::LogCapture log;
    EXPECT_EQ(ZuvMultiLanguageText("Short"), "");
    EXPECT_TRUE(log.contains("has no text at entry 10"));
}

// The dictionary is kept parsed between lookups, but only while its file holds the same bytes:
// a rewrite of the same length is seen at once, and a damaged one is reported, never the text
// kept from before.
TEST_F(MultiLanguageTest, TheKeptDictionaryFollowsEveryChangeOfTheFile) {
    const auto dictionary = [](const std::string& word) {
        return "<plist version=\"1.0\"><dict><key>P1_T1</key>" + entries(word, 11) +
               "</dict></plist>";
    };
    // The second lookup sees an unchanged file and must give the same text as the first.
    game.addAsset("MultiLanguage.plist", dictionary("Hello"));
    EXPECT_EQ(ZuvMultiLanguageString("P1_T1"), "Hello 10");
    EXPECT_EQ(ZuvMultiLanguageString("P1_T1"), "Hello 10");
    // Both words have five letters, so comparing file sizes alone would still answer "Hello 10".
    game.addAsset("MultiLanguage.plist", dictionary("Howdy"));  // the same size
    EXPECT_EQ(ZuvMultiLanguageString("P1_T1"), "Howdy 10");
    // The document breaks off inside a key and cannot be parsed.
    game.addAsset("MultiLanguage.plist", "<plist version=\"1.0\"><dict><key>P1_T1");
    // Asked twice, because the failure must be reported again and must not fall back to "Howdy 10"
    // on the second lookup.
    for (int i = 0; i < 2; ++i) {
        engine::LogCapture log;
        EXPECT_EQ(ZuvMultiLanguageString("P1_T1"), "");
        EXPECT_TRUE(log.contains("MultiLanguage.plist")) << i;
    }
    // A good file after a damaged one is picked up again; the failure does not stick.
    game.addAsset("MultiLanguage.plist", dictionary("Hello"));
    EXPECT_EQ(ZuvMultiLanguageString("P1_T1"), "Hello 10");
}

TEST(MultiLanguageWithoutDictionary, GivesEmptyTexts) {
    testing_support::GameHarness game;
    // With this single search path, and no dictionary added to the folder, the lookup finds no
    // file.
    engine::FileUtils::instance().setSearchPaths({game.assetFolder()});  // no kit either
    engine::LogCapture log;
    EXPECT_EQ(ZuvMultiLanguageString("P1_T1"), "");
    EXPECT_TRUE(log.contains("MultiLanguage.plist"));
}

TEST(FormatedString, PrintfRulesForOneInt) {
    // At most one conversion that takes a plain int is accepted, and %% takes no argument. A
    // second conversion, a * width, a length such as l, or a type such as s, n or f would make
    // printf read an argument that is absent or of another type, so the format is refused.
    const struct {
        const char* format;
        int n;
        const char* text;  // nullptr: refused, the format comes back unchanged
    } cases[] = {
        {"Language%d_Title.png", 10, "Language10_Title.png"},
        {"IsView_Enable_%d", 9, "IsView_Enable_9"},
        {"%03d.png", 7, "007.png"},
        {"[%-4d|%+d|% d]", 7, nullptr},
        {"[%-4d]", 7, "[7   ]"},
        {"%#x %%", 255, "0xff %"},
        {"100%% %i", -5, "100% -5"},
        {"%c", 65, "A"},
        {"no number", 3, "no number"},
        {"%s", 3, nullptr},
        {"%d %d", 3, nullptr},
        {"%*d", 3, nullptr},
        {"%ld", 3, nullptr},
        {"%n", 3, nullptr},
        {"%f", 3, nullptr},
        {"trailing %", 3, nullptr},
    };
    // The form that writes into a string it is given, over whatever that string held.
    std::string into = "left over from an earlier, longer name";
    // The target string is shared by all cases, so a short result must fully replace a longer one:
    // "A" follows "100% -5".
    for (const auto& c : cases) {
        engine::LogCapture log;
        EXPECT_EQ(getFormatedString(c.format, c.n), c.text ? c.text : c.format) << c.format;
        // Comparing the two conditions checks both directions: a refusal is logged, and an
        // accepted format, even one without a number, is not.
        EXPECT_EQ(log.contains("does not take one int"), c.text == nullptr) << c.format;
        getFormatedString(c.format, c.n, into);
        EXPECT_EQ(into, c.text ? c.text : c.format) << c.format;
    }
    // Longer than the first buffer.
    const std::string longFormat = std::string(300, 'a') + "%d";
    EXPECT_EQ(getFormatedString(longFormat, 1), std::string(300, 'a') + "1");
    // The target still holds the short text of the last case and has to grow to 301 characters.
    getFormatedString(longFormat.c_str(), 1, into);
    EXPECT_EQ(into, std::string(300, 'a') + "1");
}

}  // namespace
