// Making a kit and checking kits: the generated kit is complete, and the checker names each
// kind of damage a studio's folder can have.
#include <SDL.h>
#include <SDL_mixer.h>

#include <functional>

#include "tests/tools/assets/KitFixture.h"
#include "tools/assets/Images.h"
#include "tools/assets/Sound.h"

namespace {

using kit_test::fs::path;

// One row of every kind, small enough to make in a moment.
const char kSmallManifest[] =
    "#: size-tolerance=2%; opaque-looks=scene\n"
    "name\tkind\tparams\ttext\tnotes\n"
    "bg.png\timage\tsize=200x150; look=scene; colour=#80c060\t\t\n"
    "button.png\timage\tsize=64x64; look=button; colour=#ff8000; symbol=play; min=60x60\t\t\n"
    "tile.jpg\timage\tsize=40x30; look=tile; picture=farm; rect=0,0,40,30; frame=0,0,100,100\t\t\n"
    "dot.png\timage\tsize=16x16; look=softdot; colour=#ffffff; label=no\t\t\n"
    "Kid.json\tskeleton\tbody=humanoid; size=100x200; colour=#3080ff; "
    "animations=idle_normal,idle_happy_EB,walk; "
    "bones=hair; slots=Showel; atlas=Kid.atlas\t\t\n"
    "Kid.atlas\tatlas\tskeleton=Kid.json; page=Kid.png\t\t\n"
    "spark.plist\tparticle\tstyle=burst; colour=#ffff00; texture=dot.png\t\t\n"
    "orbit.plist\tshapes\tbody=ring; at=0,0; channel=10; wall=4; "
    "path=0/100,100/0,0/-100,-100/0\t\t\n"
    "Words.plist\tdictionary\tlanguages=11; english=10\t\t\n"
    "hello\ttext\tin=Words.plist\tHello there!\t\n"
    "bye\ttext\tin=Words.plist\tGoodbye!\t\n"
    "sans.ttf\tfont\tfrom=/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf\t\t\n"
    "tap.mp3\tsound\tlength=0.2; tone=blip\t\t\n"
    "HELLO THERE .mp3\tsound\tlength=1.5; voice=hello\t\t\n"
    "shot.png\tother\tgenerate=no\t\twritten at run time\n";

// Parsed on the first call and shared by the tests after that; a parse error shows up as a failure
// of whichever test called first.
const assetkit::Manifest& smallManifest() {
    static const assetkit::Manifest m = [] {
        assetkit::Manifest out;
        std::vector<std::string> errors;
        EXPECT_TRUE(out.parse(kSmallManifest, "small", errors));
        return out;
    }();
    return m;
}

// The small kit, made once per test program into its own folder.
const path& smallKit() {
    // Both statics are set up on the first call, the folder first because making the kit writes
    // into it. The folder is removed when the program exits. Since all tests share this kit, a
    // test that changes files must work on a copy.
    static kit_test::ScratchDir dir("small-kit");
    static bool made = [] {
        // Each error is reported once, in the test that triggered the making; the EXPECT on `made`
        // below then fails in every later test that asks for the kit, so none of them passes on a
        // broken one.
        assetkit::KitReport r = assetkit::makeKit(smallManifest(), dir.path().string());
        for (const std::string& e : r.errors)
            ADD_FAILURE() << e;
        return r.errors.empty();
    }();
    EXPECT_TRUE(made);
    return dir.path();
}

/// Writes a plain picture of `w` x `h` (PNG or JPEG by the name's extension), with or without
/// transparent corners.
void writePicture(const path& file, int w, int h, bool transparentCorner) {
    assetkit::Canvas c(w, h);
    // Filled with alpha 1 throughout, which the case of a button without transparency depends on.
    assetkit::Painter(c).rect(0, 0, static_cast<float>(w), static_cast<float>(h),
                              {0.5f, 0.7f, 0.3f, 1});
    if (transparentCorner) c.at(0, 0).a = 0;
    std::string error;
    EXPECT_TRUE(assetkit::saveImage(c, file.string(), error)) << error;
}

std::string describe(const std::vector<assetkit::Problem>& problems) {
    std::string out;
    for (const auto& p : problems)
        out += "  " + p.file + ": " + p.reason + "\n";
    return out;
}

// Checks the full manifest against the folder at FLORIMO_ASSETS_DIR. The test does not make that
// kit, so it must have been generated beforehand.
TEST(AssetKit, GeneratedKitIsComplete) {
    std::vector<assetkit::Problem> problems =
        assetkit::checkKit(kit_test::realManifest(), FLORIMO_ASSETS_DIR);
    EXPECT_TRUE(problems.empty()) << describe(problems);
}

// The baseline for the damage cases below: the untouched small kit gives no problems, so whatever
// they find comes from the damage.
TEST(AssetKit, SmallKitChecksClean) {
    std::vector<assetkit::Problem> problems =
        assetkit::checkKit(smallManifest(), smallKit().string());
    EXPECT_TRUE(problems.empty()) << describe(problems);
}

// Each case damages its own copy of the small kit, checks it, and looks for one problem with the
// given file and reason. Further problems are allowed, because one damage can cause several:
// without dot.png, both that image and the particle file using it may be reported.
TEST(AssetKit, CheckerNamesEachKindOfDamage) {
    using Damage = std::function<void(const path&)>;
    // `file` must equal the problem's file exactly, while `reason` need only occur somewhere in
    // its text. For a dictionary entry, `file` is the key, such as "bye", and not the plist that
    // holds it.
    struct Case {
        const char* what;
        Damage damage;
        const char* file;
        const char* reason;
    };
    // This helper and the next two return a function that runs later, so they capture by value; a
    // reference to `f` would dangle once the helper has returned.
    auto remove = [](const char* f) { return [=](const path& d) { kit_test::fs::remove(d / f); }; };
    // The file keeps its name and loses all its content, so the checker has to get past the test
    // for a missing file and fail on reading it.
    auto garbage = [](const char* f) {
        return [=](const path& d) { kit_test::writeText(d / f, "not what it claims"); };
    };
    // Changes every occurrence. If `from` is not in the file, the copy stays undamaged and the
    // case fails, so these strings must match the generated text exactly, quotes and line breaks
    // included.
    auto edit = [](const char* f, const char* from, const char* to) {
        return [=](const path& d) { kit_test::replaceInFile(d / f, from, to); };
    };
    const Case cases[] = {
        {"missing image", remove("button.png"), "button.png", "is missing"},
        {"image that does not decode", garbage("tile.jpg"), "tile.jpg", "does not decode"},
        {"image below its hit-area minimum",
         [](const path& d) {
             // dot.png is 16x16 and button.png has min=60x60, so the copy is a valid image that is
             // too small.
             kit_test::fs::copy_file(d / "dot.png", d / "button.png",
                                     kit_test::fs::copy_options::overwrite_existing);
         },
         "button.png", "smaller than the 60x60"},
        {"skeleton without an animation", edit("Kid.json", "\"idle_happy_EB\"", "\"idle_hapy_EB\""),
         "Kid.json", "lacks the animation \"idle_happy_EB\""},
        {"skeleton without a bone", edit("Kid.json", "\"hair\"", "\"hare\""), "Kid.json",
         "lacks the bone \"hair\""},
        {"skeleton without a slot", edit("Kid.json", "\"Showel\"", "\"Shovel\""), "Kid.json",
         "lacks the slot \"Showel\""},
        {"skeleton that is not JSON", garbage("Kid.json"), "Kid.json", "not valid JSON"},
        {"atlas without its page", remove("Kid.png"), "Kid.atlas", "page Kid.png"},
        {"atlas without a region", edit("Kid.atlas", "\nhead\n", "\nhat\n"), "Kid.atlas",
         "lacks the region \"head\""},
        {"particle file that does not load", garbage("spark.plist"), "spark.plist",
         "not a readable property list"},
        {"particle without a usable texture",
         [](const path& d) {
             // The texture can come from the image file or from data inside the plist, so both are
             // spoiled; leaving either intact could still give a usable texture.
             kit_test::fs::remove(d / "dot.png");
             std::string s = kit_test::readText(d / "spark.plist");
             size_t a = s.find("<key>textureImageData</key>");
             // `b` stops in front of the closing tag, which stays in place and closes the
             // replacement string.
             size_t b = s.find("</string>", a);
             s.replace(a, b - a, "<key>textureImageData</key><string>H4sIbroken");
             kit_test::writeText(d / "spark.plist", s);
         },
         "spark.plist", "no texture that loads"},
        {"shape file without its body", edit("orbit.plist", "<key>ring</key>", "<key>rung</key>"),
         "orbit.plist", "lacks the body \"ring\""},
        {"dictionary key missing", edit("Words.plist", "<key>bye</key>", "<key>by</key>"), "bye",
         "is missing from Words.plist"},
        {"dictionary key with fewer than eleven entries",
         [](const path& d) {
             std::string s = kit_test::readText(d / "Words.plist");
             size_t a = s.find("<key>hello</key>");
             // Each turn erases the first entry after the key; the 9 is the length of "</string>",
             // so the closing tag goes too. Six of the eleven entries go, which leaves the 5 in
             // the expected reason.
             for (int i = 0; i < 6; ++i) {
                 size_t b = s.find("<string>", a);
                 s.erase(b, s.find("</string>", b) + 9 - b);
             }
             kit_test::writeText(d / "Words.plist", s);
         },
         "hello", "has 5 entries in Words.plist, needs 11"},
        {"font that does not open", garbage("sans.ttf"), "sans.ttf", "does not open"},
        {"font cut short",
         [](const path& d) {
             // Keeping the first half leaves the start of the font intact, so the expected
             // complaint is that it is cut short.
             const std::string font = kit_test::readText(d / "sans.ttf");
             kit_test::writeText(d / "sans.ttf", font.substr(0, font.size() / 2));
         },
         "sans.ttf", "does not open as a TrueType font: cut short"},
        {"image in another format under its name",
         [](const path& d) {
             // The length is given because the data contains zero bytes, and without it the string
             // would end at the first. It must match the literal: 13 characters of text and 5
             // bytes make 18.
             kit_test::writeText(d / "button.png", std::string("gimp xcf v011\0\0\0\x9c\x40", 18));
         },
         "button.png", "does not decode as an image: not a PNG or JPEG image"},
        {"image larger than the game loads",
         [](const path& d) {
             // A PNG header claiming 20000 x 20000 pixels.
             kit_test::writeText(d / "button.png",
                                 std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x4e\x20\0\0"
                                             "\x4e\x20\x08\x06\0\0\0\0\0\0\0",
                                             33));
         },
         "button.png", "a 20000x20000 image, larger than 4096 pixels on a side"},
        {"atlas with a value past the limit",
         [](const path& d) {
             // Replaces the first xy line up to its line break, so the lines around it stay as
             // they are. 2000000000 is below the 32-bit maximum of 2147483647, so this tests the
             // limit and not an integer overflow.
             std::string s = kit_test::readText(d / "Kid.atlas");
             const size_t at = s.find("  xy:");
             s.replace(at, s.find('\n', at) - at, "  xy: 2000000000, 0");
             kit_test::writeText(d / "Kid.atlas", s);
         },
         "Kid.atlas", "'xy' has a value that is out of range"},
        {"atlas with a size past what a float holds",
         [](const path& d) {
             // The same edit on the first size line. 4e+09 is above the 32-bit integer maximum and
             // written with an exponent; the 1 beside it is ordinary, so the first number must
             // raise the problem.
             std::string s = kit_test::readText(d / "Kid.atlas");
             const size_t at = s.find("  size:");
             s.replace(at, s.find('\n', at) - at, "  size: 4e+09, 1");
             kit_test::writeText(d / "Kid.atlas", s);
         },
         "Kid.atlas", "'size' has a value that is out of range"},
        {"symbolic-link loop in place of a file",
         [](const path& d) {
             // The old file has to go first, since a link cannot be created over an existing name.
             // The relative target is resolved in the link's own folder, so it points at itself,
             // and the checker must report that as a missing file.
             kit_test::fs::remove(d / "tap.mp3");
             kit_test::fs::create_symlink("tap.mp3", d / "tap.mp3");
         },
         "tap.mp3", "is missing"},
        {"sound that does not decode", garbage("tap.mp3"), "tap.mp3", "does not decode as audio"},
        {"missing sound", remove("HELLO THERE .mp3"), "HELLO THERE .mp3", "is missing"},
        {"background of another size",
         [](const path& d) { writePicture(d / "bg.png", 160, 120, false); }, "bg.png",
         "is 160x120, expected 200x150 (within 2%"},
        {"button without transparency",
         [](const path& d) { writePicture(d / "button.png", 64, 64, false); }, "button.png",
         "has no transparent pixel (expected a PNG with transparency"},
        {"JPEG delivered under a .png name",
         [](const path& d) {
             // The image format follows the extension, so the picture is written as .jpg and then
             // renamed over the real button. At 64x64 it has the expected size, which leaves the
             // format as the fault to find.
             writePicture(d / "button.jpg", 64, 64, false);
             kit_test::fs::rename(d / "button.jpg", d / "button.png");
         },
         "button.png", "is JPEG data under a .png name (expected PNG"},
        {"PNG delivered under a .jpg name",
         [](const path& d) {
             // The reverse case, again at the size the manifest gives, 40x30.
             writePicture(d / "tile.png", 40, 30, false);
             kit_test::fs::rename(d / "tile.png", d / "tile.jpg");
         },
         "tile.jpg", "is PNG data under a JPEG name"},
        {"name that differs only in case",
         [](const path& d) { kit_test::fs::rename(d / "button.png", d / "Button.PNG"); },
         "button.png",
         "is missing; did you mean \"Button.PNG\"? (the game's file names are case-sensitive"},
        {"name a letter off",
         [](const path& d) { kit_test::fs::rename(d / "tap.mp3", d / "tapp.mp3"); }, "tap.mp3",
         "is missing; did you mean \"tapp.mp3\"? (expected \"tap.mp3\")"},
        {"missing file with nothing like it", remove("sans.ttf"), "sans.ttf",
         "is missing (expected a font file named \"sans.ttf\")"},
        {"skeleton with an IK constraint",
         edit("Kid.json", "\"bones\":[",
              "\"ik\":[{\"name\":\"reach\",\"bones\":[\"hair\"],\"target\":\"hair\"}],\"bones\":["),
         "Kid.json",
         "has 1 ik constraint(s), which the game's skeleton runtime does not play (expected none)"},
        {"skeleton with a clipping attachment",
         edit("Kid.json", "\"skins\":{\"default\":{",
              "\"skins\":{\"default\":{\"hair\":{\"mask\":{\"type\":\"clipping\",\"end\":\"hair\","
              "\"vertexCount\":3,\"vertices\":[0,0,1,0,1,1]}},"),
         "Kid.json",
         "has the clipping attachment \"mask\" in slot \"hair\", which the runtime does not play"},
    };
    for (const Case& c : cases) {
        // A new copy for each case, removed at the end of the turn, so damage never carries over
        // to the next.
        kit_test::ScratchDir copy("damaged");
        kit_test::fs::copy(smallKit(), copy.path(), kit_test::fs::copy_options::recursive);
        c.damage(copy.path());
        std::vector<assetkit::Problem> problems =
            assetkit::checkKit(smallManifest(), copy.path().string());
        bool found = false;
        for (const auto& p : problems)
            found |= p.file == c.file && p.reason.find(c.reason) != std::string::npos;
        EXPECT_TRUE(found) << c.what << ": expected \"" << c.file << ": ..." << c.reason
                           << "\", got\n"
                           << describe(problems);
    }
}

