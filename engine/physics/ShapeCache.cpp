/*
 * Reads collision shapes from plists, keeps them by body name in metres, and later builds Box2D
 * fixtures from them. addShapesWithFile loads a file and passes it to addShapes, which checks the
 * header, then converts and tests each fixture, leaving out with a warning the shapes that would
 * trip Box2D's asserts. addFixturesToBody relies on those tests and repeats none of them. All
 * callers of instance share one cache, which remembers the files already taken in until reset
 * destroys it.
 */
#include "engine/physics/ShapeCache.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "engine/base/Log.h"
#include "engine/data/Plist.h"

namespace engine {

namespace {

// The one holder that both instance and reset work on; it is empty until instance is first called
// and again after a reset.
std::unique_ptr<ShapeCache>& slot() {
    static std::unique_ptr<ShapeCache> cache;
    return cache;
}

// Reads one number and the blanks around it, leaving `p` at the next character for the caller to
// check. strtod also accepts words such as "inf" and "nan", which the isfinite test turns away.
bool parseNumber(const char*& p, float& out) {
    while (*p == ' ' || *p == '\t')
        ++p;
    char* end = nullptr;
    const double v = std::strtod(p, &end);
    if (end == p || !std::isfinite(v)) return false;
    out = static_cast<float>(v);
    p = end;
    while (*p == ' ' || *p == '\t')
        ++p;
    return true;
}

/// The convex hull Box2D builds from `points` (its b2PolygonShape::Set, gift wrapping with the
/// same tie rule), counter-clockwise; Box2D asserts when it has fewer than 3 points.
std::vector<Vec2> box2dHull(const std::vector<Vec2>& ps) {
    // The walk starts at the rightmost point, the lower one on a tie, which is certain to be a
    // corner. `ps` must not be empty.
    size_t i0 = 0;
    for (size_t i = 1; i < ps.size(); ++i)
        if (ps[i].x > ps[i0].x || (ps[i].x == ps[i0].x && ps[i].y < ps[i0].y)) i0 = i;
    std::vector<Vec2> hull;
    size_t ih = i0;
    // A hull visits each point at most once; the bound also ends the walk on values where
    // the cross products lose all precision.
    while (hull.size() <= ps.size()) {
        hull.push_back(ps[ih]);
        size_t ie = 0;
        for (size_t j = 1; j < ps.size(); ++j) {
            // An edge from a point to itself has no direction, so the candidate moves on to the
            // next point before any cross product is taken.
            if (ie == ih) {
                ie = j;
                continue;
            }
            const Vec2 r = ps[ie] - ps[ih], v = ps[j] - ps[ih];
            const float c = r.x * v.y - r.y * v.x;
            // A negative cross product puts j to the right of the edge so far, so j replaces its
            // end; when the scan is over no point lies to the right, and the hull runs
            // counter-clockwise. Points (0,0), (1,0), (0,1) start at (1,0), where the candidate
            // (0,0) gives way to (0,1) with c = -1, and come out as (1,0), (0,1), (0,0).
            if (c < 0.0f) ie = j;
            // Of points in line the farthest wins, so points in the middle of an edge drop out,
            // and a set that is all in line ends with two corners.
            if (c == 0.0f && v.x * v.x + v.y * v.y > r.x * r.x + r.y * r.y) ie = j;
        }
        ih = ie;
        if (ie == i0) return hull;
    }
    // The walk never came back to its start. The empty hull makes polygonInMetres answer "no
    // area".
    return {};
}

/// Twice the signed area of the polygon.
float doubleArea(const std::vector<Vec2>& points) {
    // The sum is positive for counter-clockwise points and negative for clockwise ones; a unit
    // square gives 2 or -2. The modulo closes the last edge, and an empty list gives 0.
    float area = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        const Vec2& a = points[i];
        const Vec2& b = points[(i + 1) % points.size()];
        area += a.x * b.y - b.x * a.y;
    }
    return area;
}

/// Farther out than this (metres) Box2D's float arithmetic no longer holds a shape together.
constexpr float kMaxPointMetres = 1e5f;

/// A shape smaller than this share of its distance from the body's origin has a moment of
/// inertia that Box2D's float arithmetic rounds away (it asserts the body's is above 0).
constexpr float kMinSizeForDistance = 1e-3f;
/// Beyond this (kg per square metre) a body's mass and inertia overflow floats.
constexpr float kMaxDensity = 1e6f;

/// The polygon in metres without repeated points, or a reason it cannot be a Box2D polygon.
const char* polygonInMetres(const PlistValue::Array& strings, float ptm, std::vector<Vec2>& out) {
    // On success the result is nullptr and `out` holds the points in file order, not the hull.
    // After a failure `out` may be partly filled and is not to be used.
    out.clear();
    for (const PlistValue& s : strings) {
        Vec2 p;
        if (!parsePointString(s.asString(), p)) return "a point that does not parse";
        p = {p.x / ptm, p.y / ptm};
        // Written as a negated "within range" so that NaN, which fails every comparison, is
        // refused too.
        if (!(std::fabs(p.x) <= kMaxPointMetres && std::fabs(p.y) <= kMaxPointMetres))
            return "a point too far out";
        bool repeated = false;
        // Box2D welds points closer than half its slop; such a point adds nothing.
        for (const Vec2& q : out)
            repeated = repeated || (p - q).length() < 0.5f * b2_linearSlop;
        if (!repeated) out.push_back(p);
    }
    // Counting comes after the repeats are gone: four points of which two coincide count as 3.
    if (out.size() < 3) return "fewer than 3 distinct points";
    // addFixturesToBody copies the points into an array of b2_maxPolygonVertices, so this limit
    // also keeps that copy in bounds.
    if (out.size() > static_cast<size_t>(b2_maxPolygonVertices)) return "more than 8 points";
    // Box2D makes the shape from the points' hull and asserts when that has no area.
    const std::vector<Vec2> hull = box2dHull(out);
    const float area = std::fabs(doubleArea(hull)) / 2;
    if (hull.size() < 3 || area < b2_linearSlop * b2_linearSlop / 2) return "no area";
    float farthest = 0;
    for (const Vec2& q : hull)
        farthest = std::max(farthest, q.length());
    // The square root of the area serves as the shape's size. A square of side 0.05 m with its far
    // corner 100 m out fails, as 0.05 is below 0.1; at 40 m it passes against 0.04.
    if (std::sqrt(area) < farthest * kMinSizeForDistance)
        return "too small for its distance from the body's origin";
    return nullptr;
}

}  // namespace

