/*
 * Turns host entities, 2d curves and point lists into flat elements, then measures, samples,
 * intersects, collapses and splits them. An element that keeps a host source answers point queries
 * through that curve; the others evaluate m_Curve. Cuts and samples are given as curve parameters,
 * so lengths taken from g_fuzz are first scaled by the ratio of interval to length. Splitting
 * builds new elements and appends them to the caller's list, leaving the split element as it was.
 */
#include "engine/elements/CKrvElement.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <boost/format.hpp>
#include <boost/thread/lock_guard.hpp>

#include "core/DebugOutput.h"
#include "core/Globals.h"
#include "engine/elements/AbortPoll.h"
#include "engine/elements/CEngineWarnings.h"
#include "engine/elements/CurveConversion.h"
#include "engine/elements/ElementNumbers.h"
#include "engine/elements/ElementSplit.h"
#include "engine/elements/FuzzValues.h"
#include "engine/elements/HostCurveMutex.h"
#include "engine/elements/PlaneGeometry.h"
#include "host/database/AcDbArc.h"
#include "host/database/AcDbCircle.h"
#include "host/database/AcDbCurve.h"
#include "host/database/AcDbEllipse.h"
#include "host/database/AcDbLine.h"
#include "host/database/AcDbPoint.h"
#include "host/database/AcDbSpline.h"
#include "host/geometry/AcGeCircArc2d.h"
#include "host/geometry/AcGeCurveCurveInt2d.h"
#include "host/geometry/AcGeEllipArc2d.h"
#include "host/geometry/AcGeLineSeg2d.h"
#include "host/geometry/AcGeNurbCurve2d.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kIntervalTol = 1e-12;
// A division never makes more pieces than this, whatever the step: a custom
// tolerance of almost nothing must not sample one curve into billions of
// points.
constexpr double kMaxDivisionPieces = 65536.0;
// Polls the abort flag once per this many division parameters.
constexpr int kDivisionPollEvery = 4096;

bool Finite(const AcGePoint2d& p)
{
    return IsFiniteValue(p.x) && IsFiniteValue(p.y);
}

// z is not tested, because Flat drops it before any element geometry is built.
bool Finite(const AcGePoint3d& p)
{
    return IsFiniteValue(p.x) && IsFiniteValue(p.y);
}

bool Finite(const AcGeVector2d& v)
{
    return IsFiniteValue(v.x) && IsFiniteValue(v.y);
}

AcGePoint2d Flat(const AcGePoint3d& p)
{
    return AcGePoint2d(p.x, p.y);
}

// Callers start with the largest double as minimum and its negative as maximum, so the first point
// sets all four sides.
void Extend(AcGePoint2d& boxMin, AcGePoint2d& boxMax, const AcGePoint2d& p)
{
    boxMin.x = std::min(boxMin.x, p.x);
    boxMin.y = std::min(boxMin.y, p.y);
    boxMax.x = std::max(boxMax.x, p.x);
    boxMax.y = std::max(boxMax.y, p.y);
}

}  // namespace

// paramTol is 0.45 of m_ElementalFuzz expressed in parameter units. With a fuzz of 0.01, a length
// of 10 and an interval from 0 to 1 it is 0.01 / 10 * 1 * 0.45 = 0.00045. Being under half, the
// margins at the two ends of a piece as long as the fuzz do not meet. A null curve gives 0 for
// both results.
void CurveLengthAndParamTol(const AcGeCurve2d* curve, double& length, double& paramTol)
{
    length = 0.0;
    paramTol = 0.0;
    if (curve == nullptr)
        return;
    AcGeInterval interval;
    curve->getInterval(interval);
    length = curve->length(interval.lowerBound(), interval.upperBound(), g_engineTol.equalPoint());
    // A curve of no length has no parameter scale; 0 keeps NaN out of every
    // later comparison.
    if (length > 0.0)
        paramTol = g_fuzz.m_ElementalFuzz / length * (interval.upperBound() - interval.lowerBound()) * 0.45;
}

void CKrvElement::TakeNumber()
{
    m_ElementNo = TakeElementNumber();
}

void CKrvElement::MarkInvalidUnless(bool finite)
{
    if (!finite)
        m_Invalid = 1;
}

// The order matters: the division into samples divides by m_Length, and the box of a spline or
// ellipse is read from the sample tree. Samples lie about three m_MainFuzz apart; an ellipse then
// loses those that its neighbours make superfluous, while a spline keeps them all.
void CKrvElement::MeasureAndSample()
{
    CurveLengthAndParamTol(m_Curve.get(), m_Length, m_ParamTol);
    if ((m_Kind == kKindSpline || m_Kind == kKindEllipse) && m_Curve) {
        std::set<double> params;
        DivisionByLength(3.0 * g_fuzz.m_MainFuzz, params);
        if (m_Kind == kKindEllipse)
            ThinSampleParams(params);
        BuildSamples(params);
    }
    UpdateBoundingBox();
}

