/*
 * Turns vertices with bulges into the lines and arcs of a planar curve and answers curve queries
 * on them: points, parameters, distances, area, extents, projection, explosion and cutting.
 * Nothing derived is stored; segment() rebuilds a segment's centre, radius and sweep from two
 * vertices and a bulge on every call. A query by parameter goes through locate() to a segment and
 * a fraction, works in flat coordinates, and toWorld() lifts the result with the shared normal and
 * elevation. The four vertex arrays run in parallel and must stay equally long, which is why
 * vertices are added through insertVertex().
 */
#include "host/database/DbBulgePolyline.h"

#include <algorithm>
#include <cmath>

#include "host/database/AcDb3dPolyline.h"
#include "host/database/AcDbArc.h"
#include "host/database/AcDbLine.h"
#include "host/database/DbGeom.h"
#include "host/geometry/AcGeParam.h"
#include "host/geometry/AcGePlane.h"

AcGePoint2d DbBulgePolyline::Segment::pointAt(double fraction) const
{
    if (!isArc())
        return start + (end - start) * fraction;
    // Equal steps of fraction are equal steps of angle, hence of arc length. A negative sweep
    // walks clockwise with the same formula.
    const double a = startAngle + sweep * fraction;
    return center + AcGeVector2d(std::cos(a), std::sin(a)) * radius;
}

AcGeVector2d DbBulgePolyline::Segment::derivAt(double fraction) const
{
    // Derivative with respect to the parameter, one unit per segment.
    if (!isArc())
        return end - start;
    const double a = startAngle + sweep * fraction;
    // The length of this vector is the segment's arc length, and the sign of sweep points it along
    // the travel direction for clockwise arcs too.
    return AcGeVector2d(-std::sin(a), std::cos(a)) * (radius * sweep);
}

// Only the normal changes. The stored points are coordinates relative to it, so the polyline turns
// in world space with the new normal.
Acad::ErrorStatus DbBulgePolyline::setNormal(const AcGeVector3d& normal)
{
    const Acad::ErrorStatus es = assertWriteEnabled();
    if (es == Acad::eOk)
        m_normal = DbGeom::unitNormal(normal);
    return es;
}

Acad::ErrorStatus DbBulgePolyline::setElevation(double elevation)
{
    const Acad::ErrorStatus es = assertWriteEnabled();
    if (es == Acad::eOk)
        m_elevation = elevation;
    return es;
}

Acad::ErrorStatus DbBulgePolyline::setClosed(bool closed)
{
    const Acad::ErrorStatus es = assertWriteEnabled();
    if (es == Acad::eOk)
        m_closed = closed;
    return es;
}

Acad::ErrorStatus DbBulgePolyline::getBulgeAt(int index, double& bulge) const
{
    if (!validIndex(index))
        return Acad::eInvalidIndex;
    bulge = m_bulges[static_cast<std::size_t>(index)];
    return Acad::eOk;
}

// The checks run in order: write access, index, value. The last vertex of an open polyline accepts
// a bulge as well, but no segment uses it until the polyline is closed.
Acad::ErrorStatus DbBulgePolyline::setBulgeAt(int index, double bulge)
{
    const Acad::ErrorStatus es = assertWriteEnabled();
    if (es != Acad::eOk)
        return es;
    if (!validIndex(index))
        return Acad::eInvalidIndex;
    // An infinite or NaN bulge would spread through radius and centre into every later query.
    if (!std::isfinite(bulge))
        return Acad::eInvalidInput;
    m_bulges[static_cast<std::size_t>(index)] = bulge;
    return Acad::eOk;
}

// Judges by segments, not stored bulges: a bulge between coincident points, or on the last vertex
// of an open polyline, does not count as an arc.
bool DbBulgePolyline::isOnlyLines() const
{
    for (int i = 0; i < numSegments(); ++i)
        if (segment(i).isArc())
            return false;
    return true;
}

void DbBulgePolyline::insertVertex(int index, const AcGePoint2d& point, double bulge, double startWidth,
                                   double endWidth)
{
    // An index out of range is clamped, so a negative one inserts in front and one past the end
    // appends. There is no write check here; the function also fills polylines that are still
    // being built.
    const auto at = static_cast<std::size_t>(std::min(std::max(index, 0), numVerts()));
    m_points.insert(m_points.begin() + static_cast<long>(at), point);
    // All four arrays get an entry at the same position, since other methods index them with one
    // vertex number. A bulge that is not finite becomes a straight segment instead of an error.
    m_bulges.insert(m_bulges.begin() + static_cast<long>(at), std::isfinite(bulge) ? bulge : 0.0);
    m_startWidths.insert(m_startWidths.begin() + static_cast<long>(at), startWidth);
    m_endWidths.insert(m_endWidths.begin() + static_cast<long>(at), endWidth);
}

