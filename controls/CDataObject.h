#pragma once
#include <windows.h>
#include <ole2.h>

#include <vector>

// COM interfaces have no virtual destructor: the object is only ever
// deleted by its own Release, through its own virtual destructor.
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
#endif
// The data of a drag: descriptors with the media stored for them.  A
// medium stored empty is rendered only when asked for, by OnRenderData.
class CDataObject : public IDataObject
{
public:
    // The drop source the data belongs to is not counted: the list holds
    // both.
    explicit CDataObject(IDropSource* source = nullptr);
    virtual ~CDataObject();
    CDataObject(const CDataObject&) = delete;
    CDataObject& operator=(const CDataObject&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) override;
    HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC* format, STGMEDIUM* medium) override;
    HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* format) override;
    HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC* format, FORMATETC* canonical) override;
    HRESULT STDMETHODCALLTYPE SetData(FORMATETC* format, STGMEDIUM* medium, BOOL release) override;
    HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD direction, IEnumFORMATETC** formats) override;
    HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC* format, DWORD flags, IAdviseSink* sink,
                                      DWORD* connection) override;
    HRESULT STDMETHODCALLTYPE DUnadvise(DWORD connection) override;
    HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA** advises) override;

    // A copy of a medium: handles duplicated, streams, storages and the
    // release object shared with one more reference.
    static bool CopyMedium(const STGMEDIUM& source, CLIPFORMAT format, STGMEDIUM& copy);

    IDropSource* Source() const { return m_source; }

protected:
    // Fills the medium of a descriptor stored without data; primaryUp when
    // the primary mouse button has already been let go.  Non-zero when
    // rendered.
    virtual BOOL OnRenderData(const FORMATETC& format, STGMEDIUM& medium, bool primaryUp);

private:
    ULONG m_references = 1;
    IDropSource* m_source;
    bool m_buttonsSwapped;
    std::vector<FORMATETC> m_formats;
    std::vector<STGMEDIUM> m_media;
};
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif
