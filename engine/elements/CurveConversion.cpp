/*
 * Turns host curves into flat 2D curves, or samples them and rebuilds the samples as lines and
 * arcs. When sampling, DivideHostCurve picks parameters along the length, SampleHostCurve
 * evaluates them into a chain, and PointChainToElements walks the chain in threes. ThinPointChain
 * can run before that walk, since it only erases inner points and parameters are looked up by
 * coordinates. The step and the straightness limit come from g_fuzz, which must be set beforehand.
 */
#include "engine/elements/CurveConversion.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <boost/format.hpp>

#include "core/DebugOutput.h"
#include "core/Globals.h"
#include "engine/elements/AbortPoll.h"
#include "engine/elements/CEngineWarnings.h"
#include "engine/elements/ElementSplit.h"
#include "engine/elements/FuzzValues.h"
#include "engine/elements/PlaneGeometry.h"
#include "host/database/AcDbCurve.h"
#include "host/database/AcDbEllipse.h"
#include "host/database/AcDbSpline.h"
#include "host/geometry/AcGeCurveCurveInt2d.h"
#include "host/geometry/AcGeKnotVector.h"

namespace {

// Sampling steps are bounded like the element division: a host curve is
// never cut into more pieces than this, whatever the tolerance.
constexpr double kMaxSamplePieces = 65536.0;
constexpr int kPollEvery = 1024;

double BoundedStep(double step, double length)
{
    // A step of 0.001 on a length of 1000 is raised to about 0.0153.
    return std::max(step, length / kMaxSamplePieces);
}

// Asked before BoundedStep, because std::max would pass a NaN step straight through.
bool UsableStep(double step)
{
    return IsFiniteValue(step) && step > 0.0;
}

}  // namespace

// Drops z from the control points but keeps degree, knots and weights, so that parameters of the
// host spline also serve on the result. A missing spline or one without data shows a warning and
// yields null, which callers must allow for.
std::unique_ptr<AcGeNurbCurve2d> SplineToNurbCurve2d(const AcDbSpline* spline)
{
    if (spline == nullptr || spline->isNull()) {
        CEngineWarnings::Show(L"Error 33-488");
        return nullptr;
    }
    int degree = 0;
    bool rational = false;
    bool closed = false;
    bool periodic = false;
    AcGePoint3dArray controlPoints;
    AcGeDoubleArray knots;
    AcGeDoubleArray weights;
    double controlPtTol = 0.0;
    double knotTol = 0.0;
    if (spline->getNurbsData(degree, rational, closed, periodic, controlPoints, knots, weights, controlPtTol,
                             knotTol) != Acad::eOk) {
        CEngineWarnings::Show(L"Error 33-477");
        return nullptr;
    }
    AcGePoint2dArray points;
    for (int i = 0; i < controlPoints.length(); ++i)
        points.append(AcGePoint2d(controlPoints[i].x, controlPoints[i].y));
    const AcGeKnotVector knotVector(knots, 1e-9);
    std::unique_ptr<AcGeNurbCurve2d> curve;
    if (rational)
        curve = std::make_unique<AcGeNurbCurve2d>(degree, knotVector, points, weights, periodic);
    else
        curve = std::make_unique<AcGeNurbCurve2d>(degree, knotVector, points, periodic);
    if (closed)
        curve->makeClosed();
    return curve;
}

std::unique_ptr<AcGeEllipArc2d> EllipseToEllipArc2d(const AcDbEllipse* ellipse)
{
    if (ellipse == nullptr)
        return nullptr;
    const AcGeVector3d major = ellipse->majorAxis();
    const AcGeVector3d minor = ellipse->minorAxis();
    auto arc = std::make_unique<AcGeEllipArc2d>();
    // The radii are 3D lengths while the directions lose their z, so the two agree for an ellipse
    // parallel to the xy plane.
    arc->set(AcGePoint2d(ellipse->center().x, ellipse->center().y), AcGeVector2d(major.x, major.y),
             AcGeVector2d(minor.x, minor.y), major.length(), minor.length(), ellipse->startAngle(),
             ellipse->endAngle());
    return arc;
}

bool IsCurveStraight(const AcDbCurve* curve)
{
    if (curve == nullptr || curve->isClosed())
        return false;
    double endParam = 0.0;
    double length = 0.0;
    if (curve->getEndParam(endParam) != Acad::eOk || curve->getDistAtParam(endParam, length) != Acad::eOk)
        return false;
    AcGePoint3d start;
    AcGePoint3d end;
    curve->getStartPoint(start);
    curve->getEndPoint(end);
    const AcGePoint2d a(start.x, start.y);
    const AcGePoint2d b(end.x, end.y);
    const double step = g_fuzz.m_DivCurveLength;
    // A curve no longer than one step would get no sample before its end, so it counts as straight
    // unmeasured.
    if (!UsableStep(step) || !(step < length))
        return true;
    const double bounded = BoundedStep(step, length);
    int count = 0;
    // Samples stop short of nine tenths of the length: a length of 10 with a step of 4 is measured
    // at 4 and 8.
    for (double d = bounded; d < 0.9 * length; d += bounded) {
        if (++count % kPollEvery == 0)
            PollAbort();
        double param = 0.0;
        AcGePoint3d point;
        if (curve->getParamAtDist(d, param) != Acad::eOk || curve->getPointAtParam(param, point) != Acad::eOk)
            continue;
        if (DistanceToSegment(a, b, AcGePoint2d(point.x, point.y)) > g_fuzz.m_SubFuzz)
            return false;
    }
    return true;
}

