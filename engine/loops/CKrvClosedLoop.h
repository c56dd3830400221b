#pragma once
// One closed region of the drawing: the result of one traced walk or of one
// closed element.  It keeps a counter-clockwise ring for containment tests,
// the traced path for exact output with arcs, the regions inside it (its
// islands), a label point inside it, and the net area and perimeter, which
// are measured on demand and cached.
#include <cstdint>
#include <deque>
#include <limits>
#include <list>
#include <map>
#include <memory>
#include <vector>

#include <boost/geometry.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>

#include "engine/elements/CKrvElement.h"
#include "engine/loops/CTracePath.h"
#include "host/geometry/AcGePoint2d.h"
#include "host/geometry/AcGePoint3d.h"

class AcDbEntity;
class CKrvClosedLoop;

using LoopPoint = boost::geometry::model::d2::point_xy<double>;
// Counter-clockwise and closed (the last point repeats the first).
using LoopPolygon = boost::geometry::model::polygon<LoopPoint, false, true>;
using LoopList = std::list<CKrvClosedLoop>;
using LoopRef = LoopList::iterator;
// Ring points under a running index, in walking order.
using PointMap = std::map<int, AcGePoint3d>;
// New database-free entities; the caller places or discards them.
using BoundaryEntities = std::list<std::unique_ptr<AcDbEntity>>;

enum BoundaryOutputMode : int {
    HatchAndPolyline = 0,
    PolylineOnly = 1,
    HatchOnly = 2,
};

// Incremented before use by every construction, so the first loop is 1.
// Only one calculation runs at a time, so it takes no lock.
extern int g_loopSerialCounter;

class CKrvClosedLoop {
public:
    // The caller's path is taken over and left empty.
    explicit CKrvClosedLoop(CTracePath& path);
    // The same in two steps, for a pass that measures many walks side by
    // side: the path of two or more steps and the serial it would have
    // taken are set here, the measures wait for MeasureWalk.
    struct MeasureLater {};
    CKrvClosedLoop(CTracePath& path, int serial, MeasureLater);
    // What the first constructor measures once it has the path; reads only
    // the path's elements and the tolerances.
    void MeasureWalk();
    // An element that is closed, or whose ends lie within m_ElementalFuzz.
    explicit CKrvClosedLoop(CKrvElement* element);
    // A new serial, fresh caches and no islands: a copy in another list
    // cannot refer to the loops of the first.
    CKrvClosedLoop(const CKrvClosedLoop& other);
    CKrvClosedLoop& operator=(const CKrvClosedLoop&) = delete;

    double SignedArea() const { return m_SignedArea; }
    double GetArea();
    double GetPerimeter();
    // Whether the walk's pieces all stand for parts of one curve and those
    // parts join end to end: the curve area is then the measure of one
    // closed path along that curve, whatever the pieces do between their
    // points.  A closed element's loop and a walk with a piece that measures
    // itself answer no.
    bool MeasuresOneCurve() const;
    void Measure(double& area, double& length) const;
    bool IsIsland() const { return m_IslandFlag != 0; }
    void ResetCaches();

    // Holes of the solid fill and of the measurement, one vertex list per
    // group of touching islands; runs once per loop.
    int BuildIslandBoundaries();
    // The islands that lie in no other island of this loop: the holes of the
    // face.  Deeper islands are regions inside those holes.
    std::deque<const CKrvClosedLoop*> OutermostIslands() const;
    // Every island of this loop, at any depth: the outermost ones, each
    // followed by the islands it holds.
    std::deque<const CKrvClosedLoop*> AllIslands() const;
    std::size_t IslandCount() const { return m_IslandCount; }
    int BuildBoundary(int mode, BoundaryEntities& out) const;
    int MakeSolidHatch(const VertexList& outline, BoundaryEntities& out) const;

    static int BuildPointDeque(const CTracePath& path, PointMap& points);
    static int PathToVertexList(const CTracePath& path, VertexList& vertices);

    // The loops of the same list that lie inside this one and in no other
    // of its islands, in the order of their label points in FindIslands'
    // tree.  Nested regions form a tree: recording every island at every
    // depth would make n nested rings cost n^2 entries, and every walk of
    // the record as much again.
    std::vector<LoopRef> m_Islands;
    // The islands at every depth: these and all they hold.
    std::size_t m_IslandCount = 0;
    LoopPolygon m_Polygon;
    CTracePath m_Path;
    std::vector<VertexList> m_HoleLists;
    CKrvElement* m_SingleElement = nullptr;
    double m_SignedArea = 0.0;
    double m_NetArea = -1.0;
    AcGePoint2d m_LabelPoint;
    double m_Perimeter = 0.0;
    double m_PerimeterCache = -1.0;
    AcGePoint2d m_BoxMin;
    AcGePoint2d m_BoxMax;
    std::uint8_t m_Mark = 0;
    std::uint8_t m_IslandFlag = 0;
    int m_Serial = 0;
    // For a traced loop: the length of its outer boundary along the
    // elements themselves, exact for arcs.
    double m_OuterLength = -1.0;
    // The outer length was taken along the very pieces whose points make
    // the ring, each starting and ending on the curve it measures, or with
    // the parts of curves they measure joining end to end: the ring then
    // samples one closed path along the curves.
    bool m_OuterOnItsCurves = false;
    // The area its curves enclose (Green's theorem on the walk or the closed
    // element), exact for lines and arcs, where the ring only samples them;
    // NaN when a curve could not be measured.
    double m_CurveArea = std::numeric_limits<double>::quiet_NaN();
    // The hole lists describe the current islands, so the measurement on
    // boundary polylines is a figure of the same face.
    bool m_HolesBuilt = false;

private:
    void TakeRingMeasures();
    void MeasureOuterBoundary();
    // The measure on boundary polylines, as Measure gives it.
    void MeasureBoundary(double& area, double& length) const;
    void OutlineVertices(VertexList& vertices) const;

    // The measure of the face without hole lists, which only the path
    // decides (the path stays as the constructor made it).
    mutable bool m_BareMeasured = false;
    mutable double m_BareArea = -1.0;
    mutable double m_BareLength = -1.0;
};

int RingFromPointMap(const PointMap& points, LoopPolygon& polygon, bool forward);
// tan(theta / 4), theta the counter-clockwise angle from a - c to b - c.
double ThreePointBulge(const AcGePoint2d& a, const AcGePoint2d& b, const AcGePoint2d& c);
int MakeBoundaryPolyline(const VertexList& vertices, BoundaryEntities& out);
