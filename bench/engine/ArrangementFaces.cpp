/*
 * Counts the bounded faces of a drawing from its crossings alone, without tracing a loop, and
 * counts the places where a tolerance might change that number. Both entry points turn away a
 * drawing that mixes segments with circles and otherwise pass it to the counter for its one kind
 * of curve. That counter boxes the curves, has the grid hand it the pairs whose boxes meet, and
 * applies its own test to each pair. The face counters also merge crossing curves into sets, since
 * the formula needs the number of connected groups.
 */
#include "bench/engine/ArrangementFaces.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>
#include <unordered_map>
#include <vector>

namespace {

// Bounds with x1 <= x2 and y1 <= y2; an ungrown box of a horizontal or vertical segment has zero
// height or width.
struct CBox {
    double x1, y1, x2, y2;
};

// Curves linked by crossings, kept as a forest in which a root is its own parent.
class CDisjointSets {
public:
    explicit CDisjointSets(std::size_t count) : m_Parent(count)
    {
        std::iota(m_Parent.begin(), m_Parent.end(), std::size_t{0});
    }

    std::size_t Find(std::size_t item)
    {
        while (m_Parent[item] != item) {
            // Points the item at its grandparent on the way up, so that later searches climb a
            // shorter path.
            m_Parent[item] = m_Parent[m_Parent[item]];
            item = m_Parent[item];
        }
        return item;
    }

    void Join(std::size_t a, std::size_t b) { m_Parent[Find(a)] = Find(b); }

