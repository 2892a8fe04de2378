/*
 * Turns image file names into sprites and hands them to the sprite-based menu item, which keeps
 * and shows them. Both ways of creating an item end in init(), and each later swap makes a new
 * sprite and passes it to the matching inherited setter.
 */
#include "engine/media/MenuItemImage.h"

#include "engine/media/Sprite.h"

namespace engine {
namespace {
Ptr<Sprite> spriteOrNull(const std::string& file) {
    return file.empty() ? nullptr : Sprite::create(file);
}
}  // namespace

Ptr<MenuItemImage> MenuItemImage::create(const std::string& normalFile,
                                         const std::string& selectedFile,
                                         const std::string& disabledFile, Callback callback) {
    return createWithInit<MenuItemImage>(normalFile, selectedFile, disabledFile,
                                         std::move(callback));
}

Ptr<MenuItemImage> MenuItemImage::create(const std::string& normalFile,
                                         const std::string& selectedFile, Callback callback) {
    return create(normalFile, selectedFile, std::string(), std::move(callback));
}

bool MenuItemImage::init(const std::string& normalFile, const std::string& selectedFile,
                         const std::string& disabledFile, Callback callback) {
    Ptr<Sprite> normal = Sprite::create(normalFile);
    // An empty name becomes a null sprite, so the base class is told there is no image for that
    // state instead of being given a placeholder.
    Ptr<Sprite> selected = spriteOrNull(selectedFile);
    Ptr<Sprite> disabled = spriteOrNull(disabledFile);
    return MenuItemSprite::init(normal.get(), selected.get(), disabled.get(), std::move(callback));
}

void MenuItemImage::setNormalImageFile(const std::string& file) {
    // The temporary Ptr holds the new sprite until the whole statement ends, so the raw pointer
    // stays valid throughout the setter call.
    setNormalImage(Sprite::create(file).get());
}
void MenuItemImage::setSelectedImageFile(const std::string& file) {
    setSelectedImage(Sprite::create(file).get());
}
void MenuItemImage::setDisabledImageFile(const std::string& file) {
    setDisabledImage(Sprite::create(file).get());
}

}  // namespace engine
