#include "engine/elements/SegmentIndex.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "core/DebugOutput.h"
#include "core/Globals.h"
#include "engine/elements/CEngineWarnings.h"
#include "engine/elements/ElementDiscretisation.h"
#include "engine/elements/FuzzValues.h"
#include "engine/elements/ListSort.h"
#include "engine/elements/PlaneGeometry.h"

namespace {

double BoxArea(const CKrvElement& element, double grow)
{
    const double area = ((element.m_BoxMax.y + grow) - (element.m_BoxMin.y - grow)) *
                        ((element.m_BoxMax.x + grow) - (element.m_BoxMin.x - grow));
    if (area < 0.0) {
        WriteDebugText("\nArea Error");
        return -area;
    }
    return area;
}

struct ChainPoint {
    AcGePoint2d m_Point;
    double m_Param;
};

void ThinChain(std::list<ChainPoint>& chain, double distance)
{
    bool removed = true;
    while (removed && chain.size() > 2) {
        removed = false;
        auto a = chain.begin();
        while (true) {
            auto b = std::next(a);
            if (b == chain.end())
                break;
            auto c = std::next(b);
            if (c == chain.end())
                break;
            if (DistanceToSegment(a->m_Point, c->m_Point, b->m_Point) < distance) {
                chain.erase(b);
                removed = true;
                a = c;
            } else {
                a = b;
            }
        }
    }
}

}  // namespace

bool BoxAreaLess(const CKrvElement& a, const CKrvElement& b)
{
    return BoxArea(a, g_fuzz.m_ElementalFuzz) < BoxArea(b, g_fuzz.m_ElementalFuzz);
}

int SimplifySplinePolygon(const CKrvElement& element, std::deque<CSegmentRecord>& segments)
{
    if (!element.m_Curve || (element.m_Kind != kKindSpline && element.m_Kind != kKindEllipse))
        return kKrvDone;
    std::list<ChainPoint> chain;
    for (const CKrvSample& sample : element.m_Samples)
        chain.push_back(ChainPoint{element.SamplePointOf(sample), sample.m_Param});
    if (element.m_Kind == kKindSpline && chain.size() >= 3)
        ThinChain(chain, 0.7 * g_fuzz.m_MainFuzz);
    for (auto p = chain.begin(); p != chain.end() && std::next(p) != chain.end(); ++p) {
        const ChainPoint& from = *p;
        const ChainPoint& to = *std::next(p);
        segments.push_back(CSegmentRecord{from.m_Point, to.m_Point, 0});
        const AcGePoint2d mid = element.m_Curve->evalPoint((from.m_Param + to.m_Param) * 0.5);
        const AcGeVector2d offset = (mid - ClosestOnSegment(from.m_Point, to.m_Point, mid)) * 1.4;
        segments.push_back(CSegmentRecord{from.m_Point + offset, to.m_Point + offset, 0});
    }
    return kKrvDone;
}

int SortByBoxArea(ElementList& list)
{
    if (list.size() > 1)
        StableSortByKey(list, [](const std::unique_ptr<CKrvElement>& element) {
            return BoxArea(*element, g_fuzz.m_ElementalFuzz);
        });
    return kKrvDone;
}

int BuildSegmentBands(ElementList& list, SegmentBandList& bands, std::deque<ElementPos>& positions)
{
    if (list.empty()) {
        CEngineWarnings::Show(L"Error 35-76");
        return kKrvFailed;
    }
    SortByBoxArea(list);
    double threshold = 1.2 * BoxArea(*list.front(), 0.0);
    std::vector<SegmentValue> band;
    std::deque<CSegmentRecord> segments;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if ((*it)->m_Kind == kKindPoint)
            continue;
        const double area = BoxArea(**it, 0.0);
        if (area > threshold) {
            // This element opens the next band: a band holds boxes within a
            // factor 1.2 of each other, so a tree of it has node boxes of
            // like size.
            if (!band.empty())
                bands.push_back(std::move(band));
            band.clear();
            threshold = 1.2 * area;
        }
        positions.push_back(it);
        segments.clear();
        DiscretiseElement(it, segments, positions.size() - 1, 6, 10);
        for (const CSegmentRecord& record : segments)
            band.emplace_back(ToGeoSegment(record), record.m_Reference);
    }
    if (band.empty())
        WriteDebugText("\nError!");
    else
        bands.push_back(std::move(band));
    return kKrvDone;
}

int BuildSegmentIndex(ElementList& list, SegmentTreeList& trees, std::deque<ElementPos>& positions)
{
    SegmentBandList bands;
    const int status = BuildSegmentBands(list, bands, positions);
    for (const std::vector<SegmentValue>& band : bands)
        trees.emplace_back(band.begin(), band.end());
    return status;
}
