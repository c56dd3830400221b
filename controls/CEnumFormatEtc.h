#pragma once
#include <windows.h>
#include <ole2.h>

#include <vector>

#include "controls/DragDropRules.h"

// COM interfaces have no virtual destructor: the object is only ever
// deleted by its own Release, through its own virtual destructor.
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
#endif
// The formats a data object offers, enumerated over a copy of its
// descriptors.
class CEnumFormatEtc : public IEnumFORMATETC
{
public:
    explicit CEnumFormatEtc(std::vector<FORMATETC> formats, std::size_t position = 0);
    virtual ~CEnumFormatEtc() = default;
    CEnumFormatEtc(const CEnumFormatEtc&) = delete;
    CEnumFormatEtc& operator=(const CEnumFormatEtc&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE Next(ULONG count, FORMATETC* formats, ULONG* fetched) override;
    HRESULT STDMETHODCALLTYPE Skip(ULONG count) override;
    HRESULT STDMETHODCALLTYPE Reset() override;
    HRESULT STDMETHODCALLTYPE Clone(IEnumFORMATETC** clone) override;

private:
    ULONG m_references = 1;
    dragdrop::CFormatCursor<FORMATETC> m_cursor;
};
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif
