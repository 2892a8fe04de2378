#include "game/lessons/Phase1_View1.h"

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/Menu.h"
#include "engine/input/MenuItem.h"
#include "engine/input/Touch.h"
#include "engine/media/Label.h"
#include "engine/media/Sprite.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/skeleton/SkeletonNode.h"
#include "game/app/Globals.h"
#include "game/app/TextHelpers.h"
#include "game/overlays/SettingPanal.h"
#include "game/toolkit/HintAnimation.h"
#include "game/toolkit/ParticleSetup.h"
#include "game/toolkit/SceneHelpers.h"
#include "game/toolkit/TapMenus.h"

using namespace engine;
using namespace garden;

namespace {

constexpr int kTrack = 1;
constexpr const char* kCaptionFont = "arial.ttf";

// Every timer of the scene, by the callback it runs.
constexpr const char* kVocalText = "Vocal_Text";
constexpr const char* kTouchEnable = "Touch_Enable";
constexpr const char* kEyeBlink = "Character_Normal_EyeBlink";
constexpr const char* kIdleExpression = "Idle_Mode_Expression";
constexpr const char* kSad = "Sad_Expressopn";
constexpr const char* kSadMode = "Sad_Mode_Expressopn";
constexpr const char* kParticleReset = "particle_reset";
constexpr const char* kCloudCreate = "Cloud_Create";

struct Timer {
    const char* key;
    float interval;  // 0: once
    float delay;
    void (Phase1_View1::*callback)();
};
constexpr Timer kStartTimers[] = {
    {kVocalText, 0, 0.5f, &Phase1_View1::Vocal_Text},
    {kTouchEnable, 0, 2.5f, &Phase1_View1::Touch_Enable},
    {kEyeBlink, 3, 0, &Phase1_View1::Character_Normal_EyeBlink},
    {kIdleExpression, 10, 0, &Phase1_View1::Idle_Mode_Expression},
    {kSad, 1, 0, &Phase1_View1::Sad_Expressopn},
    {kParticleReset, 10, 0, &Phase1_View1::particle_reset},
    {kCloudCreate, 0, 15, &Phase1_View1::Cloud_Create},
};

}  // namespace

// ---- Creation -------------------------------------------------------------------------------

Phase1_View1::Phase1_View1() : narration(kNarration, *this, *this) {}
Phase1_View1::~Phase1_View1() = default;

bool Phase1_View1::init() {
    if (!SceneLayer::init()) return false;
    // The garden is laid out without the wide-screen offset; the global keeps its value for
    // the scenes that follow.
    i5_ = isIphone5 ? 0.0f : static_cast<float>(I5_Width);
    fx_ = fit.fx;
    fy_ = fit.fy;
    // Touches are taken from 2.5 s on (Touch_Enable).
    setTouchOff();

    addBlackStrip();
    sendScreenName();
    scheduleEnableKeyBack();

    buildSky();
    buildCharacter();
    buildNarration();
    buildProps();
    buildPlants();
    buildBasket();

    registerSceneListeners();
    narration.lineNumber = 1;
    startTimers();
    return true;
}

void Phase1_View1::startTimers() {
    for (const Timer& t : kStartTimers) {
        auto callback = t.callback;
        if (t.interval == 0)
            scheduleOnce([this, callback](float) { (this->*callback)(); }, t.delay, t.key);
        else
            schedule([this, callback](float) { (this->*callback)(); }, t.key, t.interval,
                     kRepeatForever, t.delay);
    }
}

Vec2 Phase1_View1::at(float x, float y, bool shifted) const {
    return {x * fx_ + (shifted ? i5_ : 0.0f), y * fy_};
}

float Phase1_View1::avg() const {
    return (fx_ + fy_) / 2;
}

// ---- Layout ---------------------------------------------------------------------------------

namespace {

ParticleSystem* addParticles(Node* parent, const char* file, Vec2 position, int z = 0) {
    auto system = ParticleSystem::create(file);
    if (!system) return nullptr;
    system->setPosition(position);
    parent->addChild(system, z);
    return system.get();
}

}  // namespace

void Phase1_View1::buildSky() {
    addSprite(this, "Phase1_View1sky.png", at(512, 384, false), fx_, fy_);
    if (auto sky = addParticles(this, "SkyParticle.plist", at(512, 384, false)))
        sky->setScale(avg());
    for (auto* set : {&cloudsA, &cloudsB})
        for (auto& cloud : *set)
            cloud = addSprite(this, "PlantView_cloud.png", {1000000, 1000000}, fx_, fy_);
    // Set A drifts across once; Cloud_Create starts the endless cycles.
    for (Sprite* cloud : cloudsA) {
        const float wait = static_cast<float>(Random::randomModulo(10) + 1);
        const float y1 = 450.0f + static_cast<float>(Random::randomModulo(301));
        const float y2 = 450.0f + static_cast<float>(Random::randomModulo(301));
        const float drift = 25.0f + static_cast<float>(Random::randomModulo(6));
        cloud->runAction(Sequence::create(DelayTime::create(wait),
                                          Place::create(at(1300, y1, false)),
                                          MoveTo::create(drift, at(-150, y2, false))));
    }
    addSprite(this, "Phase1_View1background_ipad.png", at(512, 384), fx_, fy_);
    sun = addSprite(this, "sun.png", at(754, 690), fx_, fy_);
    sun->runAction(RepeatForever::create(RotateBy::create(10, 360)));
    // Cards on their slots (whole screen points), by plant.
    constexpr std::array<const char*, 3> kCardImages{
        "Phase1_View1Lily_Flower.png", "Phase1_View1sun_flower.png", "Phase1_View1orange.png"};
    constexpr std::array<int, 3> kCardSlot{0, 2, 1};  // lily slot 1, sunflower 3, orange 2
    for (size_t p = 0; p < cards.size(); ++p)
        cards[p] = addSprite(this, kCardImages[p], {kCardSlotX[kCardSlot[p]], kCardSlotY},
                             avg() * 0.5f, avg() * 0.5f, 5);
}