// The result is never null: whatever cannot be used comes back with m_Invalid set, and the caller
// has to test that. The entity is only borrowed. Elements that keep it in m_Source read it again
// on later queries, so it must outlive them unless the source is cleared first.
std::unique_ptr<CKrvElement> CKrvElement::FromEntity(const AcDbEntity* entity)
{
    auto element = std::make_unique<CKrvElement>();
    element->m_Source = entity;
    if (entity == nullptr) {
        element->m_Invalid = 1;
        return element;
    }
    if (const AcDbCurve* curve = AcDbCurve::cast(entity)) {
        double startParam = 0.0;
        double endParam = 0.0;
        AcGePoint3d start;
        AcGePoint3d end;
        // A curve whose ends cannot be read (a spline without data) would
        // otherwise collapse to a point at the origin.
        const bool readable = curve->getStartParam(startParam) == Acad::eOk &&
                              curve->getEndParam(endParam) == Acad::eOk &&
                              curve->getStartPoint(start) == Acad::eOk && curve->getEndPoint(end) == Acad::eOk;
        const AcGeInterval interval(startParam, endParam, kIntervalTol);
        element->MarkInvalidUnless(readable && Finite(start) && Finite(end));
        double length = 0.0;
        // The distance at the end parameter is the whole length of the curve. A failed call counts
        // as zero, which sends a curve with readable ends to the point branch further down.
        if (curve->getDistAtParam(endParam, length) != Acad::eOk)
            length = 0.0;
        // The class is compared exactly, so a class merely derived from one of these ends in the
        // last branch and is marked invalid.
        const AcRxClass* kind = entity->isA();
        if (length > g_fuzz.m_SubFuzz) {
            if (kind == AcDbLine::desc()) {
                if (!element->m_Invalid) {
                    element->m_Kind = kKindLine;
                    element->m_Curve = std::make_unique<AcGeLineSeg2d>(Flat(start), Flat(end));
                    // The segment keeps its own parameter interval, not the host's. With the
                    // source gone, all parameter queries go to the segment and the two scales
                    // cannot be mixed.
                    element->m_Source = nullptr;
                }
            } else if (kind == AcDbArc::desc()) {
                const AcDbArc* arc = AcDbArc::cast(entity);
                element->MarkInvalidUnless(IsFiniteValue(arc->startAngle()) && IsFiniteValue(arc->endAngle()) &&
                                           IsFiniteValue(arc->radius()) && Finite(arc->center()));
                if (!element->m_Invalid) {
                    element->m_Kind = kKindArc;
                    element->m_Curve = std::make_unique<AcGeCircArc2d>(Flat(arc->center()), arc->radius(),
                                                                       arc->startAngle(), arc->endAngle(),
                                                                       AcGeVector2d::kXAxis, false);
                    // PointAtParam asks the host curve, while Interval and the samples use
                    // m_Curve. Giving both the same interval makes one parameter mean the same
                    // point on either; the spline and ellipse branches do this too.
                    element->m_Curve->setInterval(interval);
                }
            } else if (kind == AcDbCircle::desc()) {
                const AcDbCircle* circle = AcDbCircle::cast(entity);
                element->MarkInvalidUnless(IsFiniteValue(circle->radius()) && Finite(circle->center()));
                if (!element->m_Invalid) {
                    element->m_Kind = kKindCircle;
                    element->m_Curve = std::make_unique<AcGeCircArc2d>(Flat(circle->center()), circle->radius());
                }
            } else if (kind == AcDbSpline::desc()) {
                if (!element->m_Invalid) {
                    // A straight spline is stored as a line between its ends, without a source,
                    // and so gets no samples either.
                    if (IsCurveStraight(curve)) {
                        element->m_Kind = kKindLine;
                        element->m_Curve = std::make_unique<AcGeLineSeg2d>(Flat(start), Flat(end));
                        element->m_Source = nullptr;
                    } else if (auto nurbs = SplineToNurbCurve2d(AcDbSpline::cast(entity))) {
                        element->m_Kind = kKindSpline;
                        nurbs->setInterval(interval);
                        element->m_Curve = std::move(nurbs);
                    } else {
                        CEngineWarnings::Show(L"Error 33-456");
                        // Without a curve the element has no geometry to
                        // stand for; S-1 drops it with the invalid ones.
                        element->m_Invalid = 1;
                    }
                }
            } else if (kind == AcDbEllipse::desc()) {
                const AcDbEllipse* ellipse = AcDbEllipse::cast(entity);
                const AcGeVector3d minor = ellipse->minorAxis();
                const AcGeVector3d major = ellipse->majorAxis();
                element->MarkInvalidUnless(IsFiniteValue(minor.x) && IsFiniteValue(minor.y) &&
                                           IsFiniteValue(major.x) && IsFiniteValue(major.y) &&
                                           Finite(ellipse->center()));
                if (!element->m_Invalid) {
                    if (auto elliptic = EllipseToEllipArc2d(ellipse)) {
                        element->m_Kind = kKindEllipse;
                        elliptic->setInterval(interval);
                        element->m_Curve = std::move(elliptic);
                    } else {
                        CEngineWarnings::Show(L"Error 33-456");
                        element->m_Invalid = 1;
                    }
                }
            } else {
                // Classes the entity pipeline should have exploded reach no
                // rule; an element without geometry is dropped in S-1.
                element->m_Invalid = 1;
            }
        } else if (!element->m_Invalid) {
            // A curve no longer than m_SubFuzz is represented by its start point. m_Source stays
            // set, so PointAtParam tests the kind before it looks at the source.
            element->m_Kind = kKindPoint;
            element->m_Point = std::make_unique<AcGePoint2d>(Flat(start));
        }
    } else if (entity->isA() == AcDbPoint::desc()) {
        const AcGePoint3d position = AcDbPoint::cast(entity)->position();
        element->MarkInvalidUnless(Finite(position));
        if (!element->m_Invalid) {
            element->m_Kind = kKindPoint;
            element->m_Point = std::make_unique<AcGePoint2d>(Flat(position));
        }
    } else {
        element->m_Invalid = 1;
    }
    // An invalid element uses up no number here and is neither measured nor sampled, since its
    // geometry may be absent or not finite.
    if (!element->m_Invalid) {
        element->TakeNumber();
        element->MeasureAndSample();
    }
    return element;
}

// Takes over the curve; a null one gives an invalid element, not a null result. The kind must
// match the curve's real class, because the static_casts here and in the later arc and circle code
// rely on it without a check. The element has no host source, so its queries are all answered by
// m_Curve.
std::unique_ptr<CKrvElement> CKrvElement::FromCurve2d(std::unique_ptr<AcGeCurve2d> curve, std::int16_t kind)
{
    auto element = std::make_unique<CKrvElement>();
    element->TakeNumber();
    element->m_Kind = kind;
    element->m_Curve = std::move(curve);
    if (!element->m_Curve) {
        element->m_Invalid = 1;
        return element;
    }
    if (kind == kKindArc || kind == kKindCircle) {
        const auto* arc = static_cast<const AcGeCircArc2d*>(element->m_Curve.get());
        element->MarkInvalidUnless(IsFiniteValue(arc->radius()) && Finite(arc->center()) &&
                                   (kind == kKindCircle ||
                                    (IsFiniteValue(arc->startAng()) && IsFiniteValue(arc->endAng()))));
    } else if (kind == kKindEllipse) {
        const auto* ellipse = static_cast<const AcGeEllipArc2d*>(element->m_Curve.get());
        element->MarkInvalidUnless(Finite(ellipse->minorAxis()) && Finite(ellipse->majorAxis()) &&
                                   Finite(ellipse->center()));
    } else {
        // Lines and splines have no radius or axes to test, so the points at both ends of the
        // interval are evaluated and tested instead.
        const AcGeInterval interval = element->Interval();
        element->MarkInvalidUnless(Finite(element->m_Curve->evalPoint(interval.upperBound())) &&
                                   Finite(element->m_Curve->evalPoint(interval.lowerBound())));
    }
    if (!element->m_Invalid)
        element->MeasureAndSample();
    return element;
}

std::unique_ptr<CKrvElement> CKrvElement::FromPoints3d(const std::vector<AcGePoint3d>& points)
{
    if (points.empty())
        return nullptr;
    std::vector<AcGePoint2d> flat;
    flat.reserve(points.size());
    for (const AcGePoint3d& p : points)
        flat.push_back(Flat(p));
    return FromPointList(flat);
}

// An empty list gives null here, unlike the other factories that mark the element invalid, so
// callers must test the pointer. FromPoints3d follows the same rule.
std::unique_ptr<CKrvElement> CKrvElement::FromPointList(const std::vector<AcGePoint2d>& points)
{
    if (points.empty())
        return nullptr;
    auto element = std::make_unique<CKrvElement>();
    element->SetFromPoints(points);
    // Box before length works here because SetFromPoints makes only lines and arcs, whose box
    // comes from their geometry and not from samples.
    element->UpdateBoundingBox();
    CurveLengthAndParamTol(element->m_Curve.get(), element->m_Length, element->m_ParamTol);
    return element;
}

std::unique_ptr<CKrvElement> CKrvElement::FromPoint(const AcGePoint2d& point)
{
    auto element = std::make_unique<CKrvElement>();
    element->TakeNumber();
    element->m_Kind = kKindPoint;
    element->m_Point = std::make_unique<AcGePoint2d>(point);
    element->MarkInvalidUnless(Finite(point));
    return element;
}

