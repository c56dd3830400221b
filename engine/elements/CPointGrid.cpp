#include "engine/elements/CPointGrid.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

#include <boost/format.hpp>

#include "core/DebugOutput.h"
#include "core/KrvException.h"
#include "engine/elements/CEngineWarnings.h"
#include "engine/elements/FuzzValues.h"
#include "engine/elements/GridOrigins.h"
#include "engine/elements/PlaneGeometry.h"
#include "host/geometry/AcGeMatrix2d.h"

namespace {

// Cell coordinates stay well inside 64 bits and their products inside the
// hash: a grid wider than this many cells gets larger cells instead.
constexpr double kMaxCellsPerSide = 67108864.0;
// Items in a bucket before its scan looks only within the query's strip of
// x.
constexpr std::size_t kStripScan = 32;
const wchar_t* const kEmptyQueryKey = L"ERROR: querying out in rings found no points at all.";

std::uint64_t Mix(std::uint64_t x)
{
    x += 0x9e3779b97f4a7c15ULL;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

// distanceTo(point) <= radius, decided on squares where they leave no
// doubt and by the distance itself in the thin band where rounding could
// tell the two apart.
bool IsWithin(const AcGePoint2d& a, const AcGePoint2d& b, double radius)
{
    const double dx = a.x - b.x;
    const double dy = a.y - b.y;
    const double squared = dx * dx + dy * dy;
    const double limit = radius * radius;
    if (squared < limit * (1.0 - 1e-9))
        return true;
    if (squared > limit * (1.0 + 1e-9))
        return false;
    return a.distanceTo(b) <= radius;
}

void CheckFinite(const AcGePoint2d& p)
{
    if (!IsFiniteValue(p.x))
        WriteDebugText("\nQNAN_1!");
    if (!IsFiniteValue(p.y))
        WriteDebugText("\nQNAN!_2");
}

}  // namespace

CPointGrid::CPointGrid(std::vector<CGridItem>& items, double margin) : m_Items(&items), m_Query(&items)
{
    try {
        Build(margin);
    } catch (const krv_exception&) {
        throw;
    } catch (const std::exception&) {
        CEngineWarnings::Show(L"Error #PO01");
        m_BucketCount = 0;
        m_Start.clear();
        m_Sorted.clear();
    }
}

int CPointGrid::ShiftToOrigin(std::vector<CGridItem>& items, const AcGePoint2d& origin)
{
    const AcGeMatrix2d shift = AcGeMatrix2d::translation(AcGePoint2d(0.0, 0.0) - origin);
    for (CGridItem& item : items)
        item.m_Point.transformBy(shift);
    return kKrvDone;
}

void CPointGrid::Build(double margin)
{
    if (m_Items->empty())
        return;
    const double big = std::numeric_limits<double>::max();
    AcGePoint2d low(big, big);
    AcGePoint2d high(-big, -big);
    for (const CGridItem& item : *m_Items) {
        CheckFinite(item.m_Point);
        if (IsFiniteValue(item.m_Point.x)) {
            low.x = std::min(low.x, item.m_Point.x);
            high.x = std::max(high.x, item.m_Point.x);
        }
        if (IsFiniteValue(item.m_Point.y)) {
            low.y = std::min(low.y, item.m_Point.y);
            high.y = std::max(high.y, item.m_Point.y);
        }
    }
    if (low.x > high.x)
        low.x = high.x = 0.0;
    if (low.y > high.y)
        low.y = high.y = 0.0;
    const double usedMargin = IsFiniteValue(margin) && margin > 0.0 ? margin : 0.0;
    m_Origin.set(low.x - usedMargin, low.y - usedMargin);
    g_gridOrigins[CurrentThreadKey()] = m_Origin;
    ShiftToOrigin(*m_Items, m_Origin);
    for (const CGridItem& item : *m_Items)
        CheckFinite(item.m_Point);
    m_Width = (high.x + usedMargin) - m_Origin.x;
    m_Height = (high.y + usedMargin) - m_Origin.y;

    const double n = static_cast<double>(m_Items->size());
    const double span = std::max(m_Width, m_Height);
    // The margin is the scale of every radius the engine asks for; without
    // one, cells of the extent over sqrt(n) give about one point a cell.
    // Points dense against the margin (long lines crossing many times) get
    // those smaller cells too, down to a sixteenth of the margin and never
    // below the radii the engine asks for: with cells of the margin a
    // query would scan more points the more the drawing holds.
    const double spread = span / std::max(1.0, std::floor(std::sqrt(n)));
    if (usedMargin > 0.0) {
        const double smallest = std::max({usedMargin / 16.0, g_fuzz.m_SubFuzz, 3.0 * g_fuzz.m_ElementalFuzz});
        m_CellSize = std::min(usedMargin, std::max(spread, smallest));
    } else {
        m_CellSize = spread;
    }
    if (!(m_CellSize > 0.0) || !IsFiniteValue(m_CellSize))
        m_CellSize = 1.0;
    m_CellSize = std::max(m_CellSize, span / kMaxCellsPerSide);
    m_Columns = static_cast<std::int64_t>(std::floor(m_Width / m_CellSize)) + 1;
    m_Rows = static_cast<std::int64_t>(std::floor(m_Height / m_CellSize)) + 1;
    Bucket();
}

std::int64_t CPointGrid::IndexOf(double value, std::int64_t count) const
{
    if (!IsFiniteValue(value) || value < 0.0)
        return 0;
    const double index = std::floor(value / m_CellSize);
    return index >= static_cast<double>(count - 1) ? count - 1 : static_cast<std::int64_t>(index);
}

CPointGrid::CellKey CPointGrid::CellOf(const AcGePoint2d& point) const
{
    return CellKey{IndexOf(point.x, m_Columns), IndexOf(point.y, m_Rows)};
}

std::size_t CPointGrid::BucketOf(const CellKey& cell) const
{
    const auto key = static_cast<std::uint64_t>(cell.m_Column) * static_cast<std::uint64_t>(m_Rows) +
                     static_cast<std::uint64_t>(cell.m_Row);
    return static_cast<std::size_t>(Mix(key) % m_BucketCount);
}

int CPointGrid::Bucket()
{
    const std::size_t n = m_Items->size();
    if (n == 0)
        return kKrvEmptyInput;
    m_BucketCount = n;
    m_Start.assign(n + 1, 0);
    std::vector<std::size_t> count(n, 0);
    std::vector<std::size_t> bucketOf(n);
    for (std::size_t i = 0; i < n; ++i) {
        bucketOf[i] = BucketOf(CellOf((*m_Items)[i].m_Point));
        ++count[bucketOf[i]];
    }
    for (std::size_t i = 0; i < n; ++i)
        m_Start[i + 1] = m_Start[i] + count[i];
    std::fill(count.begin(), count.end(), 0);
    m_Sorted.assign(n, CSortedItem{AcGePoint2d(), nullptr});
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t b = bucketOf[i];
        CGridItem& item = (*m_Items)[i];
        m_Sorted[m_Start[b] + count[b]++] = CSortedItem{item.m_Point, &item};
    }
    m_ByX.clear();
    for (std::size_t b = 0; b < n; ++b) {
        if (m_Start[b + 1] - m_Start[b] < kStripScan)
            continue;
        if (m_ByX.empty())
            m_ByX.resize(n);
        // A point that is not a number is never within any radius: it
        // sorts last, past every strip.
        for (std::size_t i = m_Start[b]; i < m_Start[b + 1]; ++i) {
            const double x = m_Sorted[i].m_Point.x;
            m_ByX[i] = std::make_pair(std::isnan(x) ? std::numeric_limits<double>::infinity() : x, i);
        }
        std::sort(m_ByX.begin() + static_cast<std::ptrdiff_t>(m_Start[b]),
                  m_ByX.begin() + static_cast<std::ptrdiff_t>(m_Start[b + 1]));
    }
    return kKrvDone;
}

