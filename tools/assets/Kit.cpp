/*
 * Builds the files of an asset kit from manifest rows and checks a folder of files against the
 * same rows. makeKit starts SDL's image and font libraries, queues the rows by kind and lets a
 * pool of threads run makeOne, which picks the builder for a row and writes its output. checkKit
 * walks the rows in order and hands each file it finds to a Checker, which decodes it and gathers
 * Problem entries that checkSummary condenses to one line. Separate helpers pull quoted file names
 * out of source text and test them, printf patterns included, against the manifest.
 */
#include "tools/assets/Kit.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <simdjson.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <pugixml.hpp>
#include <set>
#include <span>
#include <sstream>
#include <thread>

#include "engine/media/FontFile.h"
#include "engine/render/ImageHeader.h"
#include "engine/skeleton/AtlasNumber.h"
#include "tools/assets/PlistWriter.h"

#include "tools/assets/Images.h"
#include "tools/assets/Particles.h"
#include "tools/assets/Shapes.h"
#include "tools/assets/Skeleton.h"
#include "tools/assets/Sound.h"

namespace fs = std::filesystem;

namespace assetkit {

namespace {

// Replaces any existing file. A failed open leaves the stream in a failed state and the write then
// does nothing, so the single test after the write covers both cases. The folder must already
// exist.
bool writeFile(const fs::path& path, const void* data, size_t size, std::string& error) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out) {
        error = "cannot write " + path.string();
        return false;
    }
    return true;
}
bool writeText(const fs::path& path, const std::string& text, std::string& error) {
    return writeFile(path, text.data(), text.size(), error);
}

// Leaves `out` untouched when the file cannot be opened. Binary mode keeps the bytes as they are
// on disk, which the picture and font header readers depend on.
bool readFile(const fs::path& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}

/// The game reads no asset file larger than this.
constexpr std::uintmax_t kMaxAssetBytes = std::uintmax_t{64} << 20;

/// Reads a file of the folder being checked (a regular file, as the caller made sure); false
/// with the reason when it is too large to be read whole or cannot be read.
bool readChecked(const fs::path& path, std::string& out, std::string& why) {
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(path, ec);
    if (ec || !readFile(path, out)) {
        why = "cannot be read";
        return false;
    }
    if (size > kMaxAssetBytes) {
        why = "is larger than the " + std::to_string(kMaxAssetBytes >> 20) + " MB the game reads";
        return false;
    }
    return true;
}

// The span borrows the string's storage, so the string must stay alive and unchanged for as long
// as the span is used.
std::span<const uint8_t> bytesOf(const std::string& s) {
    return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

/// Decodes a picture by the game's rules (ImageHeader.h); null with the reason.
SDL_Surface* decodePicture(const fs::path& path, std::string& why) {
    std::error_code ec;
    std::string bytes;
    if (!fs::is_regular_file(path, ec)) {
        why = "is missing";
        return nullptr;
    }
    if (!readChecked(path, bytes, why)) return nullptr;
    // The header is judged before SDL_image sees the data, so a picture the game refuses is
    // reported with the game's reason even where SDL_image could open it.
    const engine::ImageHeader header = engine::readImageHeader(bytesOf(bytes));
    if (std::string refused = engine::whyImageIsRefused(header); !refused.empty()) {
        why = refused;
        return nullptr;
    }
    // The loader is chosen by the format found in the header, not by the file name. SDL reads
    // straight from `bytes`, which therefore has to live until the call returns; the argument 1
    // makes SDL_image close the stream. The caller owns the surface and must free it.
    SDL_Surface* s =
        IMG_LoadTyped_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1,
                         header.format == engine::ImageFormat::Png ? "PNG" : "JPG");
    if (!s) why = std::string("a damaged image (") + IMG_GetError() + ")";
    return s;
}

// Atlas keys whose values must all be numbers. `rotate` is handled apart because it may also be a
// word, and lines with any other key pass unchecked.
constexpr const char* kAtlasNumberKeys[] = {"size",   "xy",      "bounds", "orig",
                                            "offset", "offsets", "index"};

/// The first value of an atlas line the game refuses ("'xy' has a value that is out of
/// range"), or empty.
std::string badAtlasNumber(const std::string& line) {
    const size_t colon = line.find(':');
    const std::string key = trim(line.substr(0, colon));
    bool numeric = false;
    for (const char* k : kAtlasNumberKeys)
        numeric |= key == k;
    std::string values = line.substr(colon + 1);
    // `rotate: true` and `rotate: false` are accepted as words; anything else, such as `rotate:
    // 90`, has to pass as a number.
    if (key == "rotate") {
        const std::string v = trim(values);
        numeric = v != "true" && v != "false";
    }
    if (!numeric) return {};
    size_t start = 0;
    // The bound is <= so that an empty last value is tested too: for " 2," the first pass reads
    // "2" and sets start to 3, which equals the size, and a second pass then hands over the empty
    // text after the comma.
    while (start <= values.size()) {
        size_t comma = values.find(',', start);
        if (comma == std::string::npos) comma = values.size();
        std::string v = trim(values.substr(start, comma - start));
        while (!v.empty() && (v.back() == '\t'))
            v.pop_back();
        int out = 0;
        if (const char* why = engine::readAtlasNumber(v, out))
            return "'" + key + "' has a value that " + why;
        start = comma + 1;
    }
    return {};
}

