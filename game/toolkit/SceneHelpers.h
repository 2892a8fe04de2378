// Free helpers the scenes share: the two label makers, the breathing pulse, the tap pop and
// the button tap sound.
//
//   Ptr<Label> caption = createLabel(layer, text, "arial.ttf", 350, 580, 30, {0, 0, 0}, 7);
//   ScaleInOutEffect(panel->getExitMenu());   // pulses until stopActionByTag(kPulseTag)
//   TapEffect(button);                        // a short pop back to the uniform scale m
//
// Positions are used as given (no fitting); scales follow the fitting factors of the window
// (game/app/ScreenFit.h): fx, fy and their mean m.
#pragma once

#include <string>

#include "engine/base/Color.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"

namespace engine {
class Label;
class Node;
class Sprite;
}  // namespace engine

/// The tag of the repeating action ScaleInOutEffect runs; stop the pulse with it.
inline constexpr int kPulseTag = 5556;
/// The tag of TapEffect's action.
inline constexpr int kTapEffectTag = 555;

/// A label of `text` in the TrueType font file `fontFile`, with no box, aligned left and top,
/// anchor (0.5, 0.7), at (x, y) unchanged, scale (fx, fy), the given tag and colour, added to
/// `parent` at z 1 (when there is a parent).
engine::Ptr<engine::Label> createLabel(engine::Node* parent, const std::string& text,
                                       const std::string& fontFile, float x, float y,
                                       float fontSize, engine::Color3B color, int tag);
/// The same with a system font name.
engine::Ptr<engine::Label> createLabelSystem(engine::Node* parent, const std::string& text,
                                             const std::string& fontName, float x, float y,
                                             float fontSize, engine::Color3B color, int tag);

/// A sprite of `file` (the texture cache's placeholder when it cannot be read) at `position`
/// with scale (sx, sy), added to `parent` at z `z`. The parent owns it.
engine::Sprite* addSprite(engine::Node* parent, const char* file, engine::Vec2 position, float sx,
                          float sy, int z = 0);

/// A pulse that runs until stopped: from the node's scale (sx, sy), to (sx + 0.1, sy + 0.2)
/// in 0.5 s, to (sx, sy + 0.1) in 0.5 s, for ever, tagged kPulseTag. The node never returns to
/// (sx, sy) while it pulses.
void ScaleInOutEffect(engine::Node* node);
/// A pop: to 1.1·m in 0.2 s, then to m in 0.2 s, eased back-out as a whole, tagged
/// kTapEffectTag. It ends at scale m whatever the scale before.
void TapEffect(engine::Node* node);
/// Plays "tap button.mp3" once.
void TapButtonSound();
/// Plays `file` once as a sound effect: pitch 1, pan 0, gain 1 (the game's usual effect).
unsigned playEffectOnce(std::string_view file);
