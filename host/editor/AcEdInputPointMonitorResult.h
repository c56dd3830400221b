#pragma once
#include <string>

#include "host/HostApi.h"

// What a monitor may hand back to the host: an extra tooltip text.  The
// host keeps it for the status of the drawing view; a monitor that leaves
// it alone changes nothing.
class HOST_API AcEdInputPointMonitorResult
{
public:
    void setAdditionalTooltipString(const wchar_t* text) { m_tooltip = text != nullptr ? text : L""; }
    const wchar_t* additionalTooltipString() const { return m_tooltip.c_str(); }

private:
    std::wstring m_tooltip;
};