bool makeSound(const Manifest& m, const Asset& a, std::vector<uint8_t>& mp3, std::string& error) {
    double length = a.number("length", 0);
    // Only the tone branch uses this; a spoken row ignores `loop`.
    bool loop = a.get("loop") == "1";
    std::vector<float> samples;
    if (a.has("voice")) {
        std::string text = a.text;
        // `voice=text` speaks the row's own text. Any other value must be the name of a text row,
        // whose line is spoken instead, so a sound and its caption can share one source.
        if (a.get("voice") != "text") {
            const Asset* key = m.find(a.get("voice"));
            if (!key || key->kind != "text") {
                error = "voice names no text row: " + a.get("voice");
                return false;
            }
            text = key->text;
        }
        samples = speak(text, 150);
        // Speech that would fill more than 97% of the wanted length is spoken again faster, aiming
        // at 95% of it. For length=2 and a first take of 3 s, 150 * 3 / (2 * 0.95) is 236.8, so
        // the second take asks for 237 words a minute. The rate is capped at 320, and an empty
        // second take leaves the first one in use.
        if (!samples.empty() && length > 0 && samples.size() > length * kSampleRate * 0.97) {
            int wpm = static_cast<int>(150.0 * samples.size() / (length * kSampleRate * 0.95)) + 1;
            std::vector<float> faster = speak(text, std::min(wpm, 320));
            if (!faster.empty()) samples = std::move(faster);
        }
        // When no speech comes back, a soft tone of the wanted length (1 s if none is given) takes
        // its place, so the row still yields a sound file.
        if (samples.empty()) samples = synthesise("soft", length > 0 ? length : 1.0, false);
        samples = fitLength(std::move(samples),
                            length > 0 ? length : samples.size() / double(kSampleRate) + 0.15);
    } else {
        // A tone row without a positive length gets half a second, and one without a `tone` gets
        // "soft".
        samples = synthesise(a.get("tone", "soft"), length > 0 ? length : 0.5, loop);
    }
    mp3 = encodeMp3(samples);
    if (mp3.empty()) {
        error = "MP3 encoding failed";
        return false;
    }
    return true;
}

// Runs on several threads at once. It only reads the manifest and writes to the caller's own
// `files` and `error`; the one object shared between jobs is `text`, whose calls are serialised.
// Rows that depend on another row look it up in the manifest, not in the output folder, because
// jobs finish in no fixed order.
bool makeOne(const Manifest& m, const Asset& a, const fs::path& dir, TextRenderer& text, int& files,
             std::string& error) {
    if (a.kind == "image") {
        std::unique_ptr<Canvas> c;
        if (!renderImage(a, text, c, error)) return false;
        files += 1;
        return saveImage(*c, (dir / a.name).string(), error);
    }
    if (a.kind == "skeleton") {
        SkeletonFiles f;
        if (!buildSkeleton(a, f, error)) return false;
        // The atlas is named after the skeleton unless the row says otherwise: hero.json gives
        // hero.atlas.
        std::string stem = a.name.substr(0, a.name.rfind('.'));
        std::string atlas = a.get("atlas", stem + ".atlas");
        files += 3;
        // The && chain stops at the first file that cannot be written, so `error` keeps the reason
        // for that file. Files written before it stay in the folder.
        return writeText(dir / a.name, f.json, error) && writeText(dir / atlas, f.atlas, error) &&
               saveImage(*f.page, (dir / f.pageName).string(), error);
    }
    if (a.kind == "particle") {
        // The texture row is drawn again here rather than read back from its PNG, since the job
        // for that image may not have run yet.
        const Asset* tex = m.find(a.get("texture"));
        if (!tex || tex->kind != "image") {
            error = "texture names no image row: " + a.get("texture");
            return false;
        }
        std::unique_ptr<Canvas> c;
        if (!renderImage(*tex, text, c, error)) return false;
        std::string plist;
        if (!buildParticle(a, encodePng(*c), plist, error)) return false;
        files += 1;
        return writeText(dir / a.name, plist, error);
    }
    if (a.kind == "shapes") {
        std::vector<Point> path = parsePath(a.get("path"));
        std::vector<double> at = a.numbers("at");
        // Three points are the least that enclose an area, and `at` must be exactly one x,y pair.
        // This test also guards the at[0] and at[1] reads below.
        if (path.size() < 3 || at.size() != 2) {
            error = "needs path=x/y,... and at=x,y";
            return false;
        }
        WallPolygons walls =
            orbitWalls(path, {at[0], at[1]}, a.number("channel", 26), a.number("wall", 8));
        files += 1;
        return writeText(dir / a.name, shapeFilePlist(a.get("body"), walls, a.number("ptm", 32)),
                         error);
    }
    if (a.kind == "dictionary") {
        // The checker's dictionary() uses the same default of 11 and the same `in` test to choose
        // text rows. Change both places together, or freshly made dictionaries will be reported as
        // incomplete.
        int languages = static_cast<int>(a.number("languages", 11));
        PlistWriter w;
        w.beginDict();
        for (const Asset* t : m.ofKind("text")) {
            if (t->get("in") != a.name) continue;
            w.key(t->name);
            w.beginArray();
            // Every language shows the English line until translations arrive.
            for (int i = 0; i < languages; ++i)
                w.string(t->text);
            w.endArray();
        }
        w.endDict();
        files += 1;
        return writeText(dir / a.name, w.finish(), error);
    }
    if (a.kind == "font") {
        // The error_code form is used because an exception leaving a worker thread would end the
        // whole program. A relative `from` is resolved against the working directory, not the
        // output folder, and an older copy of the font is overwritten.
        std::error_code ec;
        fs::copy_file(a.get("from"), dir / a.name, fs::copy_options::overwrite_existing, ec);
        if (ec) {
            error = "cannot copy " + a.get("from") + ": " + ec.message();
            return false;
        }
        files += 1;
        return true;
    }
    if (a.kind == "sound") {
        std::vector<uint8_t> mp3;
        if (!makeSound(m, a, mp3, error)) return false;
        files += 1;
        return writeFile(dir / a.name, mp3.data(), mp3.size(), error);
    }
    return true;  // atlas rows come with their skeleton; text rows with their dictionary
}