// The copy takes a number of its own and clones the curve and the point, so changing or releasing
// one element leaves the other's geometry alone. m_Source is not carried over: the copy works from
// its own curve even where the original asks the host.
std::unique_ptr<CKrvElement> CKrvElement::CopyFrom(const CKrvElement& other)
{
    auto element = std::make_unique<CKrvElement>();
    element->TakeNumber();
    // copy returns a new object under its base type, which the unique_ptr then owns. The cast back
    // is valid because a 2d curve clones to a 2d curve.
    if (other.m_Curve)
        element->m_Curve.reset(static_cast<AcGeCurve2d*>(other.m_Curve->copy()));
    if (other.m_Point)
        element->m_Point = std::make_unique<AcGePoint2d>(*other.m_Point);
    element->m_Kind = other.m_Kind;
    element->m_Invalid = other.m_Invalid;
    element->m_BoxMin = other.m_BoxMin;
    element->m_BoxMax = other.m_BoxMax;
    element->m_Length = other.m_Length;
    element->m_ParamTol = other.m_ParamTol;
    element->m_TrueCurve = other.m_TrueCurve;
    element->m_CollapsedPiece = other.m_CollapsedPiece;
    element->m_CollapsedStart = other.m_CollapsedStart;
    element->m_CollapsedEnd = other.m_CollapsedEnd;
    // Samples hold positions into the entry vector, so the copy's samples
    // lead to the copy's own tree.
    element->m_Samples = other.m_Samples;
    element->m_SampleEntries = other.m_SampleEntries;
    element->m_SampleTree = SampleTree(element->m_SampleEntries.begin(), element->m_SampleEntries.end());
    return element;
}

// Two points make a line; three make an arc that starts at the first, passes through the second
// and ends at the third. With any other count no curve is set and no number is taken. A point that
// is not finite marks the element invalid but does not stop the construction.
void CKrvElement::SetFromPoints(const std::vector<AcGePoint2d>& points)
{
    for (const AcGePoint2d& p : points)
        MarkInvalidUnless(Finite(p));
    if (points.size() == 2) {
        m_Kind = kKindLine;
        m_Curve = std::make_unique<AcGeLineSeg2d>(points.front(), points.back());
        TakeNumber();
    } else if (points.size() == 3) {
        m_Kind = kKindArc;
        m_Curve = std::make_unique<AcGeCircArc2d>(points[0], points[1], points[2]);
        TakeNumber();
    }
}

// Frees the geometry, the samples and the link to the host. Kind, length, box and number keep
// their values, so after this they describe a curve that is no longer there.
void CKrvElement::Release()
{
    m_Curve.reset();
    m_Point.reset();
    m_Samples.clear();
    m_SampleEntries.clear();
    m_SampleTree.clear();
    m_Source = nullptr;
}

// Null has two meanings: there is no source, or the source is a point entity that is not a curve.
// EndPoints and IsClosed look at m_Source as well to tell the two apart.
const AcDbCurve* CKrvElement::SourceCurve() const
{
    return m_Source == nullptr ? nullptr : AcDbCurve::cast(m_Source);
}

AcGeInterval CKrvElement::Interval() const
{
    AcGeInterval interval(kIntervalTol);
    if (m_Curve)
        m_Curve->getInterval(interval);
    return interval;
}

// A point element gives its own point for any parameter. Otherwise the host curve goes first and
// m_Curve answers only when there is none. The origin doubles as the failure result, so the return
// value alone does not reveal an error; pass parameters from within Interval().
AcGePoint2d CKrvElement::PointAtParam(double param) const
{
    if (m_Kind == kKindPoint && m_Point)
        return *m_Point;
    if (const AcDbCurve* curve = SourceCurve()) {
        AcGePoint3d point;
        if (curve->getPointAtParam(param, point) != Acad::eOk)
            return AcGePoint2d(0.0, 0.0);
        return Flat(point);
    }
    if (!m_Curve)
        return AcGePoint2d(0.0, 0.0);
    return m_Curve->evalPoint(param);
}

// The host path leaves it to the host to decide whether the point lies on the curve. The other
// path has to ask isOn first, since paramOf presumes a point on the curve; when isOn says no,
// param keeps its old value.
bool CKrvElement::ParamOfPoint(const AcGePoint2d& point, double& param) const
{
    if (!m_Curve)
        return false;
    if (const AcDbCurve* curve = SourceCurve())
        return curve->getParamAtPoint(AcGePoint3d(point.x, point.y, 0.0), param) == Acad::eOk;
    if (!m_Curve->isOn(point, g_engineTol))
        return false;
    param = m_Curve->paramOf(point, g_engineTol);
    return true;
}

// Judge the result by the number of points, as ArcBulge and UpdateBoundingBox do, not by the
// status. A point element delivers its one point together with kKrvFailed, and an element with
// neither source nor curve delivers none together with kKrvDone.
int CKrvElement::EndPoints(std::deque<AcGePoint2d>& points) const
{
    points.clear();
    // A point element collapsed from a curve keeps that curve as its source,
    // but its end is its own point, not the curve's two ends.
    if (m_Kind == kKindPoint) {
        if (m_Point)
            points.push_back(*m_Point);
        return kKrvFailed;
    }
    if (m_Source != nullptr) {
        const AcDbCurve* curve = SourceCurve();
        if (curve == nullptr)
            return kKrvFailed;
        AcGePoint3d start;
        AcGePoint3d end;
        curve->getStartPoint(start);
        curve->getEndPoint(end);
        points.push_back(Flat(start));
        points.push_back(Flat(end));
        return kKrvDone;
    }
    if (!m_Curve)
        return kKrvDone;
    const AcGeInterval interval = Interval();
    points.push_back(m_Curve->evalPoint(interval.lowerBound()));
    points.push_back(m_Curve->evalPoint(interval.upperBound()));
    return kKrvDone;
}

// End 0 is the lower bound and end 1 the upper; another value, or an element without geometry,
// gives the origin. Unlike EndPoints this evaluates m_Curve even when there is a host source.
// Asking for end 1 takes g_hostCurveMutex, which is not recursive, so a caller already holding it
// would block forever.
AcGePoint3d CKrvElement::EndPoint(int end) const
{
    if (m_Kind == kKindPoint && m_Point)
        return AcGePoint3d(m_Point->x, m_Point->y, 0.0);
    if (!m_Curve || (end != 0 && end != 1))
        return AcGePoint3d(0.0, 0.0, 0.0);
    const AcGeInterval interval = Interval();
    if (end == 0) {
        const AcGePoint2d p = m_Curve->evalPoint(interval.lowerBound());
        return AcGePoint3d(p.x, p.y, 0.0);
    }
    // The node graph reads the far ends while host curves may be split on
    // another thread.
    boost::lock_guard<boost::mutex> lock(g_hostCurveMutex);
    const AcGePoint2d p = m_Curve->evalPoint(interval.upperBound());
    return AcGePoint3d(p.x, p.y, 0.0);
}

