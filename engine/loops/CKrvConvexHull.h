#pragma once
// The outline of one group of end points that lie within m_MainFuzz of each
// other: a convex outline through the group's outermost points (areal), or
// an open chain through them in order of distance (flat).  Its edges become
// line elements, so the ends of one group are joined to each other before
// the node graph is built.
//
// Hulls are owned by a registry per thread; the caller keeps pointers.
#include <cstdint>
#include <deque>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include <boost/geometry.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>
#include <boost/thread/mutex.hpp>

#include "engine/elements/CKrvElement.h"
#include "host/geometry/AcGePoint2d.h"

class CKrvConvexHull;

using HullPoint = boost::geometry::model::d2::point_xy<double>;
// Counter-clockwise, closed rings.
using HullPolygon = boost::geometry::model::polygon<HullPoint, false, true>;
using HullMap = std::map<std::int32_t, std::unique_ptr<CKrvConvexHull>>;
using HullEntry = HullMap::iterator;

struct HullEntryLess {
    bool operator()(const HullEntry& a, const HullEntry& b) const { return a->first < b->first; }
};
using HullEntrySet = std::set<HullEntry, HullEntryLess>;

// Shared by every record of one end point group's point.
struct CHullSlot {
    enum State { Empty, Interior, Hull };
    State m_State = Empty;
    HullEntry m_Hull;
};

struct CHullPointRecord {
    AcGePoint2d m_Point;
    std::shared_ptr<CHullSlot> m_Slot;
};
using HullPointGroup = std::vector<CHullPointRecord>;

// Hulls by thread, so that hulls of two threads never mix.
extern std::map<std::uint32_t, HullMap> g_hullRegistry;
extern std::int32_t g_hullIdCounter;
extern boost::mutex g_hullRegistryMutex;

enum HullShape : std::int32_t {
    kHullFlat = 0,
    kHullAreal = 1,
};

class CKrvConvexHull {
public:
    // Registers the hull, which the registry then owns, and builds it from
    // the group; returns the registered hull.
    static CKrvConvexHull* Build(std::unique_ptr<CKrvConvexHull> hull, HullPointGroup& group);

    HullEntrySet m_Absorbed;
    std::uint8_t m_Merged = 0;
    HullPolygon m_Polygon;
    std::deque<AcGePoint2d> m_Chain;
    AcGePoint2d m_RefPoint;
    std::multimap<std::pair<double, double>, CHullPointRecord> m_AngleMap;
    std::multimap<double, CHullPointRecord> m_DistMap;
    std::int32_t m_HullId = 0;
    HullEntry m_RegistryEntry;
    HullEntry m_MergedInto;
    std::int32_t m_Shape = kHullFlat;
    HullEntrySet m_Touched;

private:
    void Register();
    void BuildOutline();
    void BuildChain();
    void RecordTouched(const CHullSlot& slot);
    void UniteWithTouched();
};

void ClearThreadHulls();
void UnregisterHull(CKrvConvexHull* hull);
std::int32_t ClassifyPointSpread(const HullPointGroup& group, AcGePoint2d& refPoint);
int AddHullPoint(CKrvConvexHull& hull, const CHullPointRecord& record);
bool LessByX(const CHullPointRecord& a, const CHullPointRecord& b);
bool LessByY(const CHullPointRecord& a, const CHullPointRecord& b);
boost::geometry::model::box<HullPoint> HullExtents(const CKrvConvexHull& hull);
bool HullBoxAreaLess(const CKrvConvexHull* a, const CKrvConvexHull* b);
bool HullsTouch(const CKrvConvexHull& a, const CKrvConvexHull& b);
int FacingHullPoints(const CKrvConvexHull& h, const CKrvConvexHull& k, std::deque<AcGePoint2d>& out);
int IntersectHullWithCurve(CKrvConvexHull& hull, const CKrvElement& element, std::list<double>& params);
int RemoveSmallHoles(CKrvConvexHull& hull, double threshold);
int EmitHullEdges(const CKrvConvexHull& hull, ElementList& elements);
bool DirectionAngleLess(const AcGeVector2d& a, const AcGeVector2d& b);
