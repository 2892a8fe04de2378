/*
 * Turns rows of the layout tables into nodes on a parent. A design spot becomes a window point, a
 * scale rule becomes the node's scale, and one template applies both to sprites and particle
 * systems alike before adding them. The menu-item helpers build or change an item's two pictures
 * from a single image name.
 */
#include "game/screens/ScreenBuild.h"

#include "engine/input/MenuItem.h"
#include "engine/media/Sprite.h"
#include "engine/particles/ParticleSystem.h"
#include "game/app/Globals.h"

using engine::Ptr;

// Only the design part is scaled. With fx = fy = 0.5, the spot {1300, 500, 1} lands at (650 +
// I5_Width, 250).
engine::Vec2 fittedSpot(const DesignSpot& spot, const FitFactors& fit) {
    return {spot.x * fit.fx + static_cast<float>(spot.i5 * I5_Width), spot.y * fit.fy};
}

void applyScale(engine::Node* node, ScaleRule rule, const FitFactors& fit) {
    switch (rule) {
        case ScaleRule::Fit:
            node->setScale(fit.fx, fit.fy);
            break;
        case ScaleRule::WideFit:
            // With fx = 0.5 the X scale is 1.26 * 0.5 = 0.63, while Y keeps plain fy.
            node->setScale(kWideBackgroundScaleX * fit.fx, fit.fy);
            break;
        case ScaleRule::Mean:
            node->setScale(fit.mean());
            break;
        case ScaleRule::Zero:
            node->setScale(0);
            break;
    }
}

namespace {

// A node that could not be created gives null and adds nothing, so callers must check the result.
// `parent` must not be null. The returned pointer does not own the node.
template <class T>
T* place(engine::Node* parent, Ptr<T> node, const Placement& placement, const FitFactors& fit) {
    if (!node) return nullptr;
    node->setPosition(fittedSpot(placement.at, fit));
    applyScale(node.get(), placement.scale, fit);
    parent->addChild(node, placement.z);
    return node.get();
}

}  // namespace

engine::Sprite* addPlacedSprite(engine::Node* parent, const Placement& placement,
                                const FitFactors& fit) {
    return place(parent, engine::Sprite::create(placement.file), placement, fit);
}

engine::ParticleSystem* addPlacedParticles(engine::Node* parent, const Placement& placement,
                                           const FitFactors& fit) {
    return place(parent, engine::ParticleSystem::create(placement.file), placement, fit);
}

Ptr<engine::MenuItemSprite> makeImageItem(const std::string& image, int tag,
                                          std::function<void(engine::MenuItem*)> callback) {
    auto item = engine::MenuItemSprite::create(engine::Sprite::create(image),
                                               engine::Sprite::create(image), std::move(callback));
    if (item) item->setTag(tag);
    return item;
}

// A null item is ignored; otherwise both pictures are replaced, so the item looks the same pressed
// or not.
void showImageOnItem(engine::MenuItemSprite* item, const std::string& image) {
    if (!item) return;
    item->setNormalImage(engine::Sprite::create(image));
    item->setSelectedImage(engine::Sprite::create(image));
}
