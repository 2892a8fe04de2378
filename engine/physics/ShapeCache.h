// The shape cache: collision shapes drawn in an editor and saved as a property list, read once
// and kept by body name for the rest of the run, then added to Box2D bodies as fixtures.
//
//   ShapeCache::instance().addShapesWithFile("earthRound.plist");
//   b2Body* orbit = world.CreateBody(&def);
//   ShapeCache::instance().addFixturesToBody(orbit, "Ph1_season_orbit");   // false: no walls
//
// The file is a dictionary:
//   "metadata"  {"format": 1, "ptm_ratio": points per metre of the file}
//   "bodies"    {name: {"anchorpoint": "{x,y}", "fixtures": [fixture, ...]}}
// and each fixture holds "density", "friction", "restitution", "filter_categoryBits",
// "filter_maskBits", "filter_groupIndex", "isSensor" and "fixture_type": "POLYGON" with
// "polygons" (arrays of "{x,y}" strings, one polygon fixture each) or "CIRCLE" with "circle"
// {"radius", "position"}. Lengths are divided by ptm_ratio when fixtures are made.
//
// A file that is missing, is not such a dictionary, has another format or a ptm_ratio that is
// not above 0 adds no body and gives one log line naming it and the reason. Inside a good file,
// a body or polygon that Box2D cannot take (fewer than 3 or more than 8 distinct points, no
// area, a point string that does not parse, a circle without a radius) is left out with one
// log line; the rest of the body is kept.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/base/Math.h"

class b2Body;

namespace engine {

class PlistValue;

class ShapeCache {
  public:
    static constexpr const char* kLogTag = "shapes";

    /// One fixture as read: its material, filter and shapes, in metres.
    struct Fixture {
        enum class Type { Polygon, Circle };
        Type type = Type::Polygon;
        float density = 0, friction = 0, restitution = 0;
        int categoryBits = 1, maskBits = 0xFFFF, groupIndex = 0;
        bool isSensor = false;
        std::vector<std::vector<Vec2>> polygons;  ///< Polygon: each one a fixture
        Vec2 center;                              ///< Circle
        float radius = 0;                         ///< Circle
    };
    struct Body {
        Vec2 anchorPoint{0.5f, 0.5f};
        std::vector<Fixture> fixtures;
    };

    static ShapeCache& instance();
    /// Forgets every body (tests; a run keeps them).
    static void reset();

    /// Reads `plist` (an asset name) once; later calls for the same file do nothing. False
    /// when the file is unusable (logged).
    bool addShapesWithFile(const std::string& plist);
    /// The same for a file already read: `root` is its plist, `plist` the name it is logged
    /// and remembered by.
    bool addShapes(const PlistValue& root, const std::string& plist);
    /// Adds the fixtures of body `name` to `body`; false (and nothing added) when the cache
    /// has no such body.
    bool addFixturesToBody(b2Body* body, const std::string& name) const;
    /// The body's anchor point in its sprite, as fractions; (0.5, 0.5) when unknown.
    Vec2 anchorPointForShape(const std::string& name) const;
    bool hasBody(const std::string& name) const { return bodies_.count(name) != 0; }
    const Body* body(const std::string& name) const;

  private:
    std::map<std::string, Body> bodies_;
    std::set<std::string> filesRead_;
};

/// Parses a point string "{x,y}" (blanks allowed); false when it is not one.
bool parsePointString(const std::string& text, Vec2& out);

}  // namespace engine
