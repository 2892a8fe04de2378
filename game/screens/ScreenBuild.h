// Small helpers the splash, home and level screens build their layout tables with.
#pragma once

#include <functional>
#include <string>

#include "engine/base/Ref.h"
#include "game/app/ScreenFit.h"
#include "game/screens/ScreenLayout.h"

namespace engine {
class MenuItem;
class MenuItemSprite;
class Node;
class ParticleSystem;
class Sprite;
}  // namespace engine

/// The window point of a design spot: (x·fx + i5·I5_Width, y·fy).
engine::Vec2 fittedSpot(const DesignSpot& spot, const FitFactors& fit);
/// Gives `node` the scale its rule names.
void applyScale(engine::Node* node, ScaleRule rule, const FitFactors& fit);
/// A sprite of the placement's image, placed and scaled, added to `parent` at its z-order.
engine::Sprite* addPlacedSprite(engine::Node* parent, const Placement& placement,
                                const FitFactors& fit);
/// The same with a particle system from the placement's file.
engine::ParticleSystem* addPlacedParticles(engine::Node* parent, const Placement& placement,
                                           const FitFactors& fit);
/// A menu item showing `image` (normal and selected), with `tag` and `callback`.
engine::Ptr<engine::MenuItemSprite> makeImageItem(const std::string& image, int tag,
                                                  std::function<void(engine::MenuItem*)> callback);
/// Shows `image` as the item's normal and selected pictures.
void showImageOnItem(engine::MenuItemSprite* item, const std::string& image);
