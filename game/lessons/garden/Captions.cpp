// The garden's narration on screen: the thought bubble, the caption box, and the lesson's side
// of lessons::Narration (which line a number is, when the reminder is armed, how captions,
// thoughts and poses look).
#include "engine/actions/Actions.h"
#include "engine/input/MenuItem.h"
#include "engine/media/Label.h"
#include "engine/media/Sprite.h"
#include "engine/skeleton/SkeletonNode.h"
#include "game/app/TextHelpers.h"
#include "game/lessons/Phase1_View1.h"
#include "game/lessons/garden/GardenTimers.h"
#include "game/overlays/SettingPanal.h"
#include "game/toolkit/SceneHelpers.h"
#include "game/toolkit/TapMenus.h"

using namespace engine;
using namespace garden;

namespace {

// Builds the thought bubble and the caption box once, hidden at zero scale, and then opens and
// closes them by scaling rather than by creating new nodes. The lesson's named calls and timers
// pass into the narration object, while the stage methods below supply the line, the caption look
// and the character's pose. The chosen plant and the stage decide which line and which pose come
// out. buildNarration has to run before the caption and thought methods, because they use the
// layer, box and label pointers it stores.
constexpr const char* kCaptionFont = "arial.ttf";

}  // namespace

void Phase1_View1::buildNarration() {
    auto thinking = Layer::create();
    thinking->setAnchorPoint({0.6f, 0.54f});
    // Zero scale hides the bubble and its text together until openThought scales the layer to 1.
    thinking->setScale(0);
    addChild(thinking, 50);
    thinkingLayer = thinking.get();
    thoughtBubble =
        addSprite(thinkingLayer, "ph1_character_thinking.png", at(601, 550), fx_, fy_, 100);
    thoughtBubble->setFlippedX(true);
    const Size bubble = thoughtBubble->getContentSize();
    // The text area is 95 narrower than the bubble, so the wrapped lines stay clear of its edges.
    auto thought = Label::createWithTTF(ZuvMultiLanguageString("season_tab_4"), kCaptionFont, 26,
                                        {bubble.width - 95, bubble.height}, Label::HAlign::Left);
    thought->setTextColor({0, 0, 0, 255});
    thought->setPosition(at(601, 460));
    thought->setScale(fx_, fy_);
    thinkingLayer->addChild(thought, 101);
    thoughtCaption = thought.get();

    auto narrating = Layer::create();
    narrating->setScale(0);
    addChild(narrating, 50);
    narrationLayer = narrating.get();
    // The backdrop is a disabled menu item: it takes the touches that land on the caption.
    auto backdropImage = Sprite::create("Complete_PopupBg.png");
    auto backdrop = MenuItemSprite::create(backdropImage.get(), nullptr);
    backdrop->setEnabled(false);
    backdrop->setScale(fx_, fy_);
    auto menu = BeganMenu::create(backdrop.get());
    menu->setPosition(at(512, 384, false));
    narrationLayer->addChild(menu);
    // The box starts with no size of its own, so showing the caption takes two scales: the layer's
    // and the box's. openCaption sets both.
    captionBox = addSprite(narrationLayer, "dialogBox1 copy.png", at(350, 635), 0, 0);
    const Size box = captionBox->getContentSize();
    auto text = Label::createWithTTF(ZuvMultiLanguageString("ph1_season_1"), kCaptionFont, 30,
                                     {box.width - 50, box.height - 20}, Label::HAlign::Left);
    text->setTextColor({0, 0, 0, 255});
    text->setPosition(at(350, 580));
    text->setScale(fx_, fy_);
    narrationLayer->addChild(text, 101);
    caption = text.get();

    settingPanel = addSettingPanal(1001);
    settingPanel->setPositionX(settingPanel->getPositionX() + i5_);
}

// ---- The lesson's names for the narration ----------------------------------------------------

void Phase1_View1::Vocal_Text() {
    // The kVocalText timer fires this method, so a scheduled start and a direct call enter the
    // narration the same way.
    narration.startLine();
}
void Phase1_View1::Vocal_Text_Repeat() {
    narration.repeatLine();
}
void Phase1_View1::Show_Label() {
    narration.showLabel();
}
void Phase1_View1::Hide_Label() {
    narration.hideLabel();
}
void Phase1_View1::Idle_Mode() {
    narration.idleTick();
}
void Phase1_View1::Thinking_Vocal() {
    narration.startThought();
}
void Phase1_View1::Thinking_Vocal_Stop() {
    narration.stopThought();
}

