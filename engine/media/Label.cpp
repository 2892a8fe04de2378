/*
 * Lays text out at once but draws it late. Setters that affect layout store their value and call
 * relayout(), which breaks the text into lines_, measures them, places the block and sets the
 * content size. It leaves glyphsDirty_ set, and the next getTexture(), also called by draw(), lets
 * renderGlyphs() compose the lines into one texture. Fonts belong to the font library and are
 * asked for again through font() instead of being kept. Line strings and scratch buffers are
 * members, reused from one layout to the next.
 */
#include "engine/media/Label.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/base/Log.h"
#include "engine/data/FileUtils.h"
#include "engine/media/AssetPath.h"
#include "engine/media/FontLibrary.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

// Gives 0 both for an empty string and when measuring fails, so text that cannot be measured
// counts as fitting and is not wrapped.
int textWidth(TTF_Font* f, const std::string& s) {
    if (s.empty()) return 0;
    int w = 0, h = 0;
    if (TTF_SizeUTF8(f, s.c_str(), &w, &h) != 0) return 0;
    return w;
}

// Steps over UTF-8 continuation bytes (10xxxxxx), so a cut never splits a character: in "é" (C3
// A9), index 0 gives 2. Expects i < s.size(), since it advances by one before looking.
size_t nextCharBoundary(std::string_view s, size_t i) {
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80)
        ++i;
    return i;
}

// Bytes of the longest run of whole characters of `word` that fits in maxWidth (at least one
// character, so wrapping always moves on). `prefix` is a buffer for the measured runs.
size_t fittingPrefix(TTF_Font* f, std::string_view word, int maxWidth, std::string& prefix) {
    // The first character is taken unmeasured. With 10-pixel characters and a maxWidth of 25,
    // "abcd" starts at 1, accepts 2 (20 pixels), stops at 3 (30 pixels) and returns 2.
    size_t best = nextCharBoundary(word, 0);
    for (size_t end = best; end < word.size();) {
        const size_t next = nextCharBoundary(word, end);
        prefix.assign(word.substr(0, next));
        if (textWidth(f, prefix) > maxWidth) break;
        best = end = next;
    }
    return best;
}

}  // namespace

// The lines of the last layout stay as strings of their own, and the lines a shorter text no
// longer needs wait in a spare list: a caption emptied and then given its text again is laid
// out into the buffers it had, without taking memory.
void Label::emitLine(std::string_view line) {
    // lineCount_ is the write position. relayout() resets it without clearing lines_, so the
    // strings of the previous layout are overwritten in place first, and one is added only past
    // their end.
    if (lineCount_ == lines_.size()) {
        if (spareLines_.empty()) {
            lines_.emplace_back();
        } else {
            lines_.push_back(std::move(spareLines_.back()));
            spareLines_.pop_back();
        }
    }
    lines_[lineCount_++].assign(line);
}

// Greedy wrapping: words join the line while the whole candidate still fits, and the word that
// does not fit starts the next line. A maxWidth of 0 means no wrapping. An empty paragraph takes
// the short way and still emits one empty line, which keeps blank lines in the text.
void Label::wrapParagraph(TTF_Font* f, const std::string& paragraph, int maxWidth) {
    if (maxWidth <= 0 || textWidth(f, paragraph) <= maxWidth) {
        emitLine(paragraph);
        return;
    }
    std::string& line = scratch_.line;
    std::string& word = scratch_.word;
    std::string& candidate = scratch_.candidate;
    line.clear();
    size_t start = 0;
    // The last word sets start to size + 1, which ends the loop: for "ab cd" (size 5) start goes
    // 0, 3, 6.
    while (start <= paragraph.size()) {
        size_t space = paragraph.find(' ', start);
        if (space == std::string::npos) space = paragraph.size();
        word.assign(paragraph, start, space - start);
        start = space + 1;
        candidate.assign(line);
        // Consecutive blanks give empty words, so blanks inside a line are kept, while those at
        // its start vanish because line is still empty.
        if (!line.empty()) candidate += ' ';
        candidate += word;
        if (textWidth(f, candidate) <= maxWidth) {
            line.swap(candidate);
            continue;
        }
        // The line is empty when its first word is already too wide; emitting it would put a blank
        // line above that word.
        if (!line.empty()) emitLine(line);
        // Cuts a word wider than the box into full lines. fittingPrefix() returns at least one
        // character, so the word shrinks on each pass and the loop ends; what remains begins the
        // next line.
        while (!word.empty() && textWidth(f, word) > maxWidth) {
            const size_t n = fittingPrefix(f, word, maxWidth, scratch_.prefix);
            emitLine(std::string_view(word).substr(0, n));
            word.erase(0, n);
        }
        line.swap(word);
    }
    emitLine(line);
}

