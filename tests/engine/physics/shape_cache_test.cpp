// The shape cache on small shape files: bodies by name, fixtures with their material and
// filter, polygons and circles in metres, and files or shapes that cannot be used.
#include "engine/physics/ShapeCache.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/data/FileUtils.h"
#include "support/TempFolder.h"

namespace {

using namespace engine;

// Wraps the XML of one or more bodies in a whole shape file. The default metadata is the usable
// kind, format 1 and 32 points a metre; a test passes its own to spoil just that part.
std::string fixture(const std::string& body, const std::string& metadata =
                                                 "<key>format</key><integer>1</integer>"
                                                 "<key>ptm_ratio</key><real>32</real>") {
    return "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>metadata</key><dict>" +
           metadata + "</dict><key>bodies</key><dict>" + body + "</dict></dict></plist>";
}

// One body with two fixture entries. The first holds three polygons that share its material and
// filter: a good triangle, three points on one line, and one with a letter for a coordinate. The
// second is a circle whose position has spaces inside the braces, which the parser must accept.
const std::string kWall =
    "<key>wall</key><dict><key>anchorpoint</key><string>{0.25,0.75}</string>"
    "<key>fixtures</key><array><dict>"
    "<key>density</key><real>2</real><key>friction</key><real>0.5</real>"
    "<key>restitution</key><real>0.25</real><key>filter_categoryBits</key><integer>2</integer>"
    "<key>filter_maskBits</key><integer>5</integer><key>filter_groupIndex</key>"
    "<integer>-1</integer><key>isSensor</key><true/><key>fixture_type</key>"
    "<string>POLYGON</string><key>polygons</key><array>"
    "<array><string>{0,0}</string><string>{64,0}</string><string>{64,32}</string></array>"
    "<array><string>{0,0}</string><string>{10,10}</string><string>{20,20}</string></array>"
    "<array><string>{0,0}</string><string>{1,x}</string><string>{3,3}</string></array>"
    "</array></dict>"
    "<dict><key>fixture_type</key><string>CIRCLE</string><key>circle</key><dict>"
    "<key>radius</key><real>16</real><key>position</key><string>{ 32 , -32 }</string></dict>"
    "</dict></array></dict>";

// The shape cache and the file utilities are shared by the whole process, so both are reset before
// and after each test: no body or search path passes from one test to the next.
class ShapeCacheTest : public ::testing::Test {
  protected:
    ShapeCacheTest() {
        ShapeCache::reset();
        FileUtils::reset();
        FileUtils::instance().addSearchPath(folder.path());
    }
    ~ShapeCacheTest() override {
        ShapeCache::reset();
        FileUtils::reset();
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // cache opens it. Writing the same name again replaces the old text.
    void write(const std::string& name, const std::string& text) {
        std::ofstream(folder / name) << text;
    }
    // A member, so it exists before the constructor body adds its path and outlives the destructor
    // body that drops it.
    testing_support::TempFolder folder;
};

TEST_F(ShapeCacheTest, ABodyIsKeptByNameWithItsFixturesInMetres) {
    write("walls.plist", fixture(kWall));
    ASSERT_TRUE(ShapeCache::instance().addShapesWithFile("walls.plist"));
    const ShapeCache::Body* wall = ShapeCache::instance().body("wall");
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(ShapeCache::instance().anchorPointForShape("wall"), Vec2(0.25f, 0.75f));

    b2World world({0, -10});
    // The default definition makes a static body, which is enough here as no mass is looked at.
    b2BodyDef def;
    b2Body* body = world.CreateBody(&def);
    ASSERT_TRUE(ShapeCache::instance().addFixturesToBody(body, "wall"));
    int polygons = 0, circles = 0;
    // Told apart by type, not by position, as Box2D puts each new fixture at the front of the
    // list.
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
        if (f->GetType() == b2Shape::e_polygon) {
            ++polygons;
            const auto* shape = static_cast<const b2PolygonShape*>(f->GetShape());
            EXPECT_EQ(shape->m_count, 3);
            EXPECT_FLOAT_EQ(f->GetDensity(), 2);
            EXPECT_FLOAT_EQ(f->GetFriction(), 0.5f);
            EXPECT_FLOAT_EQ(f->GetRestitution(), 0.25f);
            EXPECT_EQ(f->GetFilterData().categoryBits, 2);
            EXPECT_EQ(f->GetFilterData().maskBits, 5);
            EXPECT_EQ(f->GetFilterData().groupIndex, -1);
            EXPECT_TRUE(f->IsSensor());
            // Box2D widens this box by the polygon's thin skin, so the sides are compared with a
            // margin of 0.05.
            b2AABB box;
            shape->ComputeAABB(&box, b2Transform({0, 0}, b2Rot(0)), 0);
            EXPECT_NEAR(box.upperBound.x, 2, 0.05);  // 64 points at 32 a metre
            EXPECT_NEAR(box.upperBound.y, 1, 0.05);
        } else {
            ++circles;
            const auto* shape = static_cast<const b2CircleShape*>(f->GetShape());
            // Radius and position are divided by the same ratio: 16 / 32 = 0.5 and (32, -32) / 32
            // = (1, -1), with y keeping its sign.
            EXPECT_FLOAT_EQ(shape->m_radius, 0.5f);
            EXPECT_FLOAT_EQ(shape->m_p.x, 1);
            EXPECT_FLOAT_EQ(shape->m_p.y, -1);
        }
    }
    // The collinear polygon and the one with a bad point are left out.
    EXPECT_EQ(polygons, 1);
    EXPECT_EQ(circles, 1);
    // An unknown name is reported by the result and is no error for the body.
    EXPECT_FALSE(ShapeCache::instance().addFixturesToBody(body, "missing"));
}

TEST_F(ShapeCacheTest, UnusableFilesAddNoBody) {
    struct Case {
        const char* name;
        std::string text;
    };
    // Wherever a case includes kWall, the body itself is usable, so the refusal can come only from
    // what surrounds it. A ratio of zero has to be refused because coordinates are divided by it.
    const Case cases[] = {
        {"not a plist", "this is not xml"},
        {"format 2", fixture(kWall,
                             "<key>format</key><integer>2</integer><key>ptm_ratio</key>"
                             "<real>32</real>")},
        {"no ratio", fixture(kWall, "<key>format</key><integer>1</integer>")},
        {"zero ratio", fixture(kWall,
                               "<key>format</key><integer>1</integer><key>ptm_ratio</key>"
                               "<real>0</real>")},
        {"no metadata", "<plist><dict><key>bodies</key><dict>" + kWall + "</dict></dict></plist>"},
        {"no bodies",
         "<plist><dict><key>metadata</key><dict><key>format</key><integer>1"
         "</integer><key>ptm_ratio</key><real>32</real></dict></dict></plist>"},
    };
    for (const Case& c : cases) {
        // Needed for each case: the cache remembers files it has read, and all cases share one
        // file name.
        ShapeCache::reset();
        write("bad.plist", c.text);
        EXPECT_FALSE(ShapeCache::instance().addShapesWithFile("bad.plist")) << c.name;
        EXPECT_FALSE(ShapeCache::instance().hasBody("wall")) << c.name;
    }
    ShapeCache::reset();
    EXPECT_FALSE(ShapeCache::instance().addShapesWithFile("missing.plist"));
}

// Shapes Box2D would assert on (and so end the game) when put on a moving body are left out
// when read; the body keeps its good fixture.
TEST_F(ShapeCacheTest, ShapesBox2DCannotHoldAreLeftOut) {
    // A triangle of (0,0), (1,0), (1,1) in metres. It comes first in each body and is the one
    // fixture that must survive.
    const std::string good =
        "<dict><key>density</key><real>1</real><key>fixture_type</key><string>POLYGON</string>"
        "<key>polygons</key><array><array><string>{0,0}</string><string>{32,0}</string>"
        "<string>{32,32}</string></array></array></dict>";
    // Numbers are passed as text so that a case can write them just as they would stand in a file,
    // such as 1e38.
    auto polygon = [](const std::string& density, const std::string& points) {
        return "<dict><key>density</key><real>" + density +
               "</real><key>fixture_type</key><string>POLYGON</string><key>polygons</key>"
               "<array><array>" +
               points + "</array></array></dict>";
    };
    auto circle = [](const std::string& radius, const std::string& at) {
        return "<dict><key>density</key><real>1</real><key>fixture_type</key><string>CIRCLE"
               "</string><key>circle</key><dict><key>radius</key><real>" +
               radius + "</real><key>position</key><string>" + at + "</string></dict></dict>";
    };
    // Each fixture can be read as numbers but breaks float arithmetic. The circle of radius 1e31
    // is about 3e29 m, and its square is past the float limit of 3.4e38. The small circle lies
    // 93750 m out, where a radius of 0.00003 m vanishes beside the squared distance when inertia
    // is summed.
    struct Case {
        const char* name;
        std::string fixture;
    } cases[] = {
        {"a point past float range of the others",
         polygon("1", "<string>{5,0}</string><string>{0,0}</string><string>{1e30,1e30}</string>")},
        {"a density that overflows the mass", polygon("1e38",
                                                      "<string>{0,0}</string>"
                                                      "<string>{32,0}</string>"
                                                      "<string>{32,32}</string>")},
        {"a circle that overflows the mass", circle("1e31", "{0,0}")},
        {"a small circle far from the origin", circle("0.001", "{3000000,0}")},
        {"a small polygon far from the origin",
         polygon("1",
                 "<string>{3000000,0}</string><string>{3000000.5,0}</string>"
                 "<string>{3000000.5,0.5}</string>")},
    };
    for (const Case& c : cases) {
        ShapeCache::reset();
        write("odd.plist", fixture("<key>odd</key><dict><key>fixtures</key><array>" + good +
                                   c.fixture + "</array></dict>"));
        // The file as a whole still loads: a bad fixture costs only itself.
        ASSERT_TRUE(ShapeCache::instance().addShapesWithFile("odd.plist")) << c.name;
        ASSERT_NE(ShapeCache::instance().body("odd"), nullptr) << c.name;
        EXPECT_EQ(ShapeCache::instance().body("odd")->fixtures.size(), 1u) << c.name;
        b2World world({0, -10});
        b2BodyDef def;
        // Box2D works out mass and inertia from the fixtures only for a dynamic body; a static one
        // would never reach the sums these shapes upset.
        def.type = b2_dynamicBody;
        b2Body* body = world.CreateBody(&def);
        EXPECT_TRUE(ShapeCache::instance().addFixturesToBody(body, "odd")) << c.name;
        // The good triangle alone gives a positive inertia. The comparison also fails on NaN, so
        // it catches a sum spoiled by a bad shape.
        EXPECT_GT(body->GetInertia(), 0) << c.name;
    }
}

TEST_F(ShapeCacheTest, AFileIsReadOnceAndItsBodiesStayForTheRun) {
    write("walls.plist", fixture(kWall));
    ASSERT_TRUE(ShapeCache::instance().addShapesWithFile("walls.plist"));
    // With the file gone, the second load can succeed only from what the cache remembers.
    std::filesystem::remove(folder / "walls.plist");
    EXPECT_TRUE(ShapeCache::instance().addShapesWithFile("walls.plist"));
    EXPECT_TRUE(ShapeCache::instance().hasBody("wall"));
}

TEST(PointString, ParsesBracedPairsOnly) {
    Vec2 p;
    EXPECT_TRUE(parsePointString("{1.5,-2}", p));
    EXPECT_EQ(p, Vec2(1.5f, -2));
    // Each string breaks one rule: two numbers, a comma between them, both braces, and nothing
    // after the closing one.
    for (const char* bad : {"", "{1}", "1,2", "{1,2", "{1,2}x", "{a,b}", "{1;2}"})
        EXPECT_FALSE(parsePointString(bad, p)) << bad;
}

}  // namespace
