/*
 * Holds back an action until a number shown in words is tapped in digits. guard() finds the
 * scene's root, hangs a new gate there and then freezes the rest of the tree. A touch goes from
 * onTouchBegan() to close(), by way of answered() for a number, and the back key goes to close()
 * directly. close() only marks and hides the gate; finish() later undoes the freeze, removes the
 * gate and may run the action. paused_ and musicWasPlaying_ carry what freeze() changed over to
 * finish().
 */
#include "game/overlays/ParentalGate.h"

#include <algorithm>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/data/KeyValueStore.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/Touch.h"
#include "engine/media/Label.h"
#include "engine/media/Sprite.h"
#include "game/app/Globals.h"
#include "game/app/ScreenFit.h"
#include "game/app/StoredKeys.h"
#include "game/app/TextHelpers.h"
#include "game/toolkit/SceneHelpers.h"

using engine::Event;
using engine::Label;
using engine::Node;
using engine::Ptr;
using engine::Sprite;
using engine::Touch;
using engine::Vec2;

namespace {

constexpr const char* kFont = "arialbd_0.ttf";

/// A dictionary row and the English words shown when a dictionary lacks it.
struct Words {
    const char* key;
    const char* english;
};
constexpr Words kPrompt{"ParentalGate_Prompt", "For grown-ups: tap the number"};
// Row i stands for the tens digit i + kLowestTens, so row 0 is twenty and row 7 is ninety. A
// larger kTensCount needs new rows, or the added ones hold null pointers.
constexpr Words kTens[ParentalGate::kTensCount] = {
    {"ParentalGate_Tens_2", "twenty"}, {"ParentalGate_Tens_3", "thirty"},
    {"ParentalGate_Tens_4", "forty"},  {"ParentalGate_Tens_5", "fifty"},
    {"ParentalGate_Tens_6", "sixty"},  {"ParentalGate_Tens_7", "seventy"},
    {"ParentalGate_Tens_8", "eighty"}, {"ParentalGate_Tens_9", "ninety"},
};
// Row i stands for the digit i + 1. Zero has no row, so a multiple of ten has no words here.
constexpr Words kOnes[ParentalGate::kOnesCount] = {
    {"ParentalGate_Ones_1", "one"},   {"ParentalGate_Ones_2", "two"},
    {"ParentalGate_Ones_3", "three"}, {"ParentalGate_Ones_4", "four"},
    {"ParentalGate_Ones_5", "five"},  {"ParentalGate_Ones_6", "six"},
    {"ParentalGate_Ones_7", "seven"}, {"ParentalGate_Ones_8", "eight"},
    {"ParentalGate_Ones_9", "nine"},
};

// An empty string from the dictionary counts as a missing row.
std::string text(const Words& words) {
    std::string found = ZuvMultiLanguageString(words.key);
    return found.empty() ? words.english : found;
}

struct Spot {
    float x, y;
};
constexpr Spot kDimmerAt{512, 384};
constexpr int kDimmerOpacity = 160;
constexpr float kDimmerScale = 2.0f;
constexpr Spot kBoxAt{512, 400};
constexpr float kBoxScale = 1.4f;
constexpr Spot kPromptAt{512, 540};
constexpr float kPromptSize = 28;
constexpr Spot kWordsAt{512, 478};
constexpr float kWordsSize = 40;
constexpr float kTextWidth = 640;
constexpr float kTextHeight = 60;
// Spot k belongs to choices_[k] and buttons_[k]. If kChoiceCount grows and no spots are added, the
// new buttons land at (0, 0).
constexpr Spot kChoiceAt[ParentalGate::kChoiceCount] = {{322, 380}, {512, 380}, {702, 380},
                                                        {322, 290}, {512, 290}, {702, 290}};
constexpr float kChoiceScale = 0.9f;
constexpr float kChoiceTextSize = 36;
constexpr Spot kCloseAt{842, 560};
constexpr float kCloseScale = 0.7f;

// Both indexes count from 0: (0, 0) gives 21, (2, 6) gives 47 and (7, 8) gives 99. numberInWords()
// undoes this sum, so the two must change together.
int numberFrom(int tensIndex, int onesIndex) {
    return (ParentalGate::kLowestTens + tensIndex) * 10 + 1 + onesIndex;
}

int drawNumber() {
    const auto tens = static_cast<int>(engine::Random::randomModulo(ParentalGate::kTensCount));
    const auto ones = static_cast<int>(engine::Random::randomModulo(ParentalGate::kOnesCount));
    return numberFrom(tens, ones);
}

/// The scene's root: the node with no parent above `node`.
Node* rootOf(const Node* node) {
    // The const is cast away because guard() adds the gate to the node found here. A null node
    // gives null.
    auto* n = const_cast<Node*>(node);
    while (n && n->getParent())
        n = n->getParent();
    return n;
}

}  // namespace

