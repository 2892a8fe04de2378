/*
 * Keeps a button's enabled and selected flags, fires its call-back and, in the sprite variant,
 * turns the flags into which child image is visible. State changes go to the base class first and
 * then to updateImages(), which works out the look afresh from the flags and the three image
 * slots. Slots and children change together in replaceImage(), so a node filling two slots is
 * added once and removed only when the last slot lets it go.
 */
#include "engine/input/MenuItem.h"

namespace engine {

// ---- MenuItem --------------------------------------------------------------------------

Ptr<MenuItem> MenuItem::create(Callback callback) {
    return createWithInit<MenuItem>(std::move(callback));
}

bool MenuItem::init() {
    return init(nullptr);
}

bool MenuItem::init(Callback callback) {
    if (!Node::init()) return false;
    setAnchorPoint({0.5f, 0.5f});
    callback_ = std::move(callback);
    return true;
}

void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    // The call-back may drop the last reference to this item, or replace its own call-back.
    Ptr<MenuItem> keep(this);
    // Copied rather than moved, so the item can be activated again afterwards.
    Callback callback = callback_;
    callback(this);
}

void MenuItem::selected() {
    selected_ = true;
}

void MenuItem::unselected() {
    selected_ = false;
}

void MenuItem::setEnabled(bool enabled) {
    enabled_ = enabled;
}

// ---- MenuItemSprite --------------------------------------------------------------------

Ptr<MenuItemSprite> MenuItemSprite::create(Node* normal, Node* selected, Node* disabled,
                                           Callback callback) {
    return createWithInit<MenuItemSprite>(normal, selected, disabled, std::move(callback));
}

Ptr<MenuItemSprite> MenuItemSprite::create(Node* normal, Node* selected, Callback callback) {
    return create(normal, selected, nullptr, std::move(callback));
}

bool MenuItemSprite::init(Node* normal, Node* selected, Node* disabled, Callback callback) {
    if (!normal || !MenuItem::init(std::move(callback))) return false;
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    return true;
}

void MenuItemSprite::replaceImage(Ptr<Node>& slot, Node* image) {
    if (slot.get() == image) return;
    Ptr<Node> old = slot;
    // The slot changes before inUse() runs, or the old node would still count as used and stay a
    // child; `old` keeps it alive meanwhile.
    slot = image;
    // One node may serve as several looks; it stays a child while any of them uses it.
    auto inUse = [this](const Node* n) {
        return n == normal_.get() || n == selectedImage_.get() || n == disabled_.get();
    };
    if (old && !inUse(old)) removeChild(old, true);
    if (image && image->getParent() != this) {
        // The image covers the item's own rectangle.
        image->setAnchorPoint({0, 0});
        image->setPosition(0, 0);
        addChild(image);
    }
    updateImages();
}

void MenuItemSprite::setNormalImage(Node* image) {
    replaceImage(normal_, image);
    // A null image leaves the item at its previous size.
    if (normal_) setContentSize(normal_->getContentSize());
}

void MenuItemSprite::setSelectedImage(Node* image) {
    replaceImage(selectedImage_, image);
}

void MenuItemSprite::setDisabledImage(Node* image) {
    replaceImage(disabled_, image);
}

void MenuItemSprite::selected() {
    MenuItem::selected();
    updateImages();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImages();
}

// The selected flag is untouched, so an item re-enabled while still selected shows its selected
// look again.
void MenuItemSprite::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    updateImages();
}

// Disabled outranks selected: a disabled item without a disabled image shows the normal one even
// while selected.
void MenuItemSprite::updateImages() {
    Node* shown = normal_.get();
    if (!isEnabled() && disabled_)
        shown = disabled_.get();
    else if (isEnabled() && isSelected() && selectedImage_)
        shown = selectedImage_.get();
    // Comparing nodes, not slots, gives a node shared by two slots the same answer both times.
    for (Node* image : {normal_.get(), selectedImage_.get(), disabled_.get()})
        if (image) image->setVisible(image == shown);
}

}  // namespace engine
