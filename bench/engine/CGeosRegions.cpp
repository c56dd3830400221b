/*
 * Finds the faces of a benchmark drawing with GEOS, with circles replaced by rings of chords. Run
 * gathers the curves into one multi-linestring, nodes it, polygonizes the result and sums the
 * faces whose shell reaches the area floor. Messages from GEOS land in m_Message, which Run clears
 * first and finally copies into the note. Geometries are raw handles of the one context, so each
 * must be destroyed or handed to an owner before the context is finished.
 */
#include "bench/engine/CGeosRegions.h"

#include <chrono>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/engine/PeakMemory.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
// The engine drops every loop whose area is below this before it looks for
// islands; the same floor on the shells keeps the two counts comparable.
constexpr double kSmallestRegion = 1e-5;

// GEOS reports through these; the benchmark only needs to know that
// something was said, and the first text of it.
void KeepFirstMessage(const char* message, void* userData)
{
    // Later messages are dropped until Run clears the string, as the first is usually nearest the
    // cause.
    auto* kept = static_cast<std::string*>(userData);
    if (kept->empty() && message != nullptr)
        *kept = message;
}

// Turns the null that GEOS returns on failure into an exception carrying the kept message; any
// other geometry passes through unchanged.
GEOSGeometry* CheckedGeometry(GEOSGeometry* geometry, const char* what, const std::string& message)
{
    if (geometry == nullptr)
        throw std::runtime_error(std::string("GEOS ") + what + " failed: " + message);
    return geometry;
}

}

CGeosRegions::CGeosRegions() : m_Context(GEOS_init_r())
{
    // Errors and notices share one string, so a mere notice also ends up in the note. GEOS keeps
    // the address of m_Message, which ties the context to this object.
    GEOSContext_setErrorMessageHandler_r(m_Context, KeepFirstMessage, &m_Message);
    GEOSContext_setNoticeMessageHandler_r(m_Context, KeepFirstMessage, &m_Message);
}

CGeosRegions::~CGeosRegions()
{
    GEOS_finish_r(m_Context);
}

GEOSGeometry* CGeosRegions::MakeCircleRing(const CBenchCircle& circle) const
{
    // One point more than there are chords, because a closed ring repeats its first point.
    GEOSCoordSequence* sequence = GEOSCoordSeq_create_r(m_Context, kCircleChords + 1, 2);
    for (int k = 0; k < kCircleChords; ++k) {
        // The points lie on the circle, so the ring is inscribed and encloses slightly less than
        // the true disc.
        const double a = 2.0 * kPi * k / kCircleChords;
        GEOSCoordSeq_setXY_r(m_Context, sequence, static_cast<unsigned int>(k), circle.cx + circle.r * std::cos(a),
                             circle.cy + circle.r * std::sin(a));
    }
    // The ring closes on the very first point, not on a recomputed one.
    GEOSCoordSeq_setXY_r(m_Context, sequence, kCircleChords, circle.cx + circle.r, circle.cy);
    // The line string takes over the sequence, so it is not destroyed here.
    return GEOSGeom_createLineString_r(m_Context, sequence);
}

GEOSGeometry* CGeosRegions::MakeLines(const CRegionDrawing& drawing) const
{
    std::vector<GEOSGeometry*> lines;
    lines.reserve(drawing.CurveCount());
    for (const CBenchSegment& s : drawing.m_Segments) {
        GEOSCoordSequence* sequence = GEOSCoordSeq_create_r(m_Context, 2, 2);
        GEOSCoordSeq_setXY_r(m_Context, sequence, 0, s.x1, s.y1);
        GEOSCoordSeq_setXY_r(m_Context, sequence, 1, s.x2, s.y2);
        lines.push_back(GEOSGeom_createLineString_r(m_Context, sequence));
    }
    for (const CBenchCircle& circle : drawing.m_Circles)
        lines.push_back(MakeCircleRing(circle));
    // The collection takes over the line strings but not the array, which the vector frees;
    // destroying the collection frees them all.
    return CheckedGeometry(GEOSGeom_createCollection_r(m_Context, GEOS_MULTILINESTRING, lines.data(),
                                                       static_cast<unsigned int>(lines.size())),
                           "collection", m_Message);
}