namespace {

// Straight-alpha "over" of a glyph coverage image in one colour onto the label's pixels.
void composite(std::vector<uint8_t>& dst, int dw, int dh, const Image& glyphs, int x, int y,
               Color4B color) {
    for (int gy = 0; gy < glyphs.height; ++gy) {
        const int ty = y + gy;
        // Glyph images may reach past the label's buffer, so pixels outside it are skipped, not
        // written.
        if (ty < 0 || ty >= dh) continue;
        for (int gx = 0; gx < glyphs.width; ++gx) {
            const int tx = x + gx;
            if (tx < 0 || tx >= dw) continue;
            const unsigned cov =
                glyphs.rgba[(static_cast<size_t>(gy) * glyphs.width + gx) * 4 + 3] * color.a / 255u;
            // Besides saving work, this keeps outA above zero for the division below.
            if (cov == 0) continue;
            uint8_t* d = &dst[(static_cast<size_t>(ty) * dw + tx) * 4];
            // What the new pixel leaves visible of the old alpha. Coverage 128 over an opaque
            // pixel gives da = 127 and outA = 255; a white glyph on black then yields (255 * 128 +
            // 127) / 255 = 128. Adding outA / 2 rounds to nearest.
            const unsigned da = d[3] * (255 - cov) / 255u;
            const unsigned outA = cov + da;
            const unsigned src[3] = {color.r, color.g, color.b};
            for (int c = 0; c < 3; ++c)
                d[c] = static_cast<uint8_t>((src[c] * cov + d[c] * da + outA / 2) / outA);
            d[3] = static_cast<uint8_t>(outA);
        }
    }
}

}  // namespace

Ptr<Label> Label::make(const std::string& text, const std::string& font, bool systemFont,
                       float fontSize, const Size& dimensions, HAlign h, VAlign v) {
    // The fields are set directly, not through the setters, so the text is laid out once, when all
    // of them are in place.
    Ptr<Label> l = createWithInit<Label>();
    l->fontName_ = font;
    l->systemFont_ = systemFont;
    l->fontSize_ = fontSize;
    l->dimensions_ = dimensions;
    l->hAlign_ = h;
    l->vAlign_ = v;
    l->text_ = text;
    l->relayout();
    return l;
}

Ptr<Label> Label::createWithTTF(const std::string& text, const std::string& fontFile,
                                float fontSize, const Size& dimensions, HAlign h, VAlign v) {
    return make(text, fontFile, false, fontSize, dimensions, h, v);
}

Ptr<Label> Label::createWithSystemFont(const std::string& text, const std::string& fontName,
                                       float fontSize, const Size& dimensions, HAlign h, VAlign v) {
    return make(text, fontName, true, fontSize, dimensions, h, v);
}

