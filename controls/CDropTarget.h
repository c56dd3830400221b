#pragma once
#include <windows.h>
#include <ole2.h>
#include <shlguid.h>
#include <shobjidl.h>

#include <vector>

// COM interfaces have no virtual destructor: the object is only ever
// deleted by its own Release, through its own virtual destructor.
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
#endif
// A window's drop target: it takes a drag whose data offers one of the
// accepted formats, asks its hooks for the effect at each point, hands
// the drop to OnDrop and tells the shell's drag picture, when there is one,
// where the drag is.
class CDropTarget : public IDropTarget
{
public:
    explicit CDropTarget(HWND target);
    virtual ~CDropTarget();
    CDropTarget(const CDropTarget&) = delete;
    CDropTarget& operator=(const CDropTarget&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) override;
    HRESULT STDMETHODCALLTYPE DragOver(DWORD keyState, POINTL point, DWORD* effect) override;
    HRESULT STDMETHODCALLTYPE DragLeave() override;
    HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) override;

    void AddAcceptedFormat(const FORMATETC& format) { m_accepted.push_back(format); }
    bool HasDragPicture() const { return m_helper != nullptr; }
    bool Matched() const { return m_matched; }

protected:
    // The effects allowed at a client point; the base allows none.
    virtual DWORD OnDragEnter(const FORMATETC& format, const STGMEDIUM& medium, DWORD keyState, POINT point);
    virtual DWORD OnDragOver(const FORMATETC& format, const STGMEDIUM& medium, DWORD keyState, POINT point);
    // Non-zero when the drop was taken.
    virtual BOOL OnDrop(const FORMATETC& format, STGMEDIUM& medium, DWORD effect, POINT point);
    virtual void OnDragLeave();

    HWND TargetWindow() const { return m_target; }

private:
    DWORD QueryDrop(DWORD keyState, DWORD allowed) const;
    POINT ClientPoint(POINTL point) const;
    void ForgetMatch();

    ULONG m_references = 1;
    HWND m_target;
    IDropTargetHelper* m_helper = nullptr;
    std::vector<FORMATETC> m_accepted;
    FORMATETC m_matchedFormat{};
    STGMEDIUM m_matchedMedium{};
    bool m_matched = false;
};
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif
