#pragma once
// One planar piece of a drawing curve: the unit of geometry of the boundary
// engine, with the measures the later steps ask for again and again.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <list>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include <boost/container/deque.hpp>
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/index/rtree.hpp>

#include "core/KrvException.h"
#include "engine/elements/CTrueCurve.h"
#include "host/geometry/AcGeCurve2d.h"
#include "host/geometry/AcGeCurveCurveInt2d.h"
#include "host/geometry/AcGeInterval.h"
#include "host/geometry/AcGePoint2d.h"
#include "host/geometry/AcGePoint3d.h"

class AcDbCurve;
class AcDbEntity;
class CKrvElement;

enum KrvElementKind : std::int16_t {
    kKindLine = 0,
    kKindArc = 1,
    kKindCircle = 2,
    kKindPoint = 3,
    kKindSpline = 4,
    kKindEllipse = 5,
};

// An element list owns its elements; erasing one releases and deletes it.
using ElementList = std::list<std::unique_ptr<CKrvElement>>;
using ElementPos = ElementList::iterator;

// (point, bulge) vertices of an outline that does not repeat its first one.
using VertexList = std::vector<std::pair<AcGePoint2d, double>>;

using SamplePoint = boost::geometry::model::d2::point_xy<double>;
// A tree entry: the sample's point and the position of its sample.
using SampleTreeValue = std::pair<SamplePoint, std::size_t>;
using SampleTree = boost::geometry::index::rtree<SampleTreeValue, boost::geometry::index::rstar<16, 4, 4, 32>>;

struct CKrvSample;
// A double-ended queue that holds no memory while empty: most elements are
// lines and arcs, which keep no samples.
using SampleQueue = boost::container::deque<CKrvSample>;

struct CKrvSample {
    double m_Param = 0.0;
    // Position of this sample's entry in m_SampleEntries (and in the tree).
    std::size_t m_Entry = 0;
};

class CKrvElement {
public:
    CKrvElement() = default;
    CKrvElement(const CKrvElement&) = delete;
    CKrvElement& operator=(const CKrvElement&) = delete;

    // The entity stays the caller's; it must outlive the element while the
    // element keeps it as its source.
    static std::unique_ptr<CKrvElement> FromEntity(const AcDbEntity* entity);
    static std::unique_ptr<CKrvElement> FromCurve2d(std::unique_ptr<AcGeCurve2d> curve, std::int16_t kind);
    // Null for an empty vector.
    static std::unique_ptr<CKrvElement> FromPoints3d(const std::vector<AcGePoint3d>& points);
    static std::unique_ptr<CKrvElement> FromPointList(const std::vector<AcGePoint2d>& points);
    static std::unique_ptr<CKrvElement> FromPoint(const AcGePoint2d& point);
    static std::unique_ptr<CKrvElement> CopyFrom(const CKrvElement& other);

    void SetFromPoints(const std::vector<AcGePoint2d>& points);
    void Release();

    AcGePoint2d PointAtParam(double param) const;
    bool ParamOfPoint(const AcGePoint2d& point, double& param) const;
    int EndPoints(std::deque<AcGePoint2d>& points) const;
    // End 0 (start) or 1 (end) of the 2D curve, z 0; a point element's
    // point for either end; the origin for any other end.
    AcGePoint3d EndPoint(int end) const;
    AcGePoint2d MidPoint() const;
    double ArcBulge() const;
    bool IsArc() const { return m_Kind == kKindArc; }
    bool IsClosed() const;
    bool IsParamInside(double param) const;
    AcGeInterval Interval() const;

    int UpdateBoundingBox();
    int DivisionByLength(double step, std::set<double>& params) const;
    int DividePoints3d(double step, std::deque<AcGePoint3d>& points) const;
    void BuildSamples(const std::set<double>& params);
    int ThinSampleParams(std::set<double>& params) const;
    AcGePoint2d SamplePointOf(const CKrvSample& sample) const { return ToPoint(m_SampleEntries[sample.m_Entry].first); }
    int HorizontalExtremes(VertexList& vertices) const;

    // Clean-up of tiny elements (steps S-3 and S-7).
    int CollapsePoints(std::vector<AcGePoint2d>& points) const;
    void SamplePointsByCount(int count, std::vector<AcGePoint2d>& points) const;
    void SamplePointsByStep(double step, std::vector<AcGePoint2d>& points) const;

