/*
 * Runs a point prompt as a loop over input events until one of them settles the answer. A pick
 * goes through the input point manager's cursorMoved() and the point it returns is stored; a typed
 * point is stored as parsed, after pointTyped() has been told. Text that is no point writes a
 * message and the prompt again. The result is written only when RTNORM is returned.
 */
#include "host/editor/acedGetPoint.h"

#include "host/app/AcApDocManager.h"
#include "host/editor/CommandLine.h"
#include "host/editor/PointText.h"
#include "host/editor/PromptSession.h"

namespace {

std::wstring Trimmed(const std::wstring& text)
{
    const std::size_t first = text.find_first_not_of(L" \t");
    if (first == std::wstring::npos)
        return {};
    return text.substr(first, text.find_last_not_of(L" \t") - first + 1);
}

void Store(const AcGePoint3d& point, ads_point result)
{
    result[0] = point.x;
    result[1] = point.y;
    result[2] = point.z;
}

}

int acedGetPoint(const ads_point basePoint, const wchar_t* prompt, ads_point result)
{
    if (result == nullptr)
        return RTERROR;
    host::CommandLine& commandLine = host::CommandLine::instance();
    // Null selects the default prompt; an empty string is kept as given.
    const std::wstring text = prompt != nullptr ? prompt : L"\nSpecify point: ";
    commandLine.write(text);
    host::PromptSession session(host::PromptSession::Kind::Point, text);
    AcEdInputPointManager* points = curDoc()->inputPointManager();
    for (;;) {
        host::InputEvent event;
        // The end of input counts as a cancel, so a quitting program leaves the loop too.
        if (!session.next(event) || event.kind == host::InputEvent::Kind::Cancel) {
            commandLine.write(L"*Cancel*");
            return RTCAN;
        }
        if (event.kind == host::InputEvent::Kind::Pick) {
            const AcGePoint3d raw(event.point[0], event.point[1], event.point[2]);
            Store(points->cursorMoved(raw, 0, true), result);
            return RTNORM;
        }
        if (event.echo)
            commandLine.write(event.text);
        const std::wstring line = Trimmed(event.text);
        // The text is trimmed first, so a line of blanks counts as Enter.
        if (line.empty())
            return RTNONE;
        double point[3];
        // With a null basePoint, a line starting with @ does not parse and the prompt asks again.
        if (host::ParsePointText(line, basePoint, point)) {
            points->pointTyped(AcGePoint3d(point[0], point[1], point[2]));
            Store(AcGePoint3d(point[0], point[1], point[2]), result);
            return RTNORM;
        }
        commandLine.write(L"\nPoint or option keyword required.");
        commandLine.write(text);
    }
}
