/*
 * Keeps clipboard formats and their media for an OLE transfer and hands out copies on request.
 * SetData fills two parallel lists, where index i of one belongs to index i of the other; GetData
 * and QueryGetData look formats up through the dragdrop rules. A format stored with an empty
 * medium is rendered on demand through OnRenderData.
 */
#include "controls/CDataObject.h"

#include "controls/CEnumFormatEtc.h"
#include "controls/DragDropRules.h"

// The dragdrop rules carry their own constants. These checks allow their results to be returned as
// HRESULTs unchanged, as QueryGetData does.
static_assert(dragdrop::kBadFormat == DV_E_FORMATETC && dragdrop::kBadMedium == DV_E_TYMED
                  && dragdrop::kBadClipFormat == DV_E_CLIPFORMAT && dragdrop::kBadAspect == DV_E_DVASPECT
                  && dragdrop::kSameFormat == DATA_S_SAMEFORMATETC
                  && dragdrop::kAdviseNotSupported == OLE_E_ADVISENOTSUPPORTED
                  && dragdrop::kInvalidArgument == E_INVALIDARG && dragdrop::kNotImplemented == E_NOTIMPL,
              "the data object's results are the system's");
static_assert(dragdrop::kAspectContent == DVASPECT_CONTENT && dragdrop::kMediumGlobal == TYMED_HGLOBAL,
              "the descriptor values are the system's");

CDataObject::CDataObject(IDropSource* source)
    : m_source(source), m_buttonsSwapped(GetSystemMetrics(SM_SWAPBUTTON) != 0)
{
}

CDataObject::~CDataObject()
{
    // ReleaseStgMedium frees by kind, or through pUnkForRelease when one is set, and does nothing
    // for an empty medium.
    for (STGMEDIUM& medium : m_media)
        ReleaseStgMedium(&medium);
}