// XML property-list helpers for the checker.
pugi::xml_node plistRoot(const pugi::xml_document& doc) {
    // A document without a <plist> element gives a null node. pugixml lets calls on null nodes go
    // through and return empty results, so callers test only the final value.
    return doc.child("plist").first_child();
}
// In a property list each <key> is followed by its value as the next sibling:
// <key>format</key><integer>1</integer> returns the <integer> node. The first matching key wins. A
// missing key gives a null node, which can be passed in again as `dict`, so nested lookups need no
// checks in between.
pugi::xml_node dictValue(pugi::xml_node dict, const char* key) {
    for (pugi::xml_node k = dict.child("key"); k; k = k.next_sibling("key"))
        if (std::string_view(k.text().get()) == key) return k.next_sibling();
    return {};
}

// "{x,y}" with two numbers.
bool isPointString(const char* s) {
    // strtod leaves `end` at its starting point when it finds no number, which is how a missing
    // coordinate is noticed. Spaces are allowed round the numbers and before the opening brace, so
    // "{ 1, 2 }" passes, but nothing may follow the closing brace.
    char* end = nullptr;
    while (*s == ' ')
        ++s;
    if (*s++ != '{') return false;
    std::strtod(s, &end);
    if (end == s) return false;
    s = end;
    while (*s == ' ')
        ++s;
    if (*s++ != ',') return false;
    std::strtod(s, &end);
    if (end == s) return false;
    s = end;
    while (*s == ' ')
        ++s;
    return *s == '}' && s[1] == 0;
}

// Matches `name` against a printf pattern cut into literal text and conversions:
// 'd' stands for one or more digits, 's' for one or more characters.
bool matchPattern(const std::vector<std::pair<char, std::string>>& parts, size_t part,
                  const std::string& name, size_t pos) {
    // Recursion with backtracking: the pattern matches only if its parts and the name run out
    // together. For coin_%d.png and coin_12.png, the conversion first takes "1", fails to find
    // ".png" at the "2", then takes "12" and succeeds. `pos` never passes the end of the name,
    // which compare() requires.
    if (part == parts.size()) return pos == name.size();
    const auto& [kind, text] = parts[part];
    if (kind == 'l')
        return name.compare(pos, text.size(), text) == 0 &&
               matchPattern(parts, part + 1, name, pos + text.size());
    for (size_t end = pos + 1; end <= name.size(); ++end) {
        // Every longer candidate would contain this non-digit as well, so the search can stop
        // here.
        if (kind == 'd' && !std::isdigit(static_cast<unsigned char>(name[end - 1]))) return false;
        if (matchPattern(parts, part + 1, name, end)) return true;
    }
    return false;
}

// The cast to unsigned char matters: tolower is undefined for negative values, which plain char
// may give for bytes above 127.
std::string lowered(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool endsWith(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

std::string sizeText(int w, int h) {
    return std::to_string(w) + "x" + std::to_string(h);
}

/// Edits (insertions, deletions, substitutions) between two names.
size_t editDistance(std::string_view a, std::string_view b) {
    // One row of the edit-distance table is updated in place. On entry to pass i, row[j] is the
    // distance between the first i-1 letters of `a` and the first j of `b`; `diagonal` saves the
    // value to the upper left before it is overwritten. Swapped letters count as two edits, so
    // "coin" and "cion" are 2 apart.
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
            diagonal = above;
        }
    }
    return row[b.size()];
}

/// A percentage such as "2%" or "2"; `fallback` when absent or not a number of 0 or more.
double percent(std::string text, double fallback) {
    // The whole text has to be a number once one trailing % is removed: "2%" and "2" give 2, while
    // "2 %", "-1" and "about 2" give the fallback.
    if (!text.empty() && text.back() == '%') text.pop_back();
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    return !text.empty() && end && *end == 0 && v >= 0 ? v : fallback;
}

/// Whether a picture has any pixel that is not fully opaque.
bool hasTransparency(SDL_Surface* s) {
    if (!s->format->Amask) return false;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return true;  // cannot tell: give the benefit of the doubt
    bool found = false;
    for (int y = 0; y < rgba->h && !found; ++y) {
        // Rows are stepped by pitch because SDL may pad them beyond w * 4 bytes. RGBA32 stores
        // red, green, blue, alpha in that byte order on any machine, so alpha is the byte at
        // offset 3. Both loops end at the first pixel below 255.
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < rgba->w && !found; ++x)
            found = row[x * 4 + 3] < 255;
    }
    SDL_FreeSurface(rgba);
    return found;
}

/// The constraints a skeleton may carry that the game's runtime does not play.
constexpr const char* kUnplayedConstraints[] = {"ik", "transform", "path", "physics"};

// Holds the findings of one check run. Each row kind has a method that reports through add() and
// returns nothing, so one bad file does not keep later rows from being checked. checkKit fills the
// members by position, which makes their order matter, and the manifest must outlive the object.
struct Checker {
    const Manifest& m;
    fs::path dir;
    std::vector<Problem> problems;
    // Set by checkKit once the mixer is open; until then sound() reports that it cannot check.
    bool audio = false;
    /// The folder's file names, for "did you mean" (read on the first missing file).
    std::optional<std::vector<std::string>> present{};

    // `kind` is the category that checkSummary counts by. The default, "content", is for files
    // that open but hold the wrong things.
    void add(const std::string& file, const std::string& why, const std::string& kind = "content") {
        problems.push_back({file, why, kind});
    }

