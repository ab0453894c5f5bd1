/*
 * Builds the triangle mesh of map and application lines. readLine trims a line to an Outline, and
 * vertexCount predicts its vertices so that hasRoomFor can refuse the line before anything is
 * written. addExtrusion then walks the points, emitting four join vertices per point and round
 * caps at uncut open ends. Every vertex goes through addVertex, which appends in step to the world
 * points and the extrude, side and distance arrays and returns the 16-bit index. Strip triangles
 * come from a Walk that remembers the last two strip vertices of the current line, so lines
 * appended to one object share no triangles.
 */
#include "GLLinePolygonObject.h"

#include <algorithm>
#include <cmath>

#include "Log.h"

namespace qiv {

namespace {

constexpr double PI = 3.14159265358979323846;
// Vertices addressable by 16-bit indices.
constexpr size_t MAX_VERTICES = 65536;
// Stored as the second float of each vertex's side pair; the first float is always 0.
constexpr float SIDE_LEFT = 0.0f;
constexpr float SIDE_RIGHT = 1.0f;
constexpr float SIDE_CENTRE = 0.5f;

// A quarter turn counter-clockwise: (1, 0), east, gives (0, 1), north, which is the left side when
// y points north.
GLCoord leftOf(const GLCoord& d) {
    return GLCoord(-d.y, d.x, 0.0, true);
}

GLCoord rightOf(const GLCoord& d) {
    return GLCoord(d.y, -d.x, 0.0, true);
}

GLCoord reversed(const GLCoord& d) {
    return GLCoord(-d.x, -d.y, 0.0, true);
}

// The first `limit` points of the line without consecutive repeats.
std::vector<GLCoord> distinctPoints(const GeoDataLine& line, size_t limit) {
    // Only neighbours are compared, so a closed line keeps its equal first and last points. Exact
    // float equality is used, so nearly equal points both stay.
    std::vector<GLCoord> points;
    points.reserve(limit);
    for (size_t i = 0; i < limit; ++i) {
        const GLCoord point(line.x(i), line.y(i), 0.0, true);
        if (points.empty() || points.back().x != point.x || points.back().y != point.y) {
            points.push_back(point);
        }
    }
    return points;
}

// Room for `extra` more elements, growing at least twofold so that many
// small lines appended to one object do not reallocate each time.
template <typename T>
void reserveMore(std::vector<T>& values, size_t extra) {
    // Example: size 90, capacity 100 and extra 20 need 110, so the capacity becomes max(110, 200)
    // = 200.
    const size_t needed = values.size() + extra;
    if (needed > values.capacity()) values.reserve(std::max(needed, 2 * values.capacity()));
}

}  // namespace

GLLinePolygonObject::GLLinePolygonObject(int type) : GLPolylineObject(type) {}

bool GLLinePolygonObject::initialize(const std::string& id, float zIndex,
                                     const std::vector<double>& vertices, const float color[4],
                                     int cap, int join, bool visible, float width) {
    // The base stores the id, z-index and user vertices; nothing is extruded until
    // registrateUserData.
    GLObject::initialize(id, zIndex, vertices);
    m_visible = visible;
    setLineWidth(width);
    setUserColor(color);
    m_capType = cap;
    m_joinType = join;
    return true;
}

void GLLinePolygonObject::clear() {
    clearVertices();
    m_extrude.clear();
    m_side.clear();
    m_lineSofar.clear();
    m_joinFactor.clear();
    m_index.clear();
}

bool GLLinePolygonObject::registrateUserData() {
    // Clearing first makes the rebuild replace the earlier extrusion instead of appending to it;
    // it also drops join factors set from outside.
    clear();
    return isVisibleRegion(m_userVertices);
}

bool GLLinePolygonObject::isVisibleRegion(const std::vector<double>& flatXY) {
    return isVisibleRegion(toLine(flatXY));
}

GLLinePolygonObject::Outline GLLinePolygonObject::readLine(const GeoDataLine& line) {
    Outline outline;
    const size_t limit = std::min(line.getPtNum(), static_cast<size_t>(MAX_POINTS));
    if (limit < 2) return outline;
    // Tested on the raw ends, before repeats are dropped. A two-point line with equal ends counts
    // as closed but keeps one point, so vertexCount gives 0.
    outline.closed = line.x(0) == line.x(limit - 1) && line.y(0) == line.y(limit - 1);
    outline.points = distinctPoints(line, limit);
    return outline;
}

size_t GLLinePolygonObject::vertexCount(const Outline& outline) const {
    const size_t m = outline.points.size();
    // Example: an open line of 3 points with both ends uncut needs 3 * 4 + 2 * (6 + 1) = 26
    // vertices. A closed line needs 3 points because its last point repeats its first.
    if (m < 2 || (outline.closed && m < 3)) return 0;
    const size_t caps =
        outline.closed ? 0 : !isCutEnd(outline.points.front()) + !isCutEnd(outline.points.back());
    return m * 4 + caps * (CAP_SEGMENTS + 1);
}

bool GLLinePolygonObject::canAppend(const GeoDataLine& line) const {
    return hasRoomFor(vertexCount(readLine(line)));
}

bool GLLinePolygonObject::isVisibleRegion(const GeoDataLine& line) {
    const Outline outline = readLine(line);
    const size_t needed = vertexCount(outline);
    if (needed == 0) return false;
    // Checked before any write, so a refused line leaves the object unchanged.
    if (!hasRoomFor(needed)) {
        K7D_LOG_WARNING("line left out: its vertices would overflow 16-bit indices", needed,
                        m_vertexCount);
        return false;
    }
    reserveVertices(needed);
    addExtrusion(outline);
    return true;
}

void GLLinePolygonObject::addExtrusion(const Outline& outline) {
    const std::vector<GLCoord>& points = outline.points;
    const bool closed = outline.closed;
    const size_t m = points.size();
    std::vector<GLCoord> directions;
    directions.reserve(m);
    // One direction per segment, m - 1 in all; because neighbours are distinct, each is a unit
    // vector.
    for (size_t j = 0; j + 1 < m; ++j) directions.push_back(normal(points[j], points[j + 1]));
    // A fresh Walk per outline keeps this line's strip from joining the previous line's last
    // vertices.
    Walk walk;
    float distanceSoFar = 0.0f;
    for (size_t i = 0; i < m; ++i) {
        GLCoord point = points[i];
        if (i > 0) distanceSoFar += static_cast<float>(distance(points[i - 1], point));
        // At an open end, previous and next are the same segment's direction, so both vertex pairs
        // coincide. A closed line's first point borrows the last segment and its last point the
        // first segment.
        GLCoord previous = i > 0 ? directions[i - 1] : (closed ? directions.back() : directions[0]);
        GLCoord next = i + 1 < m ? directions[i] : (closed ? directions[0] : directions.back());
        // The start cap bulges backwards, away from the first segment. Caps use addVertex
        // directly, outside the strip, so the Walk is untouched.
        if (i == 0 && !closed && !isCutEnd(point)) {
            GLCoord backwards = reversed(next);
            addRoundCap(point, backwards, distanceSoFar, CAP_SEGMENTS);
        }
        addJoinVertices(walk, point, previous, next, distanceSoFar);
        if (i + 1 == m && !closed && !isCutEnd(point)) {
            addRoundCap(point, previous, distanceSoFar, CAP_SEGMENTS);
        }
    }
}

void GLLinePolygonObject::addJoinVertices(Walk& walk, const GLCoord& point,
                                          const GLCoord& previousDirection,
                                          const GLCoord& nextDirection, float distanceSoFar) {
    // The order is left and right of the incoming direction, then left and right of the outgoing
    // one. The sliding window makes (Lp, Rp, Ln) and (Rp, Ln, Rn), filling the bevel at the point.
    // The next point's first two vertices then close the segment quad.
    const GLCoord extrudes[4] = {leftOf(previousDirection), rightOf(previousDirection),
                                 leftOf(nextDirection), rightOf(nextDirection)};
    for (int k = 0; k < 4; ++k) {
        const float side = k % 2 == 0 ? SIDE_LEFT : SIDE_RIGHT;
        addStripVertex(walk, addVertex(point, extrudes[k].x, extrudes[k].y, side, distanceSoFar));
    }
}

void GLLinePolygonObject::addStripVertex(Walk& walk, uint16_t vertex) {
    // The first two vertices of a line only prime the window; each later one closes a triangle
    // with the two before it, so m points give 4m - 2 triangles.
    if (walk.count >= 2) {
        m_index.push_back(walk.strip[0]);
        m_index.push_back(walk.strip[1]);
        m_index.push_back(vertex);
    }
    walk.strip[0] = walk.strip[1];
    walk.strip[1] = vertex;
    ++walk.count;
}

void GLLinePolygonObject::addRoundCap(GLCoord& point, GLCoord& direction, float distanceSoFar,
                                      int segments) {
    if (segments <= 2 || !hasRoomFor(static_cast<size_t>(segments) + 1)) return;
    const uint16_t centre = addVertex(point, 0.0, 0.0, SIDE_CENTRE, distanceSoFar);
    // This is the angle of the right-hand perpendicular. Sweeping PI counter-clockwise passes
    // through the direction and ends on the left-hand side. With 6 segments each step is PI / 5,
    // 36 degrees, with rim vertices at both ends.
    const double start = std::atan2(-direction.x, direction.y);
    uint16_t previousRim = 0;
    for (int k = 0; k < segments; ++k) {
        const double angle = start + k * PI / (segments - 1);
        const uint16_t rim =
            addVertex(point, std::cos(angle), std::sin(angle), SIDE_RIGHT, distanceSoFar);
        if (k > 0) {
            m_index.push_back(centre);
            m_index.push_back(previousRim);
            m_index.push_back(rim);
        }
        previousRim = rim;
    }
}

uint16_t GLLinePolygonObject::addVertex(const GLCoord& point, double extrudeX, double extrudeY,
                                        float sideY, float distanceSoFar) {
    // The world point and every attribute are appended together, so index n addresses the n-th
    // entry of each array.
    addPoint(toUnsigned(point.x), toUnsigned(point.y));
    m_extrude.push_back(static_cast<float>(extrudeX));
    m_extrude.push_back(static_cast<float>(extrudeY));
    m_side.push_back(0.0f);
    m_side.push_back(sideY);
    m_lineSofar.push_back(distanceSoFar);
    // The count checked by hasRoomFor before building keeps indices within 0 .. 65535, so the cast
    // does not wrap.
    return static_cast<uint16_t>(m_vertexCount++);
}

void GLLinePolygonObject::reserveVertices(size_t vertices) {
    reserveMore(m_points, 3 * vertices);
    reserveMore(m_extrude, 2 * vertices);
    reserveMore(m_side, 2 * vertices);
    reserveMore(m_lineSofar, vertices);
    // At most one triangle per vertex.
    reserveMore(m_index, 3 * vertices);
}

bool GLLinePolygonObject::hasRoomFor(size_t vertices) const {
    // Example: with 65530 vertices held, 6 more fit (65536) but 7 do not.
    return static_cast<size_t>(m_vertexCount) + vertices <= MAX_VERTICES;
}

bool GLLinePolygonObject::checkQuadOnLine(const GLCoord& point) const {
    // Each coordinate is tested against an edge line alone, so a point near the west edge's x
    // counts whatever its y.
    return std::fabs(point.x - m_tileSouthWest.x) <= QUAD_EDGE_MARGIN ||
           std::fabs(point.x - m_tileNorthEast.x) <= QUAD_EDGE_MARGIN ||
           std::fabs(point.y - m_tileSouthWest.y) <= QUAD_EDGE_MARGIN ||
           std::fabs(point.y - m_tileNorthEast.y) <= QUAD_EDGE_MARGIN;
}

void GLLinePolygonObject::setUserColor(const float color[4]) {
    setColor(makeColor(color[0] / 255.0f, color[1] / 255.0f, color[2] / 255.0f,
                       color[3] / 255.0f));
}

void GLLinePolygonObject::setTileRegion(const GLCoord& southWest, const GLCoord& northEast) {
    m_tileSouthWest = southWest;
    m_tileNorthEast = northEast;
    m_hasTileRegion = true;
}

bool GLLinePolygonObject::isCutEnd(const GLCoord& point) const {
    // False without a tile region, so every open end then gets a cap. Points on the borders count
    // as inside.
    return m_hasTileRegion && (point.x < m_tileSouthWest.x || point.x > m_tileNorthEast.x ||
                               point.y < m_tileSouthWest.y || point.y > m_tileNorthEast.y);
}

void GLLinePolygonObject::setUserBoundingBox(const BoundingBox4& box) {
    m_userBox = box;
}

}  // namespace qiv