// Tests both sides of the limit. The allowance is 4 pixels on a width of 200 and 3 on a height of
// 150, so 204x147 passes with one side too large and the other too small, each by exactly that
// much.
TEST(AssetKit, SizesPassWithinTheManifestsToleranceAndTheSummaryCountsByKind) {
    kit_test::ScratchDir copy("tolerance");
    kit_test::fs::copy(smallKit(), copy.path(), kit_test::fs::copy_options::recursive);
    writePicture(copy.path() / "bg.png", 204, 147, false);  // 2% of 200x150, rounded down
    int files = 0;
    std::vector<assetkit::Problem> problems =
        assetkit::checkKit(smallManifest(), copy.path().string(), &files);
    EXPECT_TRUE(problems.empty()) << describe(problems);
    EXPECT_EQ(assetkit::checkSummary(problems, files, "kit"),
              std::to_string(files) + " files checked in kit: no problems");
    // The summary above is compared with text built from the same `files`, so it would match even
    // if the count were 0; this catches that.
    EXPECT_GT(files, 10);

    // 205 is 5 pixels over where 4 are allowed, and the height is exact, so this gives one size
    // problem. The two removed files make up the other two of the three expected.
    writePicture(copy.path() / "bg.png", 205, 150, false);
    kit_test::fs::remove(copy.path() / "tap.mp3");
    kit_test::fs::remove(copy.path() / "sans.ttf");
    problems = assetkit::checkKit(smallManifest(), copy.path().string(), &files);
    EXPECT_EQ(assetkit::checkSummary(problems, files, "kit"),
              std::to_string(files) + " files checked in kit: 3 problems (1 size, 2 missing)")
        << describe(problems);
}