    /// A missing file, with the folder's closest name when one is near enough to be a slip:
    /// the same name in other letter case, or a few letters off.
    void missing(const Asset& a) {
        // The folder is listed once and kept for later missing files. If it cannot be opened the
        // list stays empty and the report simply has no suggestion. Sorting makes ties go to the
        // same name whatever order the file system returns.
        if (!present) {
            present.emplace();
            std::error_code ec;
            for (const auto& e : fs::directory_iterator(dir, ec))
                present->push_back(e.path().filename().string());
            std::sort(present->begin(), present->end());
        }
        const std::string want = lowered(a.name);
        std::string best;
        // The limit is a sixth of the name's length, held between 1 and 3, plus one because the
        // comparison below is strict. For button_play.png, 15 / 6 is 2, so the start value is 3
        // and a name two edits away is suggested while one three away is not.
        size_t bestDistance = std::max<size_t>(1, std::min<size_t>(3, a.name.size() / 6)) + 1;
        for (const std::string& name : *present) {
            if (m.find(name)) continue;  // a file of its own, not a slip
            // A name that differs only in letter case is taken at once, ahead of any near match
            // found so far, and gets a message that says case matters.
            if (lowered(name) == want)
                return add(a.name,
                           "is missing; did you mean \"" + name +
                               "\"? (the game's file names are case-sensitive; expected \"" +
                               a.name + "\")",
                           "missing");
            const size_t d = editDistance(want, lowered(name));
            if (d < bestDistance) bestDistance = d, best = name;
        }
        if (!best.empty())
            return add(a.name,
                       "is missing; did you mean \"" + best + "\"? (expected \"" + a.name + "\")",
                       "missing");
        add(a.name, "is missing (expected a " + a.kind + " file named \"" + a.name + "\")",
            "missing");
    }

    void image(const Asset& a, const fs::path& p) {
        std::string why, bytes;
        SDL_Surface* s = decodePicture(p, why);
        if (!s)
            return add(a.name,
                       "does not decode as an image: " + why + " (expected a PNG or JPEG file)",
                       "damaged");
        // Any name without a JPEG ending is treated as a PNG name. The result also decides below
        // whether the picture needs transparency.
        const bool jpegName =
            endsWith(lowered(a.name), ".jpg") || endsWith(lowered(a.name), ".jpeg");
        // decodePicture goes by the data, so a picture under the wrong extension still decodes.
        // The header is read again here to compare the real format with the name.
        if (readChecked(p, bytes, why)) {
            const engine::ImageFormat format = engine::readImageHeader(bytesOf(bytes)).format;
            if (jpegName && format == engine::ImageFormat::Png)
                add(a.name, "is PNG data under a JPEG name (expected JPEG, or a .png name)",
                    "format");
            else if (!jpegName && format == engine::ImageFormat::Jpeg)
                add(a.name,
                    "is JPEG data under a .png name (expected PNG, which keeps transparency)",
                    "format");
        }
        // Without a `size` in the row no exact size is demanded. The row's own `tolerance` wins
        // over the manifest's `size-tolerance`, and text that is not a valid percentage counts as
        // 0, meaning an exact match.
        if (std::optional<Size> want = a.size("size")) {
            const double tolerance =
                percent(a.get("tolerance", m.setting("size-tolerance", "0")), 0);
            // The allowance is a share of the expected side: at 2% of 200 the limit is 4 pixels,
            // so 196 to 204 pass and 205 is reported. Width and height are judged separately.
            auto off = [&](int got, int expected) {
                return std::abs(got - expected) > expected * tolerance / 100.0;
            };
            if (off(s->w, want->w) || off(s->h, want->h)) {
                std::ostringstream t;
                t << tolerance;
                add(a.name,
                    "is " + sizeText(s->w, s->h) + ", expected " + sizeText(want->w, want->h) +
                        " (within " + t.str() + "%: the game lays it out at that size)",
                    "size");
            }
        }
        // The minimum is independent of the expected size and has no tolerance: one pixel short on
        // either side is reported.
        std::optional<Size> min = a.size("min");
        if (min && (s->w < min->w || s->h < min->h))
            add(a.name,
                "is " + sizeText(s->w, s->h) + ", smaller than the " + sizeText(min->w, min->h) +
                    " its hit area needs (expected at least " + sizeText(min->w, min->h) + ")",
                "size");
        if (needsTransparency(a, jpegName) && !hasTransparency(s))
            add(a.name,
                "has no transparent pixel (expected a PNG with transparency round its shape; "
                "over a scene it would show as a box)",
                "transparency");
        SDL_FreeSurface(s);
    }

    /// Transparency is needed unless the row says transparent=no, is a JPEG row, or has one
    /// of the manifest's opaque looks (pictures that fill their whole box: "look", or
    /// "look/style" for one style of a look); a translucent row (alpha=) always needs it.
    bool needsTransparency(const Asset& a, bool jpegName) const {
        // The order of these tests is the rule. An explicit `transparent` decides first, and any
        // value but "no" means yes; then a JPEG name exempts the row; then alpha below 255 demands
        // transparency; only after that do the opaque looks count.
        if (a.has("transparent")) return a.get("transparent") != "no";
        if (jpegName) return false;
        if (a.number("alpha", 255) < 255) return true;
        const std::string look = a.get("look", "roundrect");
        // An entry such as panel/dark exempts just that style, while plain panel exempts the look
        // in all its styles.
        const std::string styled = look + "/" + a.get("style");
        // A throwaway row, made so that list() splits the setting in the same way as it splits a
        // row's parameters.
        Asset opaque;
        opaque.params["looks"] = m.setting("opaque-looks");
        for (const std::string& l : opaque.list("looks"))
            if (l == look || l == styled) return false;
        return true;
    }