int DbBulgePolyline::numSegments() const
{
    // Fewer than two vertices give no segment even when closed. Two vertices give one segment when
    // open and two when closed, out and back.
    const int n = numVerts();
    if (n < 2)
        return 0;
    return m_closed ? n : n - 1;
}

// The index must be below numSegments(); it is not checked. Example: from (0,0) to (2,0) with
// bulge 1 the sweep is pi, the radius 2 * 2 / 4 = 1 and the centre (1,0), so the arc starts at
// angle pi and dips through (1,-1).
DbBulgePolyline::Segment DbBulgePolyline::segment(int index) const
{
    Segment s;
    const auto i = static_cast<std::size_t>(index);
    s.start = m_points[i];
    // The modulo leads the closing segment from the last vertex back to vertex 0.
    s.end = m_points[(i + 1) % m_points.size()];
    s.bulge = m_bulges[i];
    const double chord = s.start.distanceTo(s.end);
    s.length = chord;
    // A bulge on coincident ends has no circle: the segment is a point.
    if (s.bulge == 0.0 || !(chord > 0.0))
        return s;
    s.sweep = 4.0 * std::atan(s.bulge);
    s.radius = chord * (1.0 + s.bulge * s.bulge) / (4.0 * std::fabs(s.bulge));
    const AcGeVector2d along = (s.end - s.start) / chord;
    const AcGeVector2d left(-along.y, along.x);
    const AcGePoint2d mid = s.start + (s.end - s.start) * 0.5;
    // The signed offset places the centre left of the chord for a small positive bulge and right
    // for a small negative one. Past a half turn, where the bulge exceeds 1 in size, the numerator
    // changes sign and the centre crosses the chord. Chord 2 with bulge 0.5 gives an offset of
    // 0.75 and a radius of 1.25.
    s.center = mid + left * (chord * (1.0 - s.bulge * s.bulge) / (4.0 * s.bulge));
    s.startAngle = std::atan2(s.start.y - s.center.y, s.start.x - s.center.x);
    s.length = s.radius * std::fabs(s.sweep);
    return s;
}

AcGePoint3d DbBulgePolyline::toWorld(const AcGePoint2d& point) const
{
    return DbGeom::ocsToWorld(m_normal, AcGePoint3d(point.x, point.y, m_elevation));
}

// Needs at least one segment, because with none the clamp would yield index -1; callers deal with
// that case first. With two segments, 1.0 gives index 1 and fraction 0, while the end 2.0 is
// clamped to index 1 and fraction 1.
void DbBulgePolyline::locate(double param, int& index, double& fraction) const
{
    const int count = numSegments();
    index = static_cast<int>(std::floor(param));
    index = std::min(std::max(index, 0), count - 1);
    fraction = std::min(std::max(param - index, 0.0), 1.0);
}

Acad::ErrorStatus DbBulgePolyline::getStartParam(double& param) const
{
    param = 0.0;
    return numVerts() > 0 ? Acad::eOk : Acad::eDegenerateGeometry;
}

Acad::ErrorStatus DbBulgePolyline::getEndParam(double& param) const
{
    param = numSegments();
    return numVerts() > 0 ? Acad::eOk : Acad::eDegenerateGeometry;
}

Acad::ErrorStatus DbBulgePolyline::getPointAtParam(double param, AcGePoint3d& point) const
{
    if (numVerts() == 0 || !paramInRange(param))
        return Acad::eInvalidInput;
    // A single vertex is a valid curve of one point, which must be answered before locate().
    if (numSegments() == 0) {
        point = toWorld(m_points.front());
        return Acad::eOk;
    }
    int index = 0;
    double fraction = 0.0;
    locate(param, index, fraction);
    point = toWorld(segment(index).pointAt(fraction));
    return Acad::eOk;
}

Acad::ErrorStatus DbBulgePolyline::getFirstDeriv(double param, AcGeVector3d& deriv) const
{
    if (numSegments() == 0 || !paramInRange(param))
        return Acad::eInvalidInput;
    int index = 0;
    double fraction = 0.0;
    locate(param, index, fraction);
    // At an inner vertex this is the direction of the segment that leaves it; only the end
    // parameter takes the direction of arrival.
    const AcGeVector2d d = segment(index).derivAt(fraction);
    // A direction has no elevation, so the vector overload is used with z 0 instead of toWorld().
    deriv = DbGeom::ocsToWorld(m_normal, AcGeVector3d(d.x, d.y, 0.0));
    return Acad::eOk;
}

