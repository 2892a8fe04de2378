/*
 * Finds a font file for a name, opens it at a size and style, and renders single lines of text to
 * RGBA images. Names are normalised and matched to a family, which has a list of candidate files
 * on disk; an unknown name falls back to the sans family. openFont() starts the renderer on first
 * need, checks the file and keeps the opened font in a shared map that owns it. The shared maps
 * have no lock, so callers must keep to one thread at a time.
 */
#include "engine/media/FontLibrary.h"

#include <SDL2/SDL_ttf.h>
#include <sys/stat.h>

#include <cctype>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <tuple>

#include "engine/base/FileIO.h"
#include "engine/base/Log.h"
#include "engine/media/FontFile.h"

namespace engine {
namespace {

constexpr const char* kLiberation = "/usr/share/fonts/truetype/liberation2/";
constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/";

enum class Family { Sans, Serif, Mono, Humanist };

struct SystemFont {
    const char* name;  // normalised: lower case, no blanks, '-' or '_'
    Family family;
    bool bold;
};

// Searched from the top for an exact match, so a new entry must be spelt the way normalise()
// returns it: "Comic Sans MS" is listed as "comicsansms".
constexpr SystemFont kSystemFonts[] = {
    {"arial", Family::Sans, false},
    {"arialmt", Family::Sans, false},
    {"helvetica", Family::Sans, false},
    {"helveticaneue", Family::Sans, false},
    {"sans", Family::Sans, false},
    {"sansserif", Family::Sans, false},
    {"arialbold", Family::Sans, true},
    {"arialboldmt", Family::Sans, true},
    {"arialblack", Family::Sans, true},
    {"arialroundedmtbold", Family::Sans, true},
    {"helveticabold", Family::Sans, true},
    {"helveticaneuebold", Family::Sans, true},
    {"timesnewroman", Family::Serif, false},
    {"times", Family::Serif, false},
    {"georgia", Family::Serif, false},
    {"serif", Family::Serif, false},
    {"timesnewromanbold", Family::Serif, true},
    {"courier", Family::Mono, false},
    {"couriernew", Family::Mono, false},
    {"menlo", Family::Mono, false},
    {"monospace", Family::Mono, false},
    {"couriernewbold", Family::Mono, true},
    {"verdana", Family::Humanist, false},
    {"tahoma", Family::Humanist, false},
    {"trebuchetms", Family::Humanist, false},
    {"markerfelt", Family::Humanist, false},
    {"markerfeltwide", Family::Humanist, true},
    {"markerfeltthin", Family::Humanist, false},
    {"chalkboard", Family::Humanist, false},
    {"comicsansms", Family::Humanist, false},
    {"verdanabold", Family::Humanist, true},
};

// Files per family, regular then bold, in order of preference.
struct FamilyFiles {
    const char* regular[2];
    const char* bold[2];
};

FamilyFiles filesFor(Family f) {
    switch (f) {
        case Family::Sans:
            return {{"LiberationSans-Regular.ttf", "DejaVuSans.ttf"},
                    {"LiberationSans-Bold.ttf", "DejaVuSans-Bold.ttf"}};
        case Family::Serif:
            return {{"LiberationSerif-Regular.ttf", "DejaVuSerif.ttf"},
                    {"LiberationSerif-Bold.ttf", "DejaVuSerif-Bold.ttf"}};
        case Family::Mono:
            return {{"LiberationMono-Regular.ttf", "DejaVuSansMono.ttf"},
                    {"LiberationMono-Bold.ttf", "DejaVuSansMono-Bold.ttf"}};
        // The one family that prefers DejaVu and takes Liberation second.
        case Family::Humanist:
            return {{"DejaVuSans.ttf", "LiberationSans-Regular.ttf"},
                    {"DejaVuSans-Bold.ttf", "LiberationSans-Bold.ttf"}};
    }
    return {};
}

std::string installedFile(const char* file) {
    // The first letter picks the folder, so a file name in filesFor() must begin with L exactly
    // when it lives in the Liberation folder.
    const char* dir = file[0] == 'L' ? kLiberation : kDejaVu;
    std::string path = std::string(dir) + file;
    // With an error_code a failed lookup gives false instead of throwing.
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec) ? path : std::string();
}

// Returns the first installed candidate, or an empty string when there is none. Bold sans tries
// LiberationSans-Bold, DejaVuSans-Bold, then LiberationSans-Regular and DejaVuSans; the recursion
// passes false, so it goes one level deep at most.
std::string familyPath(Family f, bool bold) {
    const FamilyFiles files = filesFor(f);
    for (const char* file : bold ? files.bold : files.regular)
        if (std::string p = installedFile(file); !p.empty()) return p;
    // No bold face installed: the regular one is better than nothing.
    if (bold) return familyPath(f, false);
    return {};
}

// Turns "Arial-BoldMT" or "arial bold mt" into "arialboldmt".
std::string normalise(const std::string& name) {
    std::string out;
    for (char c : name) {
        if (c == ' ' || c == '-' || c == '_') continue;
        // std::tolower is undefined for negative values, which a plain char of a UTF-8 name can
        // hold; hence the cast to unsigned char.
        out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

// The static runs its initialiser once, so a failed start is logged once, remembered and not tried
// again.
bool ensureTtf() {
    static bool ok = [] {
        if (TTF_WasInit() || TTF_Init() == 0) return true;
        logError("font", "the font renderer failed to start: %s", TTF_GetError());
        return false;
    }();
    return ok;
}

using FontKey = std::tuple<std::string, int, int, bool>;
// Looked up without copying the path: the map compares keys and views alike, as views (a
// tuple of a string and one of a view do not compare with every compiler's library).
using FontKeyView = std::tuple<std::string_view, int, int, bool>;
struct FontKeyLess {
    using is_transparent = void;
    static FontKeyView view(const FontKey& k) {
        return {std::get<0>(k), std::get<1>(k), std::get<2>(k), std::get<3>(k)};
    }
    static const FontKeyView& view(const FontKeyView& k) { return k; }
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
        // Both sides are compared as views, so a lookup follows the same order as the stored keys.
        return view(a) < view(b);
    }
};
using FontMap = std::map<FontKey, TTF_Font*, FontKeyLess>;

// The open fonts; closed when the process ends, so nothing is left behind.
struct OpenFonts {
    FontMap fonts;
    // The body runs before the map member is destroyed. Fonts have to be closed before TTF_Quit(),
    // which shuts down the library they belong to.
    ~OpenFonts() {
        closeAllFonts();
        if (TTF_WasInit()) TTF_Quit();
    }
};

FontMap& openFonts() {
    static OpenFonts open;
    return open.fonts;
}

/// Font files are outside data: larger ones are refused unread.
constexpr size_t kMaxFontFileBytes = size_t{64} << 20;

/// Why the font file at `path` cannot be used (FontFile.h), or empty; each file (as long as
/// its size and time stay the same) is looked at once.
std::string checkedFontFile(const std::string& path) {
    static std::map<std::string, std::string> checked;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return "file not found";
    // A file that is replaced gets a new size or time, hence a new key and a new check; the entry
    // for the old state stays in the map.
    const std::string key = path + '\n' + std::to_string(st.st_size) + '\n' +
                            std::to_string(st.st_mtim.tv_sec) + '.' +
                            std::to_string(st.st_mtim.tv_nsec);
    if (auto it = checked.find(key); it != checked.end()) return it->second;
    std::string why;
    if (auto bytes = readWholeFile(path, kMaxFontFileBytes, &why))
        why = whyFontFileIsDamaged(*bytes);
    // Good and bad verdicts are both stored, a failed read included.
    return checked[key] = why;
}

}  // namespace

std::string defaultFontPath(bool bold) {
    return familyPath(Family::Sans, bold);
}

std::string systemFontPath(const std::string& name, bool bold, bool* known) {
    const std::string key = normalise(name);
    for (const SystemFont& f : kSystemFonts) {
        if (key == f.name) {
            if (known) *known = true;
            // Either source can ask for bold: "Arial Bold" gives the bold file even when the
            // `bold` argument is false.
            return familyPath(f.family, bold || f.bold);
        }
    }
    // The caller learns of the miss through `known`, yet still gets a path in the weight it asked
    // for.
    if (known) *known = false;
    if (Log::firstTimeInRun("unknown system font " + name))
        logWarning("font", "unknown system font \"%s\": using the default sans", name.c_str());
    return defaultFontPath(bold);
}

// Returns a font owned by the shared map, which callers must not close, or nullptr with `reason`
// filled in. On success `reason` is left as it was.
TTF_Font* openFont(const std::string& path, int pixelSize, int outline, bool bold,
                   std::string& reason) {
    if (path.empty()) {
        reason = "no font file";
        return nullptr;
    }
    if (pixelSize <= 0) {
        reason = "font size must be positive";
        return nullptr;
    }
    if (!ensureTtf()) {
        reason = "font renderer unavailable";
        return nullptr;
    }
    auto& fonts = openFonts();
    // A hit skips the file checks below, so an opened font goes on being served even if its file
    // later changes or disappears.
    if (auto it = fonts.find(FontKeyView{path, pixelSize, outline, bold}); it != fonts.end())
        return it->second;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        reason = "file not found";
        return nullptr;
    }
    if (std::string damage = checkedFontFile(path); !damage.empty()) {
        reason = damage;
        return nullptr;
    }
    TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
    if (!font) {
        reason = TTF_GetError();
        if (reason.empty()) reason = "not a font file";
        return nullptr;
    }
    // Outline and style are settings of the font object itself. That is why both are part of the
    // key: sharing one object would change the look for its other users.
    if (outline > 0) TTF_SetFontOutline(font, outline);
    if (bold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    fonts.emplace(FontKey{path, pixelSize, outline, bold}, font);
    return font;
}

// The result stays empty for a null font, empty text or a failed rendering. Glyphs are drawn in
// white, with their shape in the alpha channel.
Image renderTextLine(TTF_Font* font, const std::string& utf8) {
    Image out;
    if (!font || utf8.empty()) return out;
    SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, utf8.c_str(), SDL_Color{255, 255, 255, 255});
    if (!glyphs) return out;
    // RGBA32 means the byte order R, G, B, A on any platform, which is the layout copied into the
    // image.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(glyphs);
    if (!rgba) return out;
    if (rgba->w > 0 && rgba->h > 0) {
        out.width = rgba->w;
        out.height = rgba->h;
        const size_t row = static_cast<size_t>(rgba->w) * 4;
        out.rgba.resize(row * static_cast<size_t>(rgba->h));
        SDL_LockSurface(rgba);
        // Copied row by row because the surface's pitch may exceed width * 4, while the image's
        // rows are packed tight.
        for (int y = 0; y < rgba->h; ++y)
            std::memcpy(out.rgba.data() + row * static_cast<size_t>(y),
                        static_cast<const uint8_t*>(rgba->pixels) +
                            static_cast<size_t>(rgba->pitch) * static_cast<size_t>(y),
                        row);
        SDL_UnlockSurface(rgba);
    }
    SDL_FreeSurface(rgba);
    return out;
}

// Pointers handed out by openFont() are invalid after this; the next openFont() call opens the
// file afresh.
void closeAllFonts() {
    for (auto& [key, font] : openFonts())
        TTF_CloseFont(font);
    openFonts().clear();
}

}  // namespace engine
