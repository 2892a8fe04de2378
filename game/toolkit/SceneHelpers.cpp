/*
 * Gives scenes ready-made labels, sprites, scale effects and sounds, with no state kept between
 * calls. Both label makers differ only in the font call and share placeLabel for the rest. The two
 * effects leave a tagged action running on the node, and the tag is the handle for finding or
 * stopping it later.
 */
#include "game/toolkit/SceneHelpers.h"

#include "engine/actions/Ease.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/TransformActions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/media/Label.h"
#include "engine/media/Sprite.h"
#include "game/app/ScreenFit.h"

using engine::Label;
using engine::Node;
using engine::Ptr;
using engine::ScaleTo;

namespace {

// A label that could not be made comes back as null and nothing is added. Without a parent, the
// returned pointer is the label's only owner here, so the caller must keep it.
Ptr<Label> placeLabel(Ptr<Label> label, Node* parent, float x, float y, engine::Color3B color,
                      int tag) {
    if (!label) return nullptr;
    const FitFactors fit = currentFitFactors();
    // The anchor sits 70% of the way up, so a label 100 high reaches 70 below y and 30 above it,
    // before scaling.
    label->setAnchorPoint({0.5f, 0.7f});
    label->setPosition(x, y);
    label->setScaleX(fit.fx);
    label->setScaleY(fit.fy);
    label->setTag(tag);
    label->setColor(color);
    if (parent) parent->addChild(label, 1);
    return label;
}

}  // namespace

Ptr<Label> createLabel(Node* parent, const std::string& text, const std::string& fontFile, float x,
                       float y, float fontSize, engine::Color3B color, int tag) {
    return placeLabel(
        Label::createWithTTF(text, fontFile, fontSize, {}, Label::HAlign::Left, Label::VAlign::Top),
        parent, x, y, color, tag);
}

Ptr<Label> createLabelSystem(Node* parent, const std::string& text, const std::string& fontName,
                             float x, float y, float fontSize, engine::Color3B color, int tag) {
    return placeLabel(Label::createWithSystemFont(text, fontName, fontSize, {}, Label::HAlign::Left,
                                                  Label::VAlign::Top),
                      parent, x, y, color, tag);
}

// From (1, 1) the node goes to (1.1, 1.2), then swings between (1, 1.1) and that size. The base is
// read at the call, so calling this during a pulse takes the stretched size of that moment as the
// new base.
void ScaleInOutEffect(Node* node) {
    if (!node) return;
    // The sums are made in double precision, then stored as floats, as the pulse always was.
    const double sx = node->getScaleX();
    const double sy = node->getScaleY();
    auto pulse = engine::RepeatForever::create(engine::Sequence::create(
        ScaleTo::create(0.5f, static_cast<float>(sx + 0.1), static_cast<float>(sy + 0.2)),
        ScaleTo::create(0.5f, static_cast<float>(sx), static_cast<float>(sy + 0.1))));
    pulse->setTag(kPulseTag);
    node->runAction(pulse);
}

void TapEffect(Node* node) {
    if (!node) return;
    const float m = currentFitFactors().mean();
    // With m = 0.8 this goes to 0.88 and back to 0.8. Both targets are fixed, so repeated taps do
    // not add up. The easing wraps the whole sequence, bending its 0.4 s as one stretch rather
    // than step by step.
    auto pop = engine::Sequence::create(ScaleTo::create(0.2f, 1.1f * m), ScaleTo::create(0.2f, m));
    pop->setTag(kTapEffectTag);
    auto eased = engine::EaseBackOut::create(pop);
    // The eased action is what runs on the node, so it carries the tag callers look for.
    eased->setTag(kTapEffectTag);
    node->runAction(eased);
}

void TapButtonSound() {
    playEffectOnce("tap button.mp3");
}

// Does not loop. The engine's return value is passed on for callers that want it; TapButtonSound
// drops it.
unsigned playEffectOnce(std::string_view file) {
    return engine::AudioEngine::instance().playEffect(file, false, 1.0f, 0.0f, 1.0f);
}

// The returned pointer is plain: it stays valid through the parent's reference once the local one
// ends, so the parent must not be null.
engine::Sprite* addSprite(engine::Node* parent, const char* file, engine::Vec2 position, float sx,
                          float sy, int z) {
    auto sprite = engine::Sprite::create(file);
    sprite->setPosition(position);
    sprite->setScale(sx, sy);
    parent->addChild(sprite, z);
    return sprite.get();
}