// Tries the segments in order and returns the first that passes within tolerance. Where the curve
// touches or crosses itself the lowest parameter wins, so the meeting point of a closed polyline
// gives 0 and not n.
Acad::ErrorStatus DbBulgePolyline::getParamAtPoint(const AcGePoint3d& point, double& param) const
{
    if (numVerts() == 0)
        return Acad::eInvalidInput;
    const AcGePoint3d local = DbGeom::worldToOcs(m_normal, point);
    const double tol = pointTolerance();
    // Written as a negated comparison so that a NaN coordinate is rejected too.
    if (!(std::fabs(local.z - m_elevation) <= tol))
        return Acad::eInvalidInput;
    const AcGePoint2d p(local.x, local.y);
    for (int i = 0; i < numSegments(); ++i) {
        const Segment s = segment(i);
        double fraction = 0.0;
        if (s.isArc()) {
            const double angle = std::atan2(p.y - s.center.y, p.x - s.center.x);
            // Fraction along the sweep, whichever way the segment turns.
            double delta = s.sweep > 0.0 ? AcGeParam::angleInRange(angle, s.startAngle) - s.startAngle
                                         : AcGeParam::angleInRange(s.startAngle, angle) - angle;
            // A point a hair before the arc's start measures as almost a full turn and would be
            // clamped to the far end. Within tolerance, turned into an angle by dividing by the
            // radius, it counts as the start.
            if (delta > std::fabs(s.sweep) && AcGeParam::kTwoPi - delta <= tol / s.radius)
                delta = 0.0;
            fraction = delta / std::fabs(s.sweep);
        } else if (s.length > 0.0) {
            // The projection onto the chord, as a fraction of it. A segment without length skips
            // this and is tested at its start point with fraction 0.
            fraction = (p - s.start).dotProduct(s.end - s.start) / (s.length * s.length);
        }
        const double clamped = std::min(std::max(fraction, 0.0), 1.0);
        // The clamped point decides, so a point beyond an end still matches if it lies within
        // tolerance of that end.
        if (s.pointAt(clamped).distanceTo(p) <= tol) {
            param = i + clamped;
            return Acad::eOk;
        }
    }
    if (numSegments() == 0 && m_points.front().distanceTo(p) <= tol) {
        param = 0.0;
        return Acad::eOk;
    }
    return Acad::eInvalidInput;
}

Acad::ErrorStatus DbBulgePolyline::getDistAtParam(double param, double& dist) const
{
    if (numVerts() == 0 || !paramInRange(param))
        return Acad::eInvalidInput;
    dist = 0.0;
    if (numSegments() == 0)
        return Acad::eOk;
    int index = 0;
    double fraction = 0.0;
    locate(param, index, fraction);
    for (int i = 0; i < index; ++i)
        dist += segment(i).length;
    // A plain proportion is exact here, since length grows evenly with the fraction on lines and
    // arcs alike.
    dist += segment(index).length * fraction;
    return Acad::eOk;
}

Acad::ErrorStatus DbBulgePolyline::getParamAtDist(double dist, double& param) const
{
    double total = 0.0;
    for (int i = 0; i < numSegments(); ++i)
        total += segment(i).length;
    // The slack is relative to the total length and absorbs rounding in summed distances; the
    // negated tests also turn NaN away.
    if (numVerts() == 0 || !(dist >= -1e-12 * total) || !(dist <= total * (1.0 + 1e-12)))
        return Acad::eInvalidInput;
    double walked = 0.0;
    for (int i = 0; i < numSegments(); ++i) {
        const double length = segment(i).length;
        // Segments without length are passed over, which avoids dividing by zero. With lengths 3
        // and 4, distance 5 skips the first segment and gives 1 + (5 - 3) / 4 = 1.5.
        if (walked + length >= dist && length > 0.0) {
            param = i + std::min(std::max((dist - walked) / length, 0.0), 1.0);
            return Acad::eOk;
        }
        walked += length;
    }
    // Reached when rounding puts the distance just past the summed length, or when the whole curve
    // has no length.
    param = numSegments();
    return Acad::eOk;
}