// The area inside the outer ring alone, holes ignored, by the shoelace sum. For the unit square
// from (0,0) the four edges add 0, 1, 1 and 0, so twice is 2 and the area 1. The absolute value
// makes the ring's direction irrelevant.
double CGeosRegions::ShellArea(const GEOSGeometry* polygon) const
{
    // Ring and sequence belong to the polygon and must not be destroyed here.
    const GEOSGeometry* shell = GEOSGetExteriorRing_r(m_Context, polygon);
    const GEOSCoordSequence* sequence = GEOSGeom_getCoordSeq_r(m_Context, shell);
    unsigned int size = 0;
    GEOSCoordSeq_getSize_r(m_Context, sequence, &size);
    double twice = 0.0;
    double x0 = 0.0;
    double y0 = 0.0;
    for (unsigned int k = 0; k + 1 < size; ++k) {
        double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
        GEOSCoordSeq_getXY_r(m_Context, sequence, k, &x1, &y1);
        GEOSCoordSeq_getXY_r(m_Context, sequence, k + 1, &x2, &y2);
        if (k == 0) {
            x0 = x1;
            y0 = y1;
        }
        // Relative to the first point, so that far coordinates lose nothing.
        twice += (x1 - x0) * (y2 - y0) - (x2 - x0) * (y1 - y0);
    }
    return 0.5 * std::fabs(twice);
}

CRegionFigures CGeosRegions::Run(const CRegionDrawing& drawing)
{
    m_Message.clear();
    CRegionFigures figures;
    CPeakMemory memory;
    memory.Start();
    const auto start = std::chrono::steady_clock::now();
    GEOSGeometry* lines = MakeLines(drawing);
    // Polygonizing joins lines only at their end points, so crossings must first be split into
    // nodes.
    GEOSGeometry* noded = GEOSNode_r(m_Context, lines);
    if (noded == nullptr) {
        // Freed by hand because the check below throws and nothing else owns the lines.
        GEOSGeom_destroy_r(m_Context, lines);
        CheckedGeometry(noded, "noding", m_Message);
    }
    const GEOSGeometry* parts[] = {noded};
    GEOSGeometry* polygons = GEOSPolygonize_r(m_Context, parts, 1);
    long dropped = 0;
    if (polygons != nullptr) {
        const int count = GEOSGetNumGeometries_r(m_Context, polygons);
        for (int i = 0; i < count; ++i) {
            // Borrowed from the collection, and gone once polygons is destroyed.
            const GEOSGeometry* polygon = GEOSGetGeometryN_r(m_Context, polygons, i);
            if (ShellArea(polygon) < kSmallestRegion) {
                ++dropped;
                continue;
            }
            double area = 0.0;
            // This area is net of holes, unlike the floor test above: a 4 by 4 square around a
            // separate 2 by 2 one adds 12, the inner square 4.
            GEOSArea_r(m_Context, polygon, &area);
            figures.m_Area += area;
            ++figures.m_Regions;
        }
    }
    // The clock and the memory reading stop before anything is freed.
    figures.m_Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    figures.m_PeakBytes = memory.Growth();
    if (polygons != nullptr)
        GEOSGeom_destroy_r(m_Context, polygons);
    GEOSGeom_destroy_r(m_Context, noded);
    GEOSGeom_destroy_r(m_Context, lines);
    // Checked only after the other geometries are destroyed, so that a throw leaves none of them
    // behind.
    CheckedGeometry(polygons, "polygonize", m_Message);
    figures.m_Dropped = dropped;
    if (!m_Message.empty())
        figures.m_Note = "GEOS: " + m_Message;
    return figures;
}
