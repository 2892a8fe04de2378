/*
 * Turns atlas text into pages and named regions, then works out where each region lies on its
 * page. Atlas::parse feeds the text line by line to a small state machine, which appends to the
 * atlas's own vectors and gives up at the first bad value. A second pass asks for the page images
 * and a third turns pixel rectangles into texture coordinates; the order matters because a page
 * may take its size from its texture. Later lookups go through a map from name to region index,
 * and pageUV accounts for the storage rotation.
 */
#include "engine/skeleton/Atlas.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

#include "engine/base/Log.h"
#include "engine/skeleton/AtlasNumber.h"

namespace engine {
namespace {

// Also strips the carriage return that CRLF text leaves before each newline. The result is a view
// into the caller's characters, so it must not outlive them.
std::string_view trim(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t' || s[b] == '\r'))
        ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r'))
        --e;
    return s.substr(b, e - b);
}

// Returns at least one element even for an empty string, which is why the property readers can use
// values[0] unchecked. Empty elements are kept: "2,,5" gives three, the middle one empty.
std::vector<std::string_view> splitValues(std::string_view s) {
    std::vector<std::string_view> out;
    size_t start = 0;
    while (true) {
        size_t comma = s.find(',', start);
        out.push_back(
            trim(s.substr(start, comma == std::string_view::npos ? s.npos : comma - start)));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return out;
}

bool isTrue(std::string_view v) {
    return v == "true";
}

// Carries the state between lines: whether the next non-blank line names a page, and whether
// properties belong to a region or to a page. It holds the file name by reference, so that string
// must outlive the parser.
class AtlasParser {
  public:
    AtlasParser(const std::string& fileName) : fileName_(fileName) {}

    // Reads `count` integers from the values; logs and fails on a bad one.
    bool ints(const std::vector<std::string_view>& values, size_t count, int* out) {
        // Only a shortage fails; surplus values are ignored.
        if (values.size() < count)
            return fail("'" + key_ + "' needs " + std::to_string(count) + " values");
        for (size_t i = 0; i < count; ++i) {
            if (const char* why = readAtlasNumber(values[i], out[i])) {
                // The quoted text is cut to 24 characters to keep the log line short when the
                // value is long garbage.
                return fail("'" + key_ + "' has a value that " + why + " (\"" +
                            std::string(values[i].substr(0, 24)) + "\"; at most " +
                            std::to_string(kMaxAtlasNumber) + " either way)");
            }
        }
        return true;
    }

    // Returns false so that callers can log and reject in one statement. The position comes from
    // line_, which line() sets before anything can fail.
    bool fail(const std::string& reason) {
        logError("atlas", "%s: line %d: %s", fileName_.c_str(), line_, reason.c_str());
        return false;
    }

    bool pageProperty(AtlasPage& page, const std::vector<std::string_view>& values) {
        if (key_ == "size") {
            int wh[2];
            if (!ints(values, 2, wh)) return false;
            page.width = wh[0];
            page.height = wh[1];
        } else if (key_ == "filter") {
            // With two values the second one decides, as in "Nearest, Linear"; a lone value
            // decides by itself.
            page.linear = values.size() >= 2 ? values[1] == "Linear" : values[0] == "Linear";
        } else if (key_ == "pma") {
            page.premultiplied = isTrue(values[0]);
        }
        return true;  // format, repeat and unknown keys are hints we do not need
    }

    bool regionProperty(AtlasRegion& r, const std::vector<std::string_view>& values) {
        int v[4];
        if (key_ == "xy") {
            if (!ints(values, 2, v)) return false;
            r.x = v[0], r.y = v[1];
        } else if (key_ == "size") {
            if (!ints(values, 2, v)) return false;
            r.width = v[0], r.height = v[1];
        } else if (key_ == "bounds") {
            if (!ints(values, 4, v)) return false;
            r.x = v[0], r.y = v[1], r.width = v[2], r.height = v[3];
        } else if (key_ == "orig") {
            if (!ints(values, 2, v)) return false;
            r.originalWidth = v[0], r.originalHeight = v[1];
        } else if (key_ == "offset") {
            if (!ints(values, 2, v)) return false;
            r.offsetX = v[0], r.offsetY = v[1];
        } else if (key_ == "offsets") {
            if (!ints(values, 4, v)) return false;
            r.offsetX = v[0], r.offsetY = v[1], r.originalWidth = v[2], r.originalHeight = v[3];
        } else if (key_ == "index") {
            if (!ints(values, 1, v)) return false;
            r.index = v[0];
        } else if (key_ == "rotate") {
            if (values[0] == "true") {
                r.degrees = 90;
            } else if (values[0] == "false") {
                r.degrees = 0;
            } else {
                if (!ints(values, 1, v)) return false;
                // The remainder of a negative number is negative or zero in C++, so 360 is added
                // before taking it again: -90 becomes 270, and 450 becomes 90.
                int d = ((v[0] % 360) + 360) % 360;
                if (d % 90 != 0)
                    return fail("rotation " + std::to_string(v[0]) + " is not a multiple of 90");
                r.degrees = d;
            }
        }
        return true;  // split, pad and custom values are not used for skeletons
    }

    // Handles one line and returns false when the file must be rejected. A blank line closes the
    // current page, so the next text names a new one; several blank lines in a row act as one.
    bool line(std::string_view raw, int number, std::vector<AtlasPage>& pages,
              std::vector<AtlasRegion>& regions) {
        line_ = number;
        std::string_view t = trim(raw);
        if (t.empty()) {
            expectPage_ = true;
            inRegion_ = false;
            return true;
        }
        // Tested before looking for a colon, so a page name may contain one. As expectPage_ starts
        // true, the first non-blank line makes a page, and every later region or property has a
        // page to refer to.
        if (expectPage_) {
            AtlasPage p;
            p.name = std::string(t);
            pages.push_back(std::move(p));
            expectPage_ = false;
            inRegion_ = false;
            return true;
        }
        size_t colon = t.find(':');
        if (colon == std::string_view::npos) {
            AtlasRegion r;
            r.name = std::string(t);
            r.page = static_cast<int>(pages.size()) - 1;
            regions.push_back(std::move(r));
            inRegion_ = true;
            return true;
        }
        key_ = std::string(trim(t.substr(0, colon)));
        std::vector<std::string_view> values = splitValues(t.substr(colon + 1));
        // inRegion_ is set only after a region is pushed, so regions.back() exists here. The flag
        // also tells a page's "size" from a region's.
        return inRegion_ ? regionProperty(regions.back(), values)
                         : pageProperty(pages.back(), values);
    }

  private:
    const std::string& fileName_;
    std::string key_;
    int line_ = 0;
    bool expectPage_ = true;
    bool inRegion_ = false;
};

}  // namespace

// The rotation only changes which corner of the covered area a point maps to. At 90, the image's
// top-left (0, 0) lands on (u0, v1), the bottom-left of the area on the page.
Vec2 AtlasRegion::pageUV(float s, float t) const {
    const float du = u1 - u0, dv = v1 - v0;
    switch (degrees) {
        case 90:
            return {u0 + t * du, v0 + (1 - s) * dv};
        case 180:
            return {u0 + (1 - s) * du, v0 + (1 - t) * dv};
        case 270:
            return {u0 + (1 - t) * du, v0 + s * dv};
        default:
            return {u0 + s * du, v0 + t * dv};
    }
}

Ptr<Atlas> Atlas::parse(std::string_view text, const std::string& fileName,
                        const std::string& directory, const TextureLoader& loadTexture) {
    // An atlas is text: a NUL byte means a damaged (or zeroed) file, never a page name.
    if (const size_t nul = text.find('\0'); nul != std::string_view::npos) {
        const auto line = 1 + std::count(text.begin(), text.begin() + static_cast<long>(nul), '\n');
        logError("atlas", "%s: line %ld: a NUL byte: not an atlas", fileName.c_str(),
                 static_cast<long>(line));
        return nullptr;
    }
    Ptr<Atlas> atlas = makeRef<Atlas>();
    atlas->fileName_ = fileName;
    AtlasParser parser(fileName);
    int number = 0;
    size_t start = 0;
    // The bound includes the end of the text, so empty text still passes through once as a blank
    // line and is then rejected for having no pages.
    while (start <= text.size()) {
        size_t nl = text.find('\n', start);
        std::string_view raw =
            text.substr(start, nl == std::string_view::npos ? text.npos : nl - start);
        if (!parser.line(raw, ++number, atlas->pages_, atlas->regions_)) return nullptr;
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
    if (atlas->pages_.empty()) {
        logError("atlas", "%s: no pages", fileName.c_str());
        return nullptr;
    }

    for (AtlasPage& page : atlas->pages_) {
        const std::string path = directory.empty() ? page.name : directory + "/" + page.name;
        if (loadTexture) page.texture = loadTexture(path);
        if (page.texture) {
            // Sizes written in the atlas win, even if the image differs; the texture's size fills
            // in when either one is missing or not positive.
            if (page.width <= 0 || page.height <= 0) {
                page.width = page.texture->getPixelsWide();
                page.height = page.texture->getPixelsHigh();
            }
            page.premultiplied = page.premultiplied || page.texture->isPremultiplied();
        }
    }
    for (size_t i = 0; i < atlas->regions_.size(); ++i) {
        AtlasRegion& r = atlas->regions_[i];
        // Without an original size the region counts as untrimmed, so the packed size stands in.
        if (r.originalWidth == 0 && r.originalHeight == 0) {
            r.originalWidth = r.width;
            r.originalHeight = r.height;
        }
        const AtlasPage& page = atlas->pages_[r.page];
        // A page of unknown size divides by 1, which avoids a division by zero and leaves the
        // coordinates in pixels.
        const float pw = page.width > 0 ? float(page.width) : 1.0f;
        const float ph = page.height > 0 ? float(page.height) : 1.0f;
        // Width and height are stored as before rotation, so a quarter turn swaps them on the
        // page: a 40 by 20 region at 90 degrees covers 20 across and 40 down.
        const bool sideways = r.degrees == 90 || r.degrees == 270;
        r.u0 = r.x / pw;
        r.v0 = r.y / ph;
        r.u1 = (r.x + (sideways ? r.height : r.width)) / pw;
        r.v1 = (r.y + (sideways ? r.width : r.height)) / ph;
        // emplace leaves an existing entry alone, so a duplicate name takes over only with a
        // strictly lower index; on a tie the earlier region stays.
        auto [it, added] = atlas->byName_.emplace(r.name, i);
        if (!added && r.index < atlas->regions_[it->second].index) it->second = i;
    }
    return atlas;
}

const AtlasRegion* Atlas::findRegion(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : &regions_[it->second];
}

}  // namespace engine
