// The manifest format, and the geometry its rows promise: outdoor pictures whose tiles and
// pieces join, and orbit walls that keep a dragged Earth on its path.
#include <cmath>

#include "tests/tools/assets/KitFixture.h"
#include "tools/assets/Shapes.h"

namespace {

using assetkit::Manifest;

// Each case is a whole manifest text and a fragment its message must contain. Only the first
// reported error is compared, so a parser check that fires earlier on the same text would break
// the case.
TEST(AssetManifest, RejectsMalformedRows) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"a.png\timage\tsize=2x2\n", "header"},
        {"name\tkind\nx.png\tpicture\tsize=2x2\n", "unknown kind \"picture\""},
        {"name\tkind\nx.png\timage\tlook=fill\n", "needs size=WxH"},
        {"name\tkind\nx.png\timage\tsize=2by2\n", "needs size=WxH"},
        {"name\tkind\nx.png\timage\tsize=2x2; min=big\n", "min of x.png"},
        {"name\tkind\nx.png\timage\tsize=2x2; look\n", "key=value"},
        {"name\tkind\nx.png\timage\tsize=2x2\nx.png\timage\tsize=4x4\n", "duplicate name x.png"},
        {"name\tkind\nb.json\tskeleton\tsize=10x10\n", "animations="},
        {"name\tkind\nz.mp3\tsound\tlength=-1\n", "positive number"},
        {"name\tkind\nonly-a-name\n", "expected 2 to 5"},
    };
    for (const Case& c : cases) {
        Manifest m;
        std::vector<std::string> errors;
        EXPECT_FALSE(m.parse(c.text, "test.tsv", errors)) << c.text;
        // Must stop here when nothing was reported, because the next lines read errors[0].
        ASSERT_FALSE(errors.empty()) << c.text;
        EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
        // With start position 0, rfind can match only at index 0, so this is a prefix test.
        EXPECT_EQ(errors[0].rfind("test.tsv:", 0), 0u) << "errors name the file and line";
    }
}

// The sound's name has a space before ".mp3" that the lookup must still match. List items are
// trimmed at their ends, so "a, b ,c" gives a, b and c, while the inner spaces of "R_Hand - Copy"
// survive. The leading comment row must not be taken for the header.
TEST(AssetManifest, KeepsNamesExactlyAndReadsParams) {
    Manifest m;
    std::vector<std::string> errors;
    ASSERT_TRUE(m.parse(
        "# comment\nname\tkind\tparams\ttext\tnotes\n"
        "MATCH THE IMAGES AS PER THE SEASONS .mp3\tsound\tlength=3.47; voice=text\tMatch!\tnote\n"
        "R.json\tskeleton\tsize=10x20; animations=a, b ,c; slots=R_Hand - "
        "Copy,cloth_5/5_cloth_pent\n",
        "t", errors));
    const assetkit::Asset* s = m.find("MATCH THE IMAGES AS PER THE SEASONS .mp3");
    ASSERT_NE(s, nullptr);
    EXPECT_DOUBLE_EQ(s->number("length", 0), 3.47);
    EXPECT_EQ(s->text, "Match!");
    const assetkit::Asset* r = m.find("R.json");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->list("animations"), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(r->list("slots"),
              (std::vector<std::string>{"R_Hand - Copy", "cloth_5/5_cloth_pent"}));
    EXPECT_EQ(r->size("size")->h, 20);
}

TEST(AssetManifest, RealManifestLoads) {
    assetkit::Manifest m;
    std::vector<std::string> errors;
    // Not an ASSERT, so that the loop below still runs after a failed load and reports each error
    // by itself.
    EXPECT_TRUE(m.load(FLORIMO_MANIFEST, errors));
    for (const std::string& e : errors)
        ADD_FAILURE() << e;
    // A sound's voice is either the word "text", which needs no lookup, or the name of a text
    // asset whose text is not empty.
    for (const assetkit::Asset* a : m.ofKind("sound"))
        if (a->has("voice") && a->get("voice") != "text") {
            const assetkit::Asset* key = m.find(a->get("voice"));
            // The null test comes first, so an unknown name fails the expectation instead of being
            // dereferenced.
            EXPECT_TRUE(key && key->kind == "text" && !key->text.empty())
                << a->name << " speaks a missing key";
        }
}