    // Splitting.
    bool SplitAtLeftmost(ElementList& pieces) const;
    int SplitAtParams(std::list<double>& params, ElementList& pieces) const;
    bool IntersectionParams(const CKrvElement& other, std::list<double>& mine, std::list<double>& theirs) const;
    // The same into vectors, computed in `work`: a caller meeting many pairs
    // keeps one of each and clears them, so a pair costs no allocation (the
    // heap is one lock for every thread on some platforms).
    bool IntersectionParams(const CKrvElement& other, std::vector<double>& mine, std::vector<double>& theirs,
                            AcGeCurveCurveInt2d& work) const;

    const AcDbEntity* SourceEntity() const { return m_Source; }
    const AcDbCurve* SourceCurve() const;
    void ClearSource() { m_Source = nullptr; }

    static AcGePoint2d ToPoint(const SamplePoint& p) { return AcGePoint2d(p.x(), p.y()); }

    std::set<double> m_SplitParams;
    SampleQueue m_Samples;
    std::int16_t m_Kind = kKindLine;
    std::int32_t m_ElementNo = 0;
    std::unique_ptr<AcGeCurve2d> m_Curve;
    std::unique_ptr<AcGePoint2d> m_Point;
    std::uint8_t m_Invalid = 0;
    AcGePoint2d m_BoxMin;
    AcGePoint2d m_BoxMax;
    double m_Length = 0.0;
    double m_ParamTol = 0.0;
    std::vector<SampleTreeValue> m_SampleEntries;
    SampleTree m_SampleTree;
    // Set when this piece is a chord or an approximation of another curve.
    CTrueCurve m_TrueCurve;
    // For a point collapsed from a tiny piece: a number that the points of
    // that piece share and no other piece's do (0 for any other element).
    // Between them they stand for the piece's part of its curve, however
    // far the curve strays from the piece.
    std::uint32_t m_CollapsedPiece = 0;
    // And the parameters that piece started and ended on, where the pieces
    // beside it end.
    double m_CollapsedStart = 0.0;
    double m_CollapsedEnd = 0.0;

private:
    void TakeNumber();
    void MeasureAndSample();
    // Debugger note of a division that found one parameter only (a spline
    // measured shorter than it is).
    void NoteLoneParam(double step, double lower, double upper) const;
    void MarkInvalidUnless(bool finite);
    std::unique_ptr<CKrvElement> PieceFromPoints(const std::vector<AcGePoint2d>& points) const;
    int SplitCircleAtParams(std::list<double>& params, ElementList& pieces) const;
    int SplitLineAtParams(std::list<double>& params, ElementList& pieces) const;
    int SplitCurveAtParamsInto(std::list<double>& params, ElementList& pieces) const;
    bool LeftmostParam(double& param) const;

    const AcDbEntity* m_Source = nullptr;
};

// Length over the curve's interval and the parameter tolerance
// m_ElementalFuzz / length x (upper - lower) x 0.45; both 0 for no curve.
void CurveLengthAndParamTol(const AcGeCurve2d* curve, double& length, double& paramTol);
int CopyPointsFromAny(const CKrvElement& element, std::deque<AcGePoint2d>& points);
// The parameters of a division of [lower, upper] by length, in the order
// they are found: lower, upper unless the curve is closed, then every step
// of about step along a curve of that length.  DivisionByLength keeps them
// in a set; a caller that divides a stand-in for a curve (a larger circle)
// uses them directly.
void DivisionParams(double lower, double upper, bool closed, double length, double step,
                    std::vector<double>& params);
// The parameters in increasing order without repeats, as DivisionByLength's
// set holds them.
void OrderDivisionParams(std::vector<double>& params);
int SplitFullCircle(const CKrvElement& element, ElementList& out);
// 700 for an empty list, else the number of elements erased.
int RemoveShortElements(ElementList& list);

// The order of every set of elements keyed by number.  Invalid elements all
// carry number 0; the address tells them apart, so a set never drops one.
struct ElementNumberLess {
    bool operator()(const ElementPos& a, const ElementPos& b) const { return (*this)(a->get(), b->get()); }
    bool operator()(const CKrvElement* a, const CKrvElement* b) const
    {
        if (a->m_ElementNo != b->m_ElementNo)
            return a->m_ElementNo < b->m_ElementNo;
        return std::less<const CKrvElement*>()(a, b);
    }
};