    /// Constraints and clipping: the runtime skips them, so the art would move or show
    /// otherwise than the animator saw.
    void unplayed(const Asset& a, const simdjson::dom::element& root) {
        for (const char* c : kUnplayedConstraints) {
            // simdjson's get() returns an error code that is zero on success, so !x.get(y) means
            // "present and of this type". The checks on skeleton data below read the same way, and
            // a missing key is passed over without a report.
            simdjson::dom::array arr;
            if (!root[c].get(arr) && arr.size() > 0)
                add(a.name,
                    "has " + std::to_string(arr.size()) + " " + c +
                        " constraint(s), which the game's skeleton runtime does not play "
                        "(expected none)",
                    "unsupported");
        }
        // Inside an animation the presence of the key is enough to be reported, whereas the
        // top-level arrays above must hold at least one entry.
        simdjson::dom::object animations;
        if (!root["animations"].get(animations))
            for (auto anim : animations)
                for (const char* c : kUnplayedConstraints) {
                    simdjson::dom::element e;
                    if (!anim.value[c].get(e))
                        add(a.name,
                            "animation \"" + std::string(anim.key) + "\" has " + c +
                                " constraint timelines, which the runtime does not play (expected "
                                "none)",
                            "unsupported");
                }
        // Takes one skin's map of slot name to attachments. An attachment without a `type` is an
        // ordinary region, so only an explicit "clipping" is of interest.
        auto attachments = [&](simdjson::dom::object slots) {
            for (auto slot : slots) {
                simdjson::dom::object atts;
                if (slot.value.get(atts)) continue;
                for (auto att : atts) {
                    std::string_view type;
                    if (!att.value["type"].get(type) && type == "clipping")
                        add(a.name,
                            "has the clipping attachment \"" + std::string(att.key) +
                                "\" in slot \"" + std::string(slot.key) +
                                "\", which the runtime does not play (expected none)",
                            "unsupported");
                }
            }
        };
        // Skins come in two layouts: an object from skin name to slots, or an array of objects
        // that keep their slots under "attachments". Both are walked; atlas() does the same for
        // its regions.
        simdjson::dom::object skinObj;
        simdjson::dom::array skinArr;
        if (!root["skins"].get(skinObj)) {
            for (auto skin : skinObj) {
                simdjson::dom::object o;
                if (!skin.value.get(o)) attachments(o);
            }
        } else if (!root["skins"].get(skinArr)) {
            for (auto skin : skinArr) {
                simdjson::dom::object o;
                if (!skin["attachments"].get(o)) attachments(o);
            }
        }
    }

    void skeleton(const Asset& a, const fs::path& p) {
        // The parser owns the parsed document and `root` only points into it, so the parser has to
        // stay alive until unplayed() has returned.
        simdjson::dom::parser parser;
        simdjson::dom::element root;
        if (parser.load(p.string()).get(root))
            return add(a.name, "is not valid JSON (expected a skeleton exported as JSON)",
                       "damaged");
        std::set<std::string> anims, bones, slots;
        simdjson::dom::object animations;
        if (!root["animations"].get(animations))
            for (auto field : animations)
                anims.insert(std::string(field.key));
        simdjson::dom::array arr;
        // Bones and slots share one layout, arrays of objects with a `name`, so one loop fills
        // both sets. Animations differ: there the object's keys are the names.
        for (auto [key, set] :
             {std::pair<const char*, std::set<std::string>*>{"bones", &bones}, {"slots", &slots}})
            if (!root[key].get(arr))
                for (auto e : arr) {
                    std::string_view n;
                    if (!e["name"].get(n)) set->insert(std::string(n));
                }
        if (bones.empty()) add(a.name, "has no bones (expected at least the root bone)");
        // The row lists the names that have to be there. Extra animations, bones and slots in the
        // file are not reported.
        for (const std::string& n : a.list("animations"))
            if (!anims.count(n)) add(a.name, "lacks the animation \"" + n + "\"");
        for (const std::string& n : a.list("bones"))
            if (!bones.count(n)) add(a.name, "lacks the bone \"" + n + "\"");
        for (const std::string& n : a.list("slots"))
            if (!slots.count(n)) add(a.name, "lacks the slot \"" + n + "\"");
        unplayed(a, root);
    }

    void atlas(const Asset& a, const fs::path& p) {
        std::string text, why;
        if (!readChecked(p, text, why)) return add(a.name, why, "damaged");
        std::set<std::string> regions;
        std::vector<std::string> pages;
        // `expectPage` drives the line reader. It is true at the start and after each blank line,
        // and the next non-blank line is then a page file name. After that, lines with a colon are
        // properties and lines without one are region names, until the next blank line.
        bool expectPage = true, any = false;
        std::istringstream in(text);
        int lineNo = 0;
        for (std::string line; std::getline(in, line);) {
            ++lineNo;
            std::string t = trim(line);
            // Page names are kept out of the number test because a colon in one is not a property.
            // The first refused number ends the check of this atlas, with its line number in the
            // report.
            if (!expectPage && t.find(':') != std::string::npos) {
                if (std::string bad = badAtlasNumber(t); !bad.empty())
                    return add(a.name, "line " + std::to_string(lineNo) + ": " + bad);
            }
            if (t.empty()) {
                expectPage = true;
                continue;
            }
            if (expectPage) {
                pages.push_back(t);
                expectPage = false;
            } else if (t.find(':') == std::string::npos) {
                regions.insert(t);
                any = true;
            }
        }
        if (pages.empty() || !any)
            return add(a.name,
                       "has no pages or no regions (expected a page picture and its regions)");
        // Page names are taken relative to the kit folder and held to the same decoding rules as
        // image rows. A bad page is reported against the atlas row, and the remaining pages are
        // still checked.
        for (const std::string& page : pages) {
            std::string pageWhy;
            SDL_Surface* s = decodePicture(dir / page, pageWhy);
            if (!s)
                add(a.name,
                    "page " + page + " is missing or does not decode (" + pageWhy +
                        "; expected a PNG or JPEG picture)",
                    "missing");
            else
                SDL_FreeSurface(s);
        }
        // Every drawn attachment of the skeleton must have its region.
        simdjson::dom::parser parser;
        simdjson::dom::element root;
        // Without a readable skeleton there is nothing to compare the regions with, so the check
        // ends here and adds no problem. The parser must outlive `skins`, whose objects point into
        // its document.
        if (parser.load((dir / a.get("skeleton")).string()).get(root)) return;
        std::vector<simdjson::dom::object> skins;
        simdjson::dom::object skinObj;
        simdjson::dom::array skinArr;
        if (!root["skins"].get(skinObj)) {
            for (auto s : skinObj) {
                simdjson::dom::object o;
                if (!s.value.get(o)) skins.push_back(o);
            }
        } else if (!root["skins"].get(skinArr)) {
            for (auto s : skinArr) {
                simdjson::dom::object o;
                if (!s["attachments"].get(o)) skins.push_back(o);
            }
        }
        for (auto& skin : skins)
            for (auto slot : skin) {
                simdjson::dom::object atts;
                if (slot.value.get(atts)) continue;
                for (auto att : atts) {
                    // Each value has a fallback: type is "region", name is the attachment's key
                    // and path is the name. An attachment keyed "head" with name "hero/head" and
                    // no path therefore needs the region "hero/head". Types other than the three
                    // listed below are skipped.
                    std::string_view type = "region", name = att.key, path;
                    if (att.value["type"].get(type)) type = "region";
                    if (att.value["name"].get(name)) name = att.key;
                    if (type != "region" && type != "mesh" && type != "linkedmesh") continue;
                    if (att.value["path"].get(path)) path = name;
                    if (!regions.count(std::string(path)))
                        add(a.name, "lacks the region \"" + std::string(path) + "\"");
                }
            }
    }

