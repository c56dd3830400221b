/*
 * Tests class kinship by following parent links and comparing descriptor addresses, so a class
 * counts as derived from itself.
 */
#include "host/rx/AcRxClass.h"

AcRxClass::AcRxClass(const wchar_t* name, const AcRxClass* parent)
    : m_name(name), m_parent(parent)
{
}

bool AcRxClass::isDerivedFrom(const AcRxClass* other) const
{
    for (const AcRxClass* c = this; c != nullptr; c = c->m_parent)
        if (c == other)
            return true;
    return false;
}
