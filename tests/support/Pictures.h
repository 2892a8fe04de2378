// Pictures: tiny images written as rows of characters, and golden-image comparison.
//
//   const Palette pal = {{'.', {0, 0, 0, 255}}, {'R', {255, 0, 0, 255}}};
//   Image expected = pictureFromRows({"....",
//                                     ".RR.",
//                                     "...."}, pal);
//   EXPECT_TRUE(picturesMatch(renderer.capture(), expected, "sprite_anchor"));
//
// On a mismatch the actual and expected pictures are written as PNGs into the process's test
// folder (kept after a failed run, see support/ProcessFolder.h), and the message shows both as
// characters.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"

namespace testing_support {

using Palette = std::map<char, engine::Color4B>;

/// An image with one pixel per character, top row first. Unknown characters are an error.
engine::Image pictureFromRows(const std::vector<std::string>& rows, const Palette& palette);
/// The same picture as a texture (straight alpha).
engine::Ptr<engine::Texture> textureFromRows(const std::vector<std::string>& rows,
                                             const Palette& palette, bool smooth = false);
/// The picture as rows of palette characters ('?' where no palette colour is within 2).
std::string describePicture(const engine::Image& image, const Palette& palette);

/// Exact comparison, or every channel within `tolerance`. Writes both pictures on failure.
::testing::AssertionResult picturesMatch(const engine::Image& actual, const engine::Image& expected,
                                         const std::string& name, const Palette& palette,
                                         int tolerance = 0);

/// The folder for files a test writes: this test process's own (support/ProcessFolder.h).
std::string testTempDir();

}  // namespace testing_support