// A spline's parameter does not run evenly with its length, so its middle is found at half the
// length. The other kinds take the middle parameter: for lines, arcs and circles that is also half
// the length, for an ellipse it need not be.
AcGePoint2d CKrvElement::MidPoint() const
{
    if (!m_Curve)
        return AcGePoint2d(0.0, 0.0);
    if (const AcDbCurve* curve = SourceCurve()) {
        double startParam = 0.0;
        double endParam = 0.0;
        curve->getStartParam(startParam);
        curve->getEndParam(endParam);
        AcGePoint3d point;
        if (m_Kind == kKindSpline) {
            double length = 0.0;
            double param = 0.0;
            if (curve->getDistAtParam(endParam, length) == Acad::eOk &&
                curve->getParamAtDist(length * 0.5, param) == Acad::eOk &&
                curve->getPointAtParam(param, point) == Acad::eOk)
                return Flat(point);
            return AcGePoint2d(0.0, 0.0);
        }
        if (curve->getPointAtParam((startParam + endParam) * 0.5, point) == Acad::eOk)
            return Flat(point);
        WriteDebugText((boost::format("\nMidPoint Error 2. StartParam: %f, EndParam: %f") % startParam % endParam).str());
        return AcGePoint2d(0.0, 0.0);
    }
    const AcGeInterval interval = Interval();
    if (m_Kind == kKindSpline)
        return m_Curve->evalPoint(m_Curve->paramAtLength(interval.lowerBound(), m_Length * 0.5, true,
                                                         AcGeContext::gTol.equalPoint()));
    return m_Curve->evalPoint((interval.lowerBound() + interval.upperBound()) * 0.5);
}

// The bulge is the tangent of a quarter of the sweep, with the sign giving the direction. A
// counter-clockwise half circle sweeps pi and gives tan(pi / 4) = 1, a quarter circle gives tan(pi
// / 8), about 0.414, and the same quarter run clockwise gives -0.414. Anything but an arc with two
// ends gives 0, the bulge of a straight line.
double CKrvElement::ArcBulge() const
{
    if (m_Kind != kKindArc || !m_Curve)
        return 0.0;
    const auto* arc = static_cast<const AcGeCircArc2d*>(m_Curve.get());
    std::deque<AcGePoint2d> ends;
    EndPoints(ends);
    if (ends.size() != 2)
        return 0.0;
    const AcGeVector2d from = ends.front() - arc->center();
    const AcGeVector2d to = ends.back() - arc->center();
    // A clockwise arc sweeps the other way round: measuring it
    // counter-clockwise would describe the complementary arc, so its bulge
    // is the negative of its own clockwise sweep.
    if (arc->isClockWise())
        return -std::tan(CounterClockwiseAngle(to, from) * 0.25);
    return std::tan(CounterClockwiseAngle(from, to) * 0.25);
}

// Closure of an element without a source is measured with g_exactTol, not with g_engineTol.
// DivisionParams leaves out the upper bound of a closed curve, so calling an open curve closed
// would lose its far end.
bool CKrvElement::IsClosed() const
{
    if (const AcDbCurve* curve = SourceCurve())
        return curve->isClosed();
    if (m_Source != nullptr || !m_Curve)
        return false;
    return m_Curve->isClosed(g_exactTol);
}

// A closed curve has no end to keep away from, so any parameter counts as inside. On an open one
// the margin is strict: with an interval from 0 to 1 and m_ParamTol 0.00045, 0.0004 is outside and
// 0.0005 is inside.
bool CKrvElement::IsParamInside(double param) const
{
    if (!m_Curve)
        return false;
    if (IsClosed())
        return true;
    const AcGeInterval interval = Interval();
    return interval.lowerBound() + m_ParamTol < param && param < interval.upperBound() - m_ParamTol;
}

int CKrvElement::UpdateBoundingBox()
{
    const double big = std::numeric_limits<double>::max();
    switch (m_Kind) {
    case kKindLine:
    case kKindArc: {
        std::deque<AcGePoint2d> ends;
        EndPoints(ends);
        if (ends.empty())
            break;
        AcGePoint2d boxMin(big, big);
        AcGePoint2d boxMax(-big, -big);
        for (const AcGePoint2d& p : ends)
            Extend(boxMin, boxMax, p);
        if (m_Kind == kKindArc && m_Curve) {
            const auto* arc = static_cast<const AcGeCircArc2d*>(m_Curve.get());
            const AcGePoint2d c = arc->center();
            const double r = arc->radius();
            // An arc can reach beyond its two ends only at the four axis points of its circle, and
            // only those lying on the arc count. The upper half of a unit circle ends at (1, 0)
            // and (-1, 0); (0, 1) is on it and raises the top to 1, while (0, -1) is not, so the
            // bottom stays at 0.
            const AcGePoint2d axisPoints[4] = {{c.x - r, c.y}, {c.x + r, c.y}, {c.x, c.y - r}, {c.x, c.y + r}};
            for (const AcGePoint2d& p : axisPoints) {
                if (arc->isOn(p, g_engineTol))
                    Extend(boxMin, boxMax, p);
            }
        }
        m_BoxMin = boxMin;
        m_BoxMax = boxMax;
        break;
    }
    case kKindCircle:
        if (m_Curve) {
            const auto* circle = static_cast<const AcGeCircArc2d*>(m_Curve.get());
            const AcGePoint2d c = circle->center();
            const double r = circle->radius();
            m_BoxMin.set(c.x - r, c.y - r);
            m_BoxMax.set(c.x + r, c.y + r);
        }
        break;
    case kKindSpline:
    case kKindEllipse:
        if (!m_Samples.empty()) {
            AcGePoint2d boxMin(big, big);
            AcGePoint2d boxMax(-big, -big);
            if (!m_SampleTree.empty()) {
                const auto bounds = m_SampleTree.bounds();
                boxMin.set(boost::geometry::get<0>(bounds.min_corner()), boost::geometry::get<1>(bounds.min_corner()));
                boxMax.set(boost::geometry::get<0>(bounds.max_corner()), boost::geometry::get<1>(bounds.max_corner()));
            }
            m_BoxMin = boxMin;
            m_BoxMax = boxMax;
        }
        break;
    default:
        break;
    }
    return kKrvDone;
}

// The parameters come out unsorted: the lower bound, then the upper one if the curve is open, then
// the inner steps in rising order. OrderDivisionParams recognises just this layout, so the two
// must change together. A curve no longer than the step gets its bounds alone, which for a closed
// curve is a single value.
void DivisionParams(double lower, double upper, bool closed, double length, double step,
                    std::vector<double>& params)
{
    params.clear();
    // A step that is not a positive number would never end the loop below.
    const bool divided = IsFiniteValue(step) && step > 0.0 && IsFiniteValue(length) && length > step;
    const double boundedStep = divided ? std::max(step, length / kMaxDivisionPieces) : 0.0;
    // Room for the bounds and every step at once: the rings of a batch of
    // loops sample their arcs side by side, and each growth would be
    // another trip to the heap.
    params.reserve(2 + (divided ? static_cast<std::size_t>(length / boundedStep) + 1 : 0));
    params.push_back(lower);
    if (!closed)
        params.push_back(upper);
    if (divided) {
        // Converts the step from length to parameter units. The pieces are therefore equal in
        // parameter, and equal in length only where the curve runs evenly.
        const double a = (upper - lower) * boundedStep / length;
        // The last inner value must leave more than 0.9 steps to the upper bound, so no sliver
        // remains at the end; the final piece measures between 0.9 and 1.9 steps. For bounds 0 and
        // 1, length 10 and step 3, a is 0.3 and the limit 0.73: 0.3 and 0.6 are added, 0.9 is not,
        // and the last piece runs from 0.6 to 1.
        for (int k = 1; lower + k * a < upper - 0.9 * a; ++k) {
            if (k % kDivisionPollEvery == 0)
                PollAbort();
            params.push_back(lower + k * a);
        }
    }
}