void CPointGrid::ScanBucket(std::size_t bucket, const AcGePoint2d& point, double radius,
                            std::vector<CGridItem*>& result) const
{
    const std::size_t first = m_Start[bucket];
    const std::size_t last = m_Start[bucket + 1];
    if (last - first < kStripScan || !IsFiniteValue(radius) || !IsFiniteValue(point.x)) {
        for (std::size_t i = first; i < last; ++i) {
            if (IsWithin(m_Sorted[i].m_Point, point, radius))
                result.push_back(m_Sorted[i].m_Item);
        }
        return;
    }
    // Whatever IsWithin takes lies within the radius in x, give or take a
    // few roundings of the difference and of the strip's own bounds.  The
    // items found are reported in the bucket's order, as the full scan
    // reports them.
    const double half = std::fabs(radius) * (1.0 + 1e-9) + 4.0 * std::numeric_limits<double>::epsilon() *
                                                             (std::fabs(point.x) + std::fabs(radius));
    const auto begin = m_ByX.begin() + static_cast<std::ptrdiff_t>(first);
    const auto end = m_ByX.begin() + static_cast<std::ptrdiff_t>(last);
    std::vector<std::size_t>& places = m_QueryPlaces;
    places.clear();
    for (auto it = std::lower_bound(begin, end, std::make_pair(point.x - half, std::size_t(0)));
         it != end && it->first <= point.x + half; ++it) {
        if (IsWithin(m_Sorted[it->second].m_Point, point, radius))
            places.push_back(it->second);
    }
    std::sort(places.begin(), places.end());
    for (std::size_t i : places)
        result.push_back(m_Sorted[i].m_Item);
}

