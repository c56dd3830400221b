// The regions of random line drawings against an independent peer: GEOS
// nodes the lines, both sides build the faces of the noded linework, and
// their sorted net areas must agree.
#include <gtest/gtest.h>

#include <geos_c.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>
#include <sstream>
#include <vector>

#include "tests/engine/loops/LoopsTestSupport.h"

namespace {

class LoopsPeerTest : public EngineTest {};

struct CSegment {
    double x1, y1, x2, y2;
};

// Horizontal, vertical and diagonal segments between integer points: every
// crossing lies on the half-integer grid, so features either meet exactly
// or stay far more than the tolerances apart.
std::vector<CSegment> RandomDrawing(std::mt19937& random, int count, int size)
{
    // Both bounds are inclusive, so coordinates run from 0 to size. The size must be at least 2,
    // since the length range from 1 to size / 2 would otherwise be empty.
    std::uniform_int_distribution<int> coordinate(0, size);
    std::uniform_int_distribution<int> direction(0, 3);
    std::uniform_int_distribution<int> length(1, size / 2);
    std::vector<CSegment> segments;
    while (static_cast<int>(segments.size()) < count) {
        // The values are drawn in separate statements to fix their order; changing that order
        // changes the drawing that belongs to a seed.
        const int x = coordinate(random);
        const int y = coordinate(random);
        const int d = length(random);
        // The tables are read together: horizontal, vertical, rising and falling diagonal. From
        // (3,4) with d = 2 and k = 3 the segment ends at (5,2). A diagonal is therefore longer
        // than d by the factor sqrt 2.
        static const int dx[] = {1, 0, 1, 1};
        static const int dy[] = {0, 1, 1, -1};
        const int k = direction(random);
        const int x2 = x + dx[k] * d;
        const int y2 = y + dy[k] * d;
        // The start is in range by construction, so checking the far end is enough. A rejected
        // segment is replaced by a new draw, and the result has exactly count segments.
        if (x2 < 0 || x2 > size || y2 < 0 || y2 > size)
            continue;
        segments.push_back(CSegment{double(x), double(y), double(x2), double(y2)});
    }
    return segments;
}

struct CMeasures {
    double m_Area;
    double m_Perimeter;
    // Exact comparisons keep this a strict ordering, as std::sort requires; treating nearly equal
    // areas as equal would break it.
    bool operator<(const CMeasures& other) const
    {
        return m_Area != other.m_Area ? m_Area < other.m_Area : m_Perimeter < other.m_Perimeter;
    }
};

// Owns one GEOS context, which the reentrant calls need as their first argument. Copying is
// disabled because two owners would release the same handle twice.
class CGeosPeer {
public:
    CGeosPeer() : m_Context(GEOS_init_r()) {}
    ~CGeosPeer() { GEOS_finish_r(m_Context); }
    CGeosPeer(const CGeosPeer&) = delete;
    CGeosPeer& operator=(const CGeosPeer&) = delete;

