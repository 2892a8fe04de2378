// Golden pictures of small scenes: what sprites, layers, bars, shapes and render targets put on
// the screen. Expected pictures are written as characters (one per pixel) next to each case.
#include <gtest/gtest.h>

#include <functional>

#include "engine/input/LayerColor.h"
#include "engine/media/DrawNode.h"
#include "engine/media/ProgressTimer.h"
#include "engine/media/RenderTexture.h"
#include "engine/media/Sprite.h"
#include "engine/render/software/SoftwareRenderer.h"
#include "support/Harness.h"
#include "support/Pictures.h"

using namespace engine;
using testing_support::Harness;
using testing_support::Palette;
using testing_support::pictureFromRows;
using testing_support::picturesMatch;
using testing_support::textureFromRows;

namespace {

// Upper-case letters are full colours and the lower-case ones hold 128 where those hold 255, which
// is what half opacity over black gives. '.' is opaque black and '_' is transparent black, so a
// cleared target and a black pixel stay distinct.
const Palette kPalette = {
    {'.', {0, 0, 0, 255}},     {'R', {255, 0, 0, 255}},   {'G', {0, 255, 0, 255}},
    {'B', {0, 0, 255, 255}},   {'Y', {255, 255, 0, 255}}, {'W', {255, 255, 255, 255}},
    {'r', {128, 0, 0, 255}},   {'g', {0, 128, 0, 255}},   {'b', {0, 0, 128, 255}},
    {'y', {128, 128, 0, 255}}, {'_', {0, 0, 0, 0}},
};

// A different colour in each corner makes a flip, a turn or a crop give a picture of its own.
Ptr<Texture> quadrants() {
    return textureFromRows({"RRGG", "RRGG", "BBYY", "BBYY"}, kPalette);
}
Ptr<Texture> solid(char c, int w, int h) {
    return textureFromRows(std::vector<std::string>(static_cast<size_t>(h), std::string(w, c)),
                           kPalette);
}

// Draws the tree under root into a new renderer of w by h pixels. The visit has to fall between
// beginFrame and endFrame, and the picture is read after endFrame.
Image drawRoot(Node& root, int w, int h) {
    SoftwareRenderer r(w, h);
    r.beginFrame();
    root.visit(r, VisitState{});
    r.endFrame();
    return r.capture();
}

// build receives an empty root and adds nodes to it. The rows of expected run from the top of the
// screen down, while node positions count up from the bottom left.
struct PictureCase {
    const char* name;
    std::function<void(Node& root)> build;
    std::vector<std::string> expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// PictureCase. A failing case is then reported by name instead of as raw bytes.
void PrintTo(const PictureCase& c, std::ostream* os) {
    *os << c.name;
}

class SpritePicture : public ::testing::TestWithParam<PictureCase> {};

TEST_P(SpritePicture, Matches) {
    // Declared before the nodes, so it outlives them: locals are destroyed in reverse order.
    Harness h;
    const PictureCase& k = GetParam();
    auto root = Node::create();
    k.build(*root);
    // The expected rows also set the canvas size: four strings of eight characters mean a canvas 8
    // wide and 4 high. Rows added to a case therefore move the node in its picture, as y is
    // counted from the bottom.
    const Image expected = pictureFromRows(k.expected, kPalette);
    EXPECT_TRUE(picturesMatch(drawRoot(*root, expected.width, expected.height), expected,
                              std::string("sprite_") + k.name, kPalette));
}

// The returned pointer is borrowed. The local Ptr ends with this function, so from then on the
// parent's hold on its child is what callers rely on.
Sprite* addQuadrants(Node& root, Vec2 at) {
    auto s = Sprite::createWithTexture(quadrants());
    s->setPosition(at);
    root.addChild(s);
    return s.get();
}

const PictureCase kSpriteCases[] = {
    {"centred_on_its_position",
     [](Node& r) {
         // With the default anchor in the middle, a 4x4 sprite at (4, 4) covers 2 to 6 on both
         // axes, which leaves a border of two pixels in an 8x8 picture.
         addQuadrants(r, {4, 4});
     },
     {"........", "........", "..RRGG..", "..RRGG..", "..BBYY..", "..BBYY..", "........",
      "........"}},
    {"anchor_bottom_left",
     [](Node& r) {
         // With the anchor in its corner the sprite covers 1 to 5 on both axes. Counted from the
         // top of eight rows, that is rows 3 to 6.
         addQuadrants(r, {1, 1})->setAnchorPoint({0, 0});
     },
     {"........", "........", "........", ".RRGG...", ".RRGG...", ".BBYY...", ".BBYY...",
      "........"}},
    {"inside_a_moved_parent",
     [](Node& r) {
         auto parent = Node::create();
         parent->setPosition(2, 1);
         r.addChild(parent);
         // Positions add up: 2 + 1 puts the left edge at column 3, and 1 + 1 puts the bottom edge
         // two rows above the bottom of the picture.
         addQuadrants(*parent, {1, 1})->setAnchorPoint({0, 0});
     },
     {"........", "........", "...RRGG.", "...RRGG.", "...BBYY.", "...BBYY.", "........",
      "........"}},
    {"flipped_x",
     [](Node& r) {
         addQuadrants(r, {4, 4})->setFlippedX(true);
     },
     {"........", "........", "..GGRR..", "..GGRR..", "..YYBB..", "..YYBB..", "........",
      "........"}},
    {"flipped_y",
     [](Node& r) {
         addQuadrants(r, {4, 4})->setFlippedY(true);
     },
     {"........", "........", "..BBYY..", "..BBYY..", "..RRGG..", "..RRGG..", "........",
      "........"}},
    {"flipped_both",
     [](Node& r) {
         Sprite* s = addQuadrants(r, {4, 4});
         // Both flips together equal a half turn: yellow moves from the bottom right to the top
         // left.
         s->setFlippedX(true);
         s->setFlippedY(true);
     },
     {"........", "........", "..YYBB..", "..YYBB..", "..GGRR..", "..GGRR..", "........",
      "........"}},
    {"rotated_90_clockwise",
     [](Node& r) {
         // Positive angles turn clockwise, so blue goes from the bottom left to the top left. The
         // turn is about the anchor, here the centre, and the covered square stays the same.
         addQuadrants(r, {4, 4})->setRotation(90);
     },
     {"........", "........", "..BBRR..", "..BBRR..", "..YYGG..", "..YYGG..", "........",
      "........"}},
    {"scaled_twice",
     [](Node& r) {
         Sprite* s = addQuadrants(r, {0, 0});
         // Scaling grows away from the anchor. From the bottom-left corner at the origin, 4x4
         // becomes 8x8 and fills the picture exactly.
         s->setAnchorPoint({0, 0});
         s->setScale(2);
     },
     {"RRRRGGGG", "RRRRGGGG", "RRRRGGGG", "RRRRGGGG", "BBBBYYYY", "BBBBYYYY", "BBBBYYYY",
      "BBBBYYYY"}},
    {"half_opacity",
     [](Node& r) {
         // Over black, 255 * 128 / 255 = 128, the value of the lower-case letters.
         addQuadrants(r, {2, 2})->setOpacity(128);
     },
     {"rrgg", "rrgg", "bbyy", "bbyy"}},
    {"tinted_cyan",
     [](Node& r) {
         // The tint multiplies each channel. Red times (0, 255, 255) is black, green and blue
         // stay, and yellow loses its red and turns green.
         addQuadrants(r, {2, 2})->setColor({0, 255, 255});
     },
     {"..GG", "..GG", "BBGG", "BBGG"}},
    {"parent_opacity_cascades_when_asked",
     [](Node& r) {
         auto parent = Node::create();
         parent->setOpacity(128);
         // The child has full opacity of its own, so the 128 seen in the picture can come only
         // from the parent through this switch. The next case leaves the switch out and expects
         // full colours.
         parent->setCascadeOpacityEnabled(true);
         r.addChild(parent);
         addQuadrants(*parent, {2, 2});
     },
     {"rrgg", "rrgg", "bbyy", "bbyy"}},
    {"parent_opacity_does_not_cascade_by_default",
     [](Node& r) {
         auto parent = Node::create();
         parent->setOpacity(128);
         r.addChild(parent);
         addQuadrants(*parent, {2, 2});
     },
     {"RRGG", "RRGG", "BBYY", "BBYY"}},
    {"hidden_parent_hides_its_subtree",
     [](Node& r) {
         auto parent = Node::create();
         parent->setVisible(false);
         r.addChild(parent);
         addQuadrants(*parent, {2, 2});
     },
     {"....", "....", "....", "...."}},
    {"rectangle_of_the_texture",
     [](Node& r) {
         // The sprite takes the size of the rectangle, 2x4, so centred on (1, 2) it fills the two
         // left columns from bottom to top.
         auto s = Sprite::createWithTexture(quadrants(), Rect(2, 0, 2, 4));  // right half
         s->setPosition(1, 2);
         r.addChild(s);
     },
     {"GG..", "GG..", "YY..", "YY.."}},
    {"rotated_atlas_region_shows_upright",
     [](Node& r) {
         // "RRGG" over "BBYY", stored turned clockwise as atlas packers do.
         auto stored = textureFromRows({"BR", "BR", "YG", "YG"}, kPalette);
         // The rectangle gives the upright size, 4x2, although the stored region is 2 wide and 4
         // high; the last argument says that it is turned. The first stored row, "BR", is the left
         // column of the upright picture read from the bottom up.
         auto s = Sprite::createWithTexture(stored, Rect(0, 0, 4, 2), true);
         s->setPosition(2, 2);
         r.addChild(s);
     },
     {"....", "RRGG", "BBYY", "...."}},
    {"rectangle_without_texture_is_a_solid_box",
     [](Node& r) {
         auto s = Sprite::create();
         s->setTextureRect(Rect(0, 0, 2, 2));
         s->setColor({255, 0, 0});
         s->setPosition(2, 2);
         r.addChild(s);
     },
     {"....", ".RR.", ".RR.", "...."}},
    {"layer_colour_with_alpha",
     [](Node& r) {
         auto layer = LayerColor::create({0, 0, 255, 128}, 4, 2);
         // A layer is placed by its bottom-left corner, not by its centre as a sprite is: 4x2 at
         // (2, 1) covers columns 2 to 5 and the two middle rows.
         layer->setPosition(2, 1);
         r.addChild(layer);
     },
     {"........", "..bbbb..", "..bbbb..", "........"}},
    {"draw_node_shapes",
     [](Node& r) {
         auto d = DrawNode::create();
         d->drawSolidRect({1, 1}, {3, 5}, Color4F(1, 0, 0, 1));
         // x = 4.5 is the middle of column 4, so the line falls in one column. Going from y = 1 to
         // y = 4 it lights four pixels, the end pixel included.
         d->drawLine({4.5f, 1}, {4.5f, 4}, Color4F(1, 1, 1, 1));
         r.addChild(d);
     },
     {"......", ".RR.W.", ".RR.W.", ".RR.W.", ".RR.W.", "......"}},
    {"draw_node_dot_and_ring",
     [](Node& r) {
         auto d = DrawNode::create();
         // A pixel counts by its centre. The corner pixels of the 4x4 square around (4, 4) lie 1.5
         // off on both axes, about 2.12 away and outside radius 2, while those 0.5 and 1.5 off are
         // about 1.58 away and inside.
         d->drawDot({4, 4}, 2, Color4F(1, 0, 0, 1));
         // Radius 3.5 around 4 reaches 0.5 and 7.5, the centres of the outermost pixels, so the
         // ring touches the border of the picture without being cut.
         d->drawCircle({4, 4}, 3.5f, 0, 32, false, Color4F(1, 1, 1, 1));
         r.addChild(d);
     },
     {"..WWWW..", ".W....W.", "W..RR..W", "W.RRRR.W", "W.RRRR.W", "W..RR..W", ".W....W.",
      "..WWWW.."}},
};

// The case name becomes part of the test name, where GoogleTest takes only letters, digits and
// underscores, and two cases may not share one.
INSTANTIATE_TEST_SUITE_P(Scenes, SpritePicture, ::testing::ValuesIn(kSpriteCases),
                         [](const auto& p) { return std::string(p.param.name); });

// Which of two overlapping sprites ends on top: local z orders siblings, global z beats it.
struct OrderCase {
    const char* name;
    int redLocal, greenLocal;
    float redGlobal, greenGlobal;
    char overlap;
};

void PrintTo(const OrderCase& c, std::ostream* os) {
    *os << c.name;
}

class DrawOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(DrawOrder, DecidesTheOverlap) {
    Harness h;
    const OrderCase& k = GetParam();
    auto root = Node::create();
    auto red = Sprite::createWithTexture(solid('R', 4, 4));
    auto green = Sprite::createWithTexture(solid('G', 4, 4));
    // Red covers columns 1 to 4 and green 3 to 6, so they share columns 3 and 4. Those two take
    // the letter of the case.
    red->setPosition(3, 2);
    green->setPosition(5, 2);
    red->setGlobalZOrder(k.redGlobal);
    green->setGlobalZOrder(k.greenGlobal);
    // Red is always added first, so green wins a tie in both orders; a case that expects 'R' shows
    // that a z value changed the result.
    root->addChild(red, k.redLocal);
    root->addChild(green, k.greenLocal);
    const std::string row = std::string(".RR") + k.overlap + k.overlap + "GG.";
    const Image expected = pictureFromRows({row, row, row, row}, kPalette);
    EXPECT_TRUE(
        picturesMatch(drawRoot(*root, 8, 4), expected, std::string("order_") + k.name, kPalette));
}

// The numbers are red local, green local, red global, green global. In "global_z_beats_local_z"
// green's local 5 loses to red's global 1. With both globals at 3, the locals 2 and 1 decide
// again.
INSTANTIATE_TEST_SUITE_P(Orders, DrawOrder,
                         ::testing::Values(OrderCase{"later_sibling_on_top", 0, 0, 0, 0, 'G'},
                                           OrderCase{"higher_local_z_on_top", 1, 0, 0, 0, 'R'},
                                           OrderCase{"negative_local_z_below", 0, -1, 0, 0, 'R'},
                                           OrderCase{"higher_global_z_on_top", 0, 0, 1, 0, 'R'},
                                           OrderCase{"global_z_beats_local_z", 0, 5, 1, 0, 'R'},
                                           OrderCase{"same_global_z_keeps_tree_order", 2, 1, 3, 3,
                                                     'R'}),
                         [](const auto& p) { return std::string(p.param.name); });

// The pixel collision test's recipe: one sprite with red and alpha writable, the other with
// green and alpha, into a cleared target; both bytes are set only where the two overlap.
TEST(RenderTargetPicture, RedThenGreenChannelMasksMarkTheOverlap) {
    Harness h;
    const Image expected = pictureFromRows({"_RRYYGG_", "_RRYYGG_"}, kPalette);
    // The masks can sit on the sprites or on the target, and both ways must give the same picture.
    for (bool perSprite : {false, true}) {
        auto a = Sprite::createWithTexture(solid('W', 4, 2));
        auto b = Sprite::createWithTexture(solid('W', 4, 2));
        a->setPosition(3, 1);
        b->setPosition(5, 1);
        auto rt = RenderTexture::create(8, 2);
        rt->beginWithClear({0, 0, 0, 0});
        if (perSprite) {
            // Drawing white through this mask sets red and alpha to 255 and leaves green and blue
            // as they were. In the shared columns the second sprite then adds green, (255, 255, 0,
            // 255), which is 'Y'.
            a->setColorMask({true, false, false, true});
            b->setColorMask({false, true, false, true});
            rt->render(a);
            rt->render(b);
        } else {
            // The target's mask applies to the renders that follow it, so it has to change between
            // the two sprites.
            rt->setColorMask({true, false, false, true});
            rt->render(a);
            rt->setColorMask({false, true, false, true});
            rt->render(b);
            rt->setColorMask({});
        }
        // Read before end(), while the target is still the one being drawn to.
        const std::vector<uint8_t> px = rt->readPixels(0, 0, 8, 2);
        rt->end();
        EXPECT_TRUE(picturesMatch(Image{8, 2, px}, expected,
                                  perSprite ? "masks_per_sprite" : "masks_on_target", kPalette));
    }
}

struct BarCase {
    const char* name;
    // Both are fractions per axis, with y counted from the bottom. midpoint is the point that
    // stays put as the bar grows, and a rate of 1 lets that axis shrink with the percentage while
    // 0 keeps it at full size.
    Vec2 midpoint, rate;
    float percentage;
    std::vector<std::string> expected;
};

void PrintTo(const BarCase& c, std::ostream* os) {
    *os << c.name;
}

class BarPicture : public ::testing::TestWithParam<BarCase> {};

TEST_P(BarPicture, ShowsThePartTheSettingsAskFor) {
    Harness h;
    const BarCase& k = GetParam();
    auto root = Node::create();
    // Four bands of two columns show which part of the picture is left, not just how much.
    auto bar = ProgressTimer::create(Sprite::createWithTexture(
        textureFromRows({"RRGGBBYY", "RRGGBBYY", "RRGGBBYY", "RRGGBBYY"}, kPalette)));
    bar->setMidpoint(k.midpoint);
    bar->setBarChangeRate(k.rate);
    bar->setPercentage(k.percentage);
    bar->setPosition(4, 2);
    root->addChild(bar);
    const Image expected = pictureFromRows(k.expected, kPalette);
    EXPECT_TRUE(
        picturesMatch(drawRoot(*root, 8, 4), expected, std::string("bar_") + k.name, kPalette));
}

// At 50 percent and rate (1, 0) the visible part is 4 of 8 columns: 0 to 3 from the left, 4 to 7
// from the right, 2 to 5 from the middle. Rate (0, 1) keeps the full width and shows 2 of 4 rows.
INSTANTIATE_TEST_SUITE_P(
    Bars, BarPicture,
    ::testing::Values(
        BarCase{"half_from_the_left",
                {0, 1},
                {1, 0},
                50,
                {"RRGG....", "RRGG....", "RRGG....", "RRGG...."}},
        BarCase{"half_from_the_right",
                {1, 0},
                {1, 0},
                50,
                {"....BBYY", "....BBYY", "....BBYY", "....BBYY"}},
        BarCase{"half_from_the_middle",
                {0.5f, 0.5f},
                {1, 0},
                50,
                {"..GGBB..", "..GGBB..", "..GGBB..", "..GGBB.."}},
        BarCase{"half_from_the_bottom",
                {0, 0},
                {0, 1},
                50,
                {"........", "........", "RRGGBBYY", "RRGGBBYY"}},
        BarCase{"empty", {0, 1}, {1, 0}, 0, {"........", "........", "........", "........"}},
        BarCase{"full", {0, 1}, {1, 0}, 100, {"RRGGBBYY", "RRGGBBYY", "RRGGBBYY", "RRGGBBYY"}}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