    // Counts the roots, of which a set has exactly one: four items after Join(0, 1) leave roots 1,
    // 2 and 3, so 3 sets.
    long Count()
    {
        long roots = 0;
        for (std::size_t i = 0; i < m_Parent.size(); ++i)
            roots += Find(i) == i ? 1 : 0;
        return roots;
    }

private:
    std::vector<std::size_t> m_Parent;
};

// Visits every pair of items whose boxes share a cell of a uniform grid,
// each pair once; the cell is sized to the largest box, so an item covers
// at most four cells.
void ForEachNearPair(const std::vector<CBox>& boxes, const std::function<void(std::size_t, std::size_t)>& visit)
{
    double cell = 0.0;
    for (const CBox& b : boxes)
        cell = std::max({cell, b.x2 - b.x1, b.y2 - b.y1});
    // When all boxes are single points there is no cell size to divide by, and no pair is visited.
    if (boxes.empty() || cell <= 0.0)
        return;
    // Puts i in the upper and j in the lower 32 bits; cells keep distinct keys only while both
    // indexes fit in 32 bits.
    auto key = [](long long i, long long j) { return (i << 32) ^ (j & 0xffffffffLL); };
    std::unordered_map<long long, std::vector<std::size_t>> cells;
    for (std::size_t k = 0; k < boxes.size(); ++k) {
        const CBox& b = boxes[k];
        // Rounding down, not toward zero, keeps the cells on either side of an axis apart: -0.5
        // goes to cell -1 and 0.5 to cell 0.
        for (long long i = std::llround(std::floor(b.x1 / cell)); i <= std::llround(std::floor(b.x2 / cell)); ++i)
            for (long long j = std::llround(std::floor(b.y1 / cell)); j <= std::llround(std::floor(b.y2 / cell)); ++j)
                cells[key(i, j)].push_back(k);
    }
    // A pair sharing several cells is visited in the first of them only:
    // the one at the low corner of the overlap of the two boxes.
    for (const auto& entry : cells) {
        const std::vector<std::size_t>& items = entry.second;
        for (std::size_t a = 0; a < items.size(); ++a) {
            for (std::size_t b = a + 1; b < items.size(); ++b) {
                const CBox& p = boxes[items[a]];
                const CBox& q = boxes[items[b]];
                const double lowX = std::max(p.x1, q.x1);
                const double lowY = std::max(p.y1, q.y1);
                // Sharing a cell does not mean the boxes meet. Boxes that only touch stay in, as a
                // flat box of zero height must still pair with what crosses it.
                if (lowX > std::min(p.x2, q.x2) || lowY > std::min(p.y2, q.y2))
                    continue;
                // With cell size 2, boxes spanning x 0..2 and 1..3 share columns 0 and 1; their
                // overlap starts at x = 1, so only column 0 reports the pair.
                if (key(std::llround(std::floor(lowX / cell)), std::llround(std::floor(lowY / cell))) == entry.first)
                    visit(items[a], items[b]);
            }
        }
    }
}

// Twice the signed area of triangle abc, positive when c lies to the left of the direction from a
// to b.
double Cross(double ax, double ay, double bx, double by, double cx, double cy)
{
    return (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
}

// Each segment must have its ends on different sides of the other's line. A zero counts with the
// negative side, so touching gets no separate answer.
bool SegmentsCross(const CBenchSegment& s, const CBenchSegment& t)
{
    const double d1 = Cross(s.x1, s.y1, s.x2, s.y2, t.x1, t.y1);
    const double d2 = Cross(s.x1, s.y1, s.x2, s.y2, t.x2, t.y2);
    const double d3 = Cross(t.x1, t.y1, t.x2, t.y2, s.x1, s.y1);
    const double d4 = Cross(t.x1, t.y1, t.x2, t.y2, s.x2, s.y2);
    return ((d1 > 0.0) != (d2 > 0.0)) && ((d3 > 0.0) != (d4 > 0.0));
}

// Strict on both bounds, so touching circles do not cross: radii 2 and 1 cross only for centre
// distances between 1 and 3.
bool CirclesCross(const CBenchCircle& a, const CBenchCircle& b)
{
    const double d = std::hypot(a.cx - b.cx, a.cy - b.cy);
    return d < a.r + b.r && d > std::fabs(a.r - b.r);
}

double DistanceToSegment(double px, double py, const CBenchSegment& s)
{
    const double dx = s.x2 - s.x1;
    const double dy = s.y2 - s.y1;
    const double length2 = dx * dx + dy * dy;
    double t = length2 > 0.0 ? ((px - s.x1) * dx + (py - s.y1) * dy) / length2 : 0.0;
    // Clamping moves a foot point beyond either end back to that end; a segment of zero length has
    // t = 0 and is measured to its first point.
    t = std::min(1.0, std::max(0.0, t));
    return std::hypot(px - (s.x1 + t * dx), py - (s.y1 + t * dy));
}

std::vector<CBox> SegmentBoxes(const std::vector<CBenchSegment>& segments, double grow)
{
    std::vector<CBox> boxes;
    boxes.reserve(segments.size());
    for (const CBenchSegment& s : segments)
        boxes.push_back(CBox{std::min(s.x1, s.x2) - grow, std::min(s.y1, s.y2) - grow, std::max(s.x1, s.x2) + grow,
                             std::max(s.y1, s.y2) + grow});
    return boxes;
}

std::vector<CBox> CircleBoxes(const std::vector<CBenchCircle>& circles, double grow)
{
    std::vector<CBox> boxes;
    boxes.reserve(circles.size());
    for (const CBenchCircle& c : circles)
        boxes.push_back(CBox{c.cx - c.r - grow, c.cy - c.r - grow, c.cx + c.r + grow, c.cy + c.r + grow});
    return boxes;
}

long SegmentFaces(const std::vector<CBenchSegment>& segments)
{
    const std::vector<CBox> boxes = SegmentBoxes(segments, 0.0);
    CDisjointSets components(segments.size());
    long crossings = 0;
    ForEachNearPair(boxes, [&](std::size_t a, std::size_t b) {
        if (SegmentsCross(segments[a], segments[b])) {
            ++crossings;
            components.Join(a, b);
        }
    });
    // Three segments crossing pairwise give 3 - 3 + 1 = 1 face, the triangle; an empty drawing
    // gives 0.
    return crossings - static_cast<long>(segments.size()) + components.Count();
}

long CircleFaces(const std::vector<CBenchCircle>& circles)
{
    const std::vector<CBox> boxes = CircleBoxes(circles, 0.0);
    CDisjointSets components(circles.size());
    long pairs = 0;
    ForEachNearPair(boxes, [&](std::size_t a, std::size_t b) {
        if (CirclesCross(circles[a], circles[b])) {
            ++pairs;
            components.Join(a, b);
        }
    });
    // Two crossing circles give 2 + 1 = 3 faces, the lens and the two crescents.
    return 2 * pairs + components.Count();
}

long SegmentNearMisses(const std::vector<CBenchSegment>& segments, double reach)
{
    long misses = 0;
    auto endNear = [reach](double x, double y, const CBenchSegment& s) {
        const double d = DistanceToSegment(x, y, s);
        return d > 0.0 && d < reach;
    };
    // The boxes are grown by reach, as otherwise a pair separated by a small gap would never be
    // visited. One pair can add up to four misses, one per end.
    ForEachNearPair(SegmentBoxes(segments, reach), [&](std::size_t a, std::size_t b) {
        const CBenchSegment& s = segments[a];
        const CBenchSegment& t = segments[b];
        misses += (endNear(s.x1, s.y1, t) ? 1 : 0) + (endNear(s.x2, s.y2, t) ? 1 : 0) +
                  (endNear(t.x1, t.y1, s) ? 1 : 0) + (endNear(t.x2, t.y2, s) ? 1 : 0);
    });
    return misses;
}

long CircleNearMisses(const std::vector<CBenchCircle>& circles, double reach)
{
    long misses = 0;
    ForEachNearPair(CircleBoxes(circles, reach), [&](std::size_t a, std::size_t b) {
        const CBenchCircle& p = circles[a];
        const CBenchCircle& q = circles[b];
        const double d = std::hypot(p.cx - q.cx, p.cy - q.cy);
        // Radii 2 and 1 with reach 0.1 count at distance 3.05 (outside) and at 0.95 (inside); a
        // pair adds at most one.
        if (std::fabs(d - (p.r + q.r)) < reach || std::fabs(d - std::fabs(p.r - q.r)) < reach)
            ++misses;
    });
    return misses;
}

}

long CountNearMisses(const CRegionDrawing& drawing, double reach)
{
    if (!drawing.m_Segments.empty() && !drawing.m_Circles.empty())
        return -1;
    if (!drawing.m_Circles.empty())
        return CircleNearMisses(drawing.m_Circles, reach);
    return SegmentNearMisses(drawing.m_Segments, reach);
}

long CountArrangementFaces(const CRegionDrawing& drawing)
{
    if (!drawing.m_Segments.empty() && !drawing.m_Circles.empty())
        return -1;
    if (!drawing.m_Circles.empty())
        return CircleFaces(drawing.m_Circles);
    // An empty drawing also ends up here.
    return SegmentFaces(drawing.m_Segments);
}