// Accepts "{x,y}" with blanks around the braces and numbers, so " { 12 , -3.5 } " gives (12,
// -3.5). Anything after the closing brace fails the whole text. `out` is written only on success,
// so a caller's default survives a bad string.
bool parsePointString(const std::string& text, Vec2& out) {
    const char* p = text.c_str();
    while (*p == ' ' || *p == '\t')
        ++p;
    if (*p++ != '{') return false;
    float x = 0, y = 0;
    if (!parseNumber(p, x) || *p++ != ',') return false;
    if (!parseNumber(p, y) || *p++ != '}') return false;
    while (*p == ' ' || *p == '\t')
        ++p;
    if (*p != '\0') return false;
    out = {x, y};
    return true;
}

ShapeCache& ShapeCache::instance() {
    auto& cache = slot();
    if (!cache) cache = std::make_unique<ShapeCache>();
    return *cache;
}

// Destroys the cache, so references from instance and pointers from body must not be used
// afterwards. The next instance call starts empty, and files are read again.
void ShapeCache::reset() {
    slot().reset();
}

bool ShapeCache::addShapesWithFile(const std::string& plist) {
    // Tested before loading, so a file already taken in costs no second read. A file that fails to
    // load is not recorded, and a later call tries it again.
    if (filesRead_.count(plist)) return true;
    PlistResult read = loadPlist(plist);
    if (!read.ok()) {
        logWarning(kLogTag, "%s: not read (%s); its bodies have no shapes", plist.c_str(),
                   read.error.c_str());
        return false;
    }
    return addShapes(read.value, plist);
}