// The tool's exit status tells three results apart: 0 for a kit without problems, 1 for a kit with
// problems, and 2 when the check cannot be run at all.
TEST(AssetKit, CommandLineExitStatus) {
    kit_test::ScratchDir copy("cli");
    kit_test::fs::copy(smallKit(), copy.path(), kit_test::fs::copy_options::recursive);
    // The manifest is written into the folder being checked, and the first run still expects 0, so
    // a file the manifest does not list is no problem.
    path manifest = copy.path() / "small.tsv";
    kit_test::writeText(manifest, kSmallManifest);
    // The quotes keep the command in one piece when the shell meets a space in the path; the
    // arguments below are quoted for the same reason.
    std::string tool = std::string("\"") + FLORIMO_BINARY_DIR + "/florimo-assets\"";
    auto run = [&](const std::string& args) {
        int rc = std::system((tool + " " + args + " >/dev/null 2>&1").c_str());
        // std::system returns a wait status, from which the exit code has to be taken. A run that
        // did not exit normally gives -1, which matches no expected value.
        return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    };
    std::string m = " --manifest \"" + manifest.string() + "\"";
    std::string dir = "\"" + copy.path().string() + "\"";
    EXPECT_EQ(run("check " + dir + m), 0);
    kit_test::fs::remove(copy.path() / "tap.mp3");
    EXPECT_EQ(run("check " + dir + m), 1);
    // From here on, each run has something wrong with the request itself: no arguments, an unknown
    // command, a folder that does not exist, and a manifest that does not exist.
    EXPECT_EQ(run(""), 2);
    EXPECT_EQ(run("paint " + dir + m), 2);
    EXPECT_EQ(run("check \"" + (copy.path() / "nowhere").string() + "\"" + m), 2);
    EXPECT_EQ(run("check " + dir + " --manifest /nonexistent.tsv"), 2);
}

