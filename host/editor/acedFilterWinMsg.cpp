#include "host/editor/acedFilterWinMsg.h"

#include <algorithm>
#include <vector>

namespace {

std::vector<AcedFilterWinMsgFn>& Filters()
{
    static std::vector<AcedFilterWinMsgFn> s_filters;
    return s_filters;
}

}

bool acedRegisterFilterWinMsg(const AcedFilterWinMsgFn filter)
{
    std::vector<AcedFilterWinMsgFn>& filters = Filters();
    if (filter == nullptr || std::find(filters.begin(), filters.end(), filter) != filters.end())
        return false;
    filters.push_back(filter);
    return true;
}

bool acedRemoveFilterWinMsg(const AcedFilterWinMsgFn filter)
{
    std::vector<AcedFilterWinMsgFn>& filters = Filters();
    const auto found = std::find(filters.begin(), filters.end(), filter);
    if (found == filters.end())
        return false;
    filters.erase(found);
    return true;
}

namespace host {

bool FilterWinMsg(MSG* message)
{
    // A copy: a filter that closes its window removes itself meanwhile.
    const std::vector<AcedFilterWinMsgFn> filters = Filters();
    for (AcedFilterWinMsgFn filter : filters) {
        // One that went during this round is not asked any more.
        const std::vector<AcedFilterWinMsgFn>& current = Filters();
        if (std::find(current.begin(), current.end(), filter) == current.end())
            continue;
        try {
            if (filter(message))
                return true;
        } catch (...) {
            // Nothing may leave the host's loop: a filter that throws has
            // not handled the message.
        }
    }
    return false;
}

}