bool ParentalGate::isOn() {
    return engine::KeyValueStore::instance().getBoolForKey(stored_keys::kParentalGate,
                                                           parentalGateByDefault);
}

ParentalGate* ParentalGate::openOver(const Node* node) {
    Node* root = rootOf(node);
    // Only the root's direct children are searched, which is where guard() puts the gate. The cast
    // turns down a node of another type that carries the same tag.
    return root ? dynamic_cast<ParentalGate*>(root->getChildByTag(kTag)) : nullptr;
}

ParentalGate* ParentalGate::guard(Node* from, std::function<void()> leave) {
    if (!isOn()) {
        // `from` is not looked at on this path, so the action runs even for a null node. An empty
        // function is skipped.
        if (leave) leave();
        return nullptr;
    }
    Node* root = rootOf(from);
    // Reached only when `from` is null; the action is then dropped, not run.
    if (!root) return nullptr;
    if (ParentalGate* open = openOver(root)) return open;
    Ptr<ParentalGate> gate = create(std::move(leave));
    if (!gate) return nullptr;
    root->addChild(gate, kZOrder, kTag);
    gate->freeze(root);
    return gate.get();
}

Ptr<ParentalGate> ParentalGate::create(std::function<void()> leave) {
    Ptr<ParentalGate> gate = engine::createWithInit<ParentalGate>();
    // init() has already run by now, so nothing in it can count on leave_.
    if (gate) gate->leave_ = std::move(leave);
    return gate;
}

bool ParentalGate::init() {
    if (!Layer::init()) return false;
    // The numbers come first, since buildLayout() writes asked_ and choices_ into the labels.
    drawQuestion();
    buildLayout();

    engine::EventDispatcher& dispatcher = engine::Director::instance().getEventDispatcher();
    keys_ = engine::EventListenerKeyboard::create();
    keys_->onKeyReleased = [this](engine::KeyCode key, Event*) {
        if (key == engine::KeyCode::Back) close(false);
    };
    dispatcher.addEventListenerWithSceneGraphPriority(keys_, this);
    setTouchEnabled(true);
    setSwallowsTouches(true);
    return true;
}

std::string ParentalGate::numberInWords(int number) {
    // 47 gives rows 2 and 6, "forty" and "seven". 40 gives -1 for the ones and 105 gives 8 for the
    // tens; both are out of range and return an empty string.
    const int tens = number / 10 - kLowestTens;
    const int ones = number % 10 - 1;
    if (tens < 0 || tens >= kTensCount || ones < 0 || ones >= kOnesCount) return {};
    return text(kTens[tens]) + "-" + text(kOnes[ones]);
}

void ParentalGate::drawQuestion() {
    asked_ = drawNumber();
    choices_[0] = asked_;
    for (size_t k = 1; k < choices_.size(); ++k) {
        // Slots 0 to k - 1 are filled, so only they are compared. The numbers must differ:
        // answered() judges by number, and a second copy of the asked one would make two buttons
        // right.
        int other = drawNumber();
        // The range holds 72 numbers, so a fresh one is always a few draws away.
        while (std::find(choices_.begin(), choices_.begin() + static_cast<long>(k), other) !=
               choices_.begin() + static_cast<long>(k))
            other = drawNumber();
        choices_[k] = other;
    }
    // A Fisher-Yates shuffle from the last slot down: slot k swaps with one of the slots 0 to k,
    // itself included, so k = 5 picks among six. Without it the asked number would stay on the
    // first button.
    for (size_t k = choices_.size() - 1; k > 0; --k) {
        const auto j = engine::Random::randomModulo(static_cast<uint32_t>(k + 1));
        std::swap(choices_[k], choices_[j]);
    }
}

void ParentalGate::buildLayout() {
    const FitFactors fit = currentFitFactors();
    const auto at = [&fit](Spot s) { return Vec2(s.x * fit.fx, s.y * fit.fy); };
    const auto sprite = [this, &at](const char* file, Spot spot, float scale) {
        Sprite* s = addSprite(this, file, at(spot), scale, scale);
        s->setGlobalZOrder(kGlobalZ);
        return s;
    };
    const auto label = [this, &at](const std::string& words, Spot spot, float size) {
        const Vec2 p = at(spot);
        Ptr<Label> l =
            createLabel(this, words, kFont, p.x, p.y, size, engine::Color3B::white(), kInvalidTag);
        l->setDimensions(kTextWidth, kTextHeight);
        l->setAlignment(Label::HAlign::Center, Label::VAlign::Center);
        l->setAnchorPoint({0.5f, 0.5f});
        l->setGlobalZOrder(kGlobalZ);
        return l.get();
    };

    dimmer_ = sprite("PopUp_Bg.png", kDimmerAt, kDimmerScale);
    dimmer_->setOpacity(kDimmerOpacity);
    box_ = sprite("Exit_Popup.png", kBoxAt, kBoxScale);
    prompt_ = label(text(kPrompt), kPromptAt, kPromptSize);
    prompt_->setTextColor({60, 40, 20, 255});
    words_ = label(numberInWords(asked_), kWordsAt, kWordsSize);
    words_->setTextColor({60, 40, 20, 255});
    for (size_t k = 0; k < buttons_.size(); ++k) {
        Sprite* button = sprite("Exit_PopupBtn.png", kChoiceAt[k], kChoiceScale);
        const engine::Size size = button->getContentSize();
        // The digits are a child of the button and placed in its unscaled space, so half the
        // content size is its middle and they take on its 0.9 scale.
        Ptr<Label> digits = createLabel(button, std::to_string(choices_[k]), kFont, size.width / 2,
                                        size.height / 2 + 10, kChoiceTextSize,
                                        engine::Color3B::white(), kInvalidTag);
        digits->enableOutline(engine::Color4B(0, 0, 0, 255), 2);
        digits->setGlobalZOrder(kGlobalZ);
        buttons_[k] = button;
    }
    close_ = sprite("PopUp_Close.png", kCloseAt, kCloseScale);
}

