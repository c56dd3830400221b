#pragma once
#include "controls/CDropTarget.h"
#include "controls/ListTypes.h"

// A list's drop target: only a header item of the same list can be dropped
// on it, at a place where the column would move.
template <typename T>
class CDropTargetT : public CDropTarget
{
public:
    explicit CDropTargetT(T* list) : CDropTarget(list->Hwnd()), m_list(list) {}

protected:
    DWORD OnDragEnter(const FORMATETC& format, const STGMEDIUM& medium, DWORD, POINT point) override
    {
        return Allowed(format, medium, point);
    }
    DWORD OnDragOver(const FORMATETC& format, const STGMEDIUM& medium, DWORD, POINT point) override
    {
        return Allowed(format, medium, point);
    }
    BOOL OnDrop(const FORMATETC& format, STGMEDIUM&, DWORD, POINT) override
    {
        return m_list->OnHeaderDrop(format.cfFormat) ? TRUE : FALSE;
    }
    void OnDragLeave() override { m_list->OnHeaderDragLeave(); }

private:
    DWORD Allowed(const FORMATETC& format, const STGMEDIUM& medium, POINT point)
    {
        if (format.cfFormat != m_list->m_HeaderFormat || !IsOwnHeader(medium))
            return DROPEFFECT_NONE;
        return m_list->OnHeaderDragOver(ListPoint{point.x, point.y}) ? DROPEFFECT_MOVE : DROPEFFECT_NONE;
    }

    bool IsOwnHeader(const STGMEDIUM& medium) const
    {
        if (medium.tymed != TYMED_HGLOBAL || medium.hGlobal == nullptr || GlobalSize(medium.hGlobal) < sizeof(HWND))
            return false;
        const void* data = GlobalLock(medium.hGlobal);
        if (data == nullptr)
            return false;
        const HWND source = *static_cast<const HWND*>(data);
        GlobalUnlock(medium.hGlobal);
        return source == m_list->Hwnd();
    }

    T* m_list;
};
