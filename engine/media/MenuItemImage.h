// MenuItemImage: a menu item made from image files (normal, selected, disabled).
//
//   auto play = MenuItemImage::create("play.png", "play.png", [](MenuItem*) { start(); });
//   auto menu = Menu::createWithItem(play);
//
// Each image is a sprite from the texture cache; a missing file shows the cache's placeholder.
// An empty selected or disabled name falls back to the normal image.
#pragma once

#include <string>

#include "engine/input/MenuItem.h"

namespace engine {

class MenuItemImage : public MenuItemSprite {
  public:
    static Ptr<MenuItemImage> create(const std::string& normalFile, const std::string& selectedFile,
                                     const std::string& disabledFile, Callback callback = nullptr);
    static Ptr<MenuItemImage> create(const std::string& normalFile, const std::string& selectedFile,
                                     Callback callback = nullptr);
    using MenuItemSprite::init;
    bool init(const std::string& normalFile, const std::string& selectedFile,
              const std::string& disabledFile, Callback callback);

    /// Replaces an image by file name (the scenes swap "sound-on" and "sound-off" this way).
    void setNormalImageFile(const std::string& file);
    void setSelectedImageFile(const std::string& file);
    void setDisabledImageFile(const std::string& file);
};

}  // namespace engine
