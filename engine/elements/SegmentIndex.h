#pragma once
// Elements cut into straight segments and indexed in R-trees of
// (segment, reference) pairs, one tree per band of like-sized boxes.
#include <cstddef>
#include <deque>
#include <list>
#include <utility>
#include <vector>

#include <boost/geometry/geometries/box.hpp>
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/segment.hpp>
#include <boost/geometry/index/rtree.hpp>

#include "engine/elements/CKrvElement.h"

using GeoPoint = boost::geometry::model::d2::point_xy<double>;
using GeoSegment = boost::geometry::model::segment<GeoPoint>;
using GeoBox = boost::geometry::model::box<GeoPoint>;

// A segment of an element and the caller's reference to that element (a
// position in a deque the caller keeps, one entry per element).
struct CSegmentRecord {
    AcGePoint2d m_From;
    AcGePoint2d m_To;
    std::size_t m_Reference = 0;
};

using SegmentValue = std::pair<GeoSegment, std::size_t>;
using SegmentTree = boost::geometry::index::rtree<SegmentValue, boost::geometry::index::quadratic<16, 4>>;
using SegmentTreeList = std::list<SegmentTree>;
// The segments of each band, in the order of their elements.
using SegmentBandList = std::vector<std::vector<SegmentValue>>;

// The element's box grown by m_ElementalFuzz on every side, compared by area.
bool BoxAreaLess(const CKrvElement& a, const CKrvElement& b);

// Orders the list by BoxAreaLess, keeping the order of equals.
int SortByBoxArea(ElementList& list);
// Sorts the list and indexes the segments of its elements (points left
// out), banded by box area; positions[reference] is the element of a
// segment.  Replaces each element's box by the box of its segments.
int BuildSegmentIndex(ElementList& list, SegmentTreeList& trees, std::deque<ElementPos>& positions);
// The same bands as segment lists, for a caller that indexes them its own way.
int BuildSegmentBands(ElementList& list, SegmentBandList& bands, std::deque<ElementPos>& positions);

// Chords of the spline's thinned samples (the ellipse's samples as they
// are), each with a twin shifted towards the curve: together they bound it.
int SimplifySplinePolygon(const CKrvElement& element, std::deque<CSegmentRecord>& segments);

// How far the element's curve, and each end of an open one, may lie from
// the nearest of its segments (as DiscretiseElement cuts them, in their
// order): two elements whose segments stay farther apart than a distance
// plus both slacks cannot come within that distance.  A curve whose
// segments this cannot bound (a spline's thinned chain, or segments that
// do not follow the curve as expected) gets `unknown`.
double SegmentSlack(const CKrvElement& element, const std::vector<SegmentValue>& segments, double unknown);

inline GeoSegment ToGeoSegment(const CSegmentRecord& record)
{
    return GeoSegment(GeoPoint(record.m_From.x, record.m_From.y), GeoPoint(record.m_To.x, record.m_To.y));
}

inline GeoBox GrownBox(const AcGePoint2d& boxMin, const AcGePoint2d& boxMax, double margin)
{
    return GeoBox(GeoPoint(boxMin.x - margin, boxMin.y - margin), GeoPoint(boxMax.x + margin, boxMax.y + margin));
}