int DivideHostCurve(const AcDbCurve* curve, std::deque<double>& params)
{
    params.clear();
    if (curve == nullptr)
        return kKrvDone;
    double startParam = 0.0;
    double endParam = 0.0;
    curve->getStartParam(startParam);
    curve->getEndParam(endParam);
    params.push_back(startParam);
    double length = 0.0;
    curve->getDistAtParam(endParam, length);
    WriteDebugText((boost::format("\nLength: %f StartParam: %f EndParam: %f") % length % startParam % endParam).str());
    const double step = g_fuzz.m_DivCurveLength;
    if (UsableStep(step) && IsFiniteValue(length) && step < length) {
        // Steps of one length, as many as come nearest to the step: whole
        // steps would leave the rest of the length to a last piece of any
        // size, down to far below the tolerance, which collapses into points
        // (every lone spline, whose step follows its own length, ended on a
        // piece one tolerance long), and on a closed curve that piece lies at
        // the seam.  A curve longer than a step is still cut once.
        const int pieces = std::max(2, static_cast<int>(std::lround(length / BoundedStep(step, length))));
        // A length of 10 with a step of 3 gives 3 pieces, cut at 3.33 and 6.67. With a step of 8
        // the quotient rounds to 1 and is raised to 2, which cuts at 5.
        for (int i = 1; i < pieces; ++i) {
            if (i % kPollEvery == 0)
                PollAbort();
            double param = 0.0;
            if (curve->getParamAtDist(length * i / pieces, param) == Acad::eOk)
                params.push_back(param);
        }
    }
    // A closed curve ends on its start point, so its end is left out here and SampleHostCurve
    // closes the chain.
    if (!curve->isClosed())
        params.push_back(endParam);
    return kKrvDone;
}

int SampleHostCurve(const AcDbEntity* entity, PointChain& chain, CSampledCurve* sampled)
{
    chain.clear();
    const AcDbCurve* curve = entity == nullptr ? nullptr : AcDbCurve::cast(entity);
    if (curve == nullptr)
        return kKrvDone;
    std::deque<double> params;
    DivideHostCurve(curve, params);
    const bool closed = curve->isClosed() && !params.empty();
    double endParam = 0.0;
    if (closed) {
        // Repeating the first parameter, instead of evaluating the end one, closes the chain on
        // exactly the coordinates it began with.
        params.push_back(params.front());
        curve->getEndParam(endParam);
    }
    if (sampled != nullptr) {
        sampled->m_Curve.reset();
        sampled->m_Params.clear();
        if (entity->isA() == AcDbSpline::desc())
            sampled->m_Curve = SplineToNurbCurve2d(AcDbSpline::cast(entity));
    }
    for (std::size_t i = 0; i < params.size(); ++i) {
        AcGePoint3d point;
        if (curve->getPointAtParam(params[i], point) != Acad::eOk)
            continue;
        chain.emplace_back(point.x, point.y);
        if (sampled == nullptr)
            continue;
        // The closing point has the first point's coordinates, so the map cannot hold both: for a
        // range from 0 to 1 it keeps 0, and m_LastParam takes 1.
        if (closed && i + 1 == params.size())
            sampled->m_LastParam = endParam;
        else
            sampled->m_LastParam = sampled->m_Params.emplace(std::make_pair(point.x, point.y), params[i]).first->second;
    }
    return kKrvDone;
}

// Erases inner points nearer than distance to the segment between their current neighbours, pass
// after pass until one removes nothing. The end points stay, and a chain of fewer than three
// points is reported as failed.
int ThinPointChain(PointChain& chain, double distance)
{
    if (chain.size() < 3)
        return kKrvFailed;
    bool removed = true;
    while (removed && chain.size() > 2) {
        PollAbort();
        removed = false;
        auto a = chain.begin();
        while (a != chain.end()) {
            auto b = std::next(a);
            if (b == chain.end())
                break;
            auto c = std::next(b);
            if (c == chain.end())
                break;
            if (DistanceToSegment(*a, *c, *b) < distance) {
                chain.erase(b);
                removed = true;
                // Going on from c keeps a pass from removing two adjacent points: of five points 0
                // to 4 on a line, the first pass drops 1 and 3, the next drops 2.
                a = c;
            } else {
                a = b;
            }
        }
    }
    return kKrvDone;
}

