#include "game/app/TextHelpers.h"

#include <cstdio>
#include <cstring>
#include <string_view>

#include "engine/base/Log.h"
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

}  // namespace

std::string ZuvMultiLanguageString(const std::string& key) {
    auto& store = engine::KeyValueStore::instance();
    if (store.getBoolForKey(stored_keys::kIsLocalAppLanguage))
        LanguageID = store.getIntegerForKey(stored_keys::kMyMultiLanguageID);

    engine::PlistResult dictionary = engine::loadPlist(kMultiLanguageFile);  // logs a failure
    if (!dictionary.ok()) return {};
    const engine::PlistValue& texts = dictionary.value.get(key);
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
    return entry.asString();
}

std::string getFormatedString(const std::string& format, int n) {
    if (!takesOneIntAtMost(format)) {
        engine::logError(kTag, "the format \"%s\" does not take one int; left as it is",
                         format.c_str());
        return format;
    }
    char small[256];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    // Checked above: the format reads one int at most.
    const int length = std::snprintf(small, sizeof small, format.c_str(), n);
    if (length < 0) return format;
    if (static_cast<size_t>(length) < sizeof small) return std::string(small, length);
    std::string out(static_cast<size_t>(length) + 1, '\0');
    std::snprintf(out.data(), out.size(), format.c_str(), n);
#pragma GCC diagnostic pop
    out.resize(static_cast<size_t>(length));
    return out;
}
