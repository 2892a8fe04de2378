/*
 * Tests text layout and drawing, and the choice of font files behind them. Labels are checked by
 * measures such as content size and line list, and by rendering to a software canvas or reading
 * the texture to see where pixels of which colour land. The font tests count log records, since a
 * fallback should be reported once and still leave visible text.
 */
#include "engine/media/Label.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/base/Log.h"
#include "engine/media/FontLibrary.h"
#include "engine/render/software/SoftwareRenderer.h"
#include "support/Harness.h"
#include "support/MediaFiles.h"

using namespace engine;
using testing_support::Harness;
using testing_support::MediaFiles;

namespace {

// Where ink lands when the label is drawn at the origin (anchor 0, 0) of a canvas as big as
// its content box: the bounding box of pixels that are not background.
struct Ink {
    // The starting values are beyond any pixel of a canvas, so the first hit sets all four bounds.
    // With count 0 they mean nothing, which is why the alignment test asserts count first.
    int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
    int count = 0;
};

// Changes the label's anchor and position and leaves them changed. A pixel counts as ink if it
// differs from the background at all, so the faint edges of letters are included, while text in
// the background's own colour would not be seen. Row 0 is the top, as the alignment cases rely on.
Ink inkOf(Label& label, Color4B background = {0, 0, 0, 255}) {
    const Size s = label.getContentSize();
    SoftwareRenderer r(static_cast<int>(s.width), static_cast<int>(s.height));
    r.setClearColor(background);
    label.setAnchorPoint({0, 0});
    label.setPosition(0, 0);
    r.beginFrame();
    label.visit(r, VisitState{});
    r.endFrame();
    Ink ink;
    for (int y = 0; y < r.canvas().height; ++y)
        for (int x = 0; x < r.canvas().width; ++x) {
            if (r.canvas().at(x, y) == background) continue;
            ink.minX = std::min(ink.minX, x), ink.maxX = std::max(ink.maxX, x);
            ink.minY = std::min(ink.minY, y), ink.maxY = std::max(ink.maxY, y);
            ++ink.count;
        }
    return ink;
}

TEST(Label, SizeFollowsTheTextAndItsChanges) {
    Harness h;
    auto label = Label::createWithSystemFont("Hello", "Arial", 20);
    EXPECT_EQ(label->getAnchorPoint(), Vec2(0.5f, 0.5f));
    const Size small = label->getContentSize();
    EXPECT_GT(small.width, 20);
    EXPECT_GE(small.height, 20);
    label->setString("Hello, world");
    EXPECT_GT(label->getContentSize().width, small.width);
    label->setString("Hello");
    EXPECT_EQ(label->getContentSize(), small);
    label->setFontSize(40);
    EXPECT_NEAR(label->getContentSize().height, 2 * small.height, 3);
    label->setString("");
    EXPECT_EQ(label->getContentSize(), Size(0, 0));
    EXPECT_EQ(label->getTexture(), nullptr);
    // The final line break opens a third, empty line.
    label->setString("a\nb\n");
    EXPECT_EQ(label->getLines().size(), 3u);
}

TEST(Label, WrapsInsideItsBoxAndBreaksLongWords) {
    Harness h;
    auto label = Label::createWithSystemFont(
        "The leaves fall in autumn and the snow comes in winter", "Arial", 20, {120, 200});
    EXPECT_EQ(label->getContentSize(), Size(120, 200));
    ASSERT_GT(label->getLines().size(), 2u);
    // A label without a box reports the natural width of its text, so it can measure each wrapped
    // line against the limit of 120.
    auto probe = Label::createWithSystemFont("", "Arial", 20);
    for (const std::string& line : label->getLines()) {
        probe->setString(line);
        EXPECT_LE(probe->getContentSize().width, 120) << line;
    }
    label->setString("Supercalifragilisticexpialidocious");
    ASSERT_GT(label->getLines().size(), 1u);
    // Breaking the word may not lose a letter or add a hyphen, so the pieces joined must give it
    // back exactly.
    std::string joined;
    for (const std::string& line : label->getLines())
        joined += line;
    EXPECT_EQ(joined, "Supercalifragilisticexpialidocious");
}

// A label that has shown other texts (longer, shorter, none) lays out and draws a text exactly
// as a label made with it does: the line buffers and the picture it keeps change nothing.
TEST(Label, ReusedLabelDrawsWhatAFreshOneDraws) {
    Harness h;
    const std::string longText = "The leaves fall in autumn and the snow comes in winter";
    const std::string shortText = "Rain and sun";
    auto fresh = [](const std::string& text, Color4B colour, int outline) {
        auto l = Label::createWithSystemFont(text, "Arial", 20, {160, 120}, Label::HAlign::Center,
                                             Label::VAlign::Center);
        l->setTextColor(colour);
        if (outline > 0) l->enableOutline({0, 0, 255, 255}, outline);
        return l;
    };
    struct Step {
        const std::string* text;
        Color4B colour;
        int outline;
    };
    const std::string empty;
    const Color4B white{255, 255, 255, 255}, red{255, 0, 0, 255};
    // The order tries out what the label keeps: an empty text between two different ones, the same
    // text after an empty one, a change of colour alone, and a longer text after a shorter one.
    // The outline only goes from 0 to 2 and never back, so the loop below has no call to switch it
    // off.
    const Step steps[] = {
        {&longText, white, 0},  {&empty, white, 0},   {&shortText, white, 0}, {&empty, white, 0},
        {&shortText, white, 0}, {&shortText, red, 0}, {&empty, red, 0},       {&longText, red, 2},
        {&empty, red, 2},       {&longText, red, 2},  {&shortText, red, 2},
    };
    auto reused = fresh(longText, white, 0);
    for (const Step& step : steps) {
        SCOPED_TRACE(*step.text + " outline " + std::to_string(step.outline));
        reused->setTextColor(step.colour);
        if (step.outline != reused->getOutlineWidth()) reused->enableOutline({0, 0, 255, 255}, 2);
        reused->setString(*step.text);
        auto made = fresh(*step.text, step.colour, step.outline);
        EXPECT_EQ(reused->getLines(), made->getLines());
        EXPECT_EQ(reused->getContentSize(), made->getContentSize());
        Texture* a = reused->getTexture();
        Texture* b = made->getTexture();
        ASSERT_EQ(a == nullptr, b == nullptr);
        if (!a) continue;
        ASSERT_EQ(a->getPixelsWide(), b->getPixelsWide());
        ASSERT_EQ(a->getPixelsHigh(), b->getPixelsHigh());
        EXPECT_TRUE(a->getPixels() == b->getPixels());
    }
}

// A caption emptied and given its text back (a reminder coming round) shows the picture it had.
TEST(Label, TheSameTextAgainShowsTheKeptPicture) {
    Harness h;
    auto label = Label::createWithSystemFont("Listen to the rain", "Arial", 20);
    Texture* first = label->getTexture();
    ASSERT_NE(first, nullptr);
    label->setString("");
    EXPECT_EQ(label->getTexture(), nullptr);
    label->setString("Listen to the rain");
    // Compares addresses: a second texture with equal pixels would fail.
    EXPECT_EQ(label->getTexture(), first);
}

struct AlignCase {
    const char* name;
    Label::HAlign h;
    Label::VAlign v;
    // Whether ink comes within 20 pixels of that side of the 200 x 100 box. A false is checked
    // too: it demands that the text stays clear of the side.
    bool nearLeft, nearRight, nearTop, nearBottom;
};

void PrintTo(const AlignCase& c, std::ostream* os) {
    *os << c.name;
}

class LabelAlignment : public ::testing::TestWithParam<AlignCase> {};

TEST_P(LabelAlignment, PlacesTheTextInItsBox) {
    Harness h;
    const AlignCase& k = GetParam();
    auto label = Label::createWithSystemFont("Hi", "Arial", 20, {200, 100}, k.h, k.v);
    const Ink ink = inkOf(*label);
    ASSERT_GT(ink.count, 0);
    EXPECT_EQ(ink.minX < 20, k.nearLeft) << ink.minX;
    EXPECT_EQ(ink.maxX > 180, k.nearRight) << ink.maxX;
    EXPECT_EQ(ink.minY < 20, k.nearTop) << ink.minY;
    EXPECT_EQ(ink.maxY > 80, k.nearBottom) << ink.maxY;
    const int midX = (ink.minX + ink.maxX) / 2, midY = (ink.minY + ink.maxY) / 2;
    if (k.h == Label::HAlign::Center) {
        EXPECT_NEAR(midX, 100, 4);
    }
    if (k.v == Label::VAlign::Center) {
        // "Hi" has no descenders, so the middle of its ink is not quite the middle of its line; 6
        // pixels are allowed here against 4 across.
        EXPECT_NEAR(midY, 50, 6);
    }
}

using H = Label::HAlign;
using V = Label::VAlign;
INSTANTIATE_TEST_SUITE_P(
    Boxes, LabelAlignment,
    ::testing::Values(AlignCase{"left top", H::Left, V::Top, true, false, true, false},
                      AlignCase{"centre centre", H::Center, V::Center, false, false, false, false},
                      AlignCase{"right bottom", H::Right, V::Bottom, false, true, false, true},
                      AlignCase{"right top", H::Right, V::Top, false, true, true, false}),
    [](const auto& p) { return std::to_string(p.index); });

TEST(Label, OutlineWidensTheTextAndDrawsInItsColour) {
    Harness h;
    auto plain = Label::createWithSystemFont("Yes", "Arial", 40);
    auto outlined = Label::createWithSystemFont("Yes", "Arial", 40);
    outlined->enableOutline({0, 0, 0, 255}, 2);
    // 2 pixels of outline on both sides add 4 to the width, and likewise to the height.
    EXPECT_EQ(outlined->getContentSize().width, plain->getContentSize().width + 4);
    EXPECT_EQ(outlined->getContentSize().height, plain->getContentSize().height + 4);
    // On red, the outline shows as black pixels, the letters as white ones.
    const Ink ink = inkOf(*outlined, {255, 0, 0, 255});
    ASSERT_GT(ink.count, 0);
    Texture* t = outlined->getTexture();
    int black = 0, white = 0;
    for (int y = 0; y < t->getPixelsHigh(); ++y)
        for (int x = 0; x < t->getPixelsWide(); ++x) {
            // A pixel holds red, green, blue and alpha from the high byte to the low. Those with
            // alpha below 250 are mostly see-through edges and are skipped; of the rest,
            // 0x000000FF counts as black and 0xFFFFFFFF as white.
            const uint32_t p = t->pixelAt(x, y);
            if ((p & 0xFF) < 250) continue;
            black += (p >> 8) == 0;
            white += (p >> 8) == 0xFFFFFF;
        }
    EXPECT_GT(black, 20);
    EXPECT_GT(white, 20);
    outlined->disableEffect();
    EXPECT_EQ(outlined->getContentSize(), plain->getContentSize());
}

TEST(Label, TextColourAndNodeColourMultiply) {
    Harness h;
    auto label = Label::createWithSystemFont("Mm", "Arial", 30);
    // (255, 255, 0) times (0, 255, 255), channel by channel, leaves only green: (0, 255, 0).
    label->setTextColor({255, 255, 0, 255});
    label->setColor({0, 255, 255});
    const Size s = label->getContentSize();
    SoftwareRenderer r(static_cast<int>(s.width), static_cast<int>(s.height));
    label->setAnchorPoint({0, 0});
    r.beginFrame();
    label->visit(r, VisitState{});
    r.endFrame();
    int green = 0;
    // The loop covers the background as well, so it too must have no red or blue. Letter edges
    // blend to a weaker green, and only pixels at the full 255 are counted.
    for (uint32_t p : r.canvas().pixels) {
        const Color4B c = unpackRGBA(p);
        EXPECT_EQ(c.r, 0);
        EXPECT_EQ(c.b, 0);
        green += c.g == 255;
    }
    EXPECT_GT(green, 20);
}

TEST(FontLibrary, SystemNamesMapToInstalledFiles) {
    // Bold is taken from the name or from the flag, and case does not matter, as "helvetica" with
    // the flag shows. Only the file name is compared, so the fonts may be in any folder.
    struct {
        const char* name;
        bool bold;
        const char* file;
    } cases[] = {{"Arial", false, "LiberationSans-Regular.ttf"},
                 {"Arial Bold", false, "LiberationSans-Bold.ttf"},
                 {"Arial-BoldMT", false, "LiberationSans-Bold.ttf"},
                 {"Arial Rounded MT Bold", false, "LiberationSans-Bold.ttf"},
                 {"helvetica", true, "LiberationSans-Bold.ttf"},
                 {"Times New Roman", false, "LiberationSerif-Regular.ttf"},
                 {"Marker Felt", false, "DejaVuSans.ttf"},
                 {"Courier New", false, "LiberationMono-Regular.ttf"}};
    for (const auto& k : cases) {
        bool known = false;
        const std::string path = systemFontPath(k.name, k.bold, &known);
        EXPECT_TRUE(known) << k.name;
        EXPECT_EQ(std::filesystem::path(path).filename(), k.file) << k.name;
    }
}

TEST(FontLibrary, UnknownNamesUseTheDefaultSansWithOneLine) {
    LogCapture log;
    // Starts as true so that the false checked below must come from the call.
    bool known = true;
    EXPECT_EQ(systemFontPath("Papyrus Fancy", false, &known), defaultFontPath());
    EXPECT_FALSE(known);
    systemFontPath("Papyrus Fancy", false);
    EXPECT_EQ(log.records().size(), 1u);
    EXPECT_TRUE(log.contains("Papyrus Fancy"));
}

TEST(Label, MissingFontFileFallsBackWithOneLine) {
    Harness h;
    MediaFiles files("label_font");
    // Puts a good font under the name the first label asks for, so its silence shows that the
    // later log line comes from the missing file alone.
    std::filesystem::copy_file(defaultFontPath(), files.path("arial.ttf"));
    LogCapture log;
    auto good = Label::createWithTTF("Tree", "arial.ttf", 26);
    EXPECT_TRUE(log.records().empty());
    auto missing = Label::createWithTTF("Tree", "arialbd_0.ttf", 26);
    // A second text is laid out with the fallback font, and this must not log again.
    missing->setString("Trees");
    EXPECT_EQ(log.records().size(), 1u);
    EXPECT_TRUE(log.contains("arialbd_0.ttf"));
    EXPECT_GT(missing->getContentSize().width, 0);
    EXPECT_GT(inkOf(*good).count, 0);
}

TEST(Label, ADamagedFontFileFallsBackWithOneLine) {
    Harness h;
    MediaFiles files("label_damaged_font");
    std::string font;
    {
        std::ifstream in(defaultFontPath(), std::ios::binary);
        font.assign(std::istreambuf_iterator<char>(in), {});
    }
    struct Case {
        const char* name;
        std::string bytes;
        const char* reason;
    };
    // 40 bytes hold the 12 byte font header and one table record of 16 bytes, with the next record
    // cut off, so the directory is incomplete. Half the file keeps the whole directory but loses
    // table data. The last is no font from its first bytes on. For the half file the reason stops
    // at the bracket, which leaves the details after it unchecked.
    const Case cases[] = {
        {"half.ttf", font.substr(0, font.size() / 2), "cut short ("},
        {"head.ttf", font.substr(0, 40), "cut short (its table directory is incomplete)"},
        {"text.ttf", "not a font, just words", "not a TrueType or OpenType font"},
    };
    for (const Case& c : cases) {
        files.writeBytes(c.name, c.bytes);
        // A new capture for each file, so exactly one record is expected each time, though two
        // texts are laid out.
        LogCapture log;
        auto caption = Label::createWithTTF("Tree", c.name, 26);
        caption->setString("Trees");
        ASSERT_EQ(log.records().size(), 1u) << c.name;
        EXPECT_NE(log.records()[0].text.find(std::string("cannot open font \"") + c.name +
                                             "\": " + c.reason),
                  std::string::npos)
            << log.records()[0].text;
        EXPECT_GT(inkOf(*caption).count, 0) << c.name << ": the caption shows in the default sans";
    }
}

}  // namespace
