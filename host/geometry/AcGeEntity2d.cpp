/*
 * Answers kind queries for the root kind and for whatever type() returns.
 */
#include "host/geometry/AcGeEntity2d.h"

AcGeEntity2d::~AcGeEntity2d() = default;

bool AcGeEntity2d::isKindOf(AcGe::EntityId id) const
{
    return id == AcGe::kEntity2d || id == type();
}
