#pragma once
#include "toolkit/CWindowImplBase.h"

namespace tk {

// A window whose messages go to another object's map: the container sees
// them in the alternate map given here, beside its own messages in map 0.
// Used to subclass a child control without a class of its own (an edit
// field of a dialog whose keys the dialog filters, for one).
class CContainedWindow : public CWindowImplBase
{
public:
    CContainedWindow(CMessageMap* container, DWORD mapId) : m_container(container), m_mapId(mapId) {}

    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override;

    DWORD MapId() const { return m_mapId; }

private:
    CMessageMap* m_container;
    DWORD m_mapId;
};

}
