/*
 * Supplies the module class's descriptor, a local static built on first use with OdRxObject's
 * descriptor as its parent.
 */
#include "host/oda/OdRxModule.h"

OdRxClass* OdRxModule::desc()
{
    static OdRxClass s_class(L"OdRxModule", OdRxObject::desc());
    return &s_class;
}

OdRxClass* OdRxModule::isA() const
{
    return desc();
}
