// The physics shape file of the seasons lesson ("earthRound.plist"), and the orbit path it and
// the orbit picture share.
//
// The file follows the shape-cache plist layout: "metadata" {format 1, ptm_ratio} and "bodies"
// {name: {anchorpoint, fixtures: [{density, friction, restitution, filter_*, isSensor,
// fixture_type "POLYGON", polygons: [[ "{x,y}", ... ], ...]}]}}. Points are in points relative to
// the body's position (the orbit picture's centre); the reader divides them by ptm_ratio.
#pragma once

#include <string>
#include <vector>

namespace assetkit {

struct Point {
    double x = 0, y = 0;
};

/// Parses "x/y,x/y,..." (design points); empty on any malformed item.
std::vector<Point> parsePath(const std::string& text);
/// A closed Catmull-Rom spline (cardinal, tension 0) through `pts`, `perSegment` samples each.
std::vector<Point> closedSpline(const std::vector<Point>& pts, int perSegment);

/// One convex quad per wall piece, in points relative to `origin`.
struct WallPolygons {
    std::vector<std::vector<Point>> polygons;
};
/// Inner and outer walls `channel` points either side of the closed path, `wall` thick.
WallPolygons orbitWalls(const std::vector<Point>& path, Point origin, double channel, double wall);

/// The plist text of a shape file with one body made of `walls`.
std::string shapeFilePlist(const std::string& body, const WallPolygons& walls, double ptm);

}  // namespace assetkit