// The set puts the division in order and drops equal values. One value alone remains when a closed
// curve is no longer than the step, or when both bounds coincide; that case is noted for splines
// but is not an error.
int CKrvElement::DivisionByLength(double step, std::set<double>& params) const
{
    params.clear();
    const AcGeInterval interval = Interval();
    const double lower = interval.lowerBound();
    const double upper = interval.upperBound();
    std::vector<double> division;
    DivisionParams(lower, upper, IsClosed(), m_Length, step, division);
    params.insert(division.begin(), division.end());
    if (params.size() == 1)
        NoteLoneParam(step, lower, upper);
    return kKrvDone;
}

// Writes debug text only. The length is measured afresh so that the text shows whether m_Length
// still agrees with the curve.
void CKrvElement::NoteLoneParam(double step, double lower, double upper) const
{
    if (m_Kind == kKindSpline && m_Curve) {
        const double recomputed = m_Curve->length(lower, upper, g_engineTol.equalPoint());
        WriteDebugText((boost::format("\nInputDivLength: %f, m_Length: %f, RLength: %f\nLowerBound: %f, UpperBound: %f") %
                        step % m_Length % recomputed % lower % upper).str());
        WriteDebugText(IsClosed() ? "\nClosed" : "\nNot Closed");
    }
}

// Gives the vector the content a std::set would have, sorted and without duplicates, so
// DividePoints3d visits the same parameters as DivisionByLength.
void OrderDivisionParams(std::vector<double>& params)
{
    if (std::all_of(params.begin(), params.end(), [](double t) { return IsFiniteValue(t); })) {
        // Of equal ones the first found stays, as in a set.  The division
        // gives the lower bound, the upper one (open curves) and the steps
        // between in order: when the upper bound, moved to the end, leaves
        // them strictly increasing, that is the sort's result without the
        // buffer it takes (the rings of a batch of loops sample their arcs
        // side by side, and each buffer is another trip to the heap).
        bool upperSecond = false;
        if (params.size() > 2) {
            const auto rest = params.begin() + 2;
            upperSecond = params[0] < params[2] && params.back() < params[1] &&
                          std::adjacent_find(rest, params.end(), std::greater_equal<double>()) == params.end();
        }
        // Moves the second value to the end and closes the gap: 0, 1, 0.3, 0.6 becomes 0, 0.3,
        // 0.6, 1. A closed curve's division has no upper bound in second place and is already
        // sorted, so it passes both tests untouched.
        if (upperSecond)
            std::rotate(params.begin() + 1, params.begin() + 2, params.end());
        else if (!std::is_sorted(params.begin(), params.end()))
            std::stable_sort(params.begin(), params.end());
        params.erase(std::unique(params.begin(), params.end()), params.end());
    } else {
        // Values that are not finite go through a real set, as they do in DivisionByLength, so
        // both ways of dividing treat them alike.
        const std::set<double> ordered(params.begin(), params.end());
        params.assign(ordered.begin(), ordered.end());
    }
}

// The points follow the curve from its lower bound onward. For a closed curve the start is not
// repeated at the end, so a caller that needs a closed ring has to add it. Points come from
// PointAtParam and thus from the host curve where there is one.
int CKrvElement::DividePoints3d(double step, std::deque<AcGePoint3d>& points) const
{
    points.clear();
    const AcGeInterval interval = Interval();
    std::vector<double> params;
    DivisionParams(interval.lowerBound(), interval.upperBound(), IsClosed(), m_Length, step, params);
    OrderDivisionParams(params);
    if (params.size() == 1)
        NoteLoneParam(step, interval.lowerBound(), interval.upperBound());
    for (double param : params) {
        const AcGePoint2d p = PointAtParam(param);
        points.emplace_back(p.x, p.y, 0.0);
    }
    return kKrvDone;
}

// The set delivers rising parameters, so neighbours in m_Samples are also neighbours on the curve;
// LeftmostParam depends on that. Fewer than two parameters are reported in the debug output, and
// the samples are built all the same.
void CKrvElement::BuildSamples(const std::set<double>& params)
{
    if (params.empty())
        WriteDebugText("\nIncorrect Set Length 1!");
    else if (params.size() == 1)
        WriteDebugText("\nIncorrect Set Length 2!");
    SampleQueue samples;
    std::vector<SampleTreeValue> entries;
    entries.reserve(params.size());
    for (double param : params) {
        const AcGePoint2d p = m_Curve ? m_Curve->evalPoint(param) : AcGePoint2d(0.0, 0.0);
        // Sample and entry refer to each other by position. The sample reads entries.size() before
        // its entry is added, and the entry reads samples.size() - 1 after its sample is added, so
        // both get the same index. Exchanging these two lines would break the link.
        samples.push_back(CKrvSample{param, entries.size()});
        entries.emplace_back(SamplePoint(p.x, p.y), samples.size() - 1);
    }
    // The tree must be filled before the swap, because afterwards entries holds the element's
    // previous list.
    m_SampleTree = SampleTree(entries.begin(), entries.end());
    m_SampleEntries.swap(entries);
    m_Samples.swap(samples);
}

// Drops each parameter whose point lies within m_MainFuzz of the chord between its two neighbours,
// in passes, until a pass drops nothing. The first and last parameters are never the middle of
// three, so the ends survive. Fewer than three parameters give kKrvFailed and leave the set
// unchanged.
int CKrvElement::ThinSampleParams(std::set<double>& params) const
{
    if (params.size() < 3 || !m_Curve)
        return kKrvFailed;
    bool erased = true;
    while (erased && params.size() >= 3) {
        PollAbort();
        erased = false;
        auto p = params.begin();
        while (p != params.end()) {
            auto q = std::next(p);
            if (q == params.end())
                break;
            auto r = std::next(q);
            if (r == params.end())
                break;
            const AcGePoint2d pp = m_Curve->evalPoint(*p);
            const AcGePoint2d pq = m_Curve->evalPoint(*q);
            const AcGePoint2d pr = m_Curve->evalPoint(*r);
            if (DistanceToSegment(pp, pr, pq) < g_fuzz.m_MainFuzz) {
                // Erasing from a set leaves other iterators valid, so p and r can still be used.
                // Going on from r means two neighbours never vanish in the same pass: on a
                // straight stretch 0, 1, 2, 3, 4 the first pass drops 1 and 3, the second drops 2.
                params.erase(q);
                erased = true;
                p = r;
            } else {
                p = q;
            }
        }
    }
    return kKrvDone;
}

