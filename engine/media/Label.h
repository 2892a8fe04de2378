// Label: a line or a box of text drawn with a TrueType font.
//
//   auto title = Label::createWithTTF("Yes", "arialbd_0.ttf", 40);
//   title->enableOutline({0, 0, 0, 255}, 2);
//   auto caption = Label::createWithSystemFont(text, "Arial", 30, {400, 200},
//                                              Label::HAlign::Center, Label::VAlign::Center);
//   caption->setString(next);             // re-laid out now, re-drawn when next shown
//
// Fonts: createWithTTF takes a font file (looked up through the asset path resolver),
// createWithSystemFont a system font name (FontLibrary.h has the table). A font that cannot
// be opened falls back to the default sans, with one log line per font.
//
// Layout: the text breaks at newlines; with a box width it also wraps at blanks (a word wider
// than the box breaks between characters). Lines are aligned left, centred or right within the
// text block, and the block within the box (horizontal and vertical alignment). Without a box,
// or along an axis whose box size is 0, the label is exactly as big as its text. Text larger
// than its box is not cut: it overflows the box on the sides the alignment leaves free. Sizes
// are design units, one pixel of font per unit. An outline of width w adds w on every side.
//
// The content size is the box (or the text block) and is right as soon as a setter returns;
// the glyphs are drawn into a texture lazily, when the label is next drawn. A label emptied
// keeps its last picture and shows it again when given the same lines in the same font, size
// and colours (a caption closed and opened on the same text draws nothing new). The anchor is
// (0.5, 0.5). The glyph colour (setTextColor, white by default) is multiplied by the node's
// displayed colour and opacity like a sprite's.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/scene/Node.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

class Label : public Node {
  public:
    enum class HAlign { Left, Center, Right };
    enum class VAlign { Top, Center, Bottom };

    static Ptr<Label> createWithTTF(const std::string& text, const std::string& fontFile,
                                    float fontSize, const Size& dimensions = {},
                                    HAlign hAlign = HAlign::Left, VAlign vAlign = VAlign::Top);
    static Ptr<Label> createWithSystemFont(const std::string& text, const std::string& fontName,
                                           float fontSize, const Size& dimensions = {},
                                           HAlign hAlign = HAlign::Left,
                                           VAlign vAlign = VAlign::Top);
    bool init() override;

    void setString(std::string_view text);
    const std::string& getString() const { return text_; }
    /// The font size in design units (rounded to whole pixels, at least 1).
    void setFontSize(float size);
    float getFontSize() const { return fontSize_; }
    /// Changes the font file (TrueType) or the system font name.
    void setTTFFont(const std::string& fontFile);
    void setSystemFontName(const std::string& fontName);
    const std::string& getFontName() const { return fontName_; }
    bool isSystemFont() const { return systemFont_; }

    /// The box the text is laid out in; 0 along an axis means "as big as the text".
    void setDimensions(float width, float height);
    const Size& getDimensions() const { return dimensions_; }
    void setAlignment(HAlign h) { setAlignment(h, vAlign_); }
    void setAlignment(HAlign h, VAlign v);
    void setHorizontalAlignment(HAlign h) { setAlignment(h, vAlign_); }
    void setVerticalAlignment(VAlign v) { setAlignment(hAlign_, v); }
    HAlign getHorizontalAlignment() const { return hAlign_; }
    VAlign getVerticalAlignment() const { return vAlign_; }

    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return textColor_; }
    /// A border of `width` pixels around every glyph.
    void enableOutline(const Color4B& color, int width);
    void disableOutline();
    /// Removes outline and bold.
    void disableEffect();
    int getOutlineWidth() const { return outline_; }
    /// Bold: the bold face of a system font, an emboldened one for a font file.
    void enableBold();
    bool isBold() const { return bold_; }

    /// The laid-out lines (after wrapping).
    const std::vector<std::string>& getLines() const { return lines_; }
    /// The drawn glyphs, brought up to date (null for empty text).
    Texture* getTexture();
    /// Whether the glyphs are still to be drawn (by the next getTexture() or draw).
    bool hasGlyphsToDraw() const { return glyphsDirty_; }

    void draw(Renderer& renderer, const VisitState& self) override;

  private:
    static Ptr<Label> make(const std::string& text, const std::string& font, bool systemFont,
                           float fontSize, const Size& dimensions, HAlign h, VAlign v);
    void relayout();
    void wrapParagraph(TTF_Font* f, const std::string& paragraph, int maxWidth);
    void emitLine(std::string_view line);
    void renderGlyphs();
    TTF_Font* font(int outline);
    const std::string& fontPath();

    std::string text_;
    std::string fontName_;
    bool systemFont_ = false;
    float fontSize_ = 12;
    Size dimensions_;
    HAlign hAlign_ = HAlign::Left;
    VAlign vAlign_ = VAlign::Top;
    Color4B textColor_{255, 255, 255, 255};
    Color4B outlineColor_{0, 0, 0, 255};
    int outline_ = 0;
    bool bold_ = false;
    std::string fontPath_;  // fontName_ resolved, while fontPathKnown_
    bool fontPathKnown_ = false;
    uint64_t fontPathRoots_ = 0;  // the asset folders' version it was resolved under

    // Layout, kept current by every setter.
    std::vector<std::string> lines_;
    std::vector<int> lineWidths_;
    size_t lineCount_ = 0;                 // lines_ being filled while laying out
    std::vector<std::string> spareLines_;  // buffers of lines a layout no longer needs
    // What the picture was drawn from.
    struct PictureKey {
        std::vector<std::string> lines;
        std::string font;
        int px = 0, outline = 0;
        bool bold = false;
        int width = 0, height = 0;
        HAlign hAlign = HAlign::Left;
        Color4B text, border;
        bool operator==(const PictureKey& o) const;
    };
    struct Scratch {
        std::string paragraph, line, word, candidate, prefix;
        PictureKey key;
    } scratch_;  // kept from one layout to the next
    int lineSkip_ = 0;
    Size block_;    // the text block, outline included
    Vec2 blockAt_;  // its bottom-left corner in node space
    // Pixels, redrawn on demand.
    Ptr<Texture> texture_;  // the last picture drawn, kept while the text is empty
    PictureKey drawn_;      // what texture_ shows
    bool showTexture_ = false;
    bool glyphsDirty_ = true;
};

}  // namespace engine