Acad::ErrorStatus DbBulgePolyline::getArea(double& area) const
{
    if (numVerts() == 0)
        return Acad::eDegenerateGeometry;
    // Shoelace over the vertices (the chord of every segment, the closing
    // one included), plus the circular segment between each arc and its
    // chord, signed by the arc's turn.
    double twice = 0.0;
    const std::size_t n = m_points.size();
    for (std::size_t i = 0; i < n; ++i) {
        const AcGePoint2d& a = m_points[i];
        const AcGePoint2d& b = m_points[(i + 1) % n];
        twice += a.x * b.y - b.x * a.y;
    }
    double arcs = 0.0;
    for (int i = 0; i < numSegments(); ++i) {
        const Segment s = segment(i);
        if (s.isArc())
            arcs += 0.5 * s.radius * s.radius * (s.sweep - std::sin(s.sweep));
    }
    // The absolute value is taken only after both sums are joined, because their signs must cancel
    // or add according to the direction of travel.
    area = std::fabs(0.5 * twice + arcs);
    return Acad::eOk;
}

Acad::ErrorStatus DbBulgePolyline::getOrthoProjectedCurve(const AcGePlane& plane, AcDbCurve*& projected) const
{
    projected = nullptr;
    if (numVerts() == 0)
        return Acad::eDegenerateGeometry;
    const AcGeVector3d target = DbGeom::unitNormal(plane.normal());
    const double cosine = DbGeom::unitNormal(m_normal).dotProduct(target);
    // Accepts normals that point the same way or opposite ways, since both keep arcs circular in
    // the projection.
    if (std::fabs(std::fabs(cosine) - 1.0) <= 1e-12) {
        DbBulgePolyline* copy = newEmpty();
        copy->m_normal = target;
        copy->m_closed = m_closed;
        for (std::size_t i = 0; i < m_points.size(); ++i) {
            const AcGePoint3d local = DbGeom::worldToOcs(target, plane.closestPointTo(toWorld(m_points[i])));
            // The projected vertices lie in one plane square to target, so they share this height
            // and the last one written serves for the whole copy.
            copy->m_elevation = local.z;
            // Seen from the other side every turn is the other way round.
            copy->insertVertex(copy->numVerts(), AcGePoint2d(local.x, local.y),
                               cosine > 0.0 ? m_bulges[i] : -m_bulges[i], m_startWidths[i], m_endWidths[i]);
        }
        copyPropertiesTo(*copy);
        projected = copy;
        return Acad::eOk;
    }
    // Seen at a slant an arc becomes part of an ellipse, which bulges cannot express.
    if (!isOnlyLines())
        return Acad::eNotApplicable;
    auto* poly = new AcDb3dPolyline;
    for (const AcGePoint2d& p : m_points)
        poly->appendVertex(plane.closestPointTo(toWorld(p)));
    poly->setClosed(m_closed);
    copyPropertiesTo(*poly);
    projected = poly;
    return Acad::eOk;
}

Acad::ErrorStatus DbBulgePolyline::explode(AcDbVoidPtrArray& entities) const
{
    if (numSegments() == 0)
        return Acad::eNotApplicable;
    for (int i = 0; i < numSegments(); ++i) {
        const Segment s = segment(i);
        AcDbCurve* product = nullptr;
        if (s.isArc()) {
            const double a = s.startAngle;
            const double b = s.startAngle + s.sweep;
            // The arc is always given counter-clockwise, so a clockwise segment swaps its angles:
            // start pi with sweep -pi becomes an arc from 0 to pi.
            product = s.sweep > 0.0 ? new AcDbArc(toWorld(s.center), m_normal, s.radius, a, b)
                                    : new AcDbArc(toWorld(s.center), m_normal, s.radius, b, a);
        } else {
            auto* line = new AcDbLine(toWorld(s.start), toWorld(s.end));
            line->setNormal(m_normal);
            product = line;
        }
        copyPropertiesTo(*product);
        // Products are added behind whatever the array already holds.
        entities.append(product);
    }
    return Acad::eOk;
}