TEST(AssetKit, SoundsLoadAsEffectsAndAsMusic) {
    // The audio engine streams music with Mix_LoadMUS (which trusts the extension) and loads
    // effects with Mix_LoadWAV_RW (which looks at the bytes); a kit sound must pass both.
    SDL_SetHint("SDL_AUDIODRIVER", "dummy");
    // SDL reads the driver hint when audio starts, so it had to be set before this call. The dummy
    // driver lets the test run on a machine without a sound card.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
    Mix_Init(MIX_INIT_MP3);
    // Must come before the loads: SDL_mixer converts each effect to the format opened here, and
    // the length calculation below relies on it.
    ASSERT_EQ(Mix_OpenAudio(22050, AUDIO_S16SYS, 2, 1024), 0) << Mix_GetError();
    // One plain tone and one spoken line, so both ways of making a sound are covered.
    for (const char* name : {"tap.mp3", "HELLO THERE .mp3"}) {
        std::string file = (smallKit() / name).string();
        Mix_Music* music = Mix_LoadMUS(file.c_str());
        EXPECT_NE(music, nullptr) << name << ": " << Mix_GetError();
        if (music) {
            EXPECT_EQ(Mix_GetMusicType(music), MUS_MP3) << name;
            Mix_FreeMusic(music);
        }
        // The final 1 makes SDL_mixer close the file it is given, so there is nothing to close
        // here.
        Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromFile(file.c_str(), "rb"), 1);
        // ASSERT, because the next step reads through the pointer.
        ASSERT_NE(chunk, nullptr) << name << ": " << Mix_GetError();
        // 22050 Hz stereo 16-bit: 88200 bytes a second; the line lasts its given length.
        double seconds = chunk->alen / 88200.0;
        // 0.2 s is 17640 bytes. The 0.15 s of slack accepts 0.05 to 0.35 s for the tap and 1.35 to
        // 1.65 s for the line, which leaves room for the padding that MP3 encoding adds.
        EXPECT_NEAR(seconds, std::string(name) == "tap.mp3" ? 0.2 : 1.5, 0.15) << name;
        Mix_FreeChunk(chunk);
    }
    // Shut down in the reverse order of opening, after the music and chunks have been freed.
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

TEST(AssetKit, SpokenLinesSayTheirText) {
    if (!assetkit::speechAvailable())
        GTEST_SKIP() << "espeak-ng is not installed; lines fall back to a tone";
    std::vector<float> speech = assetkit::speak("Hello there!", 150);
    // Stops here on an empty result, which would make the mean below 0 divided by 0.
    ASSERT_FALSE(speech.empty());
    double energy = 0;
    for (float s : speech)
        energy += s * s;
    // The mean of the squared samples; 1e-4 corresponds to a root-mean-square level of 0.01. It
    // shows that there is sound, not which words are spoken.
    EXPECT_GT(energy / speech.size(), 1e-4) << "speech is audible, not silence";
}

}  // namespace