std::size_t CPointGrid::QueryNear(std::size_t i, double radius, std::vector<CGridItem*>& result) const
{
    result.clear();
    if (m_BucketCount == 0 || m_Query == nullptr || i >= m_Query->size())
        return 0;
    const AcGePoint2d point = (*m_Query)[i].m_Point;
    const CellKey home = CellOf(point);
    // The cells under the square of the radius around the point, widened by
    // a hair so that rounding in the differences cannot leave out a cell
    // holding a point at the radius.
    const double reach = IsFiniteValue(radius) && radius > 0.0 ? radius : 0.0;
    const double slack = reach * 1e-9 + (std::fabs(point.x) + std::fabs(point.y) + m_CellSize) * 1e-14;
    const CellKey low{IndexOf(point.x - reach - slack, m_Columns), IndexOf(point.y - reach - slack, m_Rows)};
    const CellKey high{IndexOf(point.x + reach + slack, m_Columns), IndexOf(point.y + reach + slack, m_Rows)};
    const double block = static_cast<double>(high.m_Column - low.m_Column + 1) *
                         static_cast<double>(high.m_Row - low.m_Row + 1);
    if (block >= static_cast<double>(m_BucketCount)) {
        // A radius wider than the grid's share per point: every bucket once.
        for (const CSortedItem& sorted : m_Sorted) {
            if (IsWithin(sorted.m_Point, point, radius))
                result.push_back(sorted.m_Item);
        }
    } else {
        std::vector<std::size_t>& buckets = m_QueryBuckets;
        buckets.clear();
        const std::size_t homeBucket = BucketOf(home);
        for (std::int64_t column = low.m_Column; column <= high.m_Column; ++column) {
            for (std::int64_t row = low.m_Row; row <= high.m_Row; ++row) {
                const std::size_t b = BucketOf(CellKey{column, row});
                if (b != homeBucket)
                    buckets.push_back(b);
            }
        }
        // Cells that hash to one bucket are scanned once, so no item is
        // reported twice.
        std::sort(buckets.begin(), buckets.end());
        buckets.erase(std::unique(buckets.begin(), buckets.end()), buckets.end());
        ScanBucket(homeBucket, point, radius, result);
        for (std::size_t b : buckets)
            ScanBucket(b, point, radius, result);
    }
    if (result.empty()) {
        CEngineWarnings::Show(
            kEmptyQueryKey, (boost::wformat(L"ERROR: querying out in rings found no points at all. Point: (%f, %f).") % point.x %
             point.y).str());
    }
    return result.size();
}

int CPointGrid::QueryAll(std::vector<CGridItem*>& result, double radius) const
{
    if (m_Query == nullptr)
        return kKrvDone;
    for (std::size_t i = 0; i < m_Query->size(); ++i)
        QueryNear(i, radius, result);
    return kKrvDone;
}

std::vector<std::size_t> IndexPayloads(const std::vector<CGridItem>& items)
{
    std::vector<std::size_t> indices;
    indices.reserve(items.size());
    for (const CGridItem& item : items)
        indices.push_back(item.m_Payload);
    return indices;
}
