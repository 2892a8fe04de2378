/*
 * Draws the pictures of an asset kit: each look is a function that paints shapes into a box on a
 * canvas, using the colours, variant, symbol and manifest row carried by a Style. drawLook is the
 * way in. It sends five looks that need extra keys from the row, and can fail, to their own
 * functions, and finds the rest by name in one table. Looks build on one another, either by direct
 * calls or by name through drawNamed, usually with a changed copy of the Style. Later shapes cover
 * earlier ones, so the order of calls within a look matters. The functions keep no changing state,
 * and scattered details come from a fixed hash, so the same input gives the same picture.
 */
#include "tools/assets/Looks.h"

#include <cmath>
#include <cstdlib>
#include <map>

#include "tools/assets/Pictures.h"
#include "tools/assets/Shapes.h"

namespace assetkit {

namespace {

constexpr float kPi = static_cast<float>(M_PI);
const Rgba kWhite{1, 1, 1, 1};
const Rgba kInk{0.15f, 0.15f, 0.18f, 1};
const Rgba kBrown{0.54f, 0.35f, 0.2f, 1};
const Rgba kGreen{0.3f, 0.69f, 0.31f, 1};

using Look = void (*)(Painter&, const Box&, const Style&);

// Reads the first run of digits in the variant: "melt3" gives 3 and "face12b" gives 12. A minus
// sign is skipped like any other character, so "-3" also gives 3. The fallback is used when there
// is no digit at all, so each look picks the stage it shows for a plain or empty variant.
int variantNumber(const Style& s, int fallback) {
    size_t i = s.variant.find_first_of("0123456789");
    return i == std::string::npos ? fallback : std::atoi(s.variant.c_str() + i);
}

// A small deterministic hash for scattering dots.
float hash01(int i, int salt) {
    // The sums are done in unsigned because they are meant to overflow, which is defined for
    // unsigned values but not for int. The salt lets one index give several unrelated values, for
    // example one for x and another for y.
    unsigned x = static_cast<unsigned>(i) * 2654435761u ^ static_cast<unsigned>(salt) * 40503u;
    x ^= x >> 13;
    x *= 0x5bd1e995u;
    x ^= x >> 15;
    // Keeps 24 bits, as many as a float can hold exactly. The result runs from 0 to 1 with both
    // ends possible, so it must not be used unchecked as an array index scale.
    return (x & 0xffffff) / static_cast<float>(0xffffff);
}

// Declared early because season and symbolIn pick looks by name, while the table of names can only
// be written after the functions it lists.
void drawNamed(Painter& p, const Box& b, const std::string& look, const Style& s);

void sky(Painter& p, const Box& b, const Style& s) {
    p.gradient(b.x, b.y, b.x + b.w, b.y + b.h, s.colour, s.colour2);
}

// Hills of `colour` below a wavy line at `horizon` (fraction from the top), fading to colour2.
void hills(Painter& p, const Box& b, const Style& s, float horizon) {
    Canvas& c = p.canvas();
    // Limits the columns to the canvas, so a box that hangs over the left or right side costs no
    // work there; the rows are limited in the same way below.
    int x0 = std::max(0, static_cast<int>(b.x)),
        x1 = std::min(c.width(), static_cast<int>(b.x + b.w));
    for (int x = x0; x < x1; ++x) {
        float f = (x - b.x) / b.w;
        // Two sine waves shape the crest: 1.5 swings across the box at 4% of its height, plus 4
        // swings at 2%. The crest therefore stays within 6% of the horizon, and the hills keep
        // their form at any box size because f is a fraction.
        float top = b.v(horizon) + b.h * (0.04f * std::sin(f * 2 * kPi * 1.5f) +
                                          0.02f * std::sin(f * 2 * kPi * 4 + 1));
        int y1 = std::min(c.height(), static_cast<int>(b.y + b.h));
        for (int y = std::max(0, static_cast<int>(top) - 1); y < y1; ++y) {
            // Softens the crest by partial cover. With top at 10.3 the loop starts at row 9, which
            // gets 0, row 10 gets 0.7 and row 11 gets 1. Starting one row above the crest makes
            // sure no partly covered row is missed.
            float cov = std::clamp(y + 0.5f - top + 0.5f, 0.0f, 1.0f);
            // The divisor is at least 1 so that a crest at or below the bottom edge cannot divide
            // by zero. Squaring t below holds the first colour near the crest: halfway down, the
            // mix is only 0.25.
            float t = std::clamp((y - top) / std::max(1.0f, b.y + b.h - top), 0.0f, 1.0f);
            c.blend(x, y, mix(s.colour, s.colour2, t * t), cov);
        }
    }
}

// Lets the row's horizon key override the default of the calling look. Looks drawn as symbols have
// no asset, so they get the default.
float horizonOf(const Style& s, float fallback) {
    return s.asset ? static_cast<float>(s.asset->number("horizon", fallback)) : fallback;
}

void ground(Painter& p, const Box& b, const Style& s) {
    hills(p, b, s, horizonOf(s, 0.5f));
}

// Here colour is the land and colour2 the sky, so both helpers get a copy of the style with the
// colours rearranged. The sky goes first across the whole box, and the hills then cover it from
// the crest down.
void scene(Painter& p, const Box& b, const Style& s) {
    Style skyStyle = s;
    skyStyle.colour = s.colour2;
    skyStyle.colour2 = shade(s.colour2, 1.6f);
    sky(p, b, skyStyle);
    Style g = s;
    g.colour2 = shade(s.colour, 0.75f);
    hills(p, b, g, horizonOf(s, 0.45f));
}

void stars(Painter& p, const Box& b, const Style& s) {
    sky(p, b, s);
    // Salts 1, 2 and 3 give each star its own x, y and size. The count of 60 and the sizes, 2 to 5
    // pixels, are fixed, so a larger picture has a sparser sky rather than bigger stars.
    for (int i = 0; i < 60; ++i)
        p.star(b.u(hash01(i, 1)), b.v(hash01(i, 2)), 2 + 3 * hash01(i, 3), 1, 4,
               {1, 1, 0.85f, 0.9f});
}

void fill(Painter& p, const Box& b, const Style& s) {
    // The second colour counts only if the row itself names it. Otherwise the same colour is given
    // for both ends, which makes the gradient a flat fill whatever colour2 happens to hold in the
    // style.
    bool twoTone = s.asset && s.asset->has("colour2");
    p.gradient(b.x, b.y, b.x + b.w, b.y + b.h, s.colour, twoTone ? s.colour2 : s.colour);
}

void ellipse(Painter& p, const Box& b, const Style& s) {
    p.blob(b.u(0.5f), b.v(0.5f), b.w / 2, b.h / 2, s.colour, std::max(1.0f, b.s() * 0.05f));
}
void disc(Painter& p, const Box& b, const Style& s) {
    // Half a pixel is left free on each side for the soft edge. In a box that is not square this
    // gives an ellipse, not a circle.
    p.ellipse(b.u(0.5f), b.v(0.5f), b.w / 2 - 0.5f, b.h / 2 - 0.5f, s.colour);
}
void softdot(Painter& p, const Box& b, const Style& s) {
    Canvas& c = p.canvas();
    for (int y = static_cast<int>(b.y); y < static_cast<int>(b.y + b.h); ++y)
        for (int x = static_cast<int>(b.x); x < static_cast<int>(b.x + b.w); ++x) {
            // Distances are measured in half-sizes of the box, so r is 1 at the middle of each
            // side and the dot stretches with the box. Adding 0.5 samples the centre of the pixel.
            float dx = (x + 0.5f - b.u(0.5f)) / (b.w / 2), dy = (y + 0.5f - b.v(0.5f)) / (b.h / 2);
            float r = std::sqrt(dx * dx + dy * dy);
            // The squared falloff gives a bright core with a wide faint edge: 1 at the centre,
            // 0.25 halfway out and 0 at the rim. Pixels in the corners, where r is 1 or more, are
            // left as they were.
            if (r < 1) c.blend(x, y, withAlpha(s.colour, (1 - r) * (1 - r)), 1);
        }
}

void symbolIn(Painter& p, const Box& b, const Style& s, Rgba ink);

void roundrect(Painter& p, const Box& b, const Style& s) {
    // The inner plate is smaller by rim on each side and its corner radius is smaller by the same
    // amount, so both corners share a centre and the border keeps an even width. With b.s() at 100
    // the radius is 12, the rim 4 and the inner radius 8.
    float r = b.s() * 0.12f, rim = std::max(2.0f, b.s() * 0.04f);
    p.roundRect(b.x, b.y, b.x + b.w, b.y + b.h, r, shade(s.colour, 0.7f));
    p.roundRect(b.x + rim, b.y + rim, b.x + b.w - rim, b.y + b.h - rim, r - rim, s.colour);
    p.roundRect(b.u(0.08f), b.v(0.08f), b.u(0.92f), b.v(0.4f), r, withAlpha(s.colour2, 0.25f));
    // Drawn last so that the pale band across the upper part does not tint the symbol. Without a
    // symbol in the style this call draws nothing.
    symbolIn(p, b.inset(0.15f, 0.15f, 0.85f, 0.85f), s, kWhite);
}
// The colours are used the other way round from roundrect: colour2 is the border here and colour
// the face.
void panel(Painter& p, const Box& b, const Style& s) {
    float r = b.s() * 0.15f, rim = std::max(3.0f, b.s() * 0.05f);
    p.roundRect(b.x, b.y, b.x + b.w, b.y + b.h, r, s.colour2);
    p.roundRect(b.x + rim, b.y + rim, b.x + b.w - rim, b.y + b.h - rim, r - rim, s.colour);
}
void frame(Painter& p, const Box& b, const Style& s) {
    float t = std::max(6.0f, b.s() * 0.08f);
    // The inside gets a faint tint only when the row names colour2. Without it the middle is not
    // painted at all, so a frame laid over other pictures lets them show through.
    if (s.asset && s.asset->has("colour2"))
        p.rect(b.x + t, b.y + t, b.x + b.w - t, b.y + b.h - t, withAlpha(s.colour2, 0.25f));
    p.roundRectRing(b.x, b.y, b.x + b.w, b.y + b.h, t, t, s.colour);
    p.roundRectRing(b.x + t * 0.3f, b.y + t * 0.3f, b.x + b.w - t * 0.3f, b.y + b.h - t * 0.3f, t,
                    t * 0.25f, shade(s.colour, 1.3f));
}
// The symbol is drawn in the card's own colour because the face is white, unlike on a button or
// roundrect, where white ink stands on a coloured face.
void card(Painter& p, const Box& b, const Style& s) {
    float r = b.s() * 0.1f, rim = std::max(3.0f, b.s() * 0.05f);
    p.roundRect(b.x, b.y, b.x + b.w, b.y + b.h, r, s.colour);
    p.roundRect(b.x + rim, b.y + rim, b.x + b.w - rim, b.y + b.h - rim, r - rim, kWhite);
    symbolIn(p, b.inset(0.15f, 0.12f, 0.85f, 0.88f), s, s.colour);
}
void button(Painter& p, const Box& b, const Style& s) {
    // Chooses between a disc and a rounded bar by how nearly square the box is. With b.s() at 100,
    // sides that differ by less than 15 give the disc.
    bool round = std::abs(b.w - b.h) < 0.15f * b.s();
    float rim = std::max(2.0f, b.s() * 0.05f);
    if (round) {
        p.disc(b.u(0.5f), b.v(0.5f), b.s() / 2 - 0.5f, shade(s.colour, 0.65f));
        p.disc(b.u(0.5f), b.v(0.5f), b.s() / 2 - rim, s.colour);
        p.ellipse(b.u(0.5f), b.v(0.3f), b.w * 0.3f, b.h * 0.14f, withAlpha(kWhite, 0.35f));
    } else {
        float r = b.s() * 0.3f;
        p.roundRect(b.x, b.y, b.x + b.w, b.y + b.h, r, shade(s.colour, 0.65f));
        p.roundRect(b.x + rim, b.y + rim, b.x + b.w - rim, b.y + b.h - rim, r - rim, s.colour);
        p.roundRect(b.u(0.1f), b.v(0.12f), b.u(0.9f), b.v(0.42f), r * 0.6f,
                    withAlpha(kWhite, 0.3f));
    }
    // The round button gets a smaller symbol box. The corners of its middle half lie about 0.35 of
    // the side from the centre, well inside the disc's radius of 0.5. The bar has room for a
    // larger one.
    symbolIn(p, round ? b.inset(0.25f, 0.25f, 0.75f, 0.75f) : b.inset(0.2f, 0.15f, 0.8f, 0.85f), s,
             kWhite);
}
void ring(Painter& p, const Box& b, const Style& s) {
    float r = b.s() * 0.42f;
    p.ellipseRing(b.u(0.5f), b.v(0.5f), b.w * 0.42f, b.h * 0.42f, std::max(2.0f, r * 0.22f),
                  s.colour);
}
void star(Painter& p, const Box& b, const Style& s) {
    p.star(b.u(0.5f), b.v(0.52f), b.s() * 0.48f, b.s() * 0.2f, 5, s.colour);
}
void flake(Painter& p, const Box& b, const Style& s) {
    float cx = b.u(0.5f), cy = b.v(0.5f), r = b.s() * 0.45f, w = std::max(1.5f, b.s() * 0.1f);
    for (int i = 0; i < 3; ++i) {
        // Three full lines at 0, 60 and 120 degrees make the six arms, since each one passes
        // through the centre and out the other side.
        float a = i * kPi / 3;
        p.line({cx - r * std::cos(a), cy - r * std::sin(a)},
               {cx + r * std::cos(a), cy + r * std::sin(a)}, w, s.colour);
    }
    p.disc(cx, cy, w, s.colour);
}
// Builds the outline as one closed ring of points, up the right side and down the left, then fills
// it and adds a darker midrib. The number in the variant selects the shape, so leaves with
// different numbers can be told apart. The formula for the half-width appears in both loops, and
// the two copies must be changed together.
void leaf(Painter& p, const Box& b, const Style& s) {
    int n = variantNumber(s, 1);
    // Named widths come first, then a width by number: 1 gives 0.37, 3 gives 0.47 and 4 gives
    // 0.32. Only the exact variant "2" gets 0.25; a longer name containing 2 is worked out by the
    // formula and gets 0.42.
    float width =
        s.variant == "palm" ? 0.22f : (s.variant == "2" ? 0.25f : 0.32f + 0.05f * (n % 4));
    std::vector<Pt> pts;
    for (int i = 0; i <= 24; ++i) {
        float t = i / 24.0f;  // from the stalk (bottom) to the tip (top)
        float half = width * std::pow(std::sin(kPi * t), n == 3 ? 0.6f : 0.9f) *
                     (n == 5 ? 1.2f - 0.4f * t : 1);
        pts.push_back({b.u(0.5f + half), b.v(0.97f - 0.94f * t)});
    }
    for (int i = 24; i >= 0; --i) {
        float t = i / 24.0f;
        float half = width * std::pow(std::sin(kPi * t), n == 3 ? 0.6f : 0.9f) *
                     (n == 5 ? 1.2f - 0.4f * t : 1);
        // Leaf 4 has four nicks in its left edge, at steps 3, 9, 15 and 21. Adding to x moves the
        // edge inward there, and the right side stays smooth.
        float notch = (n == 4 && i % 6 == 3) ? 0.05f : 0;
        pts.push_back({b.u(0.5f - half + notch), b.v(0.97f - 0.94f * t)});
    }
    // Turns the upright leaf on its side. After the swap each coordinate is still measured along
    // the other side of the box, so it is moved to the new origin and rescaled: a point at 0.5
    // across and 0.97 down lands at 0.97 across and 0.5 down. The stalk ends on the right and the
    // tip on the left, which is why the midrib of a palm leaf is horizontal.
    if (s.variant == "palm") {
        for (Pt& q : pts)
            std::swap(q.x, q.y), q.x = b.x + (q.x - b.y) * b.w / b.h,
                                 q.y = b.y + (q.y - b.x) * b.h / b.w;
    }
    p.polygon(pts, s.colour);
    if (s.variant == "palm")
        p.line({b.u(0.03f), b.v(0.5f)}, {b.u(0.97f), b.v(0.5f)}, std::max(1.0f, b.h * 0.04f),
               shade(s.colour, 0.6f));
    else
        p.line({b.u(0.5f), b.v(0.97f)}, {b.u(0.5f), b.v(0.1f)}, std::max(1.0f, b.w * 0.03f),
               shade(s.colour, 0.6f));
}
void drop(Painter& p, const Box& b, const Style& s) {
    float r = std::min(b.w * 0.45f, b.h * 0.3f);
    // The triangle meets the disc without a visible shoulder. Its base lies 0.3 r above the disc's
    // centre, where a circle is about 0.95 r wide on each side, and that is the half-width used
    // here. Changing 1.3 or 0.95 alone would leave a step in the outline.
    p.polygon({{b.u(0.5f), b.v(0.02f)},
               {b.u(0.5f) + r * 0.95f, b.v(0.98f) - r * 1.3f},
               {b.u(0.5f) - r * 0.95f, b.v(0.98f) - r * 1.3f}},
              s.colour);
    p.disc(b.u(0.5f), b.v(0.98f) - r, r, s.colour);
    p.disc(b.u(0.5f) - r * 0.35f, b.v(0.98f) - r * 1.3f, r * 0.25f, withAlpha(kWhite, 0.6f));
}
void cloud(Painter& p, const Box& b, const Style& s) {
    Rgba c = s.colour;
    Rgba rim = shade(c, 0.85f);
    // All four puffs are drawn in the rim colour first, then all again at 94% in the main colour.
    // Finishing one puff at a time would leave rim lines where they overlap inside the cloud.
    for (int pass = 0; pass < 2; ++pass) {
        float k = pass ? 0.94f : 1.0f;
        Rgba col = pass ? c : rim;
        p.ellipse(b.u(0.5f), b.v(0.66f), b.w * 0.46f * k, b.h * 0.3f * k, col);
        p.ellipse(b.u(0.3f), b.v(0.52f), b.w * 0.2f * k, b.h * 0.32f * k, col);
        p.ellipse(b.u(0.55f), b.v(0.4f), b.w * 0.25f * k, b.h * 0.38f * k, col);
        p.ellipse(b.u(0.75f), b.v(0.55f), b.w * 0.18f * k, b.h * 0.28f * k, col);
    }
    if (s.variant == "rain")
        for (int i = 0; i < 5; ++i)
            p.line({b.u(0.25f + i * 0.12f), b.v(0.85f)}, {b.u(0.22f + i * 0.12f), b.v(0.99f)}, 2,
                   {0.4f, 0.65f, 1, 1});
    symbolIn(p, b.inset(0.3f, 0.25f, 0.7f, 0.8f), s, shade(s.colour, 0.4f));
}
void bolt(Painter& p, const Box& b, const Style& s) {
    p.polygon({{b.u(0.55f), b.v(0)},
               {b.u(0.15f), b.v(0.55f)},
               {b.u(0.45f), b.v(0.55f)},
               {b.u(0.3f), b.v(1)},
               {b.u(0.85f), b.v(0.4f)},
               {b.u(0.55f), b.v(0.4f)},
               {b.u(0.8f), b.v(0)}},
              s.colour);
}
void stormcloud(Painter& p, const Box& b, const Style& s) {
    Style c = s;
    // Passes on only "rain", because the rest of the variant, such as a number, belongs to the
    // lightning.
    c.variant = s.variant == "rain" ? "rain" : "";
    cloud(p, b, c);
    int n = variantNumber(s, 0);
    if (n > 0) {
        Style y = s;
        y.colour = {1, 0.95f, 0.4f, 1};
        // The number sets the width of the bolt: 1 gives 0.37 of the box and 3 gives 0.61,
        // centred. With no number, or 0, there is no bolt. It is drawn after the cloud and so
        // hangs in front of it.
        float k = 0.25f + 0.12f * n;
        bolt(p, b.inset(0.5f - k / 2, 0.45f, 0.5f + k / 2, 1), y);
    }
}
void arrow(Painter& p, const Box& b, const Style& s) {
    p.polygon({{b.u(0.05f), b.v(0.38f)},
               {b.u(0.55f), b.v(0.38f)},
               {b.u(0.55f), b.v(0.12f)},
               {b.u(0.97f), b.v(0.5f)},
               {b.u(0.55f), b.v(0.88f)},
               {b.u(0.55f), b.v(0.62f)},
               {b.u(0.05f), b.v(0.62f)}},
              s.colour);
}
// Tree, trunk and stem set their foot at this fraction of the width, so the drawn base falls where
// the row's anchorx says the picture is anchored. The default is the middle.
float anchorX(const Style& s) {
    return s.asset ? static_cast<float>(s.asset->number("anchorx", 0.5)) : 0.5f;
}

void crown(Painter& p, const Box& b, const Style& s) {
    Rgba dark = shade(s.colour, 0.8f);
    const float spots[][3] = {{0.5f, 0.5f, 0.42f},  {0.28f, 0.55f, 0.26f}, {0.72f, 0.55f, 0.26f},
                              {0.38f, 0.3f, 0.26f}, {0.62f, 0.3f, 0.26f},  {0.5f, 0.72f, 0.28f}};
    // The dark clumps all go down before the light ones, which are a little smaller and moved up
    // by 0.03. What remains visible of the dark layer reads as shade along the underside.
    for (const auto& d : spots)
        p.ellipse(b.u(d[0]), b.v(d[1]), b.w * d[2], b.h * d[2], dark);
    for (const auto& d : spots)
        p.ellipse(b.u(d[0]), b.v(d[1] - 0.03f), b.w * d[2] * 0.9f, b.h * d[2] * 0.9f, s.colour);
    if (s.variant == "snow")
        for (int i = 0; i < 3; ++i)
            p.ellipse(b.u(0.3f + 0.2f * i), b.v(0.12f + 0.05f * (i % 2)), b.w * 0.14f, b.h * 0.07f,
                      kWhite);
}
void tree(Painter& p, const Box& b, const Style& s) {
    float ax = anchorX(s);
    p.polygon({{b.u(ax - 0.07f), b.v(1)},
               {b.u(ax + 0.07f), b.v(1)},
               {b.u(ax + 0.04f), b.v(0.45f)},
               {b.u(ax - 0.04f), b.v(0.45f)}},
              kBrown);
    // The crown follows the trunk sideways but is cut off at the box: an anchor of 0.5 gives the
    // full width, and 0.3 gives 0 to 0.8. It reaches down to 0.65 and so hides the top of the
    // trunk, which ends at 0.45.
    crown(p, b.inset(std::max(0.0f, ax - 0.5f), 0, std::min(1.0f, ax + 0.5f), 0.65f), s);
}
void trunk(Painter& p, const Box& b, const Style& s) {
    float ax = anchorX(s);
    p.polygon({{b.u(ax - 0.16f), b.v(1)},
               {b.u(ax + 0.16f), b.v(1)},
               {b.u(ax + 0.08f), b.v(0.05f)},
               {b.u(ax - 0.08f), b.v(0.05f)}},
              s.colour);
    p.line({b.u(ax), b.v(0.4f)}, {b.u(ax - 0.35f), b.v(0.12f)}, b.w * 0.06f, s.colour);
    p.line({b.u(ax), b.v(0.3f)}, {b.u(ax + 0.3f), b.v(0.05f)}, b.w * 0.05f, s.colour);
    p.ellipse(b.u(ax), b.v(0.04f), b.w * 0.2f, b.h * 0.04f, kGreen);
}
void stem(Painter& p, const Box& b, const Style& s) {
    float ax = anchorX(s), w = std::max(3.0f, b.w * 0.05f);
    p.line({b.u(ax), b.v(1)}, {b.u(ax), b.v(0.04f)}, std::max(w, b.w * (b.w < 100 ? 0.3f : 0.04f)),
           s.colour);
    if (b.w >= 100) {
        const float br[][4] = {{0.55f, -0.22f, 0.45f, 0.1f},
                               {0.45f, 0.35f, 0.35f, 0.3f},
                               {0.3f, -0.2f, 0.2f, 0.4f},
                               {0.75f, 0.25f, 0.7f, 0.2f}};
        // The first number is the height where the branch leaves the stem, the second its sideways
        // reach from the anchor, and the third the height of its tip. Tips are clamped because an
        // anchor near one side would push them out: 0.8 plus 0.35 becomes 0.98.
        for (const auto& q : br)
            p.line({b.u(ax), b.v(q[0])}, {b.u(std::clamp(ax + q[1], 0.02f, 0.98f)), b.v(q[2])},
                   w * 0.7f, s.colour);
    }
}
void flower(Painter& p, const Box& b, const Style& s) {
    float cx = b.u(0.5f), cy = b.v(0.45f), r = b.s() * 0.42f;
    // A test with rfind at position 0 asks whether the variant begins with "face". Those variants
    // share the sunflower form: more and smaller petals, a large brown middle and no stalk.
    bool sun = s.variant == "sun" || s.variant.rfind("face", 0) == 0;
    // The stalk appears only when the box is clearly taller than wide, so a square box shows a
    // bare blossom, as needed for an item or a symbol.
    if (!sun && b.h > b.w * 1.1f)
        p.line({cx, cy}, {cx, b.v(1)}, std::max(2.0f, b.w * 0.06f), kGreen);
    int petals = sun ? 14 : 6;
    float pr = sun ? r * 0.3f : r * 0.42f;
    for (int i = 0; i < petals; ++i) {
        float a = i * 2 * kPi / petals;
        p.ellipse(cx + std::cos(a) * r * 0.62f, cy + std::sin(a) * r * 0.62f, pr, pr, s.colour);
    }
    float off = 0;
    // Shifts the middle sideways by the face number: 1 gives -0.16 of the width, 3 gives 0 and 5
    // gives 0.16.
    if (s.variant.rfind("face", 0) == 0)
        off = (variantNumber(s, 1) - 1) * 0.08f - 0.16f;  // turned head
    p.disc(cx + off * b.w, cy, r * (sun ? 0.5f : 0.38f),
           sun ? Rgba{0.45f, 0.28f, 0.12f, 1} : Rgba{1, 0.85f, 0.2f, 1});
}
void bud(Painter& p, const Box& b, const Style& s) {
    p.ellipse(b.u(0.5f), b.v(0.42f), b.w * 0.3f, b.h * 0.38f, s.colour);
    p.polygon({{b.u(0.2f), b.v(0.6f)}, {b.u(0.8f), b.v(0.6f)}, {b.u(0.5f), b.v(0.95f)}}, kGreen);
}
void fruit(Painter& p, const Box& b, const Style& s) {
    p.blob(b.u(0.5f), b.v(0.55f), b.w * 0.42f, b.h * 0.42f, s.colour, b.s() * 0.04f);
    p.disc(b.u(0.38f), b.v(0.42f), b.s() * 0.08f, withAlpha(kWhite, 0.5f));
    p.ellipse(b.u(0.62f), b.v(0.12f), b.w * 0.14f, b.h * 0.07f, kGreen);
}
// The fist is complete in itself and returns early. Any other variant gives a hand with one finger
// pointing up and to the left. Each part is drawn twice, first larger in the darker colour, to
// make an outline.
void hand(Painter& p, const Box& b, const Style& s) {
    Rgba rim = shade(s.colour, 0.75f);
    if (s.variant == "fist") {
        p.roundRect(b.u(0.15f), b.v(0.25f), b.u(0.85f), b.v(0.95f), b.s() * 0.2f, rim);
        p.roundRect(b.u(0.18f), b.v(0.28f), b.u(0.82f), b.v(0.92f), b.s() * 0.18f, s.colour);
        return;
    }
    p.roundRect(b.u(0.2f), b.v(0.45f), b.u(0.9f), b.v(0.98f), b.s() * 0.15f, rim);
    p.roundRect(b.u(0.23f), b.v(0.48f), b.u(0.87f), b.v(0.95f), b.s() * 0.13f, s.colour);
    p.line({b.u(0.32f), b.v(0.5f)}, {b.u(0.18f), b.v(0.06f)}, b.w * 0.2f, rim);
    p.line({b.u(0.32f), b.v(0.5f)}, {b.u(0.18f), b.v(0.07f)}, b.w * 0.15f, s.colour);
}
void mound(Painter& p, const Box& b, const Style& s) {
    p.ellipse(b.u(0.5f), b.v(0.95f), b.w * 0.48f, b.h * 0.85f, s.colour);
    for (int i = 0; i < 12; ++i)
        p.disc(b.u(0.15f + 0.7f * hash01(i, 5)), b.v(0.45f + 0.45f * hash01(i, 6)), b.s() * 0.04f,
               shade(s.colour, 0.75f));
}
void roots(Painter& p, const Box& b, const Style& s) {
    float w = std::max(2.0f, b.s() * 0.04f);
    // Each root is two lines that meet at half depth, the lower one thinner. The first goes from
    // 0.5 at the top through 0.3 to 0.1 at the bottom, and the third runs straight down.
    for (int i = 0; i < 5; ++i) {
        float ex = 0.1f + 0.2f * i;
        p.line({b.u(0.5f), b.v(0.02f)}, {b.u((0.5f + ex) / 2), b.v(0.5f)}, w, s.colour);
        p.line({b.u((0.5f + ex) / 2), b.v(0.5f)}, {b.u(ex), b.v(0.95f)}, w * 0.7f, s.colour);
    }
}
void can(Painter& p, const Box& b, const Style& s) {
    p.ring(b.u(0.32f), b.v(0.45f), b.h * 0.28f, b.s() * 0.07f, shade(s.colour, 0.7f));
    p.roundRect(b.u(0.25f), b.v(0.35f), b.u(0.7f), b.v(0.95f), b.s() * 0.1f, s.colour);
    p.line({b.u(0.65f), b.v(0.75f)}, {b.u(0.95f), b.v(0.3f)}, b.s() * 0.08f, s.colour);
    p.ellipse(b.u(0.95f), b.v(0.28f), b.w * 0.04f, b.h * 0.08f, shade(s.colour, 0.7f));
}
// The front variant starts lower, at 0.55 instead of 0.25, and has no handle. The slats are spaced
// from whichever top is in use, so they close up in the lower form.
void basket(Painter& p, const Box& b, const Style& s) {
    float top = s.variant == "front" ? 0.55f : 0.25f;
    p.polygon({{b.u(0.02f), b.v(top)},
               {b.u(0.98f), b.v(top)},
               {b.u(0.85f), b.v(0.98f)},
               {b.u(0.15f), b.v(0.98f)}},
              s.colour);
    for (int i = 1; i < 6; ++i)
        p.line({b.u(0.05f), b.v(top + (0.98f - top) * i / 6)},
               {b.u(0.95f), b.v(top + (0.98f - top) * i / 6)}, 2, shade(s.colour, 0.7f));
    if (s.variant != "front")
        p.ellipseRing(b.u(0.5f), b.v(0.25f), b.w * 0.35f, b.h * 0.22f, b.s() * 0.05f,
                      shade(s.colour, 0.8f));
}
// The symbol chooses the season, and any value other than summer, autumn or winter gives the
// flower picture. The copies keep the asset, so keys of the row such as horizon and anchorx still
// affect the scene and the trees drawn in it. The border comes last to cover whatever reaches the
// edge.
void season(Painter& p, const Box& b, const Style& s) {
    Style g = s;
    g.colour2 = {0.7f, 0.88f, 1, 1};
    scene(p, b, g);
    Style item = s;
    if (s.symbol == "summer") {
        p.disc(b.u(0.75f), b.v(0.25f), b.s() * 0.15f, {1, 0.8f, 0.1f, 1});
        item.colour = kGreen;
        drawNamed(p, b.inset(0.1f, 0.25f, 0.45f, 0.85f), "tree", item);
    } else if (s.symbol == "autumn") {
        drawNamed(p, b.inset(0.3f, 0.15f, 0.7f, 0.85f), "tree", item);
        for (int i = 0; i < 5; ++i)
            p.ellipse(b.u(0.2f + 0.15f * i), b.v(0.85f), 4, 3, shade(s.colour, 0.8f));
    } else if (s.symbol == "winter") {
        item.colour = kWhite;
        // A plain number keeps the snowman whole and gives him the first of the four hat colours;
        // the season's own variant could otherwise set him melting.
        item.variant = "1";
        drawNamed(p, b.inset(0.35f, 0.25f, 0.65f, 0.9f), "snowman", item);
    } else {
        item.colour = {1, 0.45f, 0.7f, 1};
        for (int i = 0; i < 3; ++i)
            drawNamed(p, b.inset(0.15f + 0.25f * i, 0.45f, 0.35f + 0.25f * i, 0.85f), "flower",
                      item);
    }
    p.roundRectRing(b.x, b.y, b.x + b.w, b.y + b.h, 4, 4, shade(s.colour, 0.7f));
}
void sun(Painter& p, const Box& b, const Style& s) {
    float cx = b.u(0.5f), cy = b.v(0.5f), r = b.s() * 0.32f;
    for (int i = 0; i < 12; ++i) {
        // The base of each ray spans 0.12 radians on either side of its direction and starts at
        // 1.1 r, which leaves a thin gap between the rays and the disc.
        float a = i * kPi / 6, a1 = a - 0.12f, a2 = a + 0.12f;
        p.polygon({{cx + std::cos(a1) * r * 1.1f, cy + std::sin(a1) * r * 1.1f},
                   {cx + std::cos(a) * b.s() * 0.49f, cy + std::sin(a) * b.s() * 0.49f},
                   {cx + std::cos(a2) * r * 1.1f, cy + std::sin(a2) * r * 1.1f}},
                  shade(s.colour, 1.2f));
    }
    p.disc(cx, cy, r, s.colour);
}
void rays(Painter& p, const Box& b, const Style& s) {
    float cx = b.u(0.5f), cy = b.v(0.5f), R = b.s() * 0.49f;
    for (int i = 0; i < 16; ++i) {
        float a = i * kPi / 8;
        p.polygon({{cx, cy},
                   {cx + std::cos(a - 0.08f) * R, cy + std::sin(a - 0.08f) * R},
                   {cx + std::cos(a + 0.08f) * R, cy + std::sin(a + 0.08f) * R}},
                  withAlpha(s.colour, 0.6f));
    }
}
void earth(Painter& p, const Box& b, const Style& s) {
    p.disc(b.u(0.5f), b.v(0.5f), b.s() * 0.48f, s.colour);
    p.ellipse(b.u(0.35f), b.v(0.4f), b.w * 0.15f, b.h * 0.2f, kGreen);
    p.ellipse(b.u(0.65f), b.v(0.65f), b.w * 0.18f, b.h * 0.12f, kGreen);
}
void moon(Painter& p, const Box& b, const Style& s) {
    int n = variantNumber(s, 1);
    float r = b.s() * 0.45f;
    p.disc(b.u(0.5f), b.v(0.5f), r, s.colour);
    // Moves the shadow from left to right over numbers 1 to 6: 1 gives -1, 6 gives 1, and 3 and 4
    // give -0.2 and 0.2, where the shadow covers most of the face.
    float off = (n - 3.5f) / 2.5f;  // the shadow slides across the face
    p.disc(b.u(0.5f) + off * r * 1.6f, b.v(0.5f), r * 0.95f, {0.25f, 0.28f, 0.4f, 0.85f});
}
void mountain(Painter& p, const Box& b, const Style& s) {
    float base = s.asset ? static_cast<float>(s.asset->number("base", 1.0)) : 1.0f;
    float bottom = b.v(base), height = b.h * base;
    const float peaks[][3] = {{0.2f, 0.55f, 0.28f}, {0.5f, 0.9f, 0.32f}, {0.8f, 0.65f, 0.3f}};
    for (const auto& k : peaks) {
        // A base below 1 lifts the foot of the mountains and also lowers the peaks. With base 0.6
        // the middle peak rises 0.6 x 0.9 x 0.35, about 0.19 of the box height, where the default
        // gives 0.9.
        float top = bottom - height * k[1] * (base < 1 ? 0.35f : 1.0f);
        p.polygon({{b.u(k[0] - k[2]), bottom}, {b.u(k[0]), top}, {b.u(k[0] + k[2]), bottom}},
                  s.colour);
        // The snow takes the top 22% of the height, and the same 0.22 is used for its half-width.
        // Equal factors keep its edges exactly on the slopes of the peak.
        float cap = (bottom - top) * 0.22f;
        p.polygon({{b.u(k[0]) - b.w * k[2] * 0.22f, top + cap},
                   {b.u(k[0]), top},
                   {b.u(k[0]) + b.w * k[2] * 0.22f, top + cap}},
                  shade(s.colour, 1.7f));
    }
}
void rainbow(Painter& p, const Box& b, const Style&) {
    const Rgba bands[] = {{0.9f, 0.2f, 0.2f, 1},   {1, 0.6f, 0.1f, 1},
                          {1, 0.9f, 0.2f, 1},      {0.3f, 0.75f, 0.3f, 1},
                          {0.25f, 0.5f, 0.95f, 1}, {0.55f, 0.35f, 0.85f, 1}};
    float cx = b.u(0.5f), cy = b.v(1), w = b.h * 0.09f;
    for (int i = 0; i < 6; ++i) {
        float rx = b.w * 0.48f - i * w, ry = b.h * 0.95f - i * w;
        Canvas& c = p.canvas();
        // The function gives a signed distance, below zero inside the shape. Taking the absolute
        // value less w / 2 turns the ellipse into a band of width w, and the max with y - cy keeps
        // only the part above the foot. Band i covers rx - w to rx, where the next one begins, so
        // the colours touch without gaps.
        c.fill(cx - rx - w, cy - ry - w, cx + rx + w, cy, bands[i], [=](float x, float y) {
            return std::max(std::abs(sdEllipse({x, y}, {cx, cy}, rx - w / 2, ry - w / 2)) - w / 2,
                            y - cy);
        });
    }
}
void stone(Painter& p, const Box& b, const Style& s) {
    p.blob(b.u(0.5f), b.v(0.55f), b.w * 0.47f, b.h * 0.42f, s.colour, b.s() * 0.06f);
    p.ellipse(b.u(0.38f), b.v(0.4f), b.w * 0.15f, b.h * 0.08f, withAlpha(kWhite, 0.4f));
}
void waves(Painter& p, const Box& b, const Style& s) {
    int n = variantNumber(s, 1);
    float w = std::max(2.0f, b.h * 0.05f);
    for (int row = 0; row < 3; ++row) {
        float y = b.v(0.25f + 0.25f * row);
        for (float x = 0; x < b.w; x += 4) {
            float f = (x + n * 9) / std::max(20.0f, b.w / 8) * 2 * kPi;
            p.line({b.x + x, y + std::sin(f) * b.h * 0.06f},
                   {b.x + x + 4, y + std::sin(f + 0.5f) * b.h * 0.06f}, w, s.colour);
        }
    }
}
void river(Painter& p, const Box& b, const Style& s) {
    p.roundRect(b.x, b.v(0.1f), b.x + b.w, b.v(0.9f), b.h * 0.2f, s.colour);
    Style w = s;
    // Ice gets darker lines, used for slanting cracks, and water gets lighter ones, used for
    // waves. Both are partly transparent so that the river's colour shows through.
    w.colour = withAlpha(shade(s.colour, s.variant == "ice" ? 0.8f : 1.5f), 0.7f);
    if (s.variant == "ice")
        for (int i = 0; i < 6; ++i)
            p.line({b.u(0.1f + 0.15f * i), b.v(0.2f)}, {b.u(0.15f + 0.15f * i), b.v(0.8f)}, 2,
                   w.colour);
    else
        waves(p, b.inset(0, 0.15f, 1, 0.85f), w);
}
void sea(Painter& p, const Box& b, const Style& s) {
    p.gradient(b.x, b.y, b.x + b.w, b.y + b.h, shade(s.colour, 1.2f), shade(s.colour, 0.8f));
    Style w = s;
    w.colour = withAlpha(kWhite, 0.6f);
    waves(p, b, w);
}
void pond(Painter& p, const Box& b, const Style& s) {
    p.ellipse(b.u(0.5f), b.v(0.5f), b.w / 2 - 0.5f, b.h / 2 - 0.5f, s.colour);
    int n = variantNumber(s, 1);
    // The three ripples trade sizes as the number rises, taking factors of 0.04, 0.06 and 0.08 in
    // turn. Number 4 therefore looks like number 1, and three pictures make a full loop.
    for (int i = 0; i < 3; ++i)
        p.ellipseRing(b.u(0.3f + 0.2f * i), b.v(0.45f + 0.1f * (i % 2)),
                      b.w * (0.04f + 0.02f * ((n + i) % 3)), b.h * 0.05f, 2,
                      withAlpha(kWhite, 0.6f));
}
// Limbs are drawn before the torso so that it covers the joints at shoulders and hips. With the
// variant "arms" the arms reach further out and end in hands; otherwise they hang closer and end
// without them.
void body(Painter& p, const Box& b, const Style& s) {
    Rgba skin = s.colour, rim = shade(s.colour, 0.8f);
    float limb = b.w * 0.09f;
    if (s.variant == "arms") {
        p.line({b.u(0.3f), b.v(0.1f)}, {b.u(0.1f), b.v(0.4f)}, limb, rim);
        p.line({b.u(0.7f), b.v(0.1f)}, {b.u(0.93f), b.v(0.43f)}, limb, rim);
        p.disc(b.u(0.1f), b.v(0.4f), limb * 0.8f, skin);
        p.disc(b.u(0.93f), b.v(0.43f), limb * 0.8f, skin);
    } else {
        p.line({b.u(0.27f), b.v(0.06f)}, {b.u(0.12f), b.v(0.42f)}, limb, rim);
        p.line({b.u(0.73f), b.v(0.06f)}, {b.u(0.88f), b.v(0.42f)}, limb, rim);
    }
    p.roundRect(b.u(0.3f), b.v(0.45f), b.u(0.47f), b.v(0.95f), limb * 0.4f, rim);
    p.roundRect(b.u(0.53f), b.v(0.45f), b.u(0.7f), b.v(0.95f), limb * 0.4f, rim);
    p.roundRect(b.u(0.25f), b.v(0.0f), b.u(0.75f), b.v(0.5f), b.w * 0.12f, skin);
    p.ellipse(b.u(0.5f), b.v(0.47f), b.w * 0.2f, b.h * 0.05f, shade(skin, 0.9f));
}
// Draws one garment by name in colour c, and a rounded block for a name it does not know. It is
// separate from garment so that item can use it with a name of its own choosing.
void garmentShape(Painter& p, const Box& b, const std::string& v, Rgba c) {
    Rgba rim = shade(c, 0.7f);
    // A plural name draws its singular twice, in the left and right 48% of the box. The calls go
    // one level deep because "shoe", "glove" and "sock" have branches of their own. The two halves
    // are copies, not mirror images.
    auto pair = [&](const char* one) {
        garmentShape(p, b.inset(0, 0.1f, 0.48f, 0.9f), one, c);
        garmentShape(p, b.inset(0.52f, 0.1f, 1, 0.9f), one, c);
    };
    if (v == "shirt" || v == "sweater" || v == "jacket") {
        std::vector<Pt> pts{{b.u(0.3f), b.v(0.02f)},  {b.u(0.7f), b.v(0.02f)},
                            {b.u(0.98f), b.v(0.25f)}, {b.u(0.86f), b.v(0.45f)},
                            {b.u(0.78f), b.v(0.38f)}, {b.u(0.78f), b.v(0.98f)},
                            {b.u(0.22f), b.v(0.98f)}, {b.u(0.22f), b.v(0.38f)},
                            {b.u(0.14f), b.v(0.45f)}, {b.u(0.02f), b.v(0.25f)}};
        p.polygon(pts, rim);
        p.polygon({{b.u(0.31f), b.v(0.05f)},
                   {b.u(0.69f), b.v(0.05f)},
                   {b.u(0.94f), b.v(0.25f)},
                   {b.u(0.86f), b.v(0.4f)},
                   {b.u(0.75f), b.v(0.32f)},
                   {b.u(0.75f), b.v(0.95f)},
                   {b.u(0.25f), b.v(0.95f)},
                   {b.u(0.25f), b.v(0.32f)},
                   {b.u(0.14f), b.v(0.4f)},
                   {b.u(0.06f), b.v(0.25f)}},
                  c);
        if (v == "sweater")
            for (int i = 0; i < 3; ++i)
                p.rect(b.u(0.25f), b.v(0.5f + 0.15f * i), b.u(0.75f), b.v(0.56f + 0.15f * i),
                       shade(c, 1.4f));
        if (v == "jacket")
            p.line({b.u(0.5f), b.v(0.05f)}, {b.u(0.5f), b.v(0.95f)}, b.w * 0.05f, rim);
    } else if (v == "pants" || v == "shorts") {
        // Trousers and shorts share one outline; only the height where the legs end differs. The
        // crotch stays at 0.3 in both, so shorts keep short but separate legs.
        float leg = v == "pants" ? 0.98f : 0.6f;
        p.polygon({{b.u(0.08f), b.v(0.02f)},
                   {b.u(0.92f), b.v(0.02f)},
                   {b.u(0.95f), b.v(leg)},
                   {b.u(0.56f), b.v(leg)},
                   {b.u(0.5f), b.v(0.3f)},
                   {b.u(0.44f), b.v(leg)},
                   {b.u(0.05f), b.v(leg)}},
                  c);
        p.rect(b.u(0.08f), b.v(0.02f), b.u(0.92f), b.v(0.1f), rim);
    } else if (v == "shoes") {
        pair("shoe");
    } else if (v == "shoe") {
        p.roundRect(b.u(0.05f), b.v(0.3f), b.u(0.95f), b.v(0.95f), b.h * 0.3f, rim);
        p.roundRect(b.u(0.08f), b.v(0.34f), b.u(0.92f), b.v(0.82f), b.h * 0.25f, c);
    } else if (v == "cap" || v == "woolcap" || v == "hat") {
        float brimY = v == "hat" ? 0.75f : 0.7f;
        p.ellipse(b.u(0.5f), b.v(brimY), b.w * 0.34f, b.h * 0.55f, c);
        p.rect(b.u(0.1f), b.v(brimY), b.u(0.9f), b.v(1), {0, 0, 0, 0});
        if (v == "cap")
            p.roundRect(b.u(0.45f), b.v(brimY - 0.04f), b.u(0.98f), b.v(brimY + 0.1f), b.h * 0.05f,
                        rim);
        if (v == "hat") p.ellipse(b.u(0.5f), b.v(brimY), b.w * 0.48f, b.h * 0.1f, rim);
        if (v == "woolcap") {
            p.rect(b.u(0.16f), b.v(brimY - 0.15f), b.u(0.84f), b.v(brimY + 0.02f), shade(c, 1.4f));
            p.disc(b.u(0.5f), b.v(0.12f), b.s() * 0.12f, shade(c, 1.5f));
        }
    } else if (v == "glove" || v == "mitten") {
        p.roundRect(b.u(0.2f), b.v(0.15f), b.u(0.8f), b.v(0.95f), b.w * 0.25f, c);
        p.ellipse(b.u(0.18f), b.v(0.5f), b.w * 0.12f, b.h * 0.2f, c);
        p.rect(b.u(0.2f), b.v(0.8f), b.u(0.8f), b.v(0.95f), rim);
    } else if (v == "gloves") {
        pair("glove");
    } else if (v == "sock") {
        p.polygon({{b.u(0.1f), b.v(0.05f)},
                   {b.u(0.45f), b.v(0.05f)},
                   {b.u(0.45f), b.v(0.6f)},
                   {b.u(0.95f), b.v(0.6f)},
                   {b.u(0.95f), b.v(0.95f)},
                   {b.u(0.1f), b.v(0.95f)}},
                  c);
        p.rect(b.u(0.1f), b.v(0.05f), b.u(0.45f), b.v(0.2f), rim);
    } else if (v == "socks") {
        pair("sock");
    } else if (v == "scarf") {
        p.roundRect(b.u(0.05f), b.v(0.1f), b.u(0.95f), b.v(0.5f), b.h * 0.2f, c);
        p.roundRect(b.u(0.6f), b.v(0.3f), b.u(0.8f), b.v(0.98f), b.w * 0.05f, rim);
    } else {
        p.roundRect(b.x, b.y, b.x + b.w, b.y + b.h, b.s() * 0.2f, c);
    }
}
void garment(Painter& p, const Box& b, const Style& s) {
    Box area = b;
    if (s.asset) {
        // A box key moves the garment within the picture, in fractions of the whole, and is
        // ignored unless it has exactly four numbers.
        std::vector<double> f = s.asset->numbers("box");
        if (f.size() == 4)
            area = b.inset(static_cast<float>(f[0]), static_cast<float>(f[1]),
                           static_cast<float>(f[2]), static_cast<float>(f[3]));
        if (s.asset->get("frame") == "1")
            p.roundRect(b.x, b.y, b.x + b.w, b.y + b.h, b.s() * 0.2f, {1, 1, 1, 0.85f});
    }
    // A framed garment is placed in the middle of its white plate, and this replaces any area
    // taken from the box key. The plate has to be painted before the garment, or it would hide it.
    if (s.asset && s.asset->get("frame") == "1") area = b.inset(0.12f, 0.12f, 0.88f, 0.88f);
    garmentShape(p, area, s.variant, s.colour);
}
void skyline(Painter& p, const Box& b, const Style& s) {
    for (int i = 0; i < 10; ++i) {
        // Ten columns, each filled to 90% so that sky shows between the buildings. Salt 9 puts the
        // roofs between 0.25 and 0.75 of the height, and salt 3 varies the shade by 15% either
        // way.
        float x0 = b.u(i / 10.0f), x1 = b.u((i + 0.9f) / 10.0f),
              top = b.v(0.25f + 0.5f * hash01(i, 9));
        p.rect(x0, top, x1, b.v(1), shade(s.colour, 0.85f + 0.3f * hash01(i, 3)));
        for (float y = top + 8; y < b.v(0.95f); y += 22)
            for (float x = x0 + 6; x < x1 - 10; x += 16)
                p.rect(x, y, x + 8, y + 10, {1, 0.95f, 0.7f, 0.8f});
    }
}
void fountain(Painter& p, const Box& b, const Style& s) {
    p.rect(b.u(0.42f), b.v(0.35f), b.u(0.58f), b.v(0.8f), s.colour);
    p.ellipse(b.u(0.5f), b.v(0.32f), b.w * 0.25f, b.h * 0.06f, shade(s.colour, 0.8f));
    p.ellipse(b.u(0.5f), b.v(0.85f), b.w * 0.48f, b.h * 0.13f, shade(s.colour, 0.8f));
    p.ellipse(b.u(0.5f), b.v(0.82f), b.w * 0.42f, b.h * 0.08f, {0.35f, 0.62f, 0.9f, 1});
}
void jet(Painter& p, const Box& b, const Style& s) {
    int n = variantNumber(s, 0);
    // Number 0 is the jet at rest, 0.2 high. The others swing between 0.35 and 0.95, six times in
    // 71 numbers, so 72 matches 1 in height and the pictures can be played in a loop.
    float h = n == 0 ? 0.2f : 0.65f + 0.3f * std::sin(n * 2 * kPi / 71 * 6);
    p.polygon({{b.u(0.4f), b.v(1)},
               {b.u(0.6f), b.v(1)},
               {b.u(0.55f), b.v(1 - h)},
               {b.u(0.45f), b.v(1 - h)}},
              s.colour);
    // Multiplying the number by 7 gives each picture its own run of hash values, since i stays
    // below 6. The spray therefore changes from one picture to the next without repeating drops.
    for (int i = 0; i < 6; ++i)
        p.disc(b.u(0.2f + 0.6f * hash01(n * 7 + i, 4)), b.v(1 - h + 0.15f * hash01(n * 7 + i, 8)),
               b.w * 0.06f, s.colour);
}
void duck(Painter& p, const Box& b, const Style& s) {
    p.ellipse(b.u(0.45f), b.v(0.65f), b.w * 0.38f, b.h * 0.28f, s.colour);
    p.disc(b.u(0.72f), b.v(0.35f), b.s() * 0.22f, s.colour);
    p.polygon({{b.u(0.85f), b.v(0.33f)}, {b.u(0.99f), b.v(0.4f)}, {b.u(0.85f), b.v(0.45f)}},
              {1, 0.55f, 0.1f, 1});
    p.disc(b.u(0.75f), b.v(0.3f), b.s() * 0.04f, kInk);
}
void boat(Painter& p, const Box& b, const Style& s) {
    int n = variantNumber(s, 1);
    std::vector<Pt> hull{{b.u(0.02f), b.v(0.45f)},
                         {b.u(0.98f), b.v(0.45f)},
                         {b.u(0.82f), b.v(0.95f)},
                         {b.u(0.18f), b.v(0.95f)}};
    p.polygon(hull, s.colour);
    // The number is the progress of painting, from 1 for a bare hull to 8 for a finished one.
    // Number 4 is 3/7 done.
    float painted = (n - 1) / 7.0f;
    if (painted > 0) {
        Canvas& c = p.canvas();
        // Maps progress onto the width of the hull, which runs from 0.02 to 0.98, so the paint
        // starts and ends exactly at its corners. The max below keeps the part of the hull left of
        // this limit, which follows the slanting sides.
        float limit = b.u(0.02f + 0.96f * painted);
        c.fill(b.x, b.y, limit, b.y + b.h, {0.25f, 0.55f, 0.95f, 1}, [&](float x, float y) {
            return std::max(sdPolygon({x, y}, hull), x - limit);
        });
    }
    p.line({b.u(0.5f), b.v(0.45f)}, {b.u(0.5f), b.v(0.05f)}, 3, kBrown);
    p.polygon({{b.u(0.52f), b.v(0.08f)}, {b.u(0.8f), b.v(0.4f)}, {b.u(0.52f), b.v(0.4f)}}, kWhite);
}
void bench(Painter& p, const Box& b, const Style& s) {
    p.rect(b.u(0.05f), b.v(0.1f), b.u(0.95f), b.v(0.3f), s.colour);
    p.rect(b.u(0.02f), b.v(0.45f), b.u(0.98f), b.v(0.6f), s.colour);
    p.rect(b.u(0.1f), b.v(0.6f), b.u(0.16f), b.v(1), shade(s.colour, 0.7f));
    p.rect(b.u(0.84f), b.v(0.6f), b.u(0.9f), b.v(1), shade(s.colour, 0.7f));
}
void chair(Painter& p, const Box& b, const Style& s) {
    p.rect(b.u(0.15f), b.v(0.05f), b.u(0.3f), b.v(0.6f), s.colour);
    p.polygon({{b.u(0.15f), b.v(0.5f)},
               {b.u(0.9f), b.v(0.45f)},
               {b.u(0.9f), b.v(0.6f)},
               {b.u(0.15f), b.v(0.65f)}},
              shade(s.colour, 1.2f));
    p.line({b.u(0.2f), b.v(0.6f)}, {b.u(0.15f), b.v(1)}, 4, shade(s.colour, 0.7f));
    p.line({b.u(0.85f), b.v(0.55f)}, {b.u(0.9f), b.v(1)}, 4, shade(s.colour, 0.7f));
}
void frog(Painter& p, const Box& b, const Style& s) {
    p.ellipse(b.u(0.5f), b.v(0.62f), b.w * 0.45f, b.h * 0.35f, s.colour);
    for (float x : {0.32f, 0.68f}) {
        p.disc(b.u(x), b.v(0.28f), b.s() * 0.16f, s.colour);
        p.disc(b.u(x), b.v(0.26f), b.s() * 0.09f, kWhite);
        p.disc(b.u(x), b.v(0.26f), b.s() * 0.045f, kInk);
    }
}
void bridge(Painter& p, const Box& b, const Style& s) {
    Canvas& c = p.canvas();
    c.fill(b.x, b.v(0.3f), b.x + b.w, b.y + b.h, s.colour, [&](float x, float y) {
        float body = sdRoundRect({x, y}, b.x, b.v(0.3f), b.x + b.w, b.v(1), 0);
        // The minus sign turns the ellipse inside out, so the max with the body cuts the arch
        // away. The opening stays unpainted and whatever lies behind the bridge can be seen
        // through it.
        float arch = -sdEllipse({x, y}, {b.u(0.5f), b.v(1)}, b.w * 0.35f, b.h * 0.45f);
        return std::max(body, arch);
    });
    p.rect(b.x, b.v(0.15f), b.x + b.w, b.v(0.22f), shade(s.colour, 0.7f));
}
void bird(Painter& p, const Box& b, const Style& s) {
    p.ellipse(b.u(0.45f), b.v(0.55f), b.w * 0.33f, b.h * 0.3f, s.colour);
    p.disc(b.u(0.75f), b.v(0.4f), b.s() * 0.2f, s.colour);
    p.polygon({{b.u(0.88f), b.v(0.38f)}, {b.u(1), b.v(0.45f)}, {b.u(0.88f), b.v(0.5f)}},
              {1, 0.7f, 0.1f, 1});
    p.polygon({{b.u(0.3f), b.v(0.5f)}, {b.u(0.55f), b.v(0.5f)}, {b.u(0.35f), b.v(0.05f)}},
              shade(s.colour, 0.75f));
    p.disc(b.u(0.78f), b.v(0.36f), b.s() * 0.04f, kInk);
}
void grass(Painter& p, const Box& b, const Style& s) {
    // Gives 7, 8 or 9 blades, so numbers that are 3 apart look the same. The count also serves as
    // the salt for the heights, which makes the three tufts differ in more than their number of
    // blades.
    int n = 7 + variantNumber(s, 0) % 3;
    for (int i = 0; i < n; ++i) {
        float x = b.u((i + 0.5f) / n), h = 0.5f + 0.45f * hash01(i, n);
        p.polygon({{x - b.w * 0.05f, b.v(1)},
                   {x + b.w * 0.05f, b.v(1)},
                   {x + b.w * 0.02f * (i % 2 ? 1 : -1), b.v(1 - h)}},
                  i % 2 ? s.colour : shade(s.colour, 0.8f));
    }
}
void umbrella(Painter& p, const Box& b, const Style& s) {
    // Stages run from 1, folded, to 6, fully open, and a variant without a number is open.
    // Clamping keeps the openness within 0 to 1.
    int n = std::clamp(variantNumber(s, 6), 1, 6);
    float open = (n - 1) / 5.0f;
    p.line({b.u(0.5f), b.v(0.98f)}, {b.u(0.5f), b.v(0.15f)}, std::max(2.0f, b.w * 0.025f), kInk);
    // Opening widens the canopy and lifts its hem together: the half-width goes from 0.06 to 0.48
    // while the hem rises from 0.75 to 0.45.
    float half = 0.06f + 0.42f * open, bottom = 0.75f - 0.3f * open;
    std::vector<Pt> canopy{{b.u(0.5f), b.v(0.08f)}};
    // The hem is traced from right to left after the top point. Odd points are raised in
    // proportion to the opening, which gives a scalloped edge when open and a straight one when
    // folded.
    for (int i = 0; i <= 12; ++i) {
        float t = i / 12.0f;
        float scallop = (i % 2) ? 0.05f * open : 0;
        canopy.push_back({b.u(0.5f + half * (1 - 2 * t)), b.v(bottom - scallop)});
    }
    p.polygon(canopy, s.colour);
    p.ellipseRing(b.u(0.45f), b.v(0.96f), b.w * 0.05f, b.h * 0.03f, 2, kInk);
}
void snowcap(Painter& p, const Box& b, const Style& s) {
    Rgba shadow{0.78f, 0.86f, 0.96f, 1};
    int bumps = s.variant == "field" ? 9 : 4;
    // The first pass lays down the bluish shadow, and the second repeats the same shapes 4% higher
    // in the snow colour. The strip left showing below gives the snow its thickness. Both passes
    // must use the same bump sizes, hence the same hash arguments.
    for (int pass = 0; pass < 2; ++pass) {
        Rgba c = pass ? s.colour : shadow;
        float dy = pass ? -b.h * 0.04f : 0;
        p.roundRect(b.u(0.02f), b.v(0.45f) + dy, b.u(0.98f), b.v(0.98f) + dy, b.h * 0.25f, c);
        for (int i = 0; i < bumps; ++i)
            p.ellipse(b.u((i + 0.5f) / bumps), b.v(0.45f) + dy, b.w / bumps * 0.6f,
                      b.h * (0.2f + 0.15f * hash01(i, bumps)), c);
    }
}
void bush(Painter& p, const Box& b, const Style& s) {
    crown(p, b.inset(0, 0.15f, 1, 1), s);
}
void ice(Painter& p, const Box& b, const Style& s) {
    p.roundRect(b.x, b.y, b.x + b.w, b.y + b.h, b.s() * 0.25f, withAlpha(s.colour, 0.9f));
    p.line({b.u(0.2f), b.v(0.3f)}, {b.u(0.4f), b.v(0.2f)}, 3, withAlpha(kWhite, 0.8f));
    if (s.variant == "crack") {
        std::vector<Pt> zig{{b.u(0.1f), b.v(0.5f)},   {b.u(0.3f), b.v(0.35f)},
                            {b.u(0.45f), b.v(0.6f)},  {b.u(0.6f), b.v(0.4f)},
                            {b.u(0.75f), b.v(0.65f)}, {b.u(0.9f), b.v(0.45f)}};
        for (size_t i = 1; i < zig.size(); ++i)
            p.line(zig[i - 1], zig[i], 3, {0.3f, 0.45f, 0.6f, 1});
    }
}
void plant(Painter& p, const Box& b, const Style& s) {
    p.line({b.u(0.5f), b.v(1)}, {b.u(0.5f), b.v(0.2f)}, std::max(3.0f, b.w * 0.05f), kGreen);
    Style l = s;
    // Number 7 is the plant in bloom: its leaves turn green so that the style's colour can go to
    // the flower on top. With other numbers the leaves carry the colour themselves.
    l.colour = variantNumber(s, 1) == 7 ? kGreen : s.colour;
    for (int i = 0; i < 3; ++i) {
        float y = 0.75f - 0.2f * i;
        leaf(p, b.inset(0.5f, y - 0.15f, 0.9f, y + 0.05f), l);
        leaf(p, b.inset(0.1f, y - 0.1f, 0.5f, y + 0.1f), l);
    }
    if (variantNumber(s, 1) == 7) flower(p, b.inset(0.2f, 0, 0.8f, 0.35f), s);
}
void fish(Painter& p, const Box& b, const Style& s) {
    p.polygon({{b.u(0.02f), b.v(0.15f)}, {b.u(0.3f), b.v(0.5f)}, {b.u(0.02f), b.v(0.85f)}},
              shade(s.colour, 0.8f));
    p.ellipse(b.u(0.6f), b.v(0.5f), b.w * 0.38f, b.h * 0.38f, s.colour);
    p.disc(b.u(0.8f), b.v(0.42f), b.s() * 0.07f, kInk);
}
void ripple(Painter& p, const Box& b, const Style& s) {
    int n = variantNumber(s, 1);
    // The ripple grows with its number and reaches full size at 6. From 3 onward a second, thinner
    // ring follows inside it.
    float k = n / 6.0f;
    p.ellipseRing(b.u(0.5f), b.v(0.5f), b.w * 0.45f * k, b.h * 0.42f * k, 3, s.colour);
    if (n > 2) p.ellipseRing(b.u(0.5f), b.v(0.5f), b.w * 0.25f * k, b.h * 0.22f * k, 2, s.colour);
}
void parasol(Painter& p, const Box& b, const Style& s) {
    p.line({b.u(0.5f), b.v(0.2f)}, {b.u(0.5f), b.v(0.98f)}, std::max(3.0f, b.w * 0.015f),
           {0.9f, 0.9f, 0.9f, 1});
    Canvas& c = p.canvas();
    // Taking the max with the distance below the line at 0.55 keeps the upper half of the ellipse,
    // a dome with a flat lower edge.
    c.fill(b.x, b.y, b.x + b.w, b.v(0.6f), s.colour, [&](float x, float y) {
        return std::max(sdEllipse({x, y}, {b.u(0.5f), b.v(0.55f)}, b.w * 0.49f, b.h * 0.5f),
                        y - b.v(0.55f));
    });
    for (int i = 1; i < 6; i += 2)
        c.fill(b.x, b.y, b.x + b.w, b.v(0.6f), shade(s.colour, 1.5f), [&](float x, float y) {
            float d = std::max(sdEllipse({x, y}, {b.u(0.5f), b.v(0.55f)}, b.w * 0.49f, b.h * 0.5f),
                               y - b.v(0.55f));
            // Measures the direction from the middle of the lower edge so that the dome spans 0 on
            // the right to 6 on the left, which divides it into six equal wedges.
            float ang = std::atan2(b.v(0.55f) - y, x - b.u(0.5f)) / kPi * 6;
            // Below zero when the angle lies within half a wedge of the middle of wedge i: for i =
            // 3 the value is -10 at 3.5 and 0 at 4. The factor 20 makes the change steep, so the
            // stripe edges look crisp. The max with d keeps the stripe inside the dome.
            return std::max(d, std::abs(ang - i - 0.5f) * 20 - 10);
        });
}
void melon(Painter& p, const Box& b, const Style& s) {
    int n = variantNumber(s, 1);
    // Each number takes another 15% off the slice: 1 is whole and 3 is 0.7 of full size. Rind,
    // flesh and pips all use k, so they shrink together toward the flat side at the bottom.
    float k = 1 - (n - 1) * 0.15f;
    Canvas& c = p.canvas();
    Pt centre{b.u(0.5f), b.v(0.9f)};
    for (int pass = 0; pass < 2; ++pass) {
        float rx = b.w * 0.48f * k * (pass ? 0.85f : 1), ry = b.h * 0.8f * k * (pass ? 0.85f : 1);
        c.fill(b.x, b.y, b.x + b.w, b.y + b.h, pass ? s.colour : kGreen, [=](float x, float y) {
            return std::max(sdEllipse({x, y}, centre, rx, ry), y - centre.y);
        });
    }
    for (int i = 0; i < 4; ++i)
        p.ellipse(b.u(0.35f + 0.1f * i), b.v(0.9f - 0.35f * k - 0.05f * (i % 2)), 2, 3, kInk);
}
void glass(Painter& p, const Box& b, const Style& s) {
    std::vector<Pt> g{{b.u(0.1f), b.v(0.15f)},
                      {b.u(0.9f), b.v(0.15f)},
                      {b.u(0.78f), b.v(0.98f)},
                      {b.u(0.22f), b.v(0.98f)}};
    p.polygon(g, {0.85f, 0.95f, 1, 0.6f});
    if (s.variant != "empty")
        p.polygon({{b.u(0.14f), b.v(0.35f)},
                   {b.u(0.86f), b.v(0.35f)},
                   {b.u(0.78f), b.v(0.95f)},
                   {b.u(0.22f), b.v(0.95f)}},
                  s.colour);
    p.line({b.u(0.6f), b.v(0.5f)}, {b.u(0.8f), b.v(0.0f)}, 3, {1, 0.3f, 0.5f, 1});
}
void tub(Painter& p, const Box& b, const Style& s) {
    Canvas& c = p.canvas();
    // The reverse of the parasol's dome: the max with the distance above the line keeps the lower
    // half of the ellipse. The rim and the water are drawn afterwards and hide the straight cut.
    c.fill(b.x, b.y, b.x + b.w, b.y + b.h, s.colour, [&](float x, float y) {
        return std::max(sdEllipse({x, y}, {b.u(0.5f), b.v(0.3f)}, b.w * 0.48f, b.h * 0.6f),
                        b.v(0.3f) - y);
    });
    p.roundRect(b.u(0.01f), b.v(0.22f), b.u(0.99f), b.v(0.36f), b.h * 0.07f, shade(s.colour, 0.8f));
    p.ellipse(b.u(0.5f), b.v(0.28f), b.w * 0.44f, b.h * 0.06f, {0.45f, 0.75f, 1, 1});
}
// Shares its name with the parameterless table() that holds the looks. The entry in that map still
// means this function, because only this one fits the pointer type Look.
void table(Painter& p, const Box& b, const Style& s) {
    p.roundRect(b.u(0.02f), b.v(0.1f), b.u(0.98f), b.v(0.3f), b.h * 0.05f, s.colour);
    p.rect(b.u(0.12f), b.v(0.3f), b.u(0.2f), b.v(1), shade(s.colour, 0.7f));
    p.rect(b.u(0.8f), b.v(0.3f), b.u(0.88f), b.v(1), shade(s.colour, 0.7f));
}
void palmtrunk(Painter& p, const Box& b, const Style& s) {
    p.polygon({{b.u(0.3f), b.v(1)},
               {b.u(0.7f), b.v(1)},
               {b.u(0.58f), b.v(0.02f)},
               {b.u(0.42f), b.v(0.02f)}},
              s.colour);
    for (int i = 1; i < 12; ++i)
        p.line({b.u(0.32f + 0.1f * i / 12), b.v(i / 12.0f)},
               {b.u(0.68f - 0.1f * i / 12), b.v(i / 12.0f)}, 2, shade(s.colour, 0.7f));
}
void fence(Painter& p, const Box& b, const Style& s) {
    // One post for each 60 pixels of width but at least 3, so a width of 400 gives 6. Post widths
    // are worked out from the count, so posts and gaps keep their proportion.
    int posts = std::max(3, static_cast<int>(b.w / 60));
    p.rect(b.x, b.v(0.3f), b.x + b.w, b.v(0.42f), shade(s.colour, 0.85f));
    p.rect(b.x, b.v(0.62f), b.x + b.w, b.v(0.74f), shade(s.colour, 0.85f));
    for (int i = 0; i < posts; ++i) {
        float x = b.u((i + 0.5f) / posts);
        p.polygon({{x - b.w / posts * 0.18f, b.v(1)},
                   {x + b.w / posts * 0.18f, b.v(1)},
                   {x + b.w / posts * 0.18f, b.v(0.15f)},
                   {x, b.v(0.05f)},
                   {x - b.w / posts * 0.18f, b.v(0.15f)}},
                  s.colour);
        if (s.variant == "snow") p.ellipse(x, b.v(0.08f), b.w / posts * 0.22f, b.h * 0.06f, kWhite);
    }
    if (s.variant == "gate")
        p.ellipseRing(b.u(0.5f), b.v(0.35f), b.w * 0.3f, b.h * 0.25f, 4, s.colour);
}
void bale(Painter& p, const Box& b, const Style& s) {
    p.roundRect(b.u(0.02f), b.v(0.1f), b.u(0.98f), b.v(0.98f), b.h * 0.3f, s.colour);
    p.ellipseRing(b.u(0.3f), b.v(0.54f), b.w * 0.2f, b.h * 0.35f, 3, shade(s.colour, 0.75f));
    p.ellipseRing(b.u(0.3f), b.v(0.54f), b.w * 0.1f, b.h * 0.18f, 3, shade(s.colour, 0.75f));
}
// The hub is drawn last to cover the place where the eight spokes meet. Cart calls this twice with
// a darker colour, after its body, so that the wheels stand in front.
void wheel(Painter& p, const Box& b, const Style& s) {
    float cx = b.u(0.5f), cy = b.v(0.5f), r = b.s() * 0.44f;
    p.ring(cx, cy, r, b.s() * 0.09f, s.colour);
    for (int i = 0; i < 8; ++i)
        p.line({cx, cy}, {cx + r * std::cos(i * kPi / 4), cy + r * std::sin(i * kPi / 4)},
               b.s() * 0.04f, s.colour);
    p.disc(cx, cy, b.s() * 0.08f, shade(s.colour, 0.7f));
}
void scarecrow(Painter& p, const Box& b, const Style& s) {
    p.line({b.u(0.5f), b.v(1)}, {b.u(0.5f), b.v(0.15f)}, b.w * 0.07f, kBrown);
    p.line({b.u(0.05f), b.v(0.38f)}, {b.u(0.95f), b.v(0.38f)}, b.w * 0.07f, kBrown);
    p.polygon({{b.u(0.3f), b.v(0.3f)},
               {b.u(0.7f), b.v(0.3f)},
               {b.u(0.75f), b.v(0.7f)},
               {b.u(0.25f), b.v(0.7f)}},
              {0.8f, 0.25f, 0.2f, 1});
    p.disc(b.u(0.5f), b.v(0.2f), b.w * 0.16f, {1, 0.85f, 0.6f, 1});
    p.polygon({{b.u(0.25f), b.v(0.1f)}, {b.u(0.75f), b.v(0.1f)}, {b.u(0.5f), b.v(0.0f)}}, s.colour);
}
void crop(Painter& p, const Box& b, const Style& s) {
    int n = variantNumber(s, 6);
    // Numbers 2 to 6 are growth, with heights of 0.2, 0.25, 0.5, 0.75 and 1, and larger numbers
    // stay at 1. Numbers 0 and 1 stand outside that order: 0 is stubble height at 0.15 and 1 is
    // nearly full at 0.9.
    float h = n == 0 ? 0.15f : (n == 1 ? 0.9f : std::clamp((n - 2) / 4.0f, 0.2f, 1.0f));
    // Growing stalks, 2 to 4, are green; the others take the style's colour. Ears appear from 6,
    // which is also the stage for a variant without a number.
    Rgba stalk = n >= 5 || n <= 1 ? s.colour : kGreen;
    for (int i = 0; i < 4; ++i) {
        float x = b.u(0.2f + 0.2f * i);
        p.line({x, b.v(1)}, {x + (i - 1.5f) * b.w * 0.05f, b.v(1 - h * (0.85f + 0.15f * (i % 2)))},
               std::max(2.0f, b.w * 0.06f), stalk);
        // The ear repeats the expressions for the end of the stalk to sit exactly on its tip. A
        // change to the lean or the height above has to be made here as well.
        if (n >= 6)
            p.ellipse(x + (i - 1.5f) * b.w * 0.05f, b.v(1 - h * (0.85f + 0.15f * (i % 2))),
                      b.w * 0.06f, b.h * 0.08f, shade(s.colour, 0.85f));
    }
}
void house(Painter& p, const Box& b, const Style& s) {
    p.rect(b.u(0.12f), b.v(0.45f), b.u(0.88f), b.v(1), s.colour);
    p.polygon({{b.u(0.02f), b.v(0.48f)}, {b.u(0.5f), b.v(0.05f)}, {b.u(0.98f), b.v(0.48f)}},
              s.variant == "snow" ? Rgba{0.97f, 0.98f, 1, 1} : shade(s.colour, 0.6f));
    p.rect(b.u(0.42f), b.v(0.68f), b.u(0.58f), b.v(1), kBrown);
    p.rect(b.u(0.2f), b.v(0.58f), b.u(0.34f), b.v(0.72f), {0.7f, 0.88f, 1, 1});
    p.rect(b.u(0.66f), b.v(0.58f), b.u(0.8f), b.v(0.72f), {0.7f, 0.88f, 1, 1});
}
void kennel(Painter& p, const Box& b, const Style& s) {
    p.rect(b.u(0.1f), b.v(0.4f), b.u(0.9f), b.v(1), s.colour);
    p.polygon({{b.u(0.02f), b.v(0.45f)}, {b.u(0.5f), b.v(0.05f)}, {b.u(0.98f), b.v(0.45f)}},
              shade(s.colour, 0.7f));
    Canvas& c = p.canvas();
    Rgba door = s.variant == "open" ? Rgba{0.1f, 0.08f, 0.06f, 1} : shade(s.colour, 0.5f);
    c.fill(b.u(0.3f), b.v(0.5f), b.u(0.7f), b.v(1), door, [&](float x, float y) {
        // The smaller of two distances joins their shapes. The circle's radius is 0.2 of the width
        // and the rectangle is 0.4 wide, starting at the circle's centre, so they form one doorway
        // with a round top.
        return std::min(sdCircle({x, y}, {b.u(0.5f), b.v(0.7f)}, b.w * 0.2f),
                        sdRoundRect({x, y}, b.u(0.3f), b.v(0.7f), b.u(0.7f), b.v(1), 0));
    });
}
void slide(Painter& p, const Box& b, const Style& s) {
    p.line({b.u(0.2f), b.v(1)}, {b.u(0.25f), b.v(0.1f)}, b.w * 0.03f, shade(s.colour, 0.6f));
    p.line({b.u(0.35f), b.v(1)}, {b.u(0.38f), b.v(0.1f)}, b.w * 0.03f, shade(s.colour, 0.6f));
    for (int i = 0; i < 6; ++i)
        p.line({b.u(0.22f), b.v(0.2f + i * 0.14f)}, {b.u(0.37f), b.v(0.2f + i * 0.14f)}, 3,
               shade(s.colour, 0.6f));
    p.polygon({{b.u(0.3f), b.v(0.08f)},
               {b.u(0.45f), b.v(0.08f)},
               {b.u(0.98f), b.v(0.85f)},
               {b.u(0.98f), b.v(1)},
               {b.u(0.85f), b.v(1)}},
              s.colour);
}
// A smaller disc, moved up and to the left, leaves a crescent of blue shade at the lower right.
// Its shade is fixed; only the lit part takes the style's colour.
void snowball(Painter& p, const Box& b, const Style& s) {
    p.disc(b.u(0.5f), b.v(0.5f), b.s() * 0.47f, {0.78f, 0.86f, 0.96f, 1});
    p.disc(b.u(0.46f), b.v(0.46f), b.s() * 0.42f, s.colour);
}
void snowman(Painter& p, const Box& b, const Style& s) {
    bool melt = s.variant.rfind("melt", 0) == 0;
    int n = variantNumber(s, 1);
    // Melting takes 14% off the size for each number, down to a least size of 0.15: melt1 is 0.86,
    // melt3 is 0.58 and from melt7 on the size no longer changes.
    float k = melt ? std::max(0.15f, 1 - n * 0.14f) : 1;
    // Shrinks the box toward the middle of its lower edge, so a melting snowman sinks into the
    // ground instead of floating. The puddle is measured in the full box and grows with the number
    // while he shrinks.
    Box m = b.inset(0.5f - 0.5f * k, 1 - k, 0.5f + 0.5f * k, 1);
    if (melt)
        p.ellipse(b.u(0.5f), b.v(0.96f), b.w * (0.25f + n * 0.04f), b.h * 0.04f,
                  {0.75f, 0.88f, 1, 1});
    // The balls go from the bottom up, each one overlapping the one below it; face and clothes
    // have to follow them.
    snowball(p, m.inset(0.1f, 0.55f, 0.9f, 1), s);
    snowball(p, m.inset(0.2f, 0.3f, 0.8f, 0.65f), s);
    snowball(p, m.inset(0.28f, 0.08f, 0.72f, 0.38f), s);
    p.disc(m.u(0.43f), m.v(0.2f), m.s() * 0.025f, kInk);
    p.disc(m.u(0.57f), m.v(0.2f), m.s() * 0.025f, kInk);
    p.polygon({{m.u(0.5f), m.v(0.23f)}, {m.u(0.68f), m.v(0.26f)}, {m.u(0.5f), m.v(0.28f)}},
              {1, 0.5f, 0.1f, 1});
    if (!melt) {
        const Rgba hats[] = {{0.2f, 0.2f, 0.25f, 1},
                             {0.85f, 0.2f, 0.2f, 1},
                             {0.25f, 0.5f, 0.9f, 1},
                             {0.45f, 0.75f, 0.3f, 1}};
        // Keeps the two lowest bits of n - 1, so the four colours repeat: 5 gives the first again.
        // Number 0 gives -1, which becomes 3, so the index stays inside the array. The same colour
        // is used for the scarf.
        Rgba h = hats[(n - 1) & 3];
        p.rect(m.u(0.3f), m.v(0.07f), m.u(0.7f), m.v(0.1f), h);
        p.rect(m.u(0.38f), m.v(0.0f), m.u(0.62f), m.v(0.08f), h);
        p.rect(m.u(0.25f), m.v(0.36f), m.u(0.75f), m.v(0.41f), h);
    }
}
void birdhouse(Painter& p, const Box& b, const Style& s) {
    p.rect(b.u(0.1f), b.v(0.35f), b.u(0.9f), b.v(0.98f), s.colour);
    p.polygon({{b.u(0.0f), b.v(0.4f)}, {b.u(0.5f), b.v(0.05f)}, {b.u(1), b.v(0.4f)}},
              shade(s.colour, 0.6f));
    p.disc(b.u(0.5f), b.v(0.55f), b.w * 0.14f, {0.15f, 0.1f, 0.08f, 1});
    p.line({b.u(0.2f), b.v(0.8f)}, {b.u(0.8f), b.v(0.8f)}, 3, kBrown);
}
void seeds(Painter& p, const Box& b, const Style& s) {
    // For a variant starting with "fall" the number is used as the salt, so each picture scatters
    // its ten seeds in new places. Other variants draw the feeding tray below.
    if (s.variant.rfind("fall", 0) == 0) {
        int n = variantNumber(s, 1);
        for (int i = 0; i < 10; ++i)
            p.disc(b.u(0.2f + 0.6f * hash01(i, n)), b.v(hash01(i, n + 7)), b.s() * 0.08f, s.colour);
        return;
    }
    int n = std::clamp(variantNumber(s, 1), 1, 4);
    p.roundRect(b.u(0.02f), b.v(0.6f), b.u(0.98f), b.v(0.98f), 3, kBrown);
    // The tray empties as the number rises: 1 is full, 2 is two thirds, 3 is one third and 4 has
    // no heap. Clamping keeps larger numbers at empty.
    float fullness = (4 - n) / 3.0f;
    if (fullness > 0)
        p.ellipse(b.u(0.5f), b.v(0.62f), b.w * 0.45f * fullness, b.h * 0.55f * fullness, s.colour);
}
void box(Painter& p, const Box& b, const Style& s) {
    p.rect(b.u(0.05f), b.v(0.35f), b.u(0.95f), b.v(0.98f), shade(s.colour, 0.6f));
    p.ellipse(b.u(0.5f), b.v(0.38f), b.w * 0.42f, b.h * 0.2f, s.colour);
    p.rect(b.u(0.05f), b.v(0.55f), b.u(0.95f), b.v(0.68f), {0.9f, 0.3f, 0.25f, 1});
}
void bubble(Painter& p, const Box& b, const Style& s) {
    p.disc(b.u(0.5f), b.v(0.5f), b.s() * 0.47f, withAlpha(s.colour, 0.35f));
    p.ring(b.u(0.5f), b.v(0.5f), b.s() * 0.46f, std::max(2.0f, b.s() * 0.04f),
           withAlpha(shade(s.colour, 0.8f), 0.9f));
    p.ellipse(b.u(0.35f), b.v(0.3f), b.w * 0.12f, b.h * 0.07f, withAlpha(kWhite, 0.8f));
}
void wand(Painter& p, const Box& b, const Style& s) {
    p.line({b.u(0.5f), b.v(1)}, {b.u(0.5f), b.v(0.38f)}, b.w * 0.15f, s.colour);
    p.ellipseRing(b.u(0.5f), b.v(0.2f), b.w * 0.38f, b.h * 0.16f, b.w * 0.1f, s.colour);
}
void leafboard(Painter& p, const Box& b, const Style& s) {
    Style g = s;
    g.colour2 = shade(s.colour, 1.3f);
    g.colour = shade(s.colour, 0.85f);
    p.gradient(b.x, b.y, b.x + b.w, b.y + b.h, g.colour2, g.colour);
    // The strips along the bottom and the right side cover the gradient and leave a board in the
    // upper left, which the ring then outlines. They take colour2 from the original style, not
    // from the changed copy.
    p.rect(b.x, b.v(0.72f), b.x + b.w, b.y + b.h, s.colour2);
    p.rect(b.u(0.72f), b.y, b.x + b.w, b.y + b.h, s.colour2);
    p.roundRectRing(b.u(0.02f), b.v(0.03f), b.u(0.7f), b.v(0.7f), 12, 6, shade(s.colour2, 0.8f));
}
void cart(Painter& p, const Box& b, const Style& s) {
    p.rect(b.u(0.05f), b.v(0.15f), b.u(0.95f), b.v(0.65f), s.colour);
    Style w = s;
    w.colour = shade(s.colour, 0.6f);
    wheel(p, b.inset(0.1f, 0.5f, 0.4f, 1), w);
    wheel(p, b.inset(0.6f, 0.5f, 0.9f, 1), w);
}
// Paints nothing and still counts as a success, so a row can ask for an empty picture without
// being reported as an unknown look.
void blank(Painter&, const Box&, const Style&) {}

// Items of the dot-matching puzzle.
void item(Painter& p, const Box& b, const Style& s) {
    const std::string& v = s.variant;
    Style x = s;
    // The variant names the item here and means nothing to the look that draws it, so the borrowed
    // looks get an empty one and fall back to their plain form. A name without a branch ends as an
    // ellipse in the style's colour.
    x.variant.clear();
    if (v == "flower")
        flower(p, b, x);
    else if (v == "butterfly") {
        p.ellipse(b.u(0.3f), b.v(0.35f), b.w * 0.22f, b.h * 0.25f, s.colour);
        p.ellipse(b.u(0.7f), b.v(0.35f), b.w * 0.22f, b.h * 0.25f, s.colour);
        p.ellipse(b.u(0.33f), b.v(0.7f), b.w * 0.16f, b.h * 0.18f, shade(s.colour, 0.8f));
        p.ellipse(b.u(0.67f), b.v(0.7f), b.w * 0.16f, b.h * 0.18f, shade(s.colour, 0.8f));
        p.line({b.u(0.5f), b.v(0.2f)}, {b.u(0.5f), b.v(0.85f)}, b.w * 0.06f, kInk);
    } else if (v == "mushroom") {
        p.rect(b.u(0.4f), b.v(0.45f), b.u(0.6f), b.v(0.95f), {0.96f, 0.92f, 0.82f, 1});
        Canvas& c = p.canvas();
        c.fill(b.x, b.y, b.x + b.w, b.v(0.55f), s.colour, [&](float px, float py) {
            return std::max(sdEllipse({px, py}, {b.u(0.5f), b.v(0.55f)}, b.w * 0.45f, b.h * 0.45f),
                            py - b.v(0.55f));
        });
        p.disc(b.u(0.35f), b.v(0.35f), b.s() * 0.06f, kWhite);
        p.disc(b.u(0.6f), b.v(0.25f), b.s() * 0.05f, kWhite);
    } else if (v == "bird")
        bird(p, b, x);
    else if (v == "leaf")
        leaf(p, b, x);
    else if (v == "shell") {
        for (int i = 0; i < 5; ++i)
            p.line({b.u(0.5f), b.v(0.9f)}, {b.u(0.1f + 0.2f * i), b.v(0.25f)}, b.w * 0.14f,
                   i % 2 ? s.colour : shade(s.colour, 0.85f));
    } else if (v == "starfish" || v == "star")
        star(p, b, x);
    else if (v == "ball") {
        p.disc(b.u(0.5f), b.v(0.5f), b.s() * 0.45f, s.colour);
        p.rect(b.u(0.05f), b.v(0.44f), b.u(0.95f), b.v(0.56f), kWhite);
    } else if (v == "bucket") {
        p.polygon({{b.u(0.15f), b.v(0.3f)},
                   {b.u(0.85f), b.v(0.3f)},
                   {b.u(0.75f), b.v(0.95f)},
                   {b.u(0.25f), b.v(0.95f)}},
                  s.colour);
        p.ellipseRing(b.u(0.5f), b.v(0.3f), b.w * 0.3f, b.h * 0.25f, 3, shade(s.colour, 0.6f));
    } else if (v == "fish")
        fish(p, b, x);
    else if (v == "chick") {
        p.disc(b.u(0.5f), b.v(0.62f), b.s() * 0.32f, s.colour);
        p.disc(b.u(0.5f), b.v(0.3f), b.s() * 0.2f, s.colour);
        p.polygon({{b.u(0.62f), b.v(0.3f)}, {b.u(0.78f), b.v(0.34f)}, {b.u(0.62f), b.v(0.38f)}},
                  {1, 0.55f, 0.1f, 1});
        p.disc(b.u(0.55f), b.v(0.27f), b.s() * 0.03f, kInk);
    } else if (v == "apple" || v == "pumpkin")
        fruit(p, b, x);
    else if (v == "egg")
        p.blob(b.u(0.5f), b.v(0.55f), b.w * 0.32f, b.h * 0.42f, s.colour, 2);
    else if (v == "carrot") {
        p.polygon({{b.u(0.3f), b.v(0.25f)}, {b.u(0.7f), b.v(0.25f)}, {b.u(0.5f), b.v(0.98f)}},
                  s.colour);
        p.polygon({{b.u(0.4f), b.v(0.25f)}, {b.u(0.5f), b.v(0.02f)}, {b.u(0.6f), b.v(0.25f)}},
                  kGreen);
    } else if (v == "snowflake")
        flake(p, b, x);
    else if (v == "mitten")
        garmentShape(p, b, "mitten", s.colour);
    else if (v == "hat")
        garmentShape(p, b, "woolcap", s.colour);
    else if (v == "gift") {
        p.rect(b.u(0.12f), b.v(0.3f), b.u(0.88f), b.v(0.95f), s.colour);
        p.rect(b.u(0.44f), b.v(0.3f), b.u(0.56f), b.v(0.95f), {1, 0.85f, 0.2f, 1});
        p.ellipseRing(b.u(0.4f), b.v(0.22f), b.w * 0.1f, b.h * 0.08f, 3, {1, 0.85f, 0.2f, 1});
        p.ellipseRing(b.u(0.6f), b.v(0.22f), b.w * 0.1f, b.h * 0.08f, 3, {1, 0.85f, 0.2f, 1});
    } else
        ellipse(p, b, x);
}

// Glyph symbols on buttons, cards and bubbles; a symbol naming a look draws that look.
void symbolIn(Painter& p, const Box& b, const Style& s, Rgba ink) {
    const std::string& sym = s.symbol;
    // Lets the looks call this without asking first whether the style has a symbol.
    if (sym.empty()) return;
    // The glyphs below are laid out around this centre in units of r, so they keep their
    // proportions in a wide box. Stroke width is at least 2 to stay visible on small buttons.
    float cx = b.u(0.5f), cy = b.v(0.5f), r = b.s() * 0.45f, w = std::max(2.0f, b.s() * 0.12f);
    if (sym == "play") {
        p.polygon(
            {{cx - r * 0.5f, cy - r * 0.7f}, {cx + r * 0.75f, cy}, {cx - r * 0.5f, cy + r * 0.7f}},
            ink);
    } else if (sym == "close") {
        p.line({cx - r * 0.6f, cy - r * 0.6f}, {cx + r * 0.6f, cy + r * 0.6f}, w, ink);
        p.line({cx + r * 0.6f, cy - r * 0.6f}, {cx - r * 0.6f, cy + r * 0.6f}, w, ink);
    } else if (sym == "back") {
        p.polygon({{cx - r * 0.8f, cy},
                   {cx, cy - r * 0.7f},
                   {cx, cy - r * 0.3f},
                   {cx + r * 0.8f, cy - r * 0.3f},
                   {cx + r * 0.8f, cy + r * 0.3f},
                   {cx, cy + r * 0.3f},
                   {cx, cy + r * 0.7f}},
                  ink);
    } else if (sym == "home") {
        p.polygon({{cx - r * 0.8f, cy}, {cx, cy - r * 0.8f}, {cx + r * 0.8f, cy}}, ink);
        p.rect(cx - r * 0.55f, cy, cx + r * 0.55f, cy + r * 0.75f, ink);
    } else if (sym == "menu") {
        for (int i = -1; i <= 1; ++i)
            p.roundRect(cx - r * 0.7f, cy + i * r * 0.5f - w / 2, cx + r * 0.7f,
                        cy + i * r * 0.5f + w / 2, w / 2, ink);
    } else if (sym == "gear") {
        p.star(cx, cy, r * 0.9f, r * 0.65f, 8, ink);
        // Paints the hole in the style's colour, which is also the face colour of a button, so it
        // looks cut through.
        p.disc(cx, cy, r * 0.3f, shade(s.colour, 1.0f));
    } else if (sym == "share") {
        p.line({cx - r * 0.6f, cy}, {cx + r * 0.5f, cy - r * 0.55f}, w * 0.6f, ink);
        p.line({cx - r * 0.6f, cy}, {cx + r * 0.5f, cy + r * 0.55f}, w * 0.6f, ink);
        for (Pt q : {Pt{cx - r * 0.6f, cy}, Pt{cx + r * 0.5f, cy - r * 0.55f},
                     Pt{cx + r * 0.5f, cy + r * 0.55f}})
            p.disc(q.x, q.y, r * 0.22f, ink);
    } else if (sym == "sound-on" || sym == "sound-off") {
        p.polygon({{cx - r * 0.8f, cy - r * 0.3f},
                   {cx - r * 0.4f, cy - r * 0.3f},
                   {cx + r * 0.1f, cy - r * 0.75f},
                   {cx + r * 0.1f, cy + r * 0.75f},
                   {cx - r * 0.4f, cy + r * 0.3f},
                   {cx - r * 0.8f, cy + r * 0.3f}},
                  ink);
        if (sym == "sound-on") {
            Canvas& c = p.canvas();
            for (float k : {0.45f, 0.75f})
                c.fill(cx, cy - r, cx + r, cy + r, ink, [=](float x, float y) {
                    // Each sound wave is a ring around the mouth of the speaker, at 0.45 r and
                    // 0.75 r. The second term cuts away what lies left of cx + 0.25 r, so only
                    // arcs on the right remain.
                    return std::max(
                        std::abs(sdCircle({x, y}, {cx + r * 0.1f, cy}, r * k)) - w * 0.3f,
                        cx + r * 0.25f - x);
                });
        } else {
            p.line({cx + r * 0.35f, cy - r * 0.35f}, {cx + r * 0.85f, cy + r * 0.35f}, w * 0.6f,
                   ink);
            p.line({cx + r * 0.85f, cy - r * 0.35f}, {cx + r * 0.35f, cy + r * 0.35f}, w * 0.6f,
                   ink);
        }
    } else if (sym == "voice-on" || sym == "voice-off") {
        p.roundRect(cx - r * 0.3f, cy - r * 0.8f, cx + r * 0.3f, cy + r * 0.2f, r * 0.3f, ink);
        p.line({cx, cy + r * 0.35f}, {cx, cy + r * 0.8f}, w * 0.6f, ink);
        p.line({cx - r * 0.4f, cy + r * 0.8f}, {cx + r * 0.4f, cy + r * 0.8f}, w * 0.6f, ink);
        if (sym == "voice-off")
            p.line({cx - r * 0.8f, cy - r * 0.8f}, {cx + r * 0.8f, cy + r * 0.8f}, w * 0.6f,
                   {0.9f, 0.2f, 0.2f, 1});
    } else if (sym == "puzzle") {
        p.rect(cx - r * 0.6f, cy - r * 0.4f, cx + r * 0.6f, cy + r * 0.7f, ink);
        p.disc(cx, cy - r * 0.5f, r * 0.28f, ink);
        p.disc(cx + r * 0.7f, cy + r * 0.15f, r * 0.25f, ink);
    } else if (isLook(sym == "swim" ? "waves" : sym == "shirt" ? "garment" : sym)) {
        Style inner = s;
        // Clearing the symbol stops a look that draws symbols itself from calling back here
        // without end. Removing the asset keeps keys meant for the outer picture, such as anchorx
        // or box, from shifting the small one.
        inner.symbol.clear();
        inner.asset = nullptr;
        inner.variant = sym == "shirt" ? "shirt" : "";
        if (sym == "bubble")
            inner.colour = {0.75f, 0.95f, 1, 1};
        else if (sym == "chair" || sym == "swim")
            inner.colour = {0.3f, 0.6f, 0.95f, 1};
        else
            inner.colour = ink.r > 0.9f && ink.g > 0.9f ? kWhite : s.colour;
        drawNamed(p, b, sym == "swim" ? "waves" : sym == "shirt" ? "garment" : sym, inner);
    } else if (s.text) {
        s.text(b, sym, ink);
    }
}

// Looks cut from the outdoor pictures.
bool rectFrom(const Asset* a, const char* key, float out[4], std::string& error) {
    std::vector<double> v = a ? a->numbers(key) : std::vector<double>{};
    // Refuses rectangles that are empty or turned round as well as missing ones, so callers may
    // divide by the width and height. A missing asset gives the same message, and out is filled
    // only on success.
    if (v.size() != 4 || v[2] <= v[0] || v[3] <= v[1]) {
        error = std::string("needs ") + key + "=x0,y0,x1,y1";
        return false;
    }
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<float>(v[i]);
    return true;
}

// Covers the whole canvas and ignores the box. Pixels are set directly and not blended, so earlier
// content is replaced. Each missing key is found before the first pixel is written, so a failed
// call leaves the canvas as it was.
bool pictureLook(Painter& p, const Box&, const std::string& look, const Style& s,
                 std::string& error) {
    const Asset* a = s.asset;
    std::string pic = a ? a->get("picture") : "";
    if (!isPicture(pic)) {
        error = "needs picture=nature|beach|farm|snow";
        return false;
    }
    Canvas& c = p.canvas();
    if (look == "picture") {
        // Rows count downward while picture coordinates count upward, hence the 1 minus. Both are
        // sampled at pixel centres.
        for (int y = 0; y < c.height(); ++y)
            for (int x = 0; x < c.width(); ++x)
                c.at(x, y) =
                    pictureColour(pic, (x + 0.5f) / c.width(), 1 - (y + 0.5f) / c.height());
        return true;
    }
    float fr[4];
    if (!rectFrom(a, "frame", fr, error)) return false;
    // Converts a design point to a fraction of the frame, the area that the whole picture fills.
    // With frame=100,50,900,650 the point 500,350 becomes 0.5,0.5. Tiles and pieces made with the
    // same frame therefore fit together.
    auto colourAt = [&](float dx, float dy) {
        return pictureColour(pic, (dx - fr[0]) / (fr[2] - fr[0]), (dy - fr[1]) / (fr[3] - fr[1]));
    };
    if (look == "tile") {
        float r[4];
        if (!rectFrom(a, "rect", r, error)) return false;
        bool grey = a->get("grey") == "1";
        for (int y = 0; y < c.height(); ++y)
            for (int x = 0; x < c.width(); ++x) {
                // One pixel stands for one design unit, counted from the upper left corner of
                // rect. The size of the canvas, not the rectangle's other corner, decides how far
                // the tile reaches.
                Rgba col = colourAt(r[0] + x + 0.5f, r[3] - y - 0.5f);
                c.at(x, y) = grey ? greyOf(col) : col;
            }
        return true;
    }
    // look == "piece": centred on `at`, opaque over `cell` only.
    float cell[4];
    if (!rectFrom(a, "cell", cell, error)) return false;
    std::vector<double> at = a->numbers("at");
    if (at.size() != 2) {
        error = "needs at=x,y";
        return false;
    }
    std::string style = a->get("style", "colour");
    bool icon = style == "icon";
    // Places the canvas around the point at: with x at 300 and a canvas 80 wide, the left side is
    // 260. Top is the larger y value because design points count upward.
    float left = static_cast<float>(at[0]) - c.width() / 2.0f,
          top = static_cast<float>(at[1]) + c.height() / 2.0f;
    const float edge = icon ? 2.0f : 3.0f;
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x) {
            float dx, dy;
            // An icon stretches the cell over the whole canvas. The other styles keep one pixel
            // per design unit, so the piece matches its place in the picture.
            if (icon) {
                dx = cell[0] + (x + 0.5f) / c.width() * (cell[2] - cell[0]);
                dy = cell[3] - (y + 0.5f) / c.height() * (cell[3] - cell[1]);
            } else {
                dx = left + x + 0.5f;
                dy = top - y - 0.5f;
            }
            // The distance to the nearest side of the cell, negative outside it. One number serves
            // both to skip pixels outside and to find the border.
            float inside = std::min({dx - cell[0], cell[2] - dx, dy - cell[1], cell[3] - dy});
            if (!icon && inside < 0) continue;
            // The distance is in design units, so an icon's border is converted from pixels. A
            // cell 160 wide on a canvas of 40 has 4 units to a pixel, so the limit is 8 units,
            // which is 2 pixels on the canvas.
            bool border = inside < edge * (icon ? (cell[2] - cell[0]) / c.width() : 1);
            Rgba col;
            // The outline style shows an empty slot, a translucent grey with a pale edge, and does
            // not read the picture. Any other style name is drawn in colour with a brown edge.
            if (style == "outline")
                col = border ? Rgba{1, 1, 1, 0.9f} : Rgba{0.2f, 0.2f, 0.25f, 0.75f};
            else
                col = border ? Rgba{0.25f, 0.2f, 0.15f, 1} : colourAt(dx, dy);
            c.at(x, y) = col;
        }
    return true;
}

bool holeLook(Painter& p, const Box& b, const Style& s, std::string& error) {
    std::vector<double> h = s.asset ? s.asset->numbers("hole") : std::vector<double>{};
    if (h.size() != 4) {
        error = "needs hole=x,y,rx,ry (design points of a full-screen image)";
        return false;
    }
    ground(p, b, s);
    Canvas& c = p.canvas();
    // The hole is given in points of a 1024 by 768 screen and scaled to the canvas. On a canvas of
    // 2048 by 1536 both factors are 2, and a y of 100 becomes row 1336, because design points
    // count from the bottom.
    float kx = c.width() / 1024.0f, ky = c.height() / 768.0f;
    Pt centre{static_cast<float>(h[0]) * kx, c.height() - static_cast<float>(h[1]) * ky};
    float rx = static_cast<float>(h[2]) * kx, ry = static_cast<float>(h[3]) * ky;
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x) {
            float d = sdEllipse({x + 0.5f, y + 0.5f}, centre, rx, ry);
            float keep = std::clamp(d + 0.5f, 0.0f, 1.0f);
            // Lowers the alpha of the finished ground: 0 inside the ellipse, 1 outside and 0.5 on
            // its edge. Painting a transparent colour over it would not take anything away, so the
            // ground must be drawn first and then cut.
            c.at(x, y).a *= keep;
        }
    return true;
}

