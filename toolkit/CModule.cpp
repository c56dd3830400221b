/*
 * Holds the module instance in one shared object and runs the registered callbacks when it is set
 * and given up. Term without a preceding Init does nothing.
 */
#include "toolkit/CModule.h"

namespace tk {

CModule& CModule::Instance()
{
    static CModule s_module;
    return s_module;
}

void CModule::Init(HINSTANCE instance)
{
    m_instance = instance;
    for (const ObjectMapEntry& entry : m_entries)
        if (entry.init)
            entry.init(instance);
    m_initialised = true;
}

void CModule::Term()
{
    if (!m_initialised)
        return;
    for (const ObjectMapEntry& entry : m_entries)
        if (entry.term)
            entry.term();
    m_initialised = false;
    m_instance = nullptr;
}

void CModule::AddObjectMapEntry(ObjectMapEntry entry)
{
    // A late entry is set up at once, since Init has already walked the list.
    if (m_initialised && entry.init)
        entry.init(m_instance);
    m_entries.push_back(std::move(entry));
}

}