// For arcs and circles these are the west and east points of the full circle, whether or not an
// arc reaches them. Other closed curves hand over all their samples and leave the choice to the
// caller; open ones give an empty list.
int CKrvElement::HorizontalExtremes(VertexList& vertices) const
{
    vertices.clear();
    if ((m_Kind == kKindArc || m_Kind == kKindCircle) && m_Curve) {
        const auto* arc = static_cast<const AcGeCircArc2d*>(m_Curve.get());
        const AcGePoint2d c = arc->center();
        const double r = arc->radius();
        vertices.emplace_back(AcGePoint2d(c.x - r, c.y), 1.0);
        vertices.emplace_back(AcGePoint2d(c.x + r, c.y), 1.0);
        return kKrvDone;
    }
    if (!IsClosed())
        return kKrvDone;
    if (m_Samples.empty()) {
        CEngineWarnings::Show(L"\nError 22-11-09");
        return kKrvDone;
    }
    for (const CKrvSample& sample : m_Samples)
        vertices.emplace_back(SamplePointOf(sample), 0.0);
    return kKrvDone;
}

// Delivers what a tiny element shrinks to. No points means it is too large to collapse or has no
// geometry, one point means it can be replaced by that point, and several mean it is small enough
// but its shape still spans some distance. The status is kKrvDone in all of these cases, so
// callers go by the points.
int CKrvElement::CollapsePoints(std::vector<AcGePoint2d>& points) const
{
    points.clear();
    const CFuzzValues& f = g_fuzz;
    switch (m_Kind) {
    case kKindPoint:
        if (m_Point)
            points.push_back(*m_Point);
        return kKrvDone;
    case kKindArc: {
        if (!m_Curve)
            return kKrvDone;
        const double radius = static_cast<const AcGeCircArc2d*>(m_Curve.get())->radius();
        if (m_Length <= f.m_SubFuzz || radius <= f.m_SubFuzz) {
            points.push_back(MidPoint());
        } else {
            const AcGePoint2d mid = MidPoint();
            const AcGePoint2d start = PointAtParam(Interval().lowerBound());
            // Both ends of an arc are equally far from its midpoint, so one distance covers them
            // both. The midpoint is stored first, ahead of the two ends.
            if (mid.distanceTo(start) <= f.m_MainFuzz) {
                points.push_back(mid);
                points.push_back(start);
                points.push_back(PointAtParam(Interval().upperBound()));
            }
        }
        return kKrvDone;
    }
    case kKindCircle: {
        if (!m_Curve)
            return kKrvDone;
        const auto* circle = static_cast<const AcGeCircArc2d*>(m_Curve.get());
        if (circle->radius() <= f.m_ElementalFuzz) {
            // The radius times the square root of 2 is the chord between two of four evenly spaced
            // points. With m_MainFuzz at 1, a radius of 0.7 gives 0.99 and collapses, while 0.8
            // gives 1.13 and does not.
            points.push_back(circle->center());
        } else if (circle->radius() * std::sqrt(2.0) <= f.m_MainFuzz) {
            // Four pieces yield five points, and on a full circle the fifth is the first again, so
            // it is taken off.
            SamplePointsByCount(4, points);
            if (!points.empty())
                points.pop_back();
        }
        return kKrvDone;
    }
    default:
        break;
    }
    // An element without a curve has nothing to collapse to: its midpoint
    // would be the origin, a point that is not in the drawing.
    if (!m_Curve)
        return kKrvDone;
    // A closed curve may be five times as long as an open one and still collapse, since it returns
    // to its start and spans less. With m_MainFuzz at 1 the limits are a length of 5 when closed
    // and 1 when open. The samples then lie about half of m_MainFuzz apart.
    if (m_Length <= f.m_ElementalFuzz)
        points.push_back(MidPoint());
    else if (IsClosed() ? 0.2 * m_Length <= f.m_MainFuzz : m_Length <= f.m_MainFuzz)
        SamplePointsByStep(0.5 * f.m_MainFuzz, points);
    return kKrvDone;
}

// Appends without clearing the list first. A count of n divides the interval into n equal pieces
// and gives n + 1 points, both bounds included, so a closed curve has its first point again at the
// end. An interval of no width gives just the two bounds.
void CKrvElement::SamplePointsByCount(int count, std::vector<AcGePoint2d>& points) const
{
    if (!m_Curve || count < 1)
        return;
    const AcGeInterval interval = Interval();
    const double lower = interval.lowerBound();
    const double span = interval.upperBound() - lower;
    points.push_back(PointAtParam(lower));
    if (span > 0.0) {
        for (int k = 1; k < count; ++k)
            points.push_back(PointAtParam(lower + k * (span / count)));
    }
    points.push_back(PointAtParam(interval.upperBound()));
}

void CKrvElement::SamplePointsByStep(double step, std::vector<AcGePoint2d>& points) const
{
    if (!m_Curve)
        return;
    // The step is adjusted so that a whole number of pieces fits. Length 10 with step 3 gives
    // floor(3.83) = 3 pieces of 3.33 each. Below one piece the whole length becomes the step, and
    // DivisionParams then returns only the bounds.
    const double count = IsFiniteValue(step) && step > 0.0 ? std::floor(m_Length / step + 0.5) : 0.0;
    const double used = count < 1.0 ? m_Length : m_Length / count;
    std::set<double> params;
    DivisionByLength(used, params);
    for (double param : params)
        points.push_back(PointAtParam(param));
}

std::unique_ptr<CKrvElement> CKrvElement::PieceFromPoints(const std::vector<AcGePoint2d>& points) const
{
    auto piece = std::make_unique<CKrvElement>();
    piece->SetFromPoints(points);
    piece->UpdateBoundingBox();
    CurveLengthAndParamTol(piece->m_Curve.get(), piece->m_Length, piece->m_ParamTol);
    return piece;
}

bool CKrvElement::LeftmostParam(double& param) const
{
    if (m_Samples.empty() || !m_Curve)
        return false;
    // The sample farthest left brackets the true leftmost point between its
    // neighbours; x(t) has a single minimum there, found by golden section.
    std::size_t best = 0;
    for (std::size_t i = 1; i < m_Samples.size(); ++i) {
        if (SamplePointOf(m_Samples[i]).x < SamplePointOf(m_Samples[best]).x)
            best = i;
    }
    // At the first or last sample there is no neighbour on one side, so the sample itself bounds
    // the search there.
    double low = m_Samples[best == 0 ? 0 : best - 1].m_Param;
    double high = m_Samples[best + 1 < m_Samples.size() ? best + 1 : best].m_Param;
    const double ratio = 0.6180339887498949;
    double a = high - ratio * (high - low);
    double b = low + ratio * (high - low);
    double xa = m_Curve->evalPoint(a).x;
    double xb = m_Curve->evalPoint(b).x;
    // Each round keeps 0.618 of the bracket, so 80 rounds shrink it by a factor of about 2e-17 and
    // the search ends even if the width test is never met.
    for (int round = 0; round < 80 && high - low > 1e-14 * (1.0 + std::fabs(low)); ++round) {
        // With the smaller x at a, the minimum lies left of b, so b becomes the new upper end. The
        // old a already sits where the new b belongs, which saves one evaluation per round: on 0
        // to 1 the probes are 0.382 and 0.618, and after the cut to 0.618 the new probes are 0.236
        // and 0.382.
        if (xa < xb) {
            high = b;
            b = a;
            xb = xa;
            a = high - ratio * (high - low);
            xa = m_Curve->evalPoint(a).x;
        } else {
            low = a;
            a = b;
            xa = xb;
            b = low + ratio * (high - low);
            xb = m_Curve->evalPoint(b).x;
        }
    }
    param = (low + high) * 0.5;
    return true;
}