bool orbitLook(Painter& p, const Box& b, const Style& s, std::string& error) {
    std::vector<double> at = s.asset ? s.asset->numbers("at") : std::vector<double>{};
    std::vector<Point> path = s.asset ? parsePath(s.asset->get("path")) : std::vector<Point>{};
    // A closed curve needs at least three points, so a shorter path is reported together with a
    // missing centre.
    if (at.size() != 2 || path.size() < 3) {
        error = "needs at=x,y and path=x/y,x/y,...";
        return false;
    }
    std::vector<Point> curve = closedSpline(path, 12);
    // Puts the design point at in the middle of the box, with one pixel to a unit and y turned
    // over. The drawn track then lies on the real path when the picture is placed at that point.
    auto toPx = [&](Point q) {
        return Pt{b.u(0.5f) + static_cast<float>(q.x - at[0]),
                  b.v(0.5f) - static_cast<float>(q.y - at[1])};
    };
    // Stepping by two draws every other piece of the curve, which makes a dashed line. The
    // remainder leads the last piece back to the first point.
    for (size_t i = 0; i < curve.size(); i += 2)
        p.line(toPx(curve[i]), toPx(curve[(i + 1) % curve.size()]), 3, withAlpha(s.colour, 0.85f));
    return true;
}

const std::map<std::string, Look, std::less<>>& table() {
    // Built once, on first use, and only read afterwards. C++ guards the setup of a local static,
    // so drawing jobs on several threads can share it. A new look has to be entered here to be
    // found by name. The looks that need extra keys and can fail are left out, because Look has no
    // way to return an error.
    static const std::map<std::string, Look, std::less<>> looks = {
        {"sky", sky},
        {"ground", ground},
        {"scene", scene},
        {"stars", stars},
        {"fill", fill},
        {"ellipse", ellipse},
        {"disc", disc},
        {"softdot", softdot},
        {"roundrect", roundrect},
        {"panel", panel},
        {"frame", frame},
        {"card", card},
        {"button", button},
        {"ring", ring},
        {"star", star},
        {"flake", flake},
        {"leaf", leaf},
        {"drop", drop},
        {"cloud", cloud},
        {"stormcloud", stormcloud},
        {"bolt", bolt},
        {"arrow", arrow},
        {"tree", tree},
        {"crown", crown},
        {"trunk", trunk},
        {"stem", stem},
        {"flower", flower},
        {"bud", bud},
        {"fruit", fruit},
        {"hand", hand},
        {"mound", mound},
        {"roots", roots},
        {"can", can},
        {"basket", basket},
        {"season", season},
        {"sun", sun},
        {"rays", rays},
        {"earth", earth},
        {"moon", moon},
        {"mountain", mountain},
        {"rainbow", rainbow},
        {"stone", stone},
        {"waves", waves},
        {"river", river},
        {"sea", sea},
        {"pond", pond},
        {"body", body},
        {"garment", garment},
        {"skyline", skyline},
        {"fountain", fountain},
        {"jet", jet},
        {"duck", duck},
        {"boat", boat},
        {"bench", bench},
        {"chair", chair},
        {"frog", frog},
        {"bridge", bridge},
        {"bird", bird},
        {"grass", grass},
        {"umbrella", umbrella},
        {"snowcap", snowcap},
        {"bush", bush},
        {"ice", ice},
        {"plant", plant},
        {"fish", fish},
        {"ripple", ripple},
        {"parasol", parasol},
        {"melon", melon},
        {"glass", glass},
        {"tub", tub},
        {"table", table},
        {"palmtrunk", palmtrunk},
        {"fence", fence},
        {"bale", bale},
        {"wheel", wheel},
        {"scarecrow", scarecrow},
        {"crop", crop},
        {"house", house},
        {"kennel", kennel},
        {"slide", slide},
        {"snowball", snowball},
        {"snowman", snowman},
        {"birdhouse", birdhouse},
        {"seeds", seeds},
        {"box", box},
        {"bubble", bubble},
        {"wand", wand},
        {"leafboard", leafboard},
        {"cart", cart},
        {"blank", blank},
        {"item", item},
    };
    return looks;
}

