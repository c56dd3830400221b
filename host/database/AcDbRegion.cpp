/*
 * Checks that a set of curves leaves no loose end, then keeps clones of them as the region's
 * outline. Everything else works on those clones: extents are merged from them, exploding clones
 * them again for the caller, and a transformation replaces each with its transformed copy. The
 * unique pointers make the region the sole owner of its curves.
 */
#include "host/database/AcDbRegion.h"

HOST_RX_DEFINE_MEMBERS(AcDbRegion, AcDbEntity)

AcDbRegion::~AcDbRegion() = default;

AcDbRegion::AcDbRegion(const AcDbRegion& other) : AcDbEntity(other)
{
    // Unique pointers cannot be copied, so the new region gets clones of its own.
    for (const auto& curve : other.m_curves)
        m_curves.emplace_back(AcDbCurve::cast(curve->clone()));
}

Acad::ErrorStatus AcDbRegion::createFromCurves(const AcDbVoidPtrArray& curves, AcDbVoidPtrArray& regions)
{
    if (curves.isEmpty())
        return Acad::eInvalidInput;
    // The loop closes when every end point meets another end point.
    std::vector<AcGePoint3d> ends;
    for (void* item : curves) {
        const AcDbCurve* curve = AcDbCurve::cast(static_cast<AcRxObject*>(item));
        if (curve == nullptr)
            return Acad::eInvalidInput;
        // A closed curve is a loop by itself and has no ends to match.
        if (curve->isClosed())
            continue;
        AcGePoint3d a;
        AcGePoint3d b;
        curve->getStartPoint(a);
        curve->getEndPoint(b);
        ends.push_back(a);
        ends.push_back(b);
    }
    for (std::size_t i = 0; i < ends.size(); ++i) {
        int matches = 0;
        // The tolerance grows with the distance from the origin, as rounding does: about 1e-6 for
        // an end 999 units away. An end is never compared with itself, so a lone open line fails.
        for (std::size_t j = 0; j < ends.size(); ++j)
            if (i != j && ends[i].distanceTo(ends[j]) <= 1e-9 * (1.0 + ends[i].asVector().length()))
                ++matches;
        if (matches == 0)
            return Acad::eInvalidInput;
    }
    // Made only after every curve has passed, so a refusal leaves nothing to free and the output
    // array untouched.
    auto* region = new AcDbRegion;
    for (void* item : curves)
        region->m_curves.emplace_back(AcDbCurve::cast(AcDbCurve::cast(static_cast<AcRxObject*>(item))->clone()));
    regions.append(region);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbRegion::explode(AcDbVoidPtrArray& entities) const
{
    if (m_curves.empty())
        return Acad::eNotApplicable;
    for (const auto& curve : m_curves) {
        AcDbCurve* copy = AcDbCurve::cast(curve->clone());
        // The pieces take the region's properties in place of those the source curves had.
        copyPropertiesTo(*copy);
        entities.append(copy);
    }
    return Acad::eOk;
}

Acad::ErrorStatus AcDbRegion::getGeomExtents(AcDbExtents& extents) const
{
    extents = AcDbExtents();
    for (const auto& curve : m_curves) {
        AcDbExtents part;
        // A curve without extents is passed over; the call fails only when none contributes.
        if (curve->getGeomExtents(part) == Acad::eOk)
            extents.addExt(part);
    }
    return extents.isEmpty() ? Acad::eDegenerateGeometry : Acad::eOk;
}

Acad::ErrorStatus AcDbRegion::subTransformBy(const AcGeMatrix3d& m)
{
    for (auto& curve : m_curves) {
        AcDbEntity* image = nullptr;
        const Acad::ErrorStatus es = curve->getTransformedCopy(m, image);
        if (es != Acad::eOk)
            return es;
        // Deletes the old curve and takes ownership of the copy.
        curve.reset(AcDbCurve::cast(image));
    }
    return Acad::eOk;
}
