#include "controls/CDragDrop.h"

#include "controls/CDataObject.h"
#include "controls/CDropSource.h"
#include "controls/CDropTarget.h"

CDragDrop::~CDragDrop()
{
    Revoke();
    if (m_source != nullptr)
        m_source->Release();
    if (m_data != nullptr)
        m_data->Release();
}

bool CDragDrop::Register(HWND window, CDropTarget* target)
{
    if (target == nullptr)
        return false;
    const HRESULT registered = RegisterDragDrop(window, target);
    // The registration keeps the target alive from here on.
    target->Release();
    if (FAILED(registered))
        return false;
    m_window = window;
    m_target = target;
    return true;
}

void CDragDrop::Adopt(CDropSource* source, CDataObject* data)
{
    // A window made again for the same list brings new objects.
    if (m_source != nullptr)
        m_source->Release();
    if (m_data != nullptr)
        m_data->Release();
    m_source = source;
    m_data = data;
}

void CDragDrop::Revoke()
{
    if (m_window != nullptr)
        RevokeDragDrop(m_window);
    m_window = nullptr;
    m_target = nullptr;
}

DWORD CDragDrop::Run()
{
    DWORD effect = DROPEFFECT_NONE;
    if (!CanDrag())
        return effect;
    if (FAILED(DoDragDrop(m_data, m_source, DROPEFFECT_MOVE, &effect)))
        return DROPEFFECT_NONE;
    return effect;
}
