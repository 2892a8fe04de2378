/*
 * Turns tab-separated manifest text into checked Asset rows and answers lookups on them. Data
 * flows from load() through parse(), which cuts the text into lines and fields with split(), fills
 * each row's params through parseParams() and then tests the row with Asset's own typed getters,
 * so the checks and later readers interpret a value alike. A bad row is reported and skipped while
 * parsing goes on, so one run collects problems from many rows. assets_ holds the accepted rows in
 * file order and index_ maps a name to its position there, so the two must grow together.
 */
#include "tools/assets/Manifest.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace assetkit {

std::string trim(std::string_view s) {
    size_t b = 0, e = s.size();
    // Tabs are not stripped, since they separate the manifest's fields.
    while (b < e && (s[b] == ' ' || s[b] == '\r' || s[b] == '\n'))
        ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\r' || s[e - 1] == '\n'))
        --e;
    return std::string(s.substr(b, e - b));
}

static std::vector<std::string> split(std::string_view s, char sep) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        size_t pos = s.find(sep, start);
        // Empty pieces are kept: "a,,b" gives three items and an empty input gives one. Field
        // positions in parse() depend on this, because an empty params column must not shift the
        // text column.
        out.emplace_back(s.substr(start, pos == std::string_view::npos ? pos : pos - start));
        if (pos == std::string_view::npos) break;
        start = pos + 1;
    }
    return out;
}

static bool toDouble(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    // The whole string must be consumed, so "2.5" passes and "2.5s" fails. out may be overwritten
    // even on failure.
    return end == s.c_str() + s.size();
}

// Adds to whatever out already holds, and a repeated key takes the last value. Pairs read before a
// bad item stay in out when it returns false.
bool parseParams(std::string_view text, std::map<std::string, std::string>& out) {
    for (const std::string& item : split(text, ';')) {
        std::string t = trim(item);
        if (t.empty()) continue;
        size_t eq = t.find('=');
        // The first '=' splits the item, so a value may itself contain '='. As t is already
        // trimmed, position 0 means the key is empty.
        if (eq == std::string::npos || eq == 0) return false;
        out[trim(std::string_view(t).substr(0, eq))] = trim(std::string_view(t).substr(eq + 1));
    }
    return true;
}

std::string Asset::get(const std::string& key, const std::string& fallback) const {
    auto it = params.find(key);
    return it == params.end() ? fallback : it->second;
}

double Asset::number(const std::string& key, double fallback) const {
    double v = 0;
    // A missing key and an unreadable number both end in the fallback.
    return toDouble(get(key), v) ? v : fallback;
}

std::optional<Size> Asset::size(const std::string& key) const {
    std::string v = get(key);
    size_t x = v.find('x');
    if (x == std::string::npos) return std::nullopt;
    Size s;
    auto a = std::from_chars(v.data(), v.data() + x, s.w);
    auto b = std::from_chars(v.data() + x + 1, v.data() + v.size(), s.h);
    // Both numbers must fill their side of the 'x' exactly. For "64x32" the first read has to stop
    // at index 2 and the second at the end, so "64x", "64 x32" and "64x32px" are refused, as are
    // zero and negative sides.
    if (a.ec != std::errc() || a.ptr != v.data() + x || b.ec != std::errc() ||
        b.ptr != v.data() + v.size() || s.w <= 0 || s.h <= 0)
        return std::nullopt;
    return s;
}

std::vector<std::string> Asset::list(const std::string& key) const {
    std::vector<std::string> out;
    if (!has(key)) return out;
    for (const std::string& item : split(get(key), ',')) {
        std::string t = trim(item);
        if (!t.empty()) out.push_back(t);
    }
    return out;
}

std::vector<double> Asset::numbers(const std::string& key) const {
    std::vector<double> out;
    for (const std::string& item : list(key)) {
        double v = 0;
        // One bad item empties the whole result, so positions in the list never shift silently.
        if (!toDouble(item, v)) return {};
        out.push_back(v);
    }
    return out;
}

bool Manifest::load(const std::string& path, std::vector<std::string>& errors) {
    // Binary mode leaves line endings as they are; parse() removes a trailing '\r' itself. If the
    // file can't be opened, the rows of an earlier load stay in place.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        errors.push_back(path + ": cannot be read");
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return parse(text.str(), path, errors);
}

