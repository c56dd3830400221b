#pragma once
#include "host/HostApi.h"

// Run-time class descriptor of the host's object system: a name and a parent,
// enough for exact class tests (isA) and kind tests (isKindOf) without RTTI
// crossing module boundaries.
class HOST_API AcRxClass
{
public:
    AcRxClass(const wchar_t* name, const AcRxClass* parent);
    AcRxClass(const AcRxClass&) = delete;
    AcRxClass& operator=(const AcRxClass&) = delete;

    const wchar_t* name() const { return m_name; }
    const AcRxClass* myParent() const { return m_parent; }
    bool isDerivedFrom(const AcRxClass* other) const;

private:
    const wchar_t* m_name;
    const AcRxClass* m_parent;
};

// Declares the class-system members of a class derived from AcRxObject.
#define HOST_RX_DECLARE_MEMBERS(CLASS)                      \
    static AcRxClass* desc();                               \
    static CLASS* cast(const AcRxObject* object);           \
    AcRxClass* isA() const override

// Defines them; PARENT is the direct base in the class system.
#define HOST_RX_DEFINE_MEMBERS(CLASS, PARENT)                                   \
    AcRxClass* CLASS::desc()                                                    \
    {                                                                           \
        static AcRxClass s_class(L## #CLASS, PARENT::desc());                   \
        return &s_class;                                                        \
    }                                                                           \
    CLASS* CLASS::cast(const AcRxObject* object)                                \
    {                                                                           \
        return object != nullptr && object->isKindOf(CLASS::desc())             \
            ? static_cast<CLASS*>(const_cast<AcRxObject*>(object)) : nullptr;   \
    }                                                                           \
    AcRxClass* CLASS::isA() const { return CLASS::desc(); }