    // The noded segments of the drawing and the net areas and outer
    // perimeters of its faces, in area order.
    void Faces(const std::vector<CSegment>& drawing, std::vector<CSegment>& noded, std::vector<CMeasures>& faces)
    {
        std::vector<GEOSGeometry*> lines;
        for (const CSegment& s : drawing) {
            GEOSCoordSequence* sequence = GEOSCoordSeq_create_r(m_Context, 2, 2);
            GEOSCoordSeq_setXY_r(m_Context, sequence, 0, s.x1, s.y1);
            GEOSCoordSeq_setXY_r(m_Context, sequence, 1, s.x2, s.y2);
            // The line string takes over the coordinate sequence, and the collection below takes
            // over the line strings. Destroying the collection at the end therefore frees them
            // all.
            lines.push_back(GEOSGeom_createLineString_r(m_Context, sequence));
        }
        GEOSGeometry* collection = GEOSGeom_createCollection_r(m_Context, GEOS_MULTILINESTRING, lines.data(),
                                                               static_cast<unsigned int>(lines.size()));
        // The union splits lines where they cross and merges overlapping stretches, so segments
        // drawn twice come out once.
        GEOSGeometry* union_ = GEOSUnaryUnion_r(m_Context, collection);
        std::vector<const GEOSGeometry*> parts;
        for (int i = 0; i < GEOSGetNumGeometries_r(m_Context, union_); ++i) {
            const GEOSGeometry* part = GEOSGetGeometryN_r(m_Context, union_, i);
            // Parts are borrowed from the union, which must outlive the polygonize call.
            parts.push_back(part);
            const GEOSCoordSequence* sequence = GEOSGeom_getCoordSeq_r(m_Context, part);
            unsigned int size = 0;
            GEOSCoordSeq_getSize_r(m_Context, sequence, &size);
            // Writing k + 1 < size avoids the unsigned wrap of size - 1 for an empty sequence. A
            // part with n points yields n - 1 segments.
            for (unsigned int k = 0; k + 1 < size; ++k) {
                CSegment s{};
                GEOSCoordSeq_getXY_r(m_Context, sequence, k, &s.x1, &s.y1);
                GEOSCoordSeq_getXY_r(m_Context, sequence, k + 1, &s.x2, &s.y2);
                noded.push_back(s);
            }
        }
        GEOSGeometry* polygons =
            GEOSPolygonize_r(m_Context, parts.data(), static_cast<unsigned int>(parts.size()));
        for (int i = 0; i < GEOSGetNumGeometries_r(m_Context, polygons); ++i) {
            const GEOSGeometry* polygon = GEOSGetGeometryN_r(m_Context, polygons, i);
            CMeasures face{};
            GEOSArea_r(m_Context, polygon, &face.m_Area);
            // GEOSArea already deducts the holes of a polygon, whereas the length is taken from
            // the exterior ring alone, matching what GetArea and GetPerimeter report.
            GEOSGeomGetLength_r(m_Context, GEOSGetExteriorRing_r(m_Context, polygon), &face.m_Perimeter);
            // No real face is lost here: a polygon with corners on the half-integer grid has an
            // area of at least 1/8.
            if (face.m_Area >= 1e-5)
                faces.push_back(face);
        }
        std::sort(faces.begin(), faces.end());
        GEOSGeom_destroy_r(m_Context, polygons);
        GEOSGeom_destroy_r(m_Context, union_);
        GEOSGeom_destroy_r(m_Context, collection);
    }

private:
    GEOSContextHandle_t m_Context;
};

std::string Join(const std::vector<CMeasures>& values)
{
    std::ostringstream out;
    for (const CMeasures& v : values)
        out << v.m_Area << "/" << v.m_Perimeter << " ";
    return out.str();
}

}  // namespace

TEST_F(LoopsPeerTest, RandomDrawingsAgreeWithGeos)
{
    // ZONIMAX_PEER_RUNS asks for a longer run than the fixed seeds of CI.
    const char* runs = std::getenv("ZONIMAX_PEER_RUNS");
    // Text that is not a number reads as 0 and is raised to 1, so the test cannot pass without
    // running a drawing. Seeds count up from 1, so a longer run repeats the default 24 and then
    // goes on.
    const int count = runs != nullptr ? std::max(1, std::atoi(runs)) : 24;
    CGeosPeer peer;
    for (int seed = 1; seed <= count; ++seed) {
        std::mt19937 random(static_cast<std::mt19937::result_type>(seed));
        // The segment count comes from the same generator as the drawing, so the seed printed on
        // failure is enough to reproduce both with the same standard library.
        const int segments = std::uniform_int_distribution<int>(20, 200)(random);
        const std::vector<CSegment> drawing = RandomDrawing(random, segments, 24);
        std::vector<CSegment> noded;
        std::vector<CMeasures> expected;
        peer.Faces(drawing, noded, expected);

        ElementList elements;
        ElementList closed;
        // The engine receives the segments already split by GEOS. The comparison is thus about
        // building faces, not about finding intersections.
        for (const CSegment& s : noded)
            elements.push_back(MakeLine(s.x1, s.y1, s.x2, s.y2));
        CTracedRegions traced;
        TraceRegions(elements, closed, traced);
        std::vector<CMeasures> obtained;
        for (CKrvClosedLoop& region : traced.m_Regions)
            obtained.push_back(CMeasures{region.GetArea(), region.GetPerimeter()});
        std::sort(obtained.begin(), obtained.end());

        ASSERT_EQ(obtained.size(), expected.size())
            << "seed " << seed << "\nexpected " << Join(expected) << "\nobtained " << Join(obtained);
        // Faces of equal area may come in another order of perimeters only
        // when they agree to the last bit; the pairs are compared in turn.
        for (std::size_t i = 0; i < expected.size(); ++i) {
            // The tolerance is relative for areas above 1 and absolute below: 4e-4 for a face of
            // 400, 1e-6 for a face of 0.25.
            EXPECT_NEAR(obtained[i].m_Area, expected[i].m_Area, 1e-6 * std::max(1.0, expected[i].m_Area))
                << "seed " << seed;
            EXPECT_NEAR(obtained[i].m_Perimeter, expected[i].m_Perimeter, 1e-6 * std::max(1.0, expected[i].m_Perimeter))
                << "seed " << seed << " face of area " << expected[i].m_Area;
        }
    }
}