// Cuts an open curve at its point of smallest x. False means nothing was added to pieces and the
// caller keeps the element whole. That happens for lines, circles and points, for closed curves,
// which one cut cannot divide, and for an arc that does not contain the west point of its circle.
bool CKrvElement::SplitAtLeftmost(ElementList& pieces) const
{
    if (!m_Curve)
        return false;
    double param = 0.0;
    if (m_Kind == kKindArc) {
        const auto* arc = static_cast<const AcGeCircArc2d*>(m_Curve.get());
        const AcGePoint2d leftmost(arc->center().x - arc->radius(), arc->center().y);
        if (!arc->isOn(leftmost, g_engineTol))
            return false;
        param = arc->paramOf(leftmost, g_engineTol);
    } else if (m_Kind == kKindSpline || m_Kind == kKindEllipse) {
        if (IsClosed() || !LeftmostParam(param))
            return false;
    } else {
        return false;
    }
    // A leftmost point at an end needs no cut, and one within m_ParamTol of an end would only
    // split off a sliver.
    if (!IsParamInside(param))
        return false;
    std::list<double> params{param};
    return SplitAtParams(params, pieces) == kKrvDone;
}

// On a circle n cuts make n pieces, the last running from the last cut past the seam to the first:
// cuts at 1, 3 and 5 give 1 to 3, 3 to 5 and 5 to 1. Cuts closer than m_SubFuzz along the circle
// count as one. If fewer than two remain the call fails with pieces unchanged.
int CKrvElement::SplitCircleAtParams(std::list<double>& params, ElementList& pieces) const
{
    const AcGeInterval interval = Interval();
    const double lower = interval.lowerBound();
    const double upper = interval.upperBound();
    const double span = upper - lower;
    const double minGap = m_Length > 0.0 ? g_fuzz.m_SubFuzz * (span / m_Length) : 0.0;
    params.sort();
    std::vector<double> kept;
    for (double p : params) {
        if (kept.empty() || p - kept.back() >= minGap)
            kept.push_back(p);
    }
    // The last cut may sit a full turn after the first (0 and 2 pi name one
    // point): the piece between them would have no length.
    if (kept.size() >= 2 && kept.front() + span - kept.back() < minGap)
        kept.pop_back();
    if (kept.size() < 2)
        return kKrvFailed;
    const auto* circle = static_cast<const AcGeCircArc2d*>(m_Curve.get());
    const AcGePoint2d centre = circle->center();
    // Pieces are gathered here first and spliced over at the end, so the caller's list never
    // receives part of a split. The other split methods do the same.
    ElementList made;
    for (std::size_t i = 0; i < kept.size(); ++i) {
        const double s = kept[i];
        const bool wraps = i + 1 == kept.size();
        const double t = wraps ? kept.front() : kept[i + 1];
        const AcGePoint2d a = PointAtParam(s);
        const AcGePoint2d b = PointAtParam(t);
        const double r = a.distanceTo(centre);
        const double c = a.distanceTo(b);
        // Distance from the centre to the chord. Rounding can make half the chord slightly longer
        // than the radius for a half circle; the clamp to 0 keeps the root from becoming NaN.
        const double f = std::sqrt(std::max(0.0, r * r - c * c / 4.0));
        // Height of the arc above its chord. With radius 5 and chord 6, f is 4: the short way
        // round rises 5 - 4 = 1, the long way, more than half a turn, 5 + 4 = 9. Without this
        // distinction a nearly complete circle with a short chord would pass for flat and become a
        // line.
        const double sagitta = CounterClockwiseAngle(a - centre, b - centre) > kPi ? r + f : r - f;
        if (sagitta <= g_fuzz.m_SubFuzz) {
            // The chord stands for the arc: its measures are the arc's.
            auto chord = PieceFromPoints({a, b});
            chord->m_TrueCurve.m_Curve = std::shared_ptr<const AcGeCurve2d>(static_cast<AcGeCurve2d*>(m_Curve->copy()));
            chord->m_TrueCurve.m_Start = s;
            // The end is kept above the start even across the seam: a piece from 5 to 1 on a
            // circle of 2 pi is stored as 5 to 7.283.
            chord->m_TrueCurve.m_End = t > s ? t : t + span;
            made.push_back(std::move(chord));
        } else {
            double mid = (s + t) * 0.5;
            // Across the seam the plain average falls on the wrong side: for 5 to 1 it is 3,
            // opposite the piece. Half of the way to upper plus the way from lower is added to s
            // instead, giving 5 + (1.283 + 1) / 2 = 6.142. For 6 to 3 the sum is 7.642, past the
            // upper bound, and one turn is taken off to get 1.358.
            if (!(t > s)) {
                mid = s + (upper - s + t - lower) * 0.5;
                if (mid > upper)
                    mid -= span;
            }
            made.push_back(PieceFromPoints({a, PointAtParam(mid), b}));
        }
    }
    pieces.splice(pieces.end(), made);
    return kKrvDone;
}

// Both bounds join the cuts, and each pair of neighbours becomes a new line. When only the bounds
// remain after merging, the one piece made covers the whole line; SplitCurveAtParamsInto returns
// kKrvFailed for that case.
int CKrvElement::SplitLineAtParams(std::list<double>& params, ElementList& pieces) const
{
    const AcGeInterval interval = Interval();
    params.push_front(interval.lowerBound());
    params.push_back(interval.upperBound());
    MergeCloseParams(params, m_ParamTol);
    if (params.size() < 2)
        return kKrvFailed;
    ElementList made;
    for (auto p = params.begin(); std::next(p) != params.end(); ++p) {
        const AcGePoint2d a = PointAtParam(*p);
        const AcGePoint2d b = PointAtParam(*std::next(p));
        made.push_back(PieceFromPoints({a, b}));
        // A line may be the chord standing for a flat arc, as SplitCircleAtParams makes them. Each
        // piece then receives the matching part of that arc, so the true shape is not lost by
        // splitting again.
        if (m_TrueCurve.IsSet())
            made.back()->m_TrueCurve = m_TrueCurve.Part(a, b);
    }
    pieces.splice(pieces.end(), made);
    return kKrvDone;
}