bool ShapeCache::addShapes(const PlistValue& root, const std::string& plist) {
    if (filesRead_.count(plist)) return true;
    const PlistValue& meta = root.getDict("metadata");
    if (!root.isDict() || !meta.isDict()) {
        logWarning(kLogTag, "%s: no \"metadata\" dictionary; its bodies have no shapes",
                   plist.c_str());
        return false;
    }
    if (meta.getInt("format", 0) != 1) {
        logWarning(kLogTag, "%s: format %d is not 1; its bodies have no shapes", plist.c_str(),
                   meta.getInt("format", 0));
        return false;
    }
    const float ptm = meta.getFloat("ptm_ratio", 0);
    // The first test catches zero, negatives, NaN and a missing key; the second catches infinity,
    // which would shrink all points to the origin.
    if (!(ptm > 0) || !std::isfinite(ptm)) {
        logWarning(kLogTag, "%s: \"ptm_ratio\" is not above 0; its bodies have no shapes",
                   plist.c_str());
        return false;
    }
    const PlistValue& bodies = root.getDict("bodies");
    if (!bodies.isDict()) {
        logWarning(kLogTag, "%s: no \"bodies\" dictionary; no shapes added", plist.c_str());
        return false;
    }
    // The header is good, so the file now counts as read. Faulty fixtures from here on are left
    // out one by one, and the result stays true even if none remain.
    filesRead_.insert(plist);
    for (const auto& [name, entry] : bodies.members()) {
        Body body;
        Vec2 anchor;
        // A missing or malformed anchor leaves the Body's default in place.
        if (parsePointString(entry.getString("anchorpoint"), anchor)) body.anchorPoint = anchor;
        for (const PlistValue& f : entry.getArray("fixtures")) {
            Fixture fixture;
            fixture.density = f.getFloat("density");
            if (!(std::fabs(fixture.density) <= kMaxDensity)) {
                logWarning(kLogTag, "%s: body %s: a density of %g, past %g, left out",
                           plist.c_str(), name.c_str(), double(fixture.density),
                           double(kMaxDensity));
                continue;
            }
            fixture.friction = f.getFloat("friction");
            fixture.restitution = f.getFloat("restitution");
            // Without filter keys a fixture is in category 1, collides with all 16 categories and
            // has no group, as in Box2D's own defaults.
            fixture.categoryBits = f.getInt("filter_categoryBits", 1);
            fixture.maskBits = f.getInt("filter_maskBits", 0xFFFF);
            fixture.groupIndex = f.getInt("filter_groupIndex", 0);
            fixture.isSensor = f.getBool("isSensor");
            const std::string type = f.getString("fixture_type");
            if (type == "CIRCLE") {
                fixture.type = Fixture::Type::Circle;
                const PlistValue& circle = f.getDict("circle");
                // Lengths in the file are in points: a radius of 16 with a ptm_ratio of 32 becomes
                // 0.5 m.
                fixture.radius = circle.getFloat("radius") / ptm;
                Vec2 at;
                if (!(fixture.radius > 0) || !parsePointString(circle.getString("position"), at)) {
                    logWarning(kLogTag,
                               "%s: body %s: a circle without a radius or position, left out",
                               plist.c_str(), name.c_str());
                    continue;
                }
                fixture.center = {at.x / ptm, at.y / ptm};
                const float distance = fixture.center.length();
                // The same limits as for polygons, with the radius as the size: 0.05 m at 100 m
                // from the origin is refused, because it is below 0.1.
                if (!(fixture.radius <= kMaxPointMetres && distance <= kMaxPointMetres) ||
                    fixture.radius < distance * kMinSizeForDistance) {
                    logWarning(kLogTag,
                               "%s: body %s: a circle too large, too far out or too small for "
                               "its distance from the body's origin, left out",
                               plist.c_str(), name.c_str());
                    continue;
                }
            } else if (type == "POLYGON") {
                size_t index = 0;
                for (const PlistValue& polygon : f.getArray("polygons")) {
                    std::vector<Vec2> points;
                    if (const char* why = polygonInMetres(polygon.items(), ptm, points))
                        logWarning(kLogTag, "%s: body %s: polygon %zu left out: %s", plist.c_str(),
                                   name.c_str(), index, why);
                    else
                        fixture.polygons.push_back(std::move(points));
                    // Rejected polygons are counted too, so the number in a warning is the
                    // polygon's place in the file, from 0.
                    ++index;
                }
                if (fixture.polygons.empty()) continue;
            } else {
                logWarning(kLogTag, "%s: body %s: fixture type \"%s\" unknown, left out",
                           plist.c_str(), name.c_str(), type.c_str());
                continue;
            }
            body.fixtures.push_back(std::move(fixture));
        }
        // A body name that is already present, for instance from another file, is replaced whole;
        // its fixtures are not merged.
        bodies_[name] = std::move(body);
    }
    return true;
}

