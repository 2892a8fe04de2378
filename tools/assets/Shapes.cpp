/*
 * Turns the text of a closed path into wall polygons and then into a physics shape file. The
 * parsed points are smoothed by the spline, pushed out to both sides as offset lines, and cut into
 * quads that the plist function writes as one body. Coordinates stay in the path's own space until
 * the quads are built, where `origin` is subtracted. Scaling to physics units is left to whoever
 * reads the file, through the stored ratio.
 */
#include "tools/assets/Shapes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "tools/assets/PlistWriter.h"

namespace assetkit {

// All or nothing: one bad item discards the points already read. Empty text counts as one item
// without a slash, so it gives an empty result too.
std::vector<Point> parsePath(const std::string& text) {
    std::vector<Point> out;
    size_t start = 0;
    // `<=` lets the loop see the empty item after a trailing comma, so "1/2," is rejected.
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        std::string item =
            text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        size_t slash = item.find('/');
        if (slash == std::string::npos) return {};
        char* end = nullptr;
        Point p;
        p.x = std::strtod(item.c_str(), &end);
        if (end != item.c_str() + slash) return {};
        p.y = std::strtod(item.c_str() + slash + 1, &end);
        // strtod on an empty rest stops where it began, which is also the item's end, so "3/"
        // needs the second test or it would pass as y = 0.
        if (end != item.c_str() + item.size() || slash + 1 == item.size()) return {};
        out.push_back(p);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return out;
}

// Each segment starts exactly on its own point (t = 0) and leaves out t = 1, which the next
// segment supplies. The result has pts.size() * perSegment points with no repeat at the closing
// seam; no points give no curve.
std::vector<Point> closedSpline(const std::vector<Point>& pts, int perSegment) {
    std::vector<Point> out;
    size_t n = pts.size();
    for (size_t i = 0; i < n; ++i) {
        const Point& p0 = pts[(i + n - 1) % n];
        const Point& p1 = pts[i];
        const Point& p2 = pts[(i + 1) % n];
        const Point& p3 = pts[(i + 2) % n];
        for (int k = 0; k < perSegment; ++k) {
            double t = k / static_cast<double>(perSegment), t2 = t * t, t3 = t2 * t;
            auto f = [&](double a, double b, double c, double d) {
                return 0.5 * (2 * b + (-a + c) * t + (2 * a - 5 * b + 4 * c - d) * t2 +
                              (-a + 3 * b - 3 * c + d) * t3);
            };
            out.push_back({f(p0.x, p1.x, p2.x, p3.x), f(p0.y, p1.y, p2.y, p3.y)});
        }
    }
    return out;
}

WallPolygons orbitWalls(const std::vector<Point>& path, Point origin, double channel, double wall) {
    // The walls follow the path the Earth is dragged along.
    // Drop repeated points: a zero-length step has no direction.
    std::vector<Point> pts;
    for (const Point& p : path)
        if (pts.empty() || std::hypot(p.x - pts.back().x, p.y - pts.back().y) > 1e-6)
            pts.push_back(p);
    // The spline closes the loop by itself, so a path that repeats its first point at the end
    // would give it a zero-length segment.
    if (pts.size() > 1 &&
        std::hypot(pts.front().x - pts.back().x, pts.front().y - pts.back().y) < 1e-6)
        pts.pop_back();
    std::vector<Point> curve = closedSpline(pts, 4);
    size_t n = curve.size();
    // Averaged normals at each sample, so neighbouring quads share their edges exactly.
    std::vector<Point> normal(n);
    // The direction comes from the two neighbours, turned a quarter to the left. If they coincide
    // there is no direction, and straight up stands in to avoid dividing by zero.
    for (size_t i = 0; i < n; ++i) {
        const Point& a = curve[(i + n - 1) % n];
        const Point& b = curve[(i + 1) % n];
        double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
        normal[i] = len > 0 ? Point{-dy / len, dx / len} : Point{0, 1};
    }
    // A dense copy of the path to measure distances against.
    std::vector<Point> dense = closedSpline(pts, 24);
    // Measures to the nearest sample, not to the line between samples, so the result can be
    // slightly more than the true distance.
    auto distanceToPath = [&](Point p) {
        double d = 1e18;
        for (const Point& c : dense)
            d = std::min(d, std::hypot(p.x - c.x, p.y - c.y));
        return d;
    };
    WallPolygons out;
    for (int side : {-1, 1}) {
        // The offset line, without the points that fold back into the channel where the path
        // turns tightly towards this side.
        std::vector<Point> line;
        for (size_t i = 0; i < n; ++i) {
            Point o{curve[i].x + normal[i].x * side * channel,
                    curve[i].y + normal[i].y * side * channel};
            // The dense curve contains this sample itself, so the distance is at most about
            // `channel`. The five percent slack keeps ordinary points and drops those that have
            // come near another stretch of the path.
            if (distanceToPath(o) < channel * 0.95) continue;
            if (!line.empty()) {
                Point t{curve[(i + 1) % n].x - curve[(i + n - 1) % n].x,
                        curve[(i + 1) % n].y - curve[(i + n - 1) % n].y};
                // A step that does not advance along the path's direction would make the wall
                // double back on itself.
                if ((o.x - line.back().x) * t.x + (o.y - line.back().y) * t.y <= 0) continue;
            }
            line.push_back(o);
        }
        // One rectangle per step, `wall` thick, on the side away from the path; neighbours
        // share their inner corners, so the channel edge has no gap.
        for (size_t i = 0; i < line.size(); ++i) {
            Point a = line[i], b = line[(i + 1) % line.size()];
            double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
            if (len < 0.5) continue;
            Point nrm{-dy / len, dx / len};
            Point mid{(a.x + b.x) / 2 + nrm.x, (a.y + b.y) / 2 + nrm.y};
            // Probes one unit along the normal; if that is nearer the path, the normal points into
            // the channel and is flipped.
            if (distanceToPath(mid) < distanceToPath({(a.x + b.x) / 2, (a.y + b.y) / 2}))
                nrm = {-nrm.x, -nrm.y};
            std::vector<Point> quad{{a.x - origin.x, a.y - origin.y},
                                    {b.x - origin.x, b.y - origin.y},
                                    {b.x + nrm.x * wall - origin.x, b.y + nrm.y * wall - origin.y},
                                    {a.x + nrm.x * wall - origin.x, a.y + nrm.y * wall - origin.y}};
            // Box2D wants counter-clockwise winding.
            double area = 0;
            // The sum is twice the signed area, negative for clockwise corners. Swapping corners 1
            // and 3 reverses the order and keeps corner 0: (0,0), (0,1), (1,1), (1,0) gives -2,
            // and +2 after the swap.
            for (size_t k = 0; k < 4; ++k)
                area += quad[k].x * quad[(k + 1) % 4].y - quad[(k + 1) % 4].x * quad[k].y;
            if (area < 0) std::swap(quad[1], quad[3]);
            out.polygons.push_back(std::move(quad));
        }
    }
    return out;
}

static std::string pointString(Point p) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "{%.3f,%.3f}", p.x, p.y);
    return buf;
}

