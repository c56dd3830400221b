#pragma once
#include "controls/CDataObject.h"

// The data of a list's header drag: the list's window handle in a movable
// block of the header format, made when the drop target asks for it.
template <typename T>
class CDataObjectT : public CDataObject
{
public:
    CDataObjectT(T* list, IDropSource* source) : CDataObject(source), m_list(list) {}

protected:
    BOOL OnRenderData(const FORMATETC& format, STGMEDIUM& medium, bool) override
    {
        if (format.cfFormat != m_list->m_HeaderFormat)
            return FALSE;
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, sizeof(HWND));
        if (block == nullptr)
            return FALSE;
        void* data = GlobalLock(block);
        if (data == nullptr) {
            GlobalFree(block);
            return FALSE;
        }
        *static_cast<HWND*>(data) = m_list->Hwnd();
        GlobalUnlock(block);
        medium.tymed = TYMED_HGLOBAL;
        medium.hGlobal = block;
        medium.pUnkForRelease = nullptr;
        return TRUE;
    }

private:
    T* m_list;
};