    // Tries the named picture beside the property list first, then the embedded data, which is
    // base64 text round compressed picture bytes. One that loads is enough, so a missing external
    // file is not reported when the embedded picture works.
    bool texture(const fs::path& plistPath, pugi::xml_node dict) {
        std::string file = dictValue(dict, "textureFileName").text().get();
        if (!file.empty()) {
            SDL_Surface* s = IMG_Load((plistPath.parent_path() / file).string().c_str());
            if (s) {
                SDL_FreeSurface(s);
                return true;
            }
        }
        std::vector<uint8_t> bytes =
            inflateAny(unbase64(dictValue(dict, "textureImageData").text().get()));
        if (bytes.empty()) return false;
        SDL_Surface* s =
            IMG_Load_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
        if (!s) return false;
        SDL_FreeSurface(s);
        return true;
    }

    void particle(const Asset& a, const fs::path& p) {
        pugi::xml_document doc;
        if (!doc.load_file(p.string().c_str()))
            return add(a.name, "is not a readable property list (expected XML plist)", "damaged");
        pugi::xml_node dict = plistRoot(doc);
        // A document with no top element gives a null node with an empty name, so it is caught
        // here as well.
        if (std::string_view(dict.name()) != "dict")
            return add(a.name, "is not a property-list dictionary (expected <dict> at the top)");
        // A missing key reads as 0, so absent, zero and negative values all get the same report.
        if (dictValue(dict, "maxParticles").text().as_double() <= 0)
            add(a.name, "has no maxParticles (expected a number above 0)");
        if (!dictValue(dict, "particleLifespan"))
            add(a.name, "has no particleLifespan (expected a number of seconds)");
        if (!texture(p, dict))
            add(a.name,
                "has no texture that loads (expected textureFileName naming a picture, or "
                "textureImageData)");
    }

    void shapes(const Asset& a, const fs::path& p) {
        pugi::xml_document doc;
        if (!doc.load_file(p.string().c_str()))
            return add(a.name, "is not a readable property list (expected XML plist)", "damaged");
        pugi::xml_node dict = plistRoot(doc);
        // A missing metadata block or format reads as 0 and is reported as such. The check goes on
        // afterwards, since the body can still be examined.
        if (const int format = dictValue(dictValue(dict, "metadata"), "format").text().as_int();
            format != 1)
            add(a.name, "metadata format is " + std::to_string(format) + ", expected 1");
        pugi::xml_node body = dictValue(dictValue(dict, "bodies"), a.get("body").c_str());
        if (!body) return add(a.name, "lacks the body \"" + a.get("body") + "\"");
        pugi::xml_node fixtures = dictValue(body, "fixtures");
        // The nesting is body, then a `fixtures` array of dictionaries, each with a `polygons`
        // array of point arrays. A malformed point or a polygon of fewer than three points ends
        // the check at once, so at most one of those is reported per file.
        int polygons = 0;
        for (pugi::xml_node f = fixtures.child("dict"); f; f = f.next_sibling("dict"))
            for (pugi::xml_node poly = dictValue(f, "polygons").child("array"); poly;
                 poly = poly.next_sibling("array")) {
                int n = 0;
                for (pugi::xml_node s = poly.child("string"); s; s = s.next_sibling("string"), ++n)
                    if (!isPointString(s.text().get()))
                        return add(a.name, "has a malformed point \"" +
                                               std::string(s.text().get()) +
                                               "\" (expected \"{x,y}\")");
                if (n < 3)
                    return add(a.name, "has a polygon of " + std::to_string(n) +
                                           " points (expected at least 3)");
                ++polygons;
            }
        if (polygons == 0)
            add(a.name,
                "body \"" + a.get("body") + "\" has no polygon fixtures (expected at least one)");
    }

    void dictionary(const Asset& a, const fs::path& p) {
        pugi::xml_document doc;
        if (!doc.load_file(p.string().c_str()))
            return add(a.name, "is not a readable property list (expected XML plist)", "damaged");
        pugi::xml_node dict = plistRoot(doc);
        size_t languages = static_cast<size_t>(a.number("languages", 11));
        size_t english = static_cast<size_t>(a.number("english", 10));
        for (const Asset* t : m.ofKind("text")) {
            if (t->get("in") != a.name) continue;
            pugi::xml_node v = dictValue(dict, t->name.c_str());
            if (!v) {
                // The problem is filed under the text row's name, with the dictionary named in the
                // message, so each missing line shows up separately.
                add(t->name, "is missing from " + a.name + " (expected a key of that name)",
                    "missing");
                continue;
            }
            std::vector<std::string> entries;
            for (pugi::xml_node s = v.child("string"); s; s = s.next_sibling("string"))
                entries.push_back(s.text().get());
            // A value that is not an array or has too few entries is reported first; the English
            // entry is looked at only when the count is right. More entries than languages are
            // accepted, and empty entries in other languages are not reported.
            if (std::string_view(v.name()) != "array" || entries.size() < languages)
                add(t->name, "has " + std::to_string(entries.size()) + " entries in " + a.name +
                                 ", needs " + std::to_string(languages));
            else if (entries[english].empty())
                add(t->name, "has an empty English entry in " + a.name + " (expected \"" + t->text +
                                 "\" at entry " + std::to_string(english) + ")");
        }
    }

