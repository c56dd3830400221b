#pragma once
#include <windows.h>
#include <ole2.h>

// COM interfaces have no virtual destructor: the object is only ever
// deleted by its own Release, through its own virtual destructor.
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
#endif
// The drop source of a header drag: Escape cancels it, letting go of the
// mouse buttons drops, and the system's cursors show the effect.
class CDropSource : public IDropSource
{
public:
    CDropSource() = default;
    virtual ~CDropSource() = default;
    CDropSource(const CDropSource&) = delete;
    CDropSource& operator=(const CDropSource&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL escapePressed, DWORD keyState) override;
    HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD effect) override;

private:
    ULONG m_references = 1;
};
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif
