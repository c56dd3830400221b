#pragma once
#include <windows.h>
#include <ole2.h>

class CDataObject;
class CDropSource;
class CDropTarget;

// A list's part in dragging its header items: the drop source and the data
// object it holds one reference to each, and the drop target registered for
// its window.  When the registration fails the list has none of them and
// its header items are not dragged.
class CDragDrop
{
public:
    CDragDrop() = default;
    virtual ~CDragDrop();
    CDragDrop(const CDragDrop&) = delete;
    CDragDrop& operator=(const CDragDrop&) = delete;

    // Takes the creation reference of the target; from then on the
    // registration holds it.  False, with the target released, when the
    // window cannot take drops.
    bool Register(HWND window, CDropTarget* target);
    // Takes the creation references of the source and the data.
    void Adopt(CDropSource* source, CDataObject* data);
    // Ends the registration, which releases the target.
    void Revoke();

    bool CanDrag() const { return m_data != nullptr && m_source != nullptr; }
    // The modal drag loop with a move as the only effect; the effect done.
    DWORD Run();

    CDataObject* Data() const { return m_data; }
    CDropSource* Source() const { return m_source; }
    CDropTarget* Target() const { return m_target; }

private:
    CDropSource* m_source = nullptr;
    CDataObject* m_data = nullptr;
    CDropTarget* m_target = nullptr;
    HWND m_window = nullptr;
};
