#pragma once
#include "host/HostApi.h"
#include "host/rx/AcRxClass.h"

// The runtime's classes share the descriptor of the host's object system.
using OdRxClass = AcRxClass;

// Root of the runtime's reference-counted objects.  The virtual slots are in
// the order the runtime's objects are laid out in.
class HOST_API OdRxObject
{
public:
    virtual ~OdRxObject();

    virtual OdRxObject* queryX(const OdRxClass* cls) const;
    virtual OdRxObject* x(const OdRxClass* cls) const;
    virtual OdRxClass* isA() const;
    virtual void addRef() = 0;
    virtual void release() = 0;
    virtual long numRefs() const;
    virtual OdRxObject* clone() const;
    virtual void copyFrom(const OdRxObject* other);
    virtual int comparedTo(const OdRxObject* other) const;
    virtual bool isEqualTo(const OdRxObject* other) const;

    static OdRxClass* desc();
    bool isKindOf(const OdRxClass* cls) const;

protected:
    OdRxObject() = default;
    OdRxObject(const OdRxObject&) = default;
    OdRxObject& operator=(const OdRxObject&) = default;
};
