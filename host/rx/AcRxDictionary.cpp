/*
 * Keeps objects by name in a map of raw pointers and deletes those still stored when it is
 * destroyed.
 */
#include "host/rx/AcRxDictionary.h"


HOST_RX_DEFINE_MEMBERS(AcRxDictionary, AcRxObject)

AcRxDictionary::AcRxDictionary() : m_entries(new std::map<std::wstring, AcRxObject*>)
{
}

AcRxDictionary::~AcRxDictionary()
{
    for (auto& entry : *m_entries)
        delete entry.second;
    delete m_entries;
}

AcRxObject* AcRxDictionary::at(const wchar_t* key) const
{
    if (key == nullptr)
        return nullptr;
    auto it = m_entries->find(key);
    return it != m_entries->end() ? it->second : nullptr;
}

AcRxObject* AcRxDictionary::atPut(const wchar_t* key, AcRxObject* object)
{
    // Nothing is stored without a key, so the object goes straight back to the caller.
    if (key == nullptr)
        return object;
    // A new key gets a null slot here, which makes the returned previous object null.
    AcRxObject*& slot = (*m_entries)[key];
    AcRxObject* previous = slot;
    slot = object;
    return previous;
}

bool AcRxDictionary::has(const wchar_t* key) const
{
    return key != nullptr && m_entries->count(key) != 0;
}
