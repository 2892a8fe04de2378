// Drawing and saving the kit's pictures: an image row becomes a PNG (or a JPEG when its name
// says so) with its look, its file name printed small on it, and the transparency it asks for.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "tools/assets/Canvas.h"
#include "tools/assets/Looks.h"
#include "tools/assets/Manifest.h"

struct _TTF_Font;

namespace assetkit {

/// Text drawing through SDL_ttf. One instance is shared by all threads; calls are serialised.
class TextRenderer {
  public:
    /// `regular` and `bold` are TrueType files; text is skipped when they cannot be opened.
    TextRenderer(std::string regular, std::string bold);
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    /// Draws `text` centred in `box`, wrapped to its width, with a light halo; shrinks the font
    /// down to 6 px to fit. Returns false when it cannot fit or no font is available.
    bool draw(Canvas& c, Box box, const std::string& text, Rgba ink, int size, bool bold);

  private:
    _TTF_Font* font(int size, bool bold);
    std::string regular_, bold_;
    std::mutex mutex_;
    std::vector<std::pair<int, _TTF_Font*>> fonts_;
};

/// Renders an image row into `out` (sized from its params). Returns false with a reason.
bool renderImage(const Asset& a, TextRenderer& text, std::unique_ptr<Canvas>& out,
                 std::string& error);
/// Writes PNG or JPEG by the extension of `path`.
bool saveImage(const Canvas& c, const std::string& path, std::string& error);
/// The PNG file bytes of `c` (for embedding in particle files).
std::vector<uint8_t> encodePng(const Canvas& c);

}  // namespace assetkit
