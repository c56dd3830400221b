#pragma once
#include "host/HostApi.h"
#include "host/geometry/AcGe.h"

class AcGeMatrix2d;

// Root of the planar geometry classes: run-time kind and copying.
class HOST_API AcGeEntity2d
{
public:
    virtual ~AcGeEntity2d();

    virtual AcGe::EntityId type() const = 0;
    // True for the entity's own kind and every kind it derives from.
    virtual bool isKindOf(AcGe::EntityId id) const;
    // A new entity of the same kind; the caller deletes it.
    virtual AcGeEntity2d* copy() const = 0;
    virtual AcGeEntity2d& transformBy(const AcGeMatrix2d& m) = 0;

protected:
    AcGeEntity2d() = default;
    AcGeEntity2d(const AcGeEntity2d&) = default;
    AcGeEntity2d& operator=(const AcGeEntity2d&) = default;
};
