/*
 * Keeps the curves in one container with two views: by source id, where one source may have many
 * curves, and by curve address, where each curve occurs once. The entries hold raw pointers, so
 * the container itself frees nothing; Erase, Replace and Clear delete the curves themselves. The
 * vectors handed out hold borrowed pointers, which end with those calls.
 */
#include "picking/CSourceCurveMap.h"

#include "host/database/AcDbEntity.h"

CSourceCurveMap::~CSourceCurveMap()
{
    Clear();
}

bool CSourceCurveMap::Insert(const AcDbObjectId& sourceId, std::unique_ptr<AcDbEntity> curve)
{
    // Whatever the answer, the pointer is let go: a refused curve belongs to
    // the drawing or to this map already, and deleting it here would free
    // it under its owner.
    AcDbEntity* entity = curve.release();
    if (entity == nullptr || entity->isDatabaseResident())
        return false;
    // The address view is unique, so a curve already held is refused even under another source.
    return m_Entries.insert(SourceCurve{sourceId, entity}).second;
}

bool CSourceCurveMap::Erase(const AcDbEntity* curve)
{
    auto& byCurve = m_Entries.get<ByCurve>();
    const auto it = byCurve.find(const_cast<AcDbEntity*>(curve));
    if (it == byCurve.end())
        return false;
    // The pointer is copied first, because erasing the entry destroys the one the iterator refers
    // to.
    AcDbEntity* owned = it->m_Curve;
    byCurve.erase(it);
    delete owned;
    return true;
}

bool CSourceCurveMap::Replace(const AcDbEntity* oldCurve, std::unique_ptr<AcDbEntity> newCurve)
{
    auto& byCurve = m_Entries.get<ByCurve>();
    const auto it = byCurve.find(const_cast<AcDbEntity*>(oldCurve));
    if (it == byCurve.end() || newCurve == nullptr || newCurve->isDatabaseResident() ||
        byCurve.count(newCurve.get()) != 0)
        return false;
    // The entry is given its new key before the old curve is deleted, so the map at no time holds
    // a dead pointer.
    AcDbEntity* old = it->m_Curve;
    AcDbEntity* replacement = newCurve.release();
    // The source stays, so the entry keeps its place among its source's.
    byCurve.modify(it, [replacement](SourceCurve& entry) { entry.m_Curve = replacement; });
    delete old;
    return true;
}

void CSourceCurveMap::Clear()
{
    for (const SourceCurve& entry : m_Entries)
        delete entry.m_Curve;
    m_Entries.clear();
}

std::size_t CSourceCurveMap::Count(const AcDbObjectId& sourceId) const
{
    return m_Entries.get<BySource>().count(sourceId);
}

std::vector<AcDbEntity*> CSourceCurveMap::CurvesOf(const AcDbObjectId& sourceId) const
{
    std::vector<AcDbEntity*> curves;
    // An unknown source gives an empty range and so an empty vector.
    const auto range = m_Entries.get<BySource>().equal_range(sourceId);
    for (auto it = range.first; it != range.second; ++it)
        curves.push_back(it->m_Curve);
    return curves;
}

std::vector<AcDbEntity*> CSourceCurveMap::Curves() const
{
    std::vector<AcDbEntity*> curves;
    curves.reserve(m_Entries.size());
    for (const SourceCurve& entry : m_Entries.get<BySource>())
        curves.push_back(entry.m_Curve);
    return curves;
}

AcDbObjectId CSourceCurveMap::SourceOf(const AcDbEntity* curve) const
{
    const auto& byCurve = m_Entries.get<ByCurve>();
    const auto it = byCurve.find(const_cast<AcDbEntity*>(curve));
    return it == byCurve.end() ? AcDbObjectId::kNull : it->m_SourceId;
}