HRESULT STDMETHODCALLTYPE CDataObject::QueryInterface(REFIID iid, void** object)
{
    if (object == nullptr)
        return E_POINTER;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDataObject)) {
        *object = static_cast<IDataObject*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG STDMETHODCALLTYPE CDataObject::AddRef()
{
    return ++m_references;
}

ULONG STDMETHODCALLTYPE CDataObject::Release()
{
    // The count is kept in a local because members are gone after delete this.
    const ULONG left = --m_references;
    if (left == 0)
        delete this;
    return left;
}

// Handle kinds are duplicated, with the clipboard format telling OleDuplicateData what the handle
// is. Streams and storages are shared by reference count, so both media then refer to one object.
// An empty medium copies as empty and succeeds.
bool CDataObject::CopyMedium(const STGMEDIUM& source, CLIPFORMAT format, STGMEDIUM& copy)
{
    copy = STGMEDIUM{};
    copy.tymed = source.tymed;
    switch (source.tymed) {
    case TYMED_HGLOBAL:
    case TYMED_FILE:
    case TYMED_MFPICT:
    case TYMED_ENHMF:
    case TYMED_GDI:
        // One union member holds the handle of each of these kinds.
        copy.hGlobal = static_cast<HGLOBAL>(OleDuplicateData(source.hGlobal, format, 0));
        if (copy.hGlobal == nullptr)
            return false;
        break;
    case TYMED_ISTREAM:
        copy.pstm = source.pstm;
        if (copy.pstm != nullptr)
            copy.pstm->AddRef();
        break;
    case TYMED_ISTORAGE:
        copy.pstg = source.pstg;
        if (copy.pstg != nullptr)
            copy.pstg->AddRef();
        break;
    default:
        break;
    }
    copy.pUnkForRelease = source.pUnkForRelease;
    // Releasing the copy will call Release on this object, so the copy needs a reference of its
    // own.
    if (copy.pUnkForRelease != nullptr)
        copy.pUnkForRelease->AddRef();
    return true;
}

HRESULT STDMETHODCALLTYPE CDataObject::GetData(FORMATETC* format, STGMEDIUM* medium)
{
    if (format == nullptr || medium == nullptr)
        return E_INVALIDARG;
    const int found = dragdrop::FindStoredFormat(*format, m_formats);
    if (found == -1)
        return DV_E_FORMATETC;
    const STGMEDIUM& stored = m_media[static_cast<std::size_t>(found)];
    if (stored.tymed != TYMED_NULL)
        return CopyMedium(stored, format->cfFormat, *medium) ? S_OK : DV_E_FORMATETC;
    *medium = STGMEDIUM{};
    // GetAsyncKeyState reports physical buttons, so swapped buttons must be allowed for. The top
    // bit means "down" and makes the short negative: 0x8000 reads as -32768, so >= 0 means the
    // button is up.
    const bool primaryUp = GetAsyncKeyState(m_buttonsSwapped ? VK_RBUTTON : VK_LBUTTON) >= 0;
    return OnRenderData(m_formats[static_cast<std::size_t>(found)], *medium, primaryUp) ? S_OK : DV_E_FORMATETC;
}

HRESULT STDMETHODCALLTYPE CDataObject::GetDataHere(FORMATETC*, STGMEDIUM*)
{
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE CDataObject::QueryGetData(FORMATETC* format)
{
    if (format == nullptr)
        return E_INVALIDARG;
    return dragdrop::QueryStoredFormat(*format, m_formats);
}

HRESULT STDMETHODCALLTYPE CDataObject::GetCanonicalFormatEtc(FORMATETC*, FORMATETC* canonical)
{
    if (canonical == nullptr)
        return E_INVALIDARG;
    return DATA_S_SAMEFORMATETC;
}

HRESULT STDMETHODCALLTYPE CDataObject::SetData(FORMATETC* format, STGMEDIUM* medium, BOOL release)
{
    if (format == nullptr || medium == nullptr)
        return E_INVALIDARG;
    STGMEDIUM kept{};
    // With release set, ownership of the medium passes to this object and a plain copy of the
    // structure is enough. Otherwise the caller keeps its medium and a copy is stored.
    if (release)
        kept = *medium;
    else if (!CopyMedium(*medium, format->cfFormat, kept))
        return E_OUTOFMEMORY;
    // Nothing may throw back into the system's code that calls us.
    try {
        // Room is made in both lists before either grows, so the two push_back calls cannot fail
        // halfway and leave the lists out of step.
        m_formats.reserve(m_formats.size() + 1);
        m_media.reserve(m_media.size() + 1);
    } catch (...) {
        // Only our own copy is freed. With release set, the call has failed and the medium still
        // belongs to the caller.
        if (!release)
            ReleaseStgMedium(&kept);
        return E_OUTOFMEMORY;
    }
    m_formats.push_back(*format);
    m_media.push_back(kept);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CDataObject::EnumFormatEtc(DWORD direction, IEnumFORMATETC** formats)
{
    if (formats == nullptr)
        return E_POINTER;
    *formats = nullptr;
    // Only the formats that can be read are listed; the output is already null for this and the
    // out-of-memory return.
    if (direction != DATADIR_GET)
        return E_NOTIMPL;
    try {
        *formats = new CEnumFormatEtc(m_formats);
    } catch (...) {
        return E_OUTOFMEMORY;
    }
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CDataObject::DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*)
{
    return OLE_E_ADVISENOTSUPPORTED;
}

HRESULT STDMETHODCALLTYPE CDataObject::DUnadvise(DWORD)
{
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE CDataObject::EnumDAdvise(IEnumSTATDATA**)
{
    return OLE_E_ADVISENOTSUPPORTED;
}

// Renders nothing, and GetData turns the FALSE into DV_E_FORMATETC.
BOOL CDataObject::OnRenderData(const FORMATETC&, STGMEDIUM&, bool)
{
    return FALSE;
}
