/*
 * Puts a short-lived label on a layer when the key-value store reports that its last write failed.
 * The single function checks that the notice is due, marks it as shown, logs, builds the label and
 * leaves its removal to an action sequence. The shown flag lives outside this code, so later calls
 * return null while it stays set.
 */
#include "game/screens/SaveFailureNotice.h"

#include <string>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/data/KeyValueStore.h"
#include "engine/media/Label.h"
#include "game/app/Globals.h"
#include "game/app/ScreenFit.h"
#include "game/app/TextHelpers.h"
#include "game/toolkit/SceneHelpers.h"

namespace {

constexpr const char* kNoticeKey = "SaveFailure_Notice";
constexpr const char* kNoticeEnglish =
    "Progress cannot be saved: the game's data folder cannot be written";
constexpr const char* kFont = "arialbd_0.ttf";
constexpr float kFontSize = 24;
constexpr float kX = 512;
constexpr float kY = 40;
constexpr float kWidth = 900;
constexpr float kHeight = 40;
constexpr int kZOrder = 10001;

}  // namespace

engine::Label* showSaveFailureNotice(engine::Node* layer) {
    if (!layer || saveFailureNoticeShown || !engine::KeyValueStore::instance().lastWriteFailed())
        return nullptr;
    // Set before the label is made, so a label that cannot be created still uses up the one
    // showing and the log line is not repeated.
    saveFailureNoticeShown = true;
    engine::logLine("%s", kSaveFailureLogLine);

    std::string text = ZuvMultiLanguageString(kNoticeKey);
    if (text.empty()) text = kNoticeEnglish;
    const FitFactors fit = currentFitFactors();
    engine::Ptr<engine::Label> label =
        createLabel(nullptr, text, kFont, kX * fit.fx, kY * fit.fy, kFontSize,
                    engine::Color3B::white(), kSaveFailureNoticeTag);
    if (!label) return nullptr;
    label->setDimensions(kWidth, kHeight);
    label->setAlignment(engine::Label::HAlign::Center, engine::Label::VAlign::Center);
    label->setAnchorPoint({0.5f, 0.5f});
    label->enableOutline(engine::Color4B(0, 0, 0, 255), 2);
    layer->addChild(label, kZOrder);
    label->runAction(engine::Sequence::create(engine::DelayTime::create(kSaveFailureNoticeSeconds),
                                              engine::FadeOut::create(kSaveFailureNoticeFade),
                                              engine::RemoveSelf::create()));
    // The pointer does not own the label: it goes stale once RemoveSelf has run, about 5 + 1 = 6 s
    // after the actions start.
    return label.get();
}