// Arcs, splines and ellipses are split on the host curve when there is one, and otherwise on
// m_Curve, so the pieces come from the same curve that answered the parameter queries.
int CKrvElement::SplitCurveAtParamsInto(std::list<double>& params, ElementList& pieces) const
{
    const AcGeInterval interval = Interval();
    params.push_front(interval.lowerBound());
    params.push_back(interval.upperBound());
    MergeCloseParams(params, m_ParamTol);
    // The bounds were added only so that cuts close to an end merge with it. The split functions
    // expect inner cuts alone, so the bounds come off again.
    if (!params.empty())
        params.pop_front();
    if (!params.empty())
        params.pop_back();
    // Every cut fell onto an end: nothing is split, and the element is kept
    // whole rather than replaced by no pieces at all.
    if (params.empty())
        return kKrvFailed;
    ElementList made;
    if (const AcDbCurve* source = SourceCurve()) {
        std::list<std::unique_ptr<AcDbCurve>> hostPieces;
        if (SplitHostCurveAtParams(*source, params, hostPieces) != kKrvDone)
            return kKrvFailed;
        for (const auto& hostPiece : hostPieces) {
            auto piece = FromEntity(hostPiece.get());
            // The host pieces are destroyed together with hostPieces at the end of this block. The
            // element must let go of its pointer here and work from its own m_Curve afterwards.
            piece->ClearSource();
            made.push_back(std::move(piece));
        }
    } else {
        std::deque<std::unique_ptr<AcGeCurve2d>> curves;
        if (SplitCurveAtParams(*m_Curve, params, curves) != kKrvDone)
            return kKrvFailed;
        for (auto& curve : curves) {
            // Pieces of a curve are of the curve's own kind, so m_Kind fits the casts in
            // FromCurve2d.
            made.push_back(FromCurve2d(std::move(curve), m_Kind));
            CKrvElement& piece = *made.back();
            if (m_TrueCurve.IsSet() && piece.m_Curve)
                piece.m_TrueCurve = m_TrueCurve.Part(piece.PointAtParam(piece.Interval().lowerBound()),
                                                     piece.PointAtParam(piece.Interval().upperBound()));
        }
    }
    if (made.empty())
        return kKrvFailed;
    pieces.splice(pieces.end(), made);
    return kKrvDone;
}

// A single cut opens a closed curve without dividing it, so closed ones need at least two. On
// success params is emptied and the pieces are appended. On failure pieces is unchanged, but
// params may already have been sorted, merged or extended by the bounds, so it should not be used
// again.
int CKrvElement::SplitAtParams(std::list<double>& params, ElementList& pieces) const
{
    if (!m_Curve || params.empty() || (IsClosed() && params.size() < 2))
        return kKrvFailed;
    int status = kKrvFailed;
    switch (m_Kind) {
    case kKindCircle:
        status = SplitCircleAtParams(params, pieces);
        break;
    case kKindLine:
        status = SplitLineAtParams(params, pieces);
        break;
    case kKindArc:
    case kKindSpline:
    case kKindEllipse:
        status = SplitCurveAtParamsInto(params, pieces);
        break;
    default:
        break;
    }
    if (status == kKrvDone)
        params.clear();
    return status;
}

namespace {

// Serves lists and vectors alike and appends to both without clearing them. The call is not
// symmetric: a point may be passed only as other, and as element it raises a warning and gives
// false.
template <typename Params>
bool IntersectionParamsInto(const CKrvElement& element, const CKrvElement& other, Params& mine, Params& theirs,
                            AcGeCurveCurveInt2d& intersection)
{
    if (element.m_Kind == kKindPoint) {
        CEngineWarnings::Show(L"Critical elemental error!");
        return false;
    }
    if (!element.m_Curve)
        return false;
    if (other.m_Kind == kKindPoint) {
        if (!other.m_Point)
            return false;
        // For a point the answer is the parameter nearest to it, and theirs receives nothing. The
        // result is true however far the point lies from the curve, so the distance is left for
        // the caller to judge.
        const AcGePoint2d closest = element.m_Curve->closestPointTo(*other.m_Point, AcGeContext::gTol);
        mine.push_back(element.m_Curve->paramOf(closest, AcGeContext::gTol));
        return true;
    }
    if (!other.m_Curve)
        return false;
    intersection.set(*element.m_Curve, *other.m_Curve, AcGeContext::gTol);
    if (intersection.numIntPoints() == 0)
        return false;
    // Both parameters of a crossing are added in the same round, so new entries at equal positions
    // in mine and theirs belong to one point.
    for (int i = 0; i < intersection.numIntPoints(); ++i) {
        double p1 = 0.0;
        double p2 = 0.0;
        intersection.getIntParams(i, p1, p2);
        mine.push_back(p1);
        theirs.push_back(p2);
    }
    return true;
}

}

bool CKrvElement::IntersectionParams(const CKrvElement& other, std::list<double>& mine,
                                     std::list<double>& theirs) const
{
    AcGeCurveCurveInt2d intersection;
    return IntersectionParamsInto(*this, other, mine, theirs, intersection);
}

// The caller lends the intersection object so that many calls can reuse it. Each call replaces its
// content, so calls running side by side need one object each.
bool CKrvElement::IntersectionParams(const CKrvElement& other, std::vector<double>& mine,
                                     std::vector<double>& theirs, AcGeCurveCurveInt2d& work) const
{
    return IntersectionParamsInto(*this, other, mine, theirs, work);
}

// An element without samples leaves points as they were, old content included; the list is cleared
// only when there is something to put in.
int CopyPointsFromAny(const CKrvElement& element, std::deque<AcGePoint2d>& points)
{
    if (element.m_Samples.empty())
        return kKrvDone;
    points.clear();
    for (const CKrvSample& sample : element.m_Samples)
        points.push_back(element.SamplePointOf(sample));
    return kKrvDone;
}

// Appends two counter-clockwise half circles, the upper from east to west and the lower back
// again; a bulge of 1 is the tangent of a quarter of pi. An arc is replaced by its full circle,
// not by halves of its own sweep. Other kinds add nothing and still return kKrvDone.
int SplitFullCircle(const CKrvElement& element, ElementList& out)
{
    if ((element.m_Kind != kKindArc && element.m_Kind != kKindCircle) || !element.m_Curve)
        return kKrvDone;
    const auto* arc = static_cast<const AcGeCircArc2d*>(element.m_Curve.get());
    const AcGePoint2d c = arc->center();
    const double r = arc->radius();
    const AcGePoint2d east(c.x + r, c.y);
    const AcGePoint2d west(c.x - r, c.y);
    out.push_back(CKrvElement::FromCurve2d(std::make_unique<AcGeCircArc2d>(east, west, 1.0), kKindArc));
    out.push_back(CKrvElement::FromCurve2d(std::make_unique<AcGeCircArc2d>(west, east, 1.0), kKindArc));
    return kKrvDone;
}

// Returns how many elements were dropped: 0 when none was short enough, but kKrvFailed for an
// empty list. Point elements always stay, since their length says nothing about whether they are
// wanted.
int RemoveShortElements(ElementList& list)
{
    if (list.empty())
        return kKrvFailed;
    int erased = 0;
    for (auto it = list.begin(); it != list.end();) {
        if ((*it)->m_Kind != kKindPoint && (*it)->m_Length <= g_fuzz.m_ElementalFuzz) {
            // erase destroys the element and returns the next position, so the iterator must not
            // be advanced again in this branch.
            it = list.erase(it);
            ++erased;
        } else {
            ++it;
        }
    }
    return erased;
}