// The pointer is borrowed from the cache and is null for an unknown name.
const ShapeCache::Body* ShapeCache::body(const std::string& name) const {
    auto it = bodies_.find(name);
    return it == bodies_.end() ? nullptr : &it->second;
}

// Returns false for a null target or an unknown name. A known body whose fixtures were all left
// out returns true and adds nothing. It must not run inside a world step, since Box2D refuses new
// fixtures while the world is locked.
bool ShapeCache::addFixturesToBody(b2Body* target, const std::string& name) const {
    const Body* found = body(name);
    if (!target || !found) return false;
    for (const Fixture& f : found->fixtures) {
        b2FixtureDef def;
        def.density = f.density;
        def.friction = f.friction;
        def.restitution = f.restitution;
        // Box2D's filter fields are 16 bits wide. A mask of -1 in the file becomes 0xFFFF, which
        // is every category.
        def.filter.categoryBits = static_cast<uint16>(f.categoryBits);
        def.filter.maskBits = static_cast<uint16>(f.maskBits);
        def.filter.groupIndex = static_cast<int16>(f.groupIndex);
        def.isSensor = f.isSensor;
        if (f.type == Fixture::Type::Circle) {
            b2CircleShape circle;
            circle.m_p.Set(f.center.x, f.center.y);
            circle.m_radius = f.radius;
            def.shape = &circle;
            // CreateFixture clones the shape, so the local `circle` may go out of scope
            // afterwards.
            target->CreateFixture(&def);
            continue;
        }
        // A Box2D fixture holds one shape, so an entry with three polygons makes three fixtures
        // with the same material and filter.
        for (const auto& polygon : f.polygons) {
            b2Vec2 points[b2_maxPolygonVertices];
            for (size_t i = 0; i < polygon.size(); ++i)
                points[i].Set(polygon[i].x, polygon[i].y);
            b2PolygonShape shape;
            // Set computes the hull again and asserts on degenerate input; polygonInMetres tested
            // these same points with the same algorithm.
            shape.Set(points, static_cast<int32>(polygon.size()));
            def.shape = &shape;
            target->CreateFixture(&def);
        }
    }
    return true;
}

// An unknown name gives the centre, (0.5, 0.5), so callers need no check of their own.
Vec2 ShapeCache::anchorPointForShape(const std::string& name) const {
    const Body* found = body(name);
    return found ? found->anchorPoint : Vec2{0.5f, 0.5f};
}

}  // namespace engine