    void font(const Asset& a, const fs::path& p) {
        std::string bytes, why;
        if (!readChecked(p, bytes, why)) return add(a.name, why, "damaged");
        // The font data goes through the engine's own check first, which can say what is damaged.
        // SDL_ttf then has to open the file too; the size of 12 plays no part, because the font is
        // closed again straight away.
        if (std::string damage = engine::whyFontFileIsDamaged(bytesOf(bytes)); !damage.empty())
            return add(a.name, "does not open as a TrueType font: " + damage, "damaged");
        TTF_Font* f = TTF_OpenFont(p.string().c_str(), 12);
        if (!f)
            return add(a.name, "does not open as a TrueType font (expected a .ttf file)",
                       "damaged");
        TTF_CloseFont(f);
    }

    void sound(const Asset& a, const fs::path& p) {
        if (!audio)
            return add(a.name, "cannot be checked: no audio device (even the dummy one) opened");
        // SDL_mixer decodes the whole file into the format of the open device, which is why
        // `audio` has to be true by now. `alen` is the decoded length in bytes.
        Mix_Chunk* c = Mix_LoadWAV(p.string().c_str());
        if (!c)
            return add(a.name,
                       std::string("does not decode as audio: ") + Mix_GetError() +
                           " (expected an MP3 file)",
                       "damaged");
        if (c->alen == 0) add(a.name, "decodes to silence of zero length (expected a sound)");
        Mix_FreeChunk(c);
    }
};

}  // namespace

KitReport makeKit(const Manifest& manifest, const std::string& dir, const KitOptions& options) {
    KitReport report;
    std::error_code ec;
    fs::create_directories(dir, ec);
    // Without the folder no row could be written, so this is the one failure that ends the run.
    // Later failures are collected per row while the other rows go on.
    if (ec) {
        report.errors.push_back(dir + ": " + ec.message());
        return report;
    }
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    TTF_Init();
    {
        // The inner block ends the renderer's life before TTF_Quit below; its fonts belong to
        // SDL_ttf and must not be closed after the library has shut down.
        TextRenderer text(options.labelFont, options.boldFont);
        // Sounds first: speaking and encoding take the longest, so they start early.
        std::vector<const Asset*> jobs;
        for (const char* kind :
             {"sound", "skeleton", "particle", "image", "shapes", "dictionary", "font"})
            for (const Asset* a : manifest.ofKind(kind))
                jobs.push_back(a);
        // The queue is just this counter. Each next++ hands out a different index, so no job runs
        // twice, and a thread stops when its index reaches jobs.size().
        std::atomic<size_t> next{0};
        std::atomic<int> files{0};
        std::mutex errorsMutex;
        auto work = [&] {
            for (size_t i; (i = next++) < jobs.size();) {
                std::string error;
                int made = 0;
                if (!makeOne(manifest, *jobs[i], dir, text, made, error)) {
                    // `report.errors` is shared by the workers, hence the lock. Entries land in
                    // the order in which jobs fail, which can differ from run to run.
                    std::lock_guard<std::mutex> lock(errorsMutex);
                    report.errors.push_back(jobs[i]->name + ": " + error);
                }
                files += made;
            }
        };
        // hardware_concurrency() may return 0 when the count is unknown; without the max no thread
        // would start and no file would be made.
        unsigned n = options.threads > 0 ? static_cast<unsigned>(options.threads)
                                         : std::max(1u, std::thread::hardware_concurrency());
        std::vector<std::thread> pool;
        for (unsigned i = 0; i < n; ++i)
            pool.emplace_back(work);
        // The workers hold references to the locals of this block, so all of them must be joined
        // before `files` is read and the block ends.
        for (std::thread& t : pool)
            t.join();
        report.files = files;
    }
    TTF_Quit();
    IMG_Quit();
    return report;
}

