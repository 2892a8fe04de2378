/*
 * Turns the property list into a GameSettings object by matching each member of the file against a
 * table of key names and member pointers. load() returns a fresh object and leaves the run's
 * settings alone; those change only when setGameSettings() moves a value into the function-local
 * static that gameSettings() reads.
 */
#include "game/app/GameSettings.h"

#include <utility>

#include "engine/base/Log.h"
#include "engine/data/FileUtils.h"
#include "engine/data/Plist.h"

namespace {

constexpr const char* kTag = "settings";

struct SettingKey {
    const char* key;
    std::string GameSettings::*member;
};
// A new setting needs a row here as well as its member: a key without a row is logged as unknown
// and ignored.
constexpr SettingKey kKeys[] = {
    {"AnalyticsTrackingId", &GameSettings::analyticsTrackingId},
    {"PrivacyPolicyURL", &GameSettings::privacyPolicyUrl},
    {"MainActivityClass", &GameSettings::mainActivityClass},
    {"AdActivityClass", &GameSettings::adActivityClass},
    {"AnalyticsClass", &GameSettings::analyticsClass},
    {"NativeBridgeClass", &GameSettings::nativeBridgeClass},
};

GameSettings& current() {
    // Built on first use, so even code that runs during static initialisation reads the defaults.
    static GameSettings settings;
    return settings;
}

}  // namespace

GameSettings GameSettings::load() {
    GameSettings settings;
    auto& files = engine::FileUtils::instance();
    if (!files.isFileExist(kFileName)) {
        engine::logInfo(kTag, "%s not found: the built-in defaults apply", kFileName);
        return settings;
    }
    engine::PlistResult file = engine::loadPlist(kFileName);  // logs why it failed
    if (!file.ok()) return settings;
    if (!file.value.isDict()) {
        engine::logError(kTag, "%s: the root is not a dictionary; the defaults apply", kFileName);
        return settings;
    }
    for (const auto& [key, value] : file.value.members()) {
        const SettingKey* known = nullptr;
        for (const SettingKey& k : kKeys)
            if (key == k.key) known = &k;
        if (!known) {
            engine::logWarning(kTag, "%s: unknown key \"%s\" ignored", kFileName, key.c_str());
        } else if (!value.isString()) {
            engine::logError(kTag, "%s: \"%s\" is not a string; its default applies", kFileName,
                             key.c_str());
        } else {
            // Writes through the row's member pointer, so "AdActivityClass" lands in
            // settings.adActivityClass.
            settings.*(known->member) = value.asString();
        }
    }
    return settings;
}

const GameSettings& gameSettings() {
    return current();
}

void setGameSettings(GameSettings settings) {
    current() = std::move(settings);
}