// ---- lessons::NarrationStage -------------------------------------------------------------------

lessons::SpokenLine Phase1_View1::lineFor(int lineNumber) const {
    // The plant is read at the time of the call, so the same number can give another line once a
    // different plant is chosen.
    return gardenLine(lineNumber, chosenPlant);
}

void Phase1_View1::repeatInto(int lineNumber, lessons::SpokenLine& line) const {
    // Writes into the line the caller already holds; a field that gardenLine leaves alone keeps
    // its earlier value.
    gardenLine(lineNumber, chosenPlant, line);
}

bool Phase1_View1::armsReminder(int lineNumber) const {
    // The garden:: prefix is required: inside the class the plain name finds this one-argument
    // member first and the three-argument call would not compile.
    return garden::armsReminder(lineNumber, chosenPlant, stage);
}

void Phase1_View1::clearCaption() {
    narrationLayer->setScale(0);
    caption->setString("");
    // Leaves the box at the size closeCaption shrinks it to, but at once and without an animation.
    captionBox->setScale(0, 0.1f * fy_);
}

void Phase1_View1::speakingPose() {
    // With the track emptied first, the queued pose starts right away instead of waiting behind a
    // running loop.
    character->clearTracks();
    character->addAnimation(kTrack, kSpeakingPose, false);
}

void Phase1_View1::setCaption(const std::string& key, int fontSize) {
    // Size 0 means the caption keeps the font size it has now.
    if (fontSize != 0) caption->setFontSize(static_cast<float>(fontSize));
    caption->setString(ZuvMultiLanguageText(key));
}

void Phase1_View1::openCaption(bool high) {
    if (high) {
        // The text sits 30 design units below the box here. In the low position the fixed 10s
        // widen that gap: with fy_ at 1 the box is at 225 and the text at 185.
        captionBox->setPositionY(635 * fy_);
        caption->setPositionY(605 * fy_);
    } else {
        captionBox->setPositionY(215 * fy_ + 10);
        caption->setPositionY(195 * fy_ - 10);
    }
    // A closeCaption from a moment ago may still be running; unless its actions are stopped, they
    // would shrink the caption that opens now.
    narrationLayer->stopAllActions();
    captionBox->stopAllActions();
    narrationLayer->setScale(1);
    captionBox->setScale(fx_, 0.9f * fy_);
}

void Phase1_View1::closeCaption() {
    narrationLayer->stopAllActions();
    // The layer waits 0.2 s before it vanishes, the time the box needs to fold up below. Without
    // the delay the folding would not be seen.
    narrationLayer->runAction(Sequence::create(DelayTime::create(0.2f), ScaleTo::create(0, 0)));
    caption->setString("");
    captionBox->stopAllActions();
    captionBox->runAction(ScaleTo::create(0.2f, 0, 0.1f * fy_));
}

void Phase1_View1::thinkingPose() {
    // Past kStageGrowing the thinking pose loops; up to and including it the speaking pose plays
    // once. endThought splits at the same stage, so change both together.
    if (stage > kStageGrowing)
        character->setAnimation(kTrack, kThinkingGrown, true);
    else
        character->setAnimation(kTrack, kSpeakingPose, false);
    // The blink clears the animation track and would cut the thinking pose short. endThought
    // starts both timers again.
    flow::cancel(*this, timers::kIdleExpression);
    flow::cancel(*this, timers::kEyeBlink);
}

void Phase1_View1::openThought(const std::string& key, int fontSize) {
    // Stops the 0.1 s shrink of a thought that has just ended, which would otherwise work against
    // this growth.
    thinkingLayer->stopAllActions();
    thinkingLayer->runAction(ScaleTo::create(0.2f, 1));
    thoughtCaption->setString(ZuvMultiLanguageString(key));
    thoughtCaption->setFontSize(static_cast<float>(fontSize));
}

void Phase1_View1::endThought() {
    character->setAnimation(kTrack, stage > kStageGrowing ? kThoughtEndGrown : kRestWithShovel,
                            true);
    flow::every(*this, timers::kIdleExpression, timers::kExpressionEvery);
    flow::every(*this, timers::kEyeBlink, timers::kBlinkEvery);
    thinkingLayer->stopAllActions();
    thinkingLayer->runAction(ScaleTo::create(0.1f, 0));
}