struct Rect {
    double x0, y0, x1, y1;
};

// Reads four numbers in the order x0, y0, x1, y1. A wrong count fails the test but does not stop
// it; the resize then pads with zeros so the indexing stays in range.
Rect rectOf(const assetkit::Asset& a, const char* key) {
    std::vector<double> v = a.numbers(key);
    EXPECT_EQ(v.size(), 4u) << a.name << " " << key;
    v.resize(4);
    return {v[0], v[1], v[2], v[3]};
}

TEST(AssetManifest, ColouringTilesCoverTheirPicture) {
    // Every point of each picture's frame lies in some tile, and each tile is centred where
    // the colouring scene puts it.
    const std::pair<int, std::pair<double, double>> positions[] = {
        {1, {172, 608}}, {2, {222, 425}}, {3, {172, 202}}, {4, {512, 651}}, {5, {512, 425}},
        {6, {512, 202}}, {7, {853, 608}}, {8, {803, 425}}, {9, {855, 247}}};
    for (int scene = 1; scene <= 4; ++scene)
        for (const char* stem : {"Black-And-White-Parts", "Color-Parts"}) {
            std::vector<Rect> tiles;
            Rect frame{};
            for (const auto& [t, pos] : positions) {
                std::string name = stem + std::to_string(t) + "Of" + std::to_string(scene) + ".jpg";
                const assetkit::Asset* a = kit_test::realManifest().find(name);
                ASSERT_NE(a, nullptr) << name;
                Rect r = rectOf(*a, "rect");
                frame = rectOf(*a, "frame");
                // The midpoint may be off by up to one unit, which leaves room for rectangles
                // whose middle falls between whole coordinates: edges 0 and 343 give 171.5,
                // accepted for 172.
                EXPECT_NEAR((r.x0 + r.x1) / 2, pos.first, 1.0) << name;
                EXPECT_NEAR((r.y0 + r.y1) / 2, pos.second, 1.0) << name;
                // The picture must be exactly as large as its rectangle, one pixel per unit, or
                // neighbouring tiles would not meet when placed.
                EXPECT_EQ(a->size("size")->w, r.x1 - r.x0) << name;
                EXPECT_EQ(a->size("size")->h, r.y1 - r.y0) << name;
                tiles.push_back(r);
            }
            // Samples the frame every 4 units, starting half a unit in. With whole-number edges no
            // sample falls on a border between two tiles, where the strict comparisons below would
            // count it as in neither.
            for (double x = frame.x0 + 0.5; x < frame.x1; x += 4)
                for (double y = frame.y0 + 0.5; y < frame.y1; y += 4) {
                    bool covered = false;
                    for (const Rect& r : tiles)
                        covered |= x > r.x0 && x < r.x1 && y > r.y0 && y < r.y1;
                    // ASSERT ends the test at the first uncovered point, so one hole does not
                    // print a failure for each sample in it.
                    ASSERT_TRUE(covered)
                        << stem << scene << " leaves (" << x << ", " << y << ") uncovered";
                }
        }
}