std::vector<Problem> checkKit(const Manifest& manifest, const std::string& dir, int* filesChecked) {
    Checker c{manifest, dir, {}, false};
    int files = 0;
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    TTF_Init();
    // The audio system is started only when the manifest has sound rows, so other kits can be
    // checked without touching it.
    bool needAudio = !manifest.ofKind("sound").empty();
    // Decoding needs an open mixer; the dummy driver plays nothing and needs no sound card.
    SDL_SetHint("SDL_AUDIODRIVER", "dummy");
    if (needAudio && SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
        // The flag becomes true only if both the audio subsystem and the device opened. If either
        // fails the check goes on, and each sound file that is present gets a problem saying so.
        c.audio = Mix_OpenAudio(22050, AUDIO_S16SYS, 2, 1024) == 0;
    }
    for (const Asset& a : manifest.assets()) {
        // Text rows have no file of their own; dictionary() checks them as part of the dictionary
        // they name.
        if (a.kind == "text" || a.kind == "other") continue;
        fs::path p = fs::path(dir) / a.name;
        std::error_code ec;  // a symbolic-link loop is as good as missing
        // A folder under the expected name counts as missing too. The test follows symbolic links,
        // so a link to a regular file is accepted.
        if (!fs::is_regular_file(p, ec)) {
            c.missing(a);
            continue;
        }
        // Only files that exist are counted, so `filesChecked` can be lower than the number of
        // rows that expect a file.
        ++files;
        if (a.kind == "image")
            c.image(a, p);
        else if (a.kind == "skeleton")
            c.skeleton(a, p);
        else if (a.kind == "atlas")
            c.atlas(a, p);
        else if (a.kind == "particle")
            c.particle(a, p);
        else if (a.kind == "shapes")
            c.shapes(a, p);
        else if (a.kind == "dictionary")
            c.dictionary(a, p);
        else if (a.kind == "font")
            c.font(a, p);
        else if (a.kind == "sound")
            c.sound(a, p);
    }
    // Shutdown runs in the reverse order of start: the device is closed first, then the mixer
    // library, then SDL's audio subsystem.
    if (c.audio) Mix_CloseAudio();
    if (needAudio) {
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    TTF_Quit();
    IMG_Quit();
    if (filesChecked) *filesChecked = files;
    return c.problems;
}

std::string checkSummary(const std::vector<Problem>& problems, int filesChecked,
                         const std::string& dir) {
    std::string out = std::to_string(filesChecked) + " files checked in " + dir + ": ";
    if (problems.empty()) return out + "no problems";
    // A vector rather than a map, so that kinds are listed in the order in which they first occur.
    std::vector<std::pair<std::string, int>> kinds;
    for (const Problem& p : problems) {
        auto it = std::find_if(kinds.begin(), kinds.end(),
                               [&](const auto& k) { return k.first == p.kind; });
        if (it == kinds.end())
            kinds.push_back({p.kind, 1});
        else
            ++it->second;
    }
    // With two missing files and one wrong size among 12 files in `kit`, the result is "12 files
    // checked in kit: 3 problems (2 missing, 1 size)".
    out += std::to_string(problems.size()) + (problems.size() == 1 ? " problem (" : " problems (");
    for (size_t i = 0; i < kinds.size(); ++i)
        out += (i ? ", " : "") + std::to_string(kinds[i].second) + " " + kinds[i].first;
    return out + ")";
}

// Scans C-style source text one character at a time and collects string literals that end in an
// asset extension, in order and with repeats. Comments are skipped so that names mentioned there
// do not count.
std::vector<std::string> quotedAssetNames(const std::string& src) {
    static const char* exts[] = {".png", ".jpg", ".json", ".atlas", ".plist", ".mp3", ".ttf"};
    std::vector<std::string> out;
    for (size_t i = 0; i < src.size(); ++i) {
        char ch = src[i];
        if (ch == '/' && i + 1 < src.size() && src[i + 1] == '/') {
            // `i` is left on the newline and the loop's own step moves past it. A comment that
            // runs to the end of the text finishes the scan.
            i = src.find('\n', i);
            if (i == std::string::npos) break;
        } else if (ch == '/' && i + 1 < src.size() && src[i + 1] == '*') {
            i = src.find("*/", i + 2);
            if (i == std::string::npos) break;
            ++i;
        } else if (ch == '\'') {
            // Jumps to the closing quote: two places on for 'x', three for an escaped character
            // such as '\n'. Without this, the character literal '"' would be taken for the start
            // of a string.
            i += (i + 1 < src.size() && src[i + 1] == '\\') ? 3 : 2;
        } else if (ch == '"') {
            std::string s;
            for (++i; i < src.size() && src[i] != '"'; ++i) {
                if (src[i] == '\\' && i + 1 < src.size()) {
                    // Decodes the common escapes; any other escaped character stands for itself,
                    // so an escaped quote joins the name instead of ending the literal.
                    char e = src[++i];
                    s += e == 'n' ? '\n' : e == 't' ? '\t' : e;
                } else {
                    s += src[i];
                }
            }
            for (const char* e : exts) {
                size_t n = std::strlen(e);
                // The comparison is case-sensitive, and a literal that is nothing but an extension
                // is collected too; manifestHasName accepts those.
                if (s.size() >= n && s.compare(s.size() - n, n, e) == 0) {
                    out.push_back(s);
                    break;
                }
            }
        }
    }
    return out;
}

bool manifestHasName(const Manifest& manifest, const std::string& name) {
    // A name without % must not be empty, because its first character is read. A bare extension
    // such as ".png" passes as known, since code may append it to a name built elsewhere.
    if (name.find('%') == std::string::npos)
        return name.front() == '.' || manifest.find(name) != nullptr;
    // A printf pattern: each conversion stands for some text of the expanded names.
    std::vector<std::pair<char, std::string>> parts;
    // Adjacent literal characters are merged into one 'l' part, so matchPattern compares whole
    // runs of text instead of recursing for each letter.
    auto literal = [&](char ch) {
        if (parts.empty() || parts.back().first != 'l') parts.push_back({'l', ""});
        parts.back().second += ch;
    };
    for (size_t i = 0; i < name.size(); ++i) {
        // A % that ends the name starts no conversion and is kept as literal text.
        if (name[i] != '%' || i + 1 == name.size()) {
            literal(name[i]);
            continue;
        }
        size_t j = i + 1;
        if (name[j] == '%') {
            literal('%');
            i = j;
            continue;
        }
        // Skips flags, width, precision and the l modifier to reach the conversion letter. For
        // coin_%02d.png the parts become "coin_", a 'd' and ".png". The width is not enforced, so
        // coin_7.png matches as well as coin_07.png.
        while (j < name.size() && std::strchr("-+ #0123456789.l", name[j]))
            ++j;
        // Letters other than d, i and u are treated as free text of at least one character.
        parts.push_back({j < name.size() && std::strchr("diu", name[j]) ? 'd' : 's', ""});
        i = j;
    }
    // One matching row of any kind is enough for the pattern to count as known.
    for (const Asset& a : manifest.assets())
        if (matchPattern(parts, 0, a.name, 0)) return true;
    return false;
}

}  // namespace assetkit