// Draws nothing for a name that is not in the table and reports nothing, so callers that need an
// answer must ask isLook first or use drawLook.
void drawNamed(Painter& p, const Box& b, const std::string& look, const Style& s) {
    auto it = table().find(look);
    if (it != table().end()) it->second(p, b, s);
}

}  // namespace

// True for the names in the table and for the five that drawLook handles separately. A further
// special look has to be added both here and there, or one of them will reject what the other
// accepts.
bool isLook(const std::string& look) {
    return table().count(look) || look == "tile" || look == "piece" || look == "picture" ||
           look == "hole" || look == "orbit";
}

// Returns false with a reason in error when the name is unknown or the row lacks a key the look
// needs. These checks come before any painting, so the canvas is unchanged after a failure. On
// success error is left alone, and callers should go by the return value.
bool drawLook(Painter& p, Box box, const std::string& look, const Style& style,
              std::string& error) {
    if (look == "tile" || look == "piece" || look == "picture")
        return pictureLook(p, box, look, style, error);
    if (look == "hole") return holeLook(p, box, style, error);
    if (look == "orbit") return orbitLook(p, box, style, error);
    auto it = table().find(look);
    if (it == table().end()) {
        error = "unknown look \"" + look + "\"";
        return false;
    }
    it->second(p, box, style);
    return true;
}

}  // namespace assetkit
