#include "controls/CEnumFormatEtc.h"

#include <utility>

static_assert(dragdrop::kFalse == S_FALSE && dragdrop::kPointer == E_POINTER, "results are the system's");

CEnumFormatEtc::CEnumFormatEtc(std::vector<FORMATETC> formats, std::size_t position)
    : m_cursor(std::move(formats), position)
{
}

HRESULT STDMETHODCALLTYPE CEnumFormatEtc::QueryInterface(REFIID iid, void** object)
{
    if (object == nullptr)
        return E_POINTER;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IEnumFORMATETC)) {
        *object = static_cast<IEnumFORMATETC*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG STDMETHODCALLTYPE CEnumFormatEtc::AddRef()
{
    return ++m_references;
}

ULONG STDMETHODCALLTYPE CEnumFormatEtc::Release()
{
    const ULONG left = --m_references;
    if (left == 0)
        delete this;
    return left;
}

HRESULT STDMETHODCALLTYPE CEnumFormatEtc::Next(ULONG count, FORMATETC* formats, ULONG* fetched)
{
    unsigned long copied = 0;
    const HRESULT result = m_cursor.Next(count, formats, fetched != nullptr ? &copied : nullptr);
    if (fetched != nullptr)
        *fetched = copied;
    return result;
}

HRESULT STDMETHODCALLTYPE CEnumFormatEtc::Skip(ULONG count)
{
    return m_cursor.Skip(count);
}

HRESULT STDMETHODCALLTYPE CEnumFormatEtc::Reset()
{
    return m_cursor.Reset();
}

HRESULT STDMETHODCALLTYPE CEnumFormatEtc::Clone(IEnumFORMATETC** clone)
{
    if (clone == nullptr)
        return E_POINTER;
    *clone = nullptr;
    // Nothing may throw back into the system's code that calls us.
    try {
        *clone = new CEnumFormatEtc(m_cursor.Formats(), m_cursor.Position());
    } catch (...) {
        return E_OUTOFMEMORY;
    }
    return S_OK;
}
