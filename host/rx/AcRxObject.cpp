/*
 * Answers run-time type questions by asking the virtual isA for an object's class record.
 */
#include "host/rx/AcRxObject.h"

AcRxObject::~AcRxObject() = default;

AcRxClass* AcRxObject::desc()
{
    static AcRxClass s_class(L"AcRxObject", nullptr);
    return &s_class;
}

AcRxClass* AcRxObject::isA() const
{
    return desc();
}

bool AcRxObject::isKindOf(const AcRxClass* cls) const
{
    return isA()->isDerivedFrom(cls);
}