void ParentalGate::freeze(Node* root) {
    auto& audio = engine::AudioEngine::instance();
    audio.pauseAllEffects();
    musicWasPlaying_ = audio.isMusicPlaying() && !audio.isMusicPaused();
    if (musicWasPlaying_) audio.pauseMusic();
    // Only what runs now is paused, and only that is resumed: a node some other overlay froze
    // stays frozen when the gate goes.
    const auto walk = [this](auto&& self, Node* node) -> void {
        // Turning back here spares the gate and everything under it. Its listeners have to hear
        // the answer and the timer set by close() has to fire, or the scene would stay frozen.
        if (node == this) return;
        // A node that is already paused stays off the list, but its children are still visited,
        // since each node is judged by its own state.
        if (!node->isPaused()) {
            node->pause();
            // The list holds a reference to the node, so it is still valid in finish() even if the
            // scene has dropped it meanwhile.
            paused_.emplace_back(node);
        }
        const auto children = node->getChildren();
        for (const auto& child : children)
            self(self, child.get());
    };
    walk(walk, root);
}

void ParentalGate::close(bool leave) {
    // The first close decides: a later one can neither change `leave` nor schedule finish() again.
    if (closed_) return;
    closed_ = true;
    // The gate closes from inside its own touch or key handler, and the dispatcher goes on to
    // the other listeners of that event: the scene under it wakes only on the next frame, so
    // the touch or key that closed the gate never reaches it. Until then the gate shows
    // nothing, takes the rest of that touch, and is no longer the open gate.
    setVisible(false);
    setTag(kInvalidTag);
    scheduleOnce([this, leave](float) { finish(leave); }, 0, "ParentalGate_finish");
}

void ParentalGate::finish(bool leave) {
    // This has to come before removeFromParent(): leaving the stage calls onExit(), which empties
    // the list, and the nodes would stay paused.
    for (const Ptr<Node>& node : paused_)
        node->resume();
    paused_.clear();
    auto& audio = engine::AudioEngine::instance();
    audio.resumeAllEffects();
    if (musicWasPlaying_) audio.resumeMusic();
    // The action moves into a local variable and the member is emptied, so the gate keeps nothing
    // the action captured. After a wrong answer `way` is empty.
    std::function<void()> way = leave ? std::move(leave_) : nullptr;
    leave_ = nullptr;
    Ptr<ParentalGate> self(this);  // alive until this call-back returns
    removeFromParent();
    // The way out runs with the scene running again and the gate gone, so what it does (a
    // picture of the screen, a page) finds the scene as it was before the gate.
    if (way) way();
}

void ParentalGate::onExit() {
    // The scene holds the gate and this list holds the scene's nodes, a ring that would keep both
    // alive. Nothing is resumed here.
    paused_.clear();
    Layer::onExit();
}

// The bounding box is in the space of the node's parent and the touch in the gate's, so the test
// is right only for direct children of the gate.
bool ParentalGate::hits(const Node* node, Touch* touch) const {
    return node->getBoundingBox().contains(convertTouchToNodeSpace(touch));
}

// Every path returns true, so the gate claims each touch, hit or miss, and swallowing keeps it
// from the listeners below.
bool ParentalGate::onTouchBegan(Touch* touch, Event*) {
    if (closed_) return true;
    if (hits(close_, touch)) {
        close(false);
        return true;
    }
    for (size_t k = 0; k < buttons_.size(); ++k) {
        if (hits(buttons_[k], touch)) {
            answered(choices_[k]);
            return true;
        }
    }
    return true;
}

// One button passes true to close(). Any other ends this gate, so another try takes a new guard()
// call, which draws new numbers.
void ParentalGate::answered(int number) {
    TapButtonSound();
    close(number == asked_);
}
