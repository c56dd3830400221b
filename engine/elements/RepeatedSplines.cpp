#include "engine/elements/RepeatedSplines.h"

#include <cmath>
#include <cstddef>

#include "engine/elements/AbortPoll.h"
#include "engine/elements/CPointGrid.h"
#include "engine/elements/FuzzValues.h"
#include "host/database/AcDbSpline.h"

namespace {

// Knots scaled to [0, 1] that differ by less than this are one.
constexpr double kKnotAgreement = 1e-12;

struct CSplineData {
    bool m_Valid = false;
    int m_Degree = 0;
    bool m_Rational = false;
    AcGePoint3dArray m_Points;
    AcGeDoubleArray m_Knots;
    AcGeDoubleArray m_Weights;
};

CSplineData ReadData(const AcDbSpline& spline)
{
    CSplineData data;
    bool closed = false;
    bool periodic = false;
    double pointTol = 0.0;
    double knotTol = 0.0;
    if (spline.getNurbsData(data.m_Degree, data.m_Rational, closed, periodic, data.m_Points, data.m_Knots,
                            data.m_Weights, pointTol, knotTol) != Acad::eOk)
        return data;
    const int count = data.m_Points.length();
    if (count < 2)
        return data;
    // The first and last control points are where copies are looked for.
    const AcGePoint3d& first = data.m_Points[0];
    const AcGePoint3d& last = data.m_Points[count - 1];
    data.m_Valid = data.m_Knots.length() >= 2 && data.m_Knots[data.m_Knots.length() - 1] > data.m_Knots[0] &&
                   (!data.m_Rational || data.m_Weights.length() == count) && std::isfinite(first.x) &&
                   std::isfinite(first.y) && std::isfinite(last.x) && std::isfinite(last.y);
    return data;
}

bool SamePlanePoint(const AcGePoint3d& a, const AcGePoint3d& b)
{
    return std::hypot(a.x - b.x, a.y - b.y) <= g_fuzz.m_ElementalFuzz;
}

bool SameDefinition(const CSplineData& a, const CSplineData& b, bool reversed)
{
    const int count = a.m_Points.length();
    const int knots = a.m_Knots.length();
    if (a.m_Degree != b.m_Degree || a.m_Rational != b.m_Rational || b.m_Points.length() != count ||
        b.m_Knots.length() != knots)
        return false;
    for (int i = 0; i < count; ++i) {
        const int j = reversed ? count - 1 - i : i;
        if (!SamePlanePoint(a.m_Points[i], b.m_Points[j]))
            return false;
        if (a.m_Rational && std::fabs(a.m_Weights[i] - b.m_Weights[j]) > kKnotAgreement * std::fabs(a.m_Weights[i]))
            return false;
    }
    const double aFirst = a.m_Knots[0];
    const double aSpan = a.m_Knots[knots - 1] - aFirst;
    const double bFirst = b.m_Knots[0];
    const double bSpan = b.m_Knots[knots - 1] - bFirst;
    for (int i = 0; i < knots; ++i) {
        const double mine = (a.m_Knots[i] - aFirst) / aSpan;
        const double theirs = reversed ? 1.0 - (b.m_Knots[knots - 1 - i] - bFirst) / bSpan : (b.m_Knots[i] - bFirst) / bSpan;
        if (std::fabs(mine - theirs) > kKnotAgreement)
            return false;
    }
    return true;
}

}  // namespace

std::vector<bool> FindRepeatedSplines(const std::vector<const AcDbSpline*>& splines)
{
    std::vector<bool> repeated(splines.size(), false);
    std::vector<CSplineData> data;
    data.reserve(splines.size());
    // Each spline by its first and its last control point: a copy either
    // way round has its first at one of them.
    std::vector<CGridItem> items;
    std::vector<std::size_t> firstItem(splines.size(), 0);
    for (std::size_t i = 0; i < splines.size(); ++i) {
        data.push_back(splines[i] != nullptr ? ReadData(*splines[i]) : CSplineData());
        if (!data[i].m_Valid)
            continue;
        firstItem[i] = items.size();
        const AcGePoint3d& first = data[i].m_Points[0];
        const AcGePoint3d& last = data[i].m_Points[data[i].m_Points.length() - 1];
        items.push_back(CGridItem{AcGePoint2d(first.x, first.y), i});
        items.push_back(CGridItem{AcGePoint2d(last.x, last.y), i});
    }
    if (items.size() < 4)
        return repeated;
    CPointGrid grid(items, g_gridMargin);
    std::vector<CGridItem*> found;
    for (std::size_t i = 0; i < splines.size(); ++i) {
        if (!data[i].m_Valid || repeated[i])
            continue;
        PollAbort();
        grid.QueryNear(firstItem[i], g_fuzz.m_ElementalFuzz, found);
        for (const CGridItem* item : found) {
            const std::size_t j = item->m_Payload;
            if (j <= i || repeated[j])
                continue;
            // j's first item is its first control point, the next its last.
            const bool reversed = item == &items[firstItem[j] + 1];
            if (SameDefinition(data[i], data[j], reversed))
                repeated[j] = true;
        }
    }
    return repeated;
}
