/*
 * Gives the runtime's root object its defaults: comparison by identity, no cloning and a fixed
 * reference count. Type queries go through the virtual isA, so a derived class has to override it
 * to be recognised as its own type.
 */
#include "host/oda/OdRxObject.h"

OdRxObject::~OdRxObject() = default;

OdRxClass* OdRxObject::desc()
{
    static OdRxClass s_class(L"OdRxObject", nullptr);
    return &s_class;
}

OdRxObject* OdRxObject::queryX(const OdRxClass* cls) const
{
    // The result is this same object with const removed; no addRef is made, so the caller gains no
    // reference.
    return isKindOf(cls) ? const_cast<OdRxObject*>(this) : nullptr;
}

OdRxObject* OdRxObject::x(const OdRxClass* cls) const
{
    return queryX(cls);
}

OdRxClass* OdRxObject::isA() const
{
    return desc();
}

long OdRxObject::numRefs() const
{
    return 1;
}

// Objects of the runtime are not copyable unless a class says otherwise.
OdRxObject* OdRxObject::clone() const
{
    return nullptr;
}

void OdRxObject::copyFrom(const OdRxObject*)
{
}

int OdRxObject::comparedTo(const OdRxObject* other) const
{
    // Different objects are ordered by address, which says nothing about their contents.
    return this == other ? 0 : (this < other ? -1 : 1);
}

bool OdRxObject::isEqualTo(const OdRxObject* other) const
{
    return this == other;
}

bool OdRxObject::isKindOf(const OdRxClass* cls) const
{
    return isA()->isDerivedFrom(cls);
}