// Every quad goes into the `polygons` list of a single fixture, so the walls share one set of
// material and filter values. The points are written unscaled, with `ptm` beside them.
std::string shapeFilePlist(const std::string& body, const WallPolygons& walls, double ptm) {
    PlistWriter w;
    w.beginDict();
    w.key("bodies");
    w.beginDict();
    w.key(body);
    w.beginDict();
    w.key("anchorpoint");
    w.string("{0.5,0.5}");
    w.key("fixtures");
    w.beginArray();
    w.beginDict();
    w.key("density");
    w.real(2);
    w.key("friction");
    w.real(0);
    w.key("restitution");
    w.real(0);
    w.key("filter_categoryBits");
    w.integer(2);
    // 65535 sets all 16 mask bits, so the walls accept contact with every category.
    w.key("filter_maskBits");
    w.integer(65535);
    w.key("filter_groupIndex");
    w.integer(0);
    w.key("isSensor");
    w.boolean(false);
    w.key("fixture_type");
    w.string("POLYGON");
    w.key("polygons");
    w.beginArray();
    for (const auto& poly : walls.polygons) {
        w.beginArray();
        for (const Point& p : poly)
            w.string(pointString(p));
        w.endArray();
    }
    w.endArray();
    w.endDict();
    w.endArray();
    w.endDict();
    w.endDict();
    w.key("metadata");
    w.beginDict();
    w.key("format");
    w.integer(1);
    w.key("ptm_ratio");
    w.real(ptm);
    w.endDict();
    w.endDict();
    return w.finish();
}

}  // namespace assetkit
