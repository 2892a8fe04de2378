// Menu items: the buttons a Menu holds.
//
// MenuItem is the plain item: a call-back that receives the item, a tag (the Node's),
// enabled and selected states. activate() runs the call-back when the item is enabled; the
// menu calls it when a touch is released on the item. MenuItemSprite shows one of three
// image nodes (any Node: sprites, labels, shapes) for the normal, selected and disabled
// looks, falling back to the normal one where a look has no image. Items centre on their
// position (anchor (0.5, 0.5)) and cascade their colour and opacity to their images.
#pragma once

#include <functional>

#include "engine/scene/Node.h"

namespace engine {

class MenuItem : public Node {
  public:
    /// Called with the activated item; it may remove the item, its menu or the whole scene.
    using Callback = std::function<void(MenuItem* sender)>;

    static Ptr<MenuItem> create(Callback callback = nullptr);
    bool init() override;
    bool init(Callback callback);

    void setCallback(Callback callback) { callback_ = std::move(callback); }
    /// Runs the call-back if the item is enabled.
    virtual void activate();
    /// The finger is on the item.
    virtual void selected();
    /// The finger left the item, or let go.
    virtual void unselected();
    bool isSelected() const { return selected_; }
    /// A disabled item ignores touches and does not activate.
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }

  private:
    Callback callback_;
    bool enabled_ = true;
    bool selected_ = false;
};

class MenuItemSprite : public MenuItem {
  public:
    /// Nothing when `normal` is null. The images become children of the item.
    static Ptr<MenuItemSprite> create(Node* normal, Node* selected, Node* disabled = nullptr,
                                      Callback callback = nullptr);
    static Ptr<MenuItemSprite> create(Node* normal, Node* selected, Callback callback);
    using MenuItem::init;
    bool init(Node* normal, Node* selected, Node* disabled, Callback callback);

    /// Replaces an image; the normal one also gives the item its size.
    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);
    Node* getNormalImage() const { return normal_.get(); }
    Node* getSelectedImage() const { return selectedImage_.get(); }
    Node* getDisabledImage() const { return disabled_.get(); }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

  private:
    void replaceImage(Ptr<Node>& slot, Node* image);
    void updateImages();

    Ptr<Node> normal_, selectedImage_, disabled_;
};

}  // namespace engine