bool Manifest::parse(std::string_view text, const std::string& origin,
                     std::vector<std::string>& errors) {
    assets_.clear();
    index_.clear();
    settings_.clear();
    // errors may already hold entries from other calls, so success means that no new ones were
    // added.
    size_t before = errors.size();
    auto fail = [&](int line, const std::string& why) {
        errors.push_back(origin + ":" + std::to_string(line) + ": " + why);
    };
    bool headerSeen = false;
    int lineNo = 0;
    for (std::string raw : split(text, '\n')) {
        ++lineNo;
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        // This test must come before the comment test, which would otherwise swallow "#:" lines.
        // Settings from several such lines merge in settings_, and they may stand before or after
        // the header.
        if (raw.starts_with("#:")) {
            if (!parseParams(trim(std::string_view(raw).substr(2)), settings_))
                fail(lineNo, "settings after #: must be key=value pairs separated by ';'");
            continue;
        }
        if (raw.empty() || raw[0] == '#') continue;
        std::vector<std::string> fields = split(raw, '\t');
        if (!headerSeen) {
            if (fields.size() < 2 || fields[0] != "name" || fields[1] != "kind")
                fail(lineNo, "the first row must be the header \"name kind params text notes\"");
            // Set even when the header is wrong, so a bad header costs one error instead of one
            // for each row below it.
            headerSeen = true;
            continue;
        }
        if (fields.size() < 2 || fields.size() > 5) {
            fail(lineNo,
                 "expected 2 to 5 tab-separated fields, found " + std::to_string(fields.size()));
            continue;
        }
        // Pads short rows with empty fields, which makes fields[2] to fields[4] valid for a
        // two-field row.
        fields.resize(5);
        Asset a;
        a.name = fields[0];
        a.kind = fields[1];
        a.text = fields[3];
        a.notes = fields[4];
        a.line = lineNo;
        if (a.name.empty()) {
            fail(lineNo, "empty name");
            continue;
        }
        if (std::find(std::begin(kKinds), std::end(kKinds), a.kind) == std::end(kKinds)) {
            fail(lineNo, "unknown kind \"" + a.kind + "\" for " + a.name);
            continue;
        }
        if (!parseParams(fields[2], a.params)) {
            fail(lineNo, "params of " + a.name + " must be key=value pairs separated by ';'");
            continue;
        }
        if (a.kind == "image" && !a.size("size")) {
            fail(lineNo, "image " + a.name + " needs size=WxH");
            continue;
        }
        if (a.has("min") && !a.size("min")) {
            fail(lineNo, "min of " + a.name + " must be WxH");
            continue;
        }
        if (a.kind == "skeleton" && (!a.size("size") || a.list("animations").empty())) {
            fail(lineNo, "skeleton " + a.name + " needs size=WxH and animations=");
            continue;
        }
        // The fallback of -1 sends text that is not a number into the same error as a length of
        // zero or less.
        if (a.kind == "sound" && a.has("length") && a.number("length", -1) <= 0) {
            fail(lineNo, "length of " + a.name + " must be a positive number of seconds");
            continue;
        }
        // Checked last, so a row rejected above does not reserve its name. Among valid rows the
        // first one wins.
        if (index_.count(a.name)) {
            fail(lineNo, "duplicate name " + a.name);
            continue;
        }
        // The size before push_back is the position the row is about to take. A position stays
        // right when the vector reallocates, where a pointer would not.
        index_.emplace(a.name, assets_.size());
        assets_.push_back(std::move(a));
    }
    if (!headerSeen) fail(lineNo, "no header row");
    return errors.size() == before;
}

const Asset* Manifest::find(std::string_view name) const {
    auto it = index_.find(name);
    // The pointer refers into assets_, which the next parse() clears, so it must not be kept
    // across a reload.
    return it == index_.end() ? nullptr : &assets_[it->second];
}

std::string Manifest::setting(const std::string& key, const std::string& fallback) const {
    auto it = settings_.find(key);
    return it == settings_.end() ? fallback : it->second;
}

std::vector<const Asset*> Manifest::ofKind(std::string_view kind) const {
    std::vector<const Asset*> out;
    for (const Asset& a : assets_)
        if (a.kind == kind) out.push_back(&a);
    return out;
}

}  // namespace assetkit