bool Label::init() {
    if (!Node::init()) return false;
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

void Label::setString(std::string_view text) {
    // The same text keeps its layout and picture, so a caller may set it each frame at little
    // cost.
    if (text == text_) return;
    text_.assign(text);
    relayout();
}

void Label::setFontSize(float size) {
    fontSize_ = size;
    relayout();
}

void Label::setTTFFont(const std::string& fontFile) {
    fontName_ = fontFile;
    systemFont_ = false;
    // fontPath() notices changed asset folders but not a changed name or face, so a setter that
    // alters fontName_, systemFont_ or bold_ has to clear this flag before relayout().
    fontPathKnown_ = false;
    relayout();
}

void Label::setSystemFontName(const std::string& fontName) {
    fontName_ = fontName;
    systemFont_ = true;
    fontPathKnown_ = false;
    relayout();
}

void Label::setDimensions(float width, float height) {
    dimensions_ = Size(std::max(0.0f, width), std::max(0.0f, height));
    relayout();
}

void Label::setAlignment(HAlign h, VAlign v) {
    hAlign_ = h;
    vAlign_ = v;
    relayout();
}

void Label::setTextColor(const Color4B& color) {
    textColor_ = color;
    // Colour does not change any measurement, so the layout stands and only the pixels are redone.
    glyphsDirty_ = true;
}

void Label::enableOutline(const Color4B& color, int width) {
    outlineColor_ = color;
    outline_ = std::max(0, width);
    relayout();
}

void Label::disableOutline() {
    outline_ = 0;
    relayout();
}

void Label::disableEffect() {
    outline_ = 0;
    bold_ = false;
    // For a system font, bold_ selects the file, so the path resolved for the bold face no longer
    // applies.
    fontPathKnown_ = false;
    relayout();
}

void Label::enableBold() {
    bold_ = true;
    fontPathKnown_ = false;
    relayout();
}

const std::string& Label::fontPath() {
    // Resolved once per font and face while the asset folders stay the same: the lookup walks
    // them, and a caption is laid out again each time its text changes.
    const uint64_t roots = FileUtils::instance().searchPathsVersion();
    if (!fontPathKnown_ || fontPathRoots_ != roots) {
        fontPath_ = systemFont_ ? systemFontPath(fontName_, bold_) : resolveAssetPath(fontName_);
        fontPathKnown_ = true;
        fontPathRoots_ = roots;
    }
    return fontPath_;
}

TTF_Font* Label::font(int outline) {
    // 12.5 becomes 13, and 0.2 rounds to 0 and is raised to 1.
    const int px = std::max(1, static_cast<int>(std::lround(fontSize_)));
    std::string reason;
    // Font files are emboldened by the renderer; system fonts have a bold face of their own.
    if (TTF_Font* f = openFont(fontPath(), px, outline, bold_ && !systemFont_, reason)) return f;
    if (Log::firstTimeInRun("font cannot open " + fontName_))
        logError("font", "cannot open font \"%s\": %s; using the default sans", fontName_.c_str(),
                 reason.c_str());
    // The bold face is already chosen by defaultFontPath(), so no emboldening is asked for on top.
    // This can still be null, which callers must check.
    return openFont(defaultFontPath(bold_), px, outline, false, reason);
}

void Label::relayout() {
    // With empty text or no usable font the block stays zero-sized and no lines remain.
    lineCount_ = 0;
    lineWidths_.clear();
    block_ = {};
    TTF_Font* f = text_.empty() ? nullptr : font(0);
    if (f) {
        lineSkip_ = TTF_FontLineSkip(f);
        // The outline takes room on both sides: a box 100 wide with an outline of 2 wraps at 96.
        // The floor of 1 matters because 0 would switch wrapping off.
        const int maxWidth = dimensions_.width > 0
                                 ? std::max(1, static_cast<int>(dimensions_.width) - 2 * outline_)
                                 : 0;
        size_t start = 0;
        // As in wrapParagraph(), <= lets a trailing newline count: "a\n" gives "a" and an empty
        // line.
        while (start <= text_.size()) {
            size_t nl = text_.find('\n', start);
            if (nl == std::string::npos) nl = text_.size();
            std::string& paragraph = scratch_.paragraph;
            paragraph.assign(text_, start, nl - start);
            // Text with \r\n line ends would otherwise carry the \r into measuring and drawing.
            std::erase(paragraph, '\r');
            wrapParagraph(f, paragraph, maxWidth);
            start = nl + 1;
        }
        int widest = 0;
        for (size_t i = 0; i < lineCount_; ++i) {
            const std::string& line = lines_[i];
            lineWidths_.push_back(textWidth(f, line));
            widest = std::max(widest, lineWidths_.back());
        }
        // Three lines with a skip of 20, the widest 90, and an outline of 2 make a block of 94 by
        // 64.
        block_ = Size(static_cast<float>(widest + 2 * outline_),
                      static_cast<float>(static_cast<int>(lineCount_) * lineSkip_ + 2 * outline_));
    }
    // Afterwards lines_ holds exactly lineCount_ strings, which getLines() and renderGlyphs() rely
    // on.
    while (lines_.size() > lineCount_) {
        spareLines_.push_back(std::move(lines_.back()));
        lines_.pop_back();
    }
    const Size content(dimensions_.width > 0 ? dimensions_.width : block_.width,
                       dimensions_.height > 0 ? dimensions_.height : block_.height);
    switch (hAlign_) {
        case HAlign::Left:
            blockAt_.x = 0;
            break;
        case HAlign::Center:
            blockAt_.x = std::round((content.width - block_.width) / 2);
            break;
        case HAlign::Right:
            blockAt_.x = content.width - block_.width;
            break;
    }
    // Node space has y pointing up, so Top is the largest offset. A block 64 high in a box of 200
    // sits at 136, 68 or 0; one 240 high aligned to the top sits at -40 and overflows below.
    switch (vAlign_) {
        case VAlign::Top:
            blockAt_.y = content.height - block_.height;
            break;
        case VAlign::Center:
            blockAt_.y = std::round((content.height - block_.height) / 2);
            break;
        case VAlign::Bottom:
            blockAt_.y = 0;
            break;
    }
    setContentSize(content);
    glyphsDirty_ = true;
}

// Vertical alignment and box size are left out because they move the picture without changing its
// pixels; horizontal alignment shifts lines within it. A new setting that affects pixels must be
// compared here and filled in by renderGlyphs().
bool Label::PictureKey::operator==(const PictureKey& o) const {
    return lines == o.lines && font == o.font && px == o.px && outline == o.outline &&
           bold == o.bold && width == o.width && height == o.height && hAlign == o.hAlign &&
           text.r == o.text.r && text.g == o.text.g && text.b == o.text.b && text.a == o.text.a &&
           border.r == o.border.r && border.g == o.border.g && border.b == o.border.b &&
           border.a == o.border.a;
}

void Label::renderGlyphs() {
    // Cleared before the early returns, so a label that cannot be drawn is not tried again until
    // something marks it dirty.
    glyphsDirty_ = false;
    showTexture_ = false;
    const int bw = static_cast<int>(block_.width), bh = static_cast<int>(block_.height);
    // Returns before texture_ is reset, which is how an emptied label keeps its last picture.
    if (bw <= 0 || bh <= 0) return;
    TTF_Font* plain = font(0);
    TTF_Font* outlined = outline_ > 0 ? font(outline_) : nullptr;
    if (!plain) return;
    // A caption emptied and given the same text again (a reminder coming round) shows the
    // picture it had: the same lines in the same font, size and colours draw the same pixels.
    PictureKey& key = scratch_.key;
    key.lines.assign(lines_.begin(), lines_.end());
    key.font = fontPath();
    key.px = std::max(1, static_cast<int>(std::lround(fontSize_)));
    key.outline = outline_;
    key.bold = bold_;
    key.width = bw;
    key.height = bh;
    key.hAlign = hAlign_;
    key.text = textColor_;
    key.border = outlineColor_;
    // The check on texture_ stops a failed creation from passing as a match, since drawn_ is
    // updated even then.
    if (texture_ && key == drawn_) {
        showTexture_ = true;
        return;
    }
    texture_.reset();
    std::vector<uint8_t> px(static_cast<size_t>(bw) * static_cast<size_t>(bh) * 4, 0);
    const int inner = bw - 2 * outline_;
    for (size_t i = 0; i < lines_.size(); ++i) {
        if (lines_[i].empty()) continue;
        // Rows count down from the top of the picture, unlike node space: with an outline of 2 and
        // a skip of 20, the second line starts at row 22.
        const int y = outline_ + static_cast<int>(i) * lineSkip_;
        int x = outline_;
        // inner is the widest line's width, so the shift is not negative: 90 against a line of 70
        // moves it 10 when centred, 20 when right-aligned.
        if (hAlign_ == HAlign::Center) x += (inner - lineWidths_[i]) / 2;
        if (hAlign_ == HAlign::Right) x += inner - lineWidths_[i];
        // The border goes down first so the glyphs cover its middle. Its image is larger by the
        // outline on each side, hence the shift back by outline_.
        if (outlined)
            composite(px, bw, bh, renderTextLine(outlined, lines_[i]), x - outline_, y - outline_,
                      outlineColor_);
        composite(px, bw, bh, renderTextLine(plain, lines_[i]), x, y, textColor_);
    }
    texture_ = Texture::createFromPixels(bw, bh, std::move(px), "Label");
    showTexture_ = texture_ != nullptr;
    // Swapping hands the old key's buffers to scratch_, to be refilled by the next drawing.
    std::swap(drawn_, key);
}

Texture* Label::getTexture() {
    if (glyphsDirty_) renderGlyphs();
    // texture_ may hold the picture of an earlier text, so showTexture_ decides whether it is
    // given out.
    return showTexture_ ? texture_.get() : nullptr;
}

void Label::draw(Renderer& renderer, const VisitState& self) {
    Texture* tex = getTexture();
    if (!tex || self.opacity <= 0) return;
    // The text colour is already in the pixels; the vertices carry just the node's colour and
    // opacity.
    const Color4B c = Color4F(self.color.r, self.color.g, self.color.b, self.opacity).toColor4B();
    const float x0 = blockAt_.x, y0 = blockAt_.y;
    const float x1 = x0 + block_.width, y1 = y0 + block_.height;
    const AffineTransform& m = self.world;
    // The picture's first row is its top, so the upper corners (y1) take texture coordinate 0 and
    // the lower ones 1.
    const Vertex v[4] = {{m.apply({x0, y0}), {0, 1}, c},
                         {m.apply({x1, y0}), {1, 1}, c},
                         {m.apply({x0, y1}), {0, 0}, c},
                         {m.apply({x1, y1}), {1, 0}, c}};
    static constexpr uint16_t idx[6] = {0, 1, 2, 2, 1, 3};
    // composite() leaves colours not multiplied by alpha, so the blend has to be the
    // non-premultiplied one.
    renderer.addTriangles(tex, v, idx, BlendFunc::alphaNonPremultiplied(), ColorMask{},
                          getGlobalZOrder());
}

}  // namespace engine
