#pragma once
// The drawing curves of one run, each under the id of the selected object
// it came from.  The map owns every curve it holds; none of them is in the
// drawing database.
#include <cstddef>
#include <memory>
#include <vector>

#include <boost/multi_index/member.hpp>
#include <boost/multi_index/ordered_index.hpp>
#include <boost/multi_index_container.hpp>

#include "host/database/AcDbObjectId.h"

class AcDbEntity;

struct SourceCurve {
    AcDbObjectId m_SourceId;
    AcDbEntity* m_Curve;
};

class CSourceCurveMap {
public:
    struct BySource {};
    struct ByCurve {};
    // Entries with the same source keep the order they were inserted in.
    using Container = boost::multi_index_container<
        SourceCurve,
        boost::multi_index::indexed_by<
            boost::multi_index::ordered_non_unique<
                boost::multi_index::tag<BySource>,
                boost::multi_index::member<SourceCurve, AcDbObjectId, &SourceCurve::m_SourceId>>,
            boost::multi_index::ordered_unique<
                boost::multi_index::tag<ByCurve>,
                boost::multi_index::member<SourceCurve, AcDbEntity*, &SourceCurve::m_Curve>>>>;

    CSourceCurveMap() = default;
    ~CSourceCurveMap();
    CSourceCurveMap(const CSourceCurveMap&) = delete;
    CSourceCurveMap& operator=(const CSourceCurveMap&) = delete;

    // A database-resident entity is refused and stays the drawing's, as is a
    // null one; a curve the map already holds stays in it once.
    bool Insert(const AcDbObjectId& sourceId, std::unique_ptr<AcDbEntity> curve);
    // Deletes the curve and forgets its entry; false when the map does not
    // hold it.
    bool Erase(const AcDbEntity* curve);
    // The replacement takes the old curve's place under the same source; the
    // old curve is deleted.  False, with nothing changed, when the map does
    // not hold the old curve or cannot take the new one.
    bool Replace(const AcDbEntity* oldCurve, std::unique_ptr<AcDbEntity> newCurve);
    // Deletes every curve.
    void Clear();

    std::size_t Size() const { return m_Entries.size(); }
    bool Empty() const { return m_Entries.empty(); }
    std::size_t Count(const AcDbObjectId& sourceId) const;
    // The curves of one source, in insertion order; the map keeps them.
    std::vector<AcDbEntity*> CurvesOf(const AcDbObjectId& sourceId) const;
    // Every curve, ordered by source id.
    std::vector<AcDbEntity*> Curves() const;
    // The source a curve was taken from, or null when the map does not hold it.
    AcDbObjectId SourceOf(const AcDbEntity* curve) const;

private:
    Container m_Entries;
};
