/*
 * Fills an accelerator table handle from a resource or from a list of entries, and translates key
 * messages with it. Both ways drop the table held so far before trying, so a failed call leaves
 * the object empty. A flag that only Create sets tells Reset whether the handle has to be
 * destroyed.
 */
#include "toolkit/CAccelerator.h"

#include "toolkit/CWindowImplRoot.h"

namespace tk {

bool CAccelerator::Load(HINSTANCE instance, UINT id)
{
    Reset();
    m_table = LoadAcceleratorsW(instance, MAKEINTRESOURCEW(id));
    if (m_table == nullptr)
        LogFailure("\ntk: LoadAcceleratorsW failed");
    return m_table != nullptr;
}

bool CAccelerator::Create(const std::vector<ACCEL>& entries)
{
    Reset();
    if (entries.empty())
        return false;
    m_table = CreateAcceleratorTableW(const_cast<ACCEL*>(entries.data()), static_cast<int>(entries.size()));
    m_created = m_table != nullptr;
    if (m_table == nullptr)
        LogFailure("\ntk: CreateAcceleratorTableW failed");
    return m_table != nullptr;
}

void CAccelerator::Reset()
{
    if (m_table != nullptr && m_created)
        DestroyAcceleratorTable(m_table);
    m_table = nullptr;
    m_created = false;
}

bool CAccelerator::Translate(HWND window, MSG& message) const
{
    // The null tests come first, so a message loop can call this with no table loaded and gets
    // false.
    return m_table != nullptr && window != nullptr && TranslateAcceleratorW(window, m_table, &message) != 0;
}

}
