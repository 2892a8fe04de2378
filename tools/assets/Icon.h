// The program's icon for desktop menus: a flower in a sky-blue rounded square, drawn at any
// size, and the hicolor icon-theme folders an installation ships.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tools/assets/Canvas.h"

namespace assetkit {

/// The icon's name in the icon theme (that of the .desktop file and the metainfo).
inline constexpr const char* kIconName = "org.florimo.Florimo";
/// The sizes desktop menus and software centres look for, in pixels.
inline constexpr int kIconSizes[] = {48, 64, 128, 256};

/// The icon drawn at `size` x `size` pixels, transparent round its rounded corners.
std::unique_ptr<Canvas> drawIcon(int size);

/// Writes DIR/hicolor/NxN/apps/org.florimo.Florimo.png for every size. Returns the reasons
/// of any file not written (empty on success).
std::vector<std::string> writeIcons(const std::string& dir);

}  // namespace assetkit