TEST(AssetManifest, PuzzlePiecesJoinOnTheirOutlines) {
    // The cells of each cut tile the frame exactly, and each piece picture, centred on its
    // outline position, contains its cell.
    for (int scene = 1; scene <= 4; ++scene)
        for (int cut : {4, 6, 9}) {
            double area = 0;
            Rect frame{};
            std::vector<Rect> cells;
            for (int k = 1; k <= cut; ++k) {
                // The nine-piece names spell this word in lower case, and lookup needs the exact
                // name, as in "Panel Activtiy_color9Part_1Of1.png".
                std::string colour = cut == 9 ? "color" : "Color";
                std::string name = "Panel Activtiy_" + colour + std::to_string(cut) + "Part_" +
                                   std::to_string(k) + "Of" + std::to_string(scene) + ".png";
                const assetkit::Asset* a = kit_test::realManifest().find(name);
                ASSERT_NE(a, nullptr) << name;
                Rect cell = rectOf(*a, "cell");
                frame = rectOf(*a, "frame");
                std::vector<double> at = a->numbers("at");
                ASSERT_EQ(at.size(), 2u);
                auto size = a->size("size");
                // Dividing by 2.0 keeps the half pixel of odd sizes: a width of 101 reaches 50.5
                // to each side, where integer division would give 50.
                EXPECT_LE(at[0] - size->w / 2.0, cell.x0) << name;
                EXPECT_GE(at[0] + size->w / 2.0, cell.x1) << name;
                EXPECT_LE(at[1] - size->h / 2.0, cell.y0) << name;
                EXPECT_GE(at[1] + size->h / 2.0, cell.y1) << name;
                // Strict comparisons let cells share an edge: x ranges 0 to 100 and 100 to 200 do
                // not overlap, since 100 < 100 is false.
                for (const Rect& other : cells)
                    EXPECT_FALSE(cell.x0 < other.x1 && other.x0 < cell.x1 && cell.y0 < other.y1 &&
                                 other.y0 < cell.y1)
                        << name << " overlaps another cell";
                cells.push_back(cell);
                area += (cell.x1 - cell.x0) * (cell.y1 - cell.y0);
            }
            EXPECT_DOUBLE_EQ(area, (frame.x1 - frame.x0) * (frame.y1 - frame.y0))
                << "cut " << cut << " of " << scene;
        }
}

TEST(AssetManifest, OrbitWallsAreConvexAndHugThePath) {
    const assetkit::Asset* a = kit_test::realManifest().find("earthRound.plist");
    ASSERT_NE(a, nullptr);
    std::vector<assetkit::Point> path = assetkit::parsePath(a->get("path"));
    std::vector<double> at = a->numbers("at");
    double channel = a->number("channel", 0), wall = a->number("wall", 0);
    assetkit::WallPolygons walls = assetkit::orbitWalls(path, {at[0], at[1]}, channel, wall);
    std::vector<assetkit::Point> curve = assetkit::closedSpline(path, 16);
    // Without this an empty result would pass, as the loop would check nothing.
    ASSERT_FALSE(walls.polygons.empty());
    for (const auto& quad : walls.polygons) {
        ASSERT_EQ(quad.size(), 4u);
        for (size_t i = 0; i < 4; ++i) {
            const auto &p = quad[i], &q = quad[(i + 1) % 4], &r = quad[(i + 2) % 4];
            // Cross product of two successive edges, positive for a left turn with y up. Points
            // (0,0), (1,0), (1,1) give 1 * 1 - 0 * 0 = 1; the reverse order gives -1. Four left
            // turns make a quad convex.
            double cross = (q.x - p.x) * (r.y - q.y) - (q.y - p.y) * (r.x - q.x);
            EXPECT_GT(cross, 0) << "every wall piece is convex and counter-clockwise";
            double dist = 1e9;
            // Wall points are relative to the "at" position, so it is added back before comparing
            // with the path.
            for (const auto& c : curve)
                dist = std::min(dist, std::hypot(p.x + at[0] - c.x, p.y + at[1] - c.y));
            // The distance is to the nearest sampled curve point, and the bounds leave slack round
            // the nominal band. A channel of 50 and a wall of 20 would allow distances between 40
            // and 77.
            EXPECT_GT(dist, channel * 0.8) << "a wall point intrudes into the Earth's channel";
            EXPECT_LT(dist, (channel + wall) * 1.1);
        }
    }
}

}  // namespace
