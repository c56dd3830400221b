#pragma once
// The engine's fixed-radius neighbour index for 2D points: which points of a
// set lie within r of a given point.  Built on the stack over the caller's
// own items, queried and dropped.
//
// Building moves the caller's points into grid coordinates (the grid's
// lower-left corner becomes (0, 0)) and records the origin for the calling
// thread in g_gridOrigins, so the caller can move them back.
//
// The cells are squares of the margin (normally g_gridMargin), or smaller
// where the points are dense against it, hashed into n buckets and sorted
// by counting sort.  They are never larger than the margin, so one far
// outlier cannot crowd all other points into one cell, and a query scans as
// many cells around its own as its radius needs.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "host/geometry/AcGePoint2d.h"

// The payload is the caller's index of what the point stands for (an end
// record, an element's position, an owner): a plain number, so that an item
// costs no allocation of its own.
struct CGridItem {
    AcGePoint2d m_Point;
    std::size_t m_Payload = 0;
};

class CPointGrid {
public:
    // The items must not be reallocated, nor their points changed, while
    // the grid lives.
    CPointGrid(std::vector<CGridItem>& items, double margin);
    CPointGrid(const CPointGrid&) = delete;
    CPointGrid& operator=(const CPointGrid&) = delete;

    static int ShiftToOrigin(std::vector<CGridItem>& items, const AcGePoint2d& origin);

    // The points queried: the indexed items unless set otherwise.  Their
    // points are in grid coordinates.
    void SetQueryItems(const std::vector<CGridItem>* items) { m_Query = items; }

    // Every indexed item within radius of query item i (distance <= radius),
    // the item itself included when it is indexed.  Returns the count.
    std::size_t QueryNear(std::size_t i, double radius, std::vector<CGridItem*>& result) const;
    // QueryNear for every query item into the same list; it ends with the
    // result of the last one.
    int QueryAll(std::vector<CGridItem*>& result, double radius) const;

    // The place in the indexed vector of an item a query returned.
    std::size_t PlaceOf(const CGridItem* item) const { return static_cast<std::size_t>(item - m_Items->data()); }

    const AcGePoint2d& Origin() const { return m_Origin; }
    double CellSize() const { return m_CellSize; }
    std::size_t BucketCount() const { return m_BucketCount; }

private:
    struct CellKey {
        std::int64_t m_Column;
        std::int64_t m_Row;
    };

    void Build(double margin);
    int Bucket();
    std::int64_t IndexOf(double value, std::int64_t count) const;
    CellKey CellOf(const AcGePoint2d& point) const;
    std::size_t BucketOf(const CellKey& cell) const;
    void ScanBucket(std::size_t bucket, const AcGePoint2d& point, double radius,
                    std::vector<CGridItem*>& result) const;

    std::vector<CGridItem>* m_Items;
    const std::vector<CGridItem>* m_Query;
    AcGePoint2d m_Origin;
    double m_Width = 0.0;
    double m_Height = 0.0;
    double m_CellSize = 1.0;
    std::int64_t m_Columns = 1;
    std::int64_t m_Rows = 1;
    std::size_t m_BucketCount = 0;
    // An item and a copy of its point, side by side in bucket order: a scan
    // reads the points it compares and the items it reports in one place.
    struct CSortedItem {
        AcGePoint2d m_Point;
        CGridItem* m_Item;
    };

    std::vector<std::size_t> m_Start;
    std::vector<CSortedItem> m_Sorted;
    // For a bucket of many items, their places in m_Sorted ordered by x
    // beside their x (the same range of places as the bucket's): a cell
    // that holds a cluster of coincident points (the ends of many curves
    // meeting at one point) is then scanned only within the query's strip.
    std::vector<std::pair<double, std::size_t>> m_ByX;
    // The places one strip scan found, kept between queries.
    mutable std::vector<std::size_t> m_QueryPlaces;
    // The buckets of one query, kept between queries to spare the heap.
    mutable std::vector<std::size_t> m_QueryBuckets;
};

// The payloads of items that carry an index (std::size_t), read once in the
// items' order: a neighbour a query returns is then looked up by its place
// (CPointGrid::PlaceOf) instead of through its holder.
std::vector<std::size_t> IndexPayloads(const std::vector<CGridItem>& items);
