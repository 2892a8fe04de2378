#include "game/app/TextHelpers.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/base/FileIO.h"
#include "engine/base/Log.h"
#include "engine/data/FileUtils.h"
#include "engine/data/KeyValueStore.h"
#include "engine/data/Plist.h"
#include "game/app/Globals.h"
#include "game/app/StoredKeys.h"

namespace {

constexpr const char* kTag = "text";

// True when `format` holds at most one conversion and that one prints an int.
bool takesOneIntAtMost(std::string_view format) {
    int conversions = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') continue;
        if (++i < format.size() && format[i] == '%') continue;
        while (i < format.size() && std::strchr("-+ #0'", format[i]))
            ++i;
        while (i < format.size() && format[i] >= '0' && format[i] <= '9')
            ++i;
        if (i < format.size() && format[i] == '.') {
            ++i;
            while (i < format.size() && format[i] >= '0' && format[i] <= '9')
                ++i;
        }
        if (i >= format.size() || !std::strchr("diouxXc", format[i])) return false;
        if (++conversions > 1) return false;
    }
    return true;
}

// The text dictionary, read from its file on every lookup but parsed again only when the file
// holds other bytes than last time. A caption is looked up at times the game's clock sets (a
// line starting in the middle of a scene change, a reminder coming round), and parsing the
// whole dictionary costs more than the rest of such a frame; reading it again and comparing
// costs little. Once it has parsed, the file is read again where it was found (as long as the
// asset folders are the same) into a buffer kept for it, so that a lookup takes no memory. A
// file that does not parse is not kept: each lookup reads it again and logs again.
class Dictionary {
  public:
    const engine::PlistValue* get() {
        auto& files = engine::FileUtils::instance();
        if (kept_ && files.searchPathsVersion() == roots_ &&
            engine::readWholeFileInto(path_, engine::kMaxPlistFileBytes, reread_) &&
            reread_ == bytes_)
            return &dictionary_;
        const std::string path = files.fullPathForFilename(kMultiLanguageFile);
        std::optional<std::vector<uint8_t>> bytes =
            path.empty() ? std::nullopt : engine::readWholeFile(path, engine::kMaxPlistFileBytes);
        if (!bytes) {
            // Not found or not read: the plist reader tries again, and reports it its own way.
            kept_ = false;
            engine::PlistResult read = path.empty() ? engine::loadPlist(kMultiLanguageFile)
                                                    : engine::loadPlistFromPath(path);
            if (!read.ok()) return nullptr;
            dictionary_ = std::move(read.value);
            return &dictionary_;
        }
        if (!kept_ || *bytes != bytes_) {
            kept_ = false;
            engine::PlistResult read = engine::parsePlist(
                std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()),
                path);
            if (!read.ok()) return nullptr;  // logged
            dictionary_ = std::move(read.value);
            bytes_ = std::move(*bytes);
        }
        kept_ = true;
        path_ = path;
        roots_ = files.searchPathsVersion();
        return &dictionary_;
    }

  private:
    engine::PlistValue dictionary_;
    std::vector<uint8_t> bytes_;   // the file it was parsed from
    std::vector<uint8_t> reread_;  // the file as read by the last lookup
    std::string path_;             // where that file was found
    uint64_t roots_ = 0;           // the version of the asset folders it was found in
    bool kept_ = false;
};

Dictionary& dictionary() {
    static Dictionary kept;
    return kept;
}

}  // namespace

std::string_view ZuvMultiLanguageText(const std::string& key) {
    auto& store = engine::KeyValueStore::instance();
    if (store.getBoolForKey(stored_keys::kIsLocalAppLanguage))
        LanguageID = store.getIntegerForKey(stored_keys::kMyMultiLanguageID);

    const engine::PlistValue* all = dictionary().get();
    if (!all) return {};
    const engine::PlistValue& texts = all->get(key);
    if (texts.isNull()) {
        engine::logError(kTag, "%s: no text for the key \"%s\"", kMultiLanguageFile, key.c_str());
        return {};
    }
    const engine::PlistValue& entry = texts.at(kCaptionEntry);
    if (!entry.isString()) {
        engine::logError(kTag, "%s: the key \"%s\" has no text at entry %d", kMultiLanguageFile,
                         key.c_str(), kCaptionEntry);
        return {};
    }
    return entry.asStringView();
}

std::string ZuvMultiLanguageString(const std::string& key) {
    return std::string(ZuvMultiLanguageText(key));
}

namespace {

void formatInto(std::string_view format, const char* terminated, int n, std::string& out) {
    if (!takesOneIntAtMost(format)) {
        engine::logError(kTag, "the format \"%s\" does not take one int; left as it is",
                         terminated);
        out.assign(format);
        return;
    }
    char small[256];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    // Checked above: the format reads one int at most.
    const int length = std::snprintf(small, sizeof small, terminated, n);
    if (length < 0) {
        out.assign(format);
        return;
    }
    if (static_cast<size_t>(length) < sizeof small) {
        out.assign(small, static_cast<size_t>(length));
        return;
    }
    out.resize(static_cast<size_t>(length) + 1);
    std::snprintf(out.data(), out.size(), terminated, n);
#pragma GCC diagnostic pop
    out.resize(static_cast<size_t>(length));
}

}  // namespace

std::string getFormatedString(const std::string& format, int n) {
    std::string out;
    formatInto(format, format.c_str(), n, out);
    return out;
}

void getFormatedString(const char* format, int n, std::string& out) {
    formatInto(format, format, n, out);
}
