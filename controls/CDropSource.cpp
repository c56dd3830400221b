#include "controls/CDropSource.h"

#include "controls/DragDropRules.h"

static_assert(dragdrop::kDrop == DRAGDROP_S_DROP && dragdrop::kCancel == DRAGDROP_S_CANCEL
                  && dragdrop::kDefaultCursors == DRAGDROP_S_USEDEFAULTCURSORS,
              "the drag loop's answers are the system's");
static_assert(dragdrop::kKeyLeftButton == MK_LBUTTON && dragdrop::kKeyRightButton == MK_RBUTTON,
              "the key state bits are the system's");

HRESULT STDMETHODCALLTYPE CDropSource::QueryInterface(REFIID iid, void** object)
{
    if (object == nullptr)
        return E_POINTER;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDropSource)) {
        *object = static_cast<IDropSource*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG STDMETHODCALLTYPE CDropSource::AddRef()
{
    return ++m_references;
}

ULONG STDMETHODCALLTYPE CDropSource::Release()
{
    const ULONG left = --m_references;
    if (left == 0)
        delete this;
    return left;
}

HRESULT STDMETHODCALLTYPE CDropSource::QueryContinueDrag(BOOL escapePressed, DWORD keyState)
{
    return dragdrop::ContinueDrag(escapePressed != FALSE, keyState);
}

HRESULT STDMETHODCALLTYPE CDropSource::GiveFeedback(DWORD)
{
    return DRAGDROP_S_USEDEFAULTCURSORS;
}
