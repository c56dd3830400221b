#pragma once
#include <cstdint>

#include "host/HostApi.h"
#include "host/geometry/AcArray.h"

class AcDbDatabase;
struct AcDbObjectSlot;

// The identity of an object in a drawing database, valid as long as its
// database lives.  The null id stands for no object.
class HOST_API AcDbObjectId
{
public:
    AcDbObjectId() = default;
    explicit AcDbObjectId(AcDbObjectSlot* slot) : m_slot(slot) {}

    static const AcDbObjectId kNull;

    bool isNull() const { return m_slot == nullptr; }
    // Refers to an object of a living database, erased or not.
    bool isValid() const;
    bool isErased() const;
    AcDbDatabase* database() const;
    std::uint64_t handle() const;
    // The handle as a plain integer, for traces.
    std::intptr_t asOldId() const { return static_cast<std::intptr_t>(handle()); }
    AcDbObjectId& setNull() { m_slot = nullptr; return *this; }
    AcDbObjectSlot* slot() const { return m_slot; }

    bool operator==(const AcDbObjectId& other) const { return m_slot == other.m_slot; }
    bool operator!=(const AcDbObjectId& other) const { return m_slot != other.m_slot; }
    // Handle order within a database: the order in which objects were made.
    bool operator<(const AcDbObjectId& other) const;

private:
    AcDbObjectSlot* m_slot = nullptr;
};

typedef AcArray<AcDbObjectId> AcDbObjectIdArray;
