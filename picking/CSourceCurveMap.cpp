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
    return m_Entries.insert(SourceCurve{sourceId, entity}).second;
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
