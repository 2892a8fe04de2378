// The four outdoor pictures (nature, beach, farm, snow) as functions of a point.
//
// The colouring tiles, the puzzle pieces and the dot-puzzle backgrounds are all cut from these,
// so every piece of one picture agrees with its neighbours wherever they meet or overlap.
// (u, v) runs over the picture: u from 0 at the left to 1 at the right, v from 0 at the bottom
// to 1 at the top; points outside are clamped to the edge.
#pragma once

#include <string_view>

#include "tools/assets/Canvas.h"

namespace assetkit {

bool isPicture(std::string_view name);
/// The colour of picture `name` at (u, v); opaque.
Rgba pictureColour(std::string_view name, float u, float v);
/// A light grey version for the tiles still to be coloured.
Rgba greyOf(Rgba c);

}  // namespace assetkit
