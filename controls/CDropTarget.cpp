#include "controls/CDropTarget.h"

#include "controls/DragDropRules.h"

static_assert(dragdrop::kEffectCopy == DROPEFFECT_COPY && dragdrop::kEffectMove == DROPEFFECT_MOVE
                  && dragdrop::kEffectLink == DROPEFFECT_LINK && dragdrop::kKeyShift == MK_SHIFT
                  && dragdrop::kKeyControl == MK_CONTROL,
              "effects and keys are the system's");

CDropTarget::CDropTarget(HWND target) : m_target(target)
{
    // Without the shell's drag picture the drag works all the same.
    void* helper = nullptr;
    if (SUCCEEDED(CoCreateInstance(CLSID_DragDropHelper, nullptr, CLSCTX_INPROC_SERVER, IID_IDropTargetHelper,
                                   &helper)))
        m_helper = static_cast<IDropTargetHelper*>(helper);
}

CDropTarget::~CDropTarget()
{
    ForgetMatch();
    if (m_helper != nullptr)
        m_helper->Release();
}

HRESULT STDMETHODCALLTYPE CDropTarget::QueryInterface(REFIID iid, void** object)
{
    if (object == nullptr)
        return E_POINTER;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDropTarget)) {
        *object = static_cast<IDropTarget*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG STDMETHODCALLTYPE CDropTarget::AddRef()
{
    return ++m_references;
}

ULONG STDMETHODCALLTYPE CDropTarget::Release()
{
    const ULONG left = --m_references;
    if (left == 0)
        delete this;
    return left;
}

HRESULT STDMETHODCALLTYPE CDropTarget::DragEnter(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect)
{
    if (data == nullptr || effect == nullptr)
        return E_INVALIDARG;
    if (m_helper != nullptr) {
        POINT screen{point.x, point.y};
        m_helper->DragEnter(m_target, data, &screen, *effect);
    }
    ForgetMatch();
    for (FORMATETC& format : m_accepted) {
        STGMEDIUM medium{};
        if (SUCCEEDED(data->GetData(&format, &medium))) {
            m_matchedFormat = format;
            m_matchedMedium = medium;
            m_matched = true;
            *effect = OnDragEnter(m_matchedFormat, m_matchedMedium, keyState, ClientPoint(point));
            break;
        }
    }
    *effect = QueryDrop(keyState, *effect);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CDropTarget::DragOver(DWORD keyState, POINTL point, DWORD* effect)
{
    if (effect == nullptr)
        return E_INVALIDARG;
    if (m_helper != nullptr) {
        POINT screen{point.x, point.y};
        m_helper->DragOver(&screen, *effect);
    }
    if (m_matched)
        *effect = OnDragOver(m_matchedFormat, m_matchedMedium, keyState, ClientPoint(point));
    *effect = QueryDrop(keyState, *effect);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CDropTarget::DragLeave()
{
    if (m_helper != nullptr)
        m_helper->DragLeave();
    OnDragLeave();
    ForgetMatch();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CDropTarget::Drop(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect)
{
    if (data == nullptr || effect == nullptr)
        return E_INVALIDARG;
    if (m_helper != nullptr) {
        POINT screen{point.x, point.y};
        m_helper->Drop(data, &screen, *effect);
    }
    if (m_matched) {
        *effect = QueryDrop(keyState, *effect);
        STGMEDIUM medium{};
        if (*effect != DROPEFFECT_NONE && SUCCEEDED(data->GetData(&m_matchedFormat, &medium))) {
            // Nothing may throw back into the system's drag loop.
            BOOL taken = FALSE;
            try {
                taken = OnDrop(m_matchedFormat, medium, *effect, ClientPoint(point));
            } catch (...) {
                taken = FALSE;
            }
            if (!taken)
                *effect = DROPEFFECT_NONE;
            ReleaseStgMedium(&medium);
        }
    } else {
        *effect = DROPEFFECT_NONE;
    }
    OnDragLeave();
    ForgetMatch();
    return S_OK;
}

DWORD CDropTarget::OnDragEnter(const FORMATETC&, const STGMEDIUM&, DWORD, POINT)
{
    return DROPEFFECT_NONE;
}

DWORD CDropTarget::OnDragOver(const FORMATETC&, const STGMEDIUM&, DWORD, POINT)
{
    return DROPEFFECT_NONE;
}

BOOL CDropTarget::OnDrop(const FORMATETC&, STGMEDIUM&, DWORD, POINT)
{
    return FALSE;
}

void CDropTarget::OnDragLeave() {}

DWORD CDropTarget::QueryDrop(DWORD keyState, DWORD allowed) const
{
    return dragdrop::GrantedEffect(m_matched, keyState, allowed);
}

POINT CDropTarget::ClientPoint(POINTL point) const
{
    POINT client{point.x, point.y};
    ScreenToClient(m_target, &client);
    return client;
}

void CDropTarget::ForgetMatch()
{
    if (m_matched || m_matchedMedium.tymed != TYMED_NULL)
        ReleaseStgMedium(&m_matchedMedium);
    m_matchedMedium = STGMEDIUM{};
    m_matchedFormat = FORMATETC{};
    m_matched = false;
}