Acad::ErrorStatus DbBulgePolyline::getGeomExtents(AcDbExtents& extents) const
{
    if (numVerts() == 0)
        return Acad::eDegenerateGeometry;
    extents = AcDbExtents();
    extents.addPoint(toWorld(m_points.front()));
    for (int i = 0; i < numSegments(); ++i) {
        const Segment s = segment(i);
        extents.addPoint(toWorld(s.end));
        if (!s.isArc())
            continue;
        // The arc's quadrant points that lie within its sweep.
        for (int quadrant = 0; quadrant < 4; ++quadrant) {
            const double angle = quadrant * AcGeParam::kPi / 2.0;
            // The angle from the arc's start to the quadrant, measured in the direction of travel
            // as in getParamAtPoint(). For the half circle from (0,0) to (2,0) with bulge 1, the
            // quadrant at 3 pi / 2 is pi / 2 along and adds (1,-1), which the end points alone
            // would miss.
            const double delta = s.sweep > 0.0 ? AcGeParam::angleInRange(angle, s.startAngle) - s.startAngle
                                               : AcGeParam::angleInRange(s.startAngle, angle) - angle;
            if (delta <= std::fabs(s.sweep))
                extents.addPoint(toWorld(s.center + AcGeVector2d(std::cos(angle), std::sin(angle)) * s.radius));
        }
    }
    return Acad::eOk;
}

Acad::ErrorStatus DbBulgePolyline::getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const
{
    if (numVerts() == 0)
        return Acad::eDegenerateGeometry;
    plane.set(toWorld(m_points.front()), m_normal);
    planarity = AcDb::kPlanar;
    return Acad::eOk;
}

Acad::ErrorStatus DbBulgePolyline::subTransformBy(const AcGeMatrix3d& m)
{
    double scale = 0.0;
    const bool uniform = DbGeom::isUniformScale(m, scale);
    // Uneven scaling would turn arcs into ellipses; straight segments survive it.
    if (!uniform && !isOnlyLines())
        return Acad::eCannotScaleNonUniformly;
    const AcGeVector3d normal = DbGeom::transformNormal(m, m_normal);
    std::vector<AcGePoint2d> points;
    double elevation = m_elevation;
    for (const AcGePoint2d& p : m_points) {
        // Each point goes to world space with the old normal and elevation and back with the new
        // normal. The members are therefore replaced only after the loop, as toWorld() reads them.
        // Bulges stay untouched, which relies on the new normal keeping the sense of turn.
        const AcGePoint3d local = DbGeom::worldToOcs(normal, m * toWorld(p));
        points.emplace_back(local.x, local.y);
        elevation = local.z;
    }
    m_points = points;
    m_normal = normal;
    m_elevation = elevation;
    // Widths follow an even scale only, as an uneven one has no single factor. Values of zero or
    // below are kept as they are.
    if (uniform) {
        for (double& w : m_startWidths)
            w = w > 0.0 ? w * scale : w;
        for (double& w : m_endWidths)
            w = w > 0.0 ? w * scale : w;
    }
    return Acad::eOk;
}

std::vector<double> DbBulgePolyline::spanParams() const
{
    std::vector<double> out;
    for (int i = 0; i <= numSegments(); ++i)
        out.push_back(i);
    // Without segments the list becomes 0, 0, so a caller finds at least one span, an empty one.
    if (out.size() < 2)
        out.push_back(0.0);
    return out;
}

// Expects at least one segment and from not beyond to. The closed flag is not copied to the piece.
AcDbCurve* DbBulgePolyline::makePiece(double from, double to) const
{
    DbBulgePolyline* piece = newEmpty();
    piece->m_normal = m_normal;
    piece->m_elevation = m_elevation;
    int first = 0;
    double f0 = 0.0;
    locate(from, first, f0);
    int last = 0;
    double f1 = 0.0;
    locate(to, last, f1);
    // A cut on a vertex ends the segment before it, not the one after.
    if (f1 == 0.0 && last > first) {
        --last;
        f1 = 1.0;
    }
    for (int i = first; i <= last; ++i) {
        const Segment s = segment(i);
        const double a = i == first ? f0 : 0.0;
        const double b = i == last ? f1 : 1.0;
        // The bulge is recomputed from the part of the sweep that is kept, as it does not shrink
        // in proportion: half of an arc with bulge 1 has tan(pi / 8), about 0.414, not 0.5.
        const double bulge = s.isArc() ? std::tan(s.sweep * (b - a) / 4.0) : 0.0;
        const auto k = static_cast<std::size_t>(i);
        piece->insertVertex(piece->numVerts(), s.pointAt(a), bulge, m_startWidths[k], m_endWidths[k]);
        // Each pass adds only its start point, so the last one must add the end of the piece as
        // well, with bulge 0 because no segment leaves it.
        if (i == last)
            piece->insertVertex(piece->numVerts(), s.pointAt(b), 0.0, m_startWidths[k], m_endWidths[k]);
    }
    return piece;
}
