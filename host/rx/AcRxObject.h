/*
 * Declares the base class that lets code ask an object for its class at run time.
 */
#pragma once
#include "host/HostApi.h"
#include "host/rx/AcRxClass.h"

// Root of the host's object system.
class HOST_API AcRxObject
{
public:
    virtual ~AcRxObject();

    static AcRxClass* desc();
    // Every object passes at the root, so nothing is tested and null stays null.
    static AcRxObject* cast(const AcRxObject* object) { return const_cast<AcRxObject*>(object); }
    virtual AcRxClass* isA() const;

    bool isKindOf(const AcRxClass* cls) const;

protected:
    AcRxObject() = default;
    AcRxObject(const AcRxObject&) = default;
    AcRxObject& operator=(const AcRxObject&) = default;
};