void Phase1_View1::buildCharacter() {
    auto boy = SkeletonNode::createWithFile("Boy.json", "Boy.atlas", avg() * 0.8f);
    boy->setPosition(at(824, 220));
    boy->setScale(avg() * 0.8f);
    boy->setTimeScale(1);
    boy->setDebugBonesEnabled(false);
    boy->setAnimation(kTrack, kRestWithShovel, true);
    addChild(boy);
    character = boy.get();
    shovelSparkle = addParticles(character, "ShovelStarPartical.plist", {190, 50});
    for (size_t i = 0; i < sparkles.size(); ++i)
        sparkles[i] = addParticles(character, kSparkles[i], {0, 200});
    hint = addHintLayer(25);
    particles = addParticleLayer(49);
}

void Phase1_View1::buildNarration() {
    auto thinking = Layer::create();
    thinking->setAnchorPoint({0.6f, 0.54f});
    thinking->setScale(0);
    addChild(thinking, 50);
    thinkingLayer = thinking.get();
    thoughtBubble =
        addSprite(thinkingLayer, "ph1_character_thinking.png", at(601, 550), fx_, fy_, 100);
    thoughtBubble->setFlippedX(true);
    const Size bubble = thoughtBubble->getContentSize();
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

// ---- Narration --------------------------------------------------------------------------------

void Phase1_View1::Vocal_Text() {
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

void Phase1_View1::playLine(int n, float delay) {
    const std::string key = std::string(kVocalText) + "_" + std::to_string(n);
    scheduleOnce(
        [this, n](float) {
            narration.lineNumber = n;
            Vocal_Text();
        },
        delay, key);
}

void Phase1_View1::cancelLine(int n) {
    unschedule(std::string(kVocalText) + "_" + std::to_string(n));
}

lessons::SpokenLine Phase1_View1::lineFor(int lineNumber) const {
    return gardenLine(lineNumber, chosenPlant);
}

bool Phase1_View1::armsReminder(int lineNumber) const {
    return garden::armsReminder(lineNumber, chosenPlant, stage);
}

void Phase1_View1::clearCaption() {
    narrationLayer->setScale(0);
    caption->setString("");
    captionBox->setScale(0, 0.1f * fy_);
}

void Phase1_View1::speakingPose() {
    character->clearTracks();
    character->addAnimation(kTrack, kSpeakingPose, false);
}

void Phase1_View1::setCaption(const std::string& key, int fontSize) {
    if (fontSize != 0) caption->setFontSize(static_cast<float>(fontSize));
    caption->setString(ZuvMultiLanguageString(key));
}

void Phase1_View1::openCaption(bool high) {
    if (high) {
        captionBox->setPositionY(635 * fy_);
        caption->setPositionY(605 * fy_);
    } else {
        captionBox->setPositionY(215 * fy_ + 10);
        caption->setPositionY(195 * fy_ - 10);
    }
    narrationLayer->stopAllActions();
    captionBox->stopAllActions();
    narrationLayer->setScale(1);
    captionBox->setScale(fx_, 0.9f * fy_);
}

void Phase1_View1::closeCaption() {
    narrationLayer->stopAllActions();
    narrationLayer->runAction(Sequence::create(DelayTime::create(0.2f), ScaleTo::create(0, 0)));
    caption->setString("");
    captionBox->stopAllActions();
    captionBox->runAction(ScaleTo::create(0.2f, 0, 0.1f * fy_));
}

void Phase1_View1::thinkingPose() {
    if (stage > kStageGrowing)
        character->setAnimation(kTrack, kThinkingGrown, true);
    else
        character->setAnimation(kTrack, kSpeakingPose, false);
    unschedule(kIdleExpression);
    unschedule(kEyeBlink);
}

void Phase1_View1::openThought(const std::string& key, int fontSize) {
    thinkingLayer->stopAllActions();
    thinkingLayer->runAction(ScaleTo::create(0.2f, 1));
    thoughtCaption->setString(ZuvMultiLanguageString(key));
    thoughtCaption->setFontSize(static_cast<float>(fontSize));
}

void Phase1_View1::endThought() {
    character->setAnimation(kTrack, stage > kStageGrowing ? kThoughtEndGrown : kRestWithShovel,
                            true);
    schedule([this](float) { Idle_Mode_Expression(); }, kIdleExpression, 10);
    schedule([this](float) { Character_Normal_EyeBlink(); }, kEyeBlink, 3);
    thinkingLayer->stopAllActions();
    thinkingLayer->runAction(ScaleTo::create(0.1f, 0));
}

// ---- Character ------------------------------------------------------------------------------

void Phase1_View1::restPose(const char* loop) {
    character->clearTracks();
    character->setAnimation(kTrack, loop, true);
}

void Phase1_View1::queueOnce(const char* expression, const char* then) {
    character->addAnimation(kTrack, expression, false);
    character->addAnimation(kTrack, then, true);
}

void Phase1_View1::Character_Normal_EyeBlink() {
    character->clearTracks();
    character->setAnimation(kTrack, kBlink, false);
    character->addAnimation(kTrack, kRest, true);
}

void Phase1_View1::Idle_Mode_Expression() {
    if (narration.isThinking) {
        queueOnce(kSpeakingPose, kRest);
        return;
    }
    if (const char* expression = cheerfulExpression(Random::randomModulo(kCheerfulDraws), stage))
        queueOnce(expression, kRest);
}

void Phase1_View1::Sad_Expressopn() {
    if (++sadTicks != kSadAfterTicks) return;
    unschedule(kIdleExpression);
    queueOnce(kSadStart, kSadLoop);
    schedule([this](float) { Sad_Mode_Expressopn(); }, kSadMode, 10);
}

void Phase1_View1::Sad_Mode_Expressopn() {
    queueOnce(kSadLooks[Random::randomModulo(kSadLooks.size())], kSadRest);
}

void Phase1_View1::particle_reset() {
    if (narrationLayer->getScaleX() >= 1) return;
    for (ParticleSystem* s : sparkles)
        if (s) s->resetSystem();
}

void Phase1_View1::Touch_Enable() {
    setEventDispatchOn();
    setTouchOn();
}

void Phase1_View1::Cloud_Create() {
    auto cycle = [this](Sprite* cloud, bool waitFirst) {
        const float wait = static_cast<float>(Random::randomModulo(10) + 1);
        const float y1 = 450.0f + static_cast<float>(Random::randomModulo(301));
        const float y2 = 450.0f + static_cast<float>(Random::randomModulo(301));
        const float drift = 25.0f + static_cast<float>(Random::randomModulo(6));
        std::vector<Ptr<FiniteTimeAction>> steps;
        if (waitFirst) steps.push_back(DelayTime::create(15));
        steps.push_back(DelayTime::create(wait));
        steps.push_back(Place::create(at(1300, y1, false)));
        steps.push_back(MoveTo::create(drift, at(-150, y2, false)));
        if (!waitFirst) steps.push_back(DelayTime::create(15));
        cloud->runAction(RepeatForever::create(Sequence::create(steps)));
    };
    for (Sprite* cloud : cloudsB)
        cycle(cloud, false);
    for (Sprite* cloud : cloudsA)
        cycle(cloud, true);
}

// ---- Touches ----------------------------------------------------------------------------------

void Phase1_View1::resetCharacterOnTouch() {
    sadTicks = 0;
    unschedule(kSadMode);
    unschedule(kSad);
    schedule([this](float) { Idle_Mode_Expression(); }, kIdleExpression, 10);
    restPose(stage >= kStageFlowers ? kRest : kRestAfterTouch);
    schedule([this](float) { Character_Normal_EyeBlink(); }, kEyeBlink, 3);
    if (character->getBoundingBox().contains(touchPoint) && narration.canThink()) Thinking_Vocal();
}

bool Phase1_View1::onTouchesBegan(Touch*, Event*) {
    resetCharacterOnTouch();
    // Each stage's rule checks its own stage; the first that takes the touch ends the search.
    using Rule = bool (Phase1_View1::*)();
    constexpr Rule kRules[] = {
        &Phase1_View1::beganDig,     &Phase1_View1::beganCard,       &Phase1_View1::beganSoil,
        &Phase1_View1::beganCan,     &Phase1_View1::beganYoungPlant, &Phase1_View1::beganFlowers,
        &Phase1_View1::beganHarvest, &Phase1_View1::beganOranges,
    };
    for (Rule rule : kRules)
        if ((this->*rule)()) break;
    return true;
}

void Phase1_View1::onTouchesMoved(Touch*, Event*) {
    if (dragItem >= 1 && dragItem <= 3)
        movedCard();
    else if (dragItem == 4)
        movedSoil();
    else if (dragItem == 5)
        movedCan();
    else if (dragItem == 50)
        movedSun();
    else if (dragItem > 100 && dragItem <= 106)
        movedFlower();
    else if (dragItem > 200 && dragItem <= 205)
        movedOrange();
}

void Phase1_View1::onTouchesEnded(Touch*, Event*) {
    endedDrag();
    sadTicks = 0;
    schedule([this](float) { Sad_Expressopn(); }, kSad, 1);
}