int PointChainToElements(const PointChain& chain, ElementList& elements, const CSampledCurve* sampled)
{
    if (chain.size() < 2)
        return kKrvFailed;
    const bool standsFor = sampled != nullptr && sampled->m_Curve != nullptr;
    const PointChain::const_iterator last = std::prev(chain.end());
    const auto paramOf = [sampled, last](PointChain::const_iterator at, double& param) {
        // The last point is known by its place in the chain, because on a closed curve its
        // coordinates would find the start's parameter.
        if (at == last) {
            param = sampled->m_LastParam;
            return true;
        }
        const auto found = sampled->m_Params.find(std::make_pair(at->x, at->y));
        if (found == sampled->m_Params.end())
            return false;
        param = found->second;
        return true;
    };
    ElementList made;
    // A piece from chain point `from` to chain point `to`, through the
    // points given.
    const auto add = [&](PointChain::const_iterator from, PointChain::const_iterator to,
                         const std::vector<AcGePoint2d>& points) {
        made.push_back(CKrvElement::FromPointList(points));
        CTrueCurve& piece = made.back()->m_TrueCurve;
        if (standsFor && paramOf(from, piece.m_Start) && paramOf(to, piece.m_End))
            piece.m_Curve = sampled->m_Curve;
    };
    auto p = chain.begin();
    while (p != chain.end()) {
        PollAbort();
        const auto q = std::next(p);
        if (q == chain.end())
            break;
        const auto r = std::next(q);
        if (r == chain.end()) {
            add(p, q, {*p, *q});
            break;
        }
        const double a = p->distanceTo(*q);
        const double b = q->distanceTo(*r);
        // Legs of 1 and 3 have a ratio of 3, so only p to q becomes a line and q starts the next
        // triple.
        if (std::max(a / b, b / a) > 2.5) {
            add(p, q, {*p, *q});
            p = q;
            continue;
        }
        // With a chord of 10, a q at least 4 off it gives two lines and a nearer one an arc. Where
        // p and r coincide the chord is 0, so a q beyond the tolerance gives two lines, as no
        // single circle is determined.
        const double d = DistanceToSegment(*p, *r, *q);
        if (d <= g_fuzz.m_SubFuzz) {
            add(p, r, {*p, *r});
        } else if (d >= 0.4 * p->distanceTo(*r)) {
            add(q, r, {*q, *r});
            add(p, q, {*p, *q});
        } else {
            // For p (0,0), q (1,1), r (2,0) the product is 2, so the arc is built from r to p. Its
            // m_Start then lies after its m_End, which marks a piece running against the curve.
            const AcGeVector2d u = *p - *q;
            const AcGeVector2d v = *r - *q;
            // A positive z of (p - q) x (r - q) means the points turn
            // clockwise; the arc is always built counter-clockwise.
            if (u.x * v.y - u.y * v.x > 0.0)
                add(r, p, {*r, *q, *p});
            else
                add(p, r, {*p, *q, *r});
        }
        p = r;
    }
    elements.splice(elements.end(), made);
    return kKrvDone;
}

// An entity that is no spline, a failed conversion and a spline without crossings all return
// kKrvDone with pieces untouched, so the result does not tell whether a split took place.
int SplitSelfIntersectingSpline(const AcDbEntity* entity, std::list<std::unique_ptr<AcDbCurve>>& pieces)
{
    if (entity == nullptr || !entity->isKindOf(AcDbSpline::desc()))
        return kKrvDone;
    const AcDbSpline* spline = AcDbSpline::cast(entity);
    std::unique_ptr<AcGeNurbCurve2d> curve = SplineToNurbCurve2d(spline);
    if (!curve) {
        WriteDebugText("\n*** Null NURBS! ***");
        return kKrvDone;
    }
    std::unique_ptr<AcGeNurbCurve2d> copy(static_cast<AcGeNurbCurve2d*>(curve->copy()));
    const AcGeCurveCurveInt2d intersection(*curve, *copy, AcGeContext::gTol);
    if (intersection.numIntPoints() == 0)
        return kKrvDone;
    std::list<double> params;
    for (int i = 0; i < intersection.numIntPoints(); ++i) {
        double p1 = 0.0;
        double p2 = 0.0;
        intersection.getIntParams(i, p1, p2);
        // The spline passes a crossing twice, at two parameters, and must be cut at both to
        // separate the loop between them.
        params.push_back(p1);
        params.push_back(p2);
    }
    double length = 0.0;
    double paramTol = 0.0;
    CurveLengthAndParamTol(curve.get(), length, paramTol);
    MergeCloseParams(params, paramTol);
    // The parameters were found on the flat curve but cut the host spline, which relies on both
    // sharing the same knots.
    SplitHostCurveAtParams(*spline, params, pieces);
    return kKrvDone;
}
