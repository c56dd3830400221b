#include "host/editor/acedSSGet.h"

#include <algorithm>
#include <cwchar>
#include <sstream>

#include "host/editor/AcEdCommandStack.h"
#include "host/editor/CommandLine.h"
#include "host/editor/CommandProcessor.h"
#include "host/editor/KeywordList.h"
#include "host/editor/PointSnap.h"
#include "host/editor/PointText.h"
#include "host/editor/PromptSession.h"
#include "host/editor/SelectionSets.h"
#include "host/editor/SystemVariables.h"
#include "host/editor/acdbEntityName.h"
#include "host/editor/acutResbuf.h"

namespace {

using host::CommandLine;
using host::InputEvent;
using host::SelectionSets;
using Ids = std::vector<AcDbObjectId>;

// One slot for the whole program. While it is null, a matching keyword is accepted without any
// call.
AcEdSSGetKwordCallback& KeywordCallback()
{
    static AcEdSSGetKwordCallback s_callback = nullptr;
    return s_callback;
}

std::wstring Trimmed(const std::wstring& text)
{
    const std::size_t first = text.find_first_not_of(L" \t");
    if (first == std::wstring::npos)
        return {};
    return text.substr(first, text.find_last_not_of(L" \t") - first + 1);
}

std::wstring OnNewLine(const std::wstring& prompt)
{
    // The prompt loop writes its prompt again after each answer, so a line break is put in front
    // unless the caller's text brings one.
    return !prompt.empty() && prompt[0] == L'\n' ? prompt : L"\n" + prompt;
}

struct Mode {
    std::wstring method; // "", "I", "X", "W", "C"
    // Option $: arg1 points to the add and remove prompts.
    bool ownPrompts = false;
    // Option K: arg2 is the keyword list.
    bool keywords = false;
    // Option S: stop after the first answer that leaves entities gathered.
    bool single = false;
    // Cleared by an unknown method or option; acedSSGet then returns RTERROR before it prompts.
    bool valid = true;
};

// Reads an optional underscore, a method and then options that each follow a colon. "_:$-:K"
// becomes ":$-:K": the method is empty, the colon at 0 gives $, the one at 3 gives K. Null reads
// as an empty string, the plain interactive prompt.
Mode ParseMode(const wchar_t* text)
{
    Mode mode;
    std::wstring rest = text != nullptr ? text : L"";
    if (!rest.empty() && rest[0] == L'_')
        rest.erase(0, 1);
    const std::size_t colon = rest.find(L':');
    // Without a colon, substr() takes the whole string, so "W" alone is the method W.
    mode.method = host::UpperText(rest.substr(0, colon));
    if (!mode.method.empty() && mode.method != L"I" && mode.method != L"X" && mode.method != L"W" &&
        mode.method != L"C")
        mode.valid = false;
    std::size_t at = colon;
    // The bound makes a trailing colon end the loop instead of reading past the text.
    while (at != std::wstring::npos && at + 1 < rest.size()) {
        const wchar_t option = host::UpperChar(rest[at + 1]);
        if (option == L'$')
            mode.ownPrompts = true;
        else if (option == L'K')
            mode.keywords = true;
        else if (option == L'S')
            mode.single = true;
        else
            mode.valid = false;
        // Only the character right after a colon counts; anything up to the next colon is skipped.
        at = rest.find(L':', at + 1);
    }
    return mode;
}

int Finish(const Ids& ids, ads_name selectionSet)
{
    // No set is created for an empty result, and the caller's name is left as it was.
    if (ids.empty())
        return RTERROR;
    SelectionSets::instance().create(ids, selectionSet);
    return RTNORM;
}

// Reads blank-separated hexadecimal handles: "#2A #1F" gives 42 and 31. One word that does not fit
// rejects the line, and words read before it stay in handles, so the list is usable only after
// true.
bool ParseHandles(const std::wstring& line, std::vector<std::uint64_t>& handles)
{
    std::wistringstream words(line);
    std::wstring word;
    while (words >> word) {
        if (word.size() < 2 || word[0] != L'#')
            return false;
        wchar_t* end = nullptr;
        const unsigned long long handle = std::wcstoull(word.c_str() + 1, &end, 16);
        if (end == nullptr || *end != L'\0')
            return false;
        handles.push_back(handle);
    }
    return !handles.empty();
}

// The interactive selection prompt: gathers entities until Enter.
class SelectionPrompt
{
public:
    // Each prompt string that is null or empty leaves its default in place. The source is fetched
    // once, so the prompt keeps using the same one if setSource() is called meanwhile.
    SelectionPrompt(const Mode& mode, const void* arg1, const void* arg2)
        : m_mode(mode), m_source(SelectionSets::instance().source())
    {
        if (mode.ownPrompts && arg1 != nullptr) {
            const wchar_t* const* prompts = static_cast<const wchar_t* const*>(arg1);
            if (prompts[0] != nullptr && prompts[0][0] != L'\0')
                m_addPrompt = prompts[0];
            if (prompts[1] != nullptr && prompts[1][0] != L'\0')
                m_removePrompt = prompts[1];
        }
        if (mode.keywords && arg2 != nullptr)
            m_keywords = host::KeywordList(static_cast<const wchar_t*>(arg2));
    }

    // Takes the gathered entities out of the highlight on every way out. On success Finish() has
    // already stored its own copy in a set.
    ~SelectionPrompt() { SelectionSets::instance().setGathering({}); }
    SelectionPrompt(const SelectionPrompt&) = delete;
    SelectionPrompt& operator=(const SelectionPrompt&) = delete;

    // Returns RTNORM with a new set, RTCAN after a cancel here or in a nested corner prompt, and
    // RTERROR when Enter comes with nothing gathered.
    int run(ads_name selectionSet)
    {
        CommandLine& commandLine = CommandLine::instance();
        host::PromptSession session(host::PromptSession::Kind::Selection, m_addPrompt);
        for (;;) {
            commandLine.write(OnNewLine(m_removing ? m_removePrompt : m_addPrompt));
            InputEvent event;
            if (!session.next(event) || event.kind == InputEvent::Kind::Cancel) {
                commandLine.write(L"*Cancel*");
                return RTCAN;
            }
            if (event.kind == InputEvent::Kind::Pick) {
                if (!pickAt(session, AcGePoint3d(event.point[0], event.point[1], event.point[2])))
                    return RTCAN;
            } else {
                if (event.echo)
                    commandLine.write(event.text);
                const std::wstring line = Trimmed(event.text);
                if (line.empty())
                    return Finish(m_ids, selectionSet);
                const int status = typed(session, line);
                if (status != RTNORM)
                    return status;
            }
            // A miss or a mere mode switch leaves the list empty, so single mode keeps asking. An
            // answer that brings several entities keeps them all.
            if (m_mode.single && !m_ids.empty())
                return Finish(m_ids, selectionSet);
        }
    }

private:
    // RTNORM to go on; RTCAN when a nested corner prompt was cancelled.
    int typed(host::PromptSession& session, const std::wstring& line)
    {
        // The line is not empty here, since run() has already dealt with Enter. A leading
        // underscore is dropped for the built-in words, so "_W" and "w" both open a window.
        const std::wstring upper = host::UpperText(line[0] == L'_' ? line.substr(1) : line);
        double point[3];
        std::vector<std::uint64_t> handles;
        // The order of these tests matters: built-in words come before handles, points and the
        // caller's keywords, so a caller's keyword spelled like a built-in word does not reach the
        // callback.
        if (upper == L"ALL") {
            add(m_source ? m_source->all() : Ids{});
        } else if (upper == L"W" || upper == L"WINDOW" || upper == L"C" || upper == L"CROSSING") {
            AcGePoint3d first;
            AcGePoint3d second;
            if (!corner(session, L"\nSpecify first corner: ", first) ||
                !corner(session, L"\nSpecify opposite corner: ", second))
                return RTCAN;
            // Only the two crossing words start with C, so the first letter tells the box type.
            add(m_source ? m_source->inBox(first, second, upper[0] == L'C') : Ids{});
        } else if (upper == L"R" || upper == L"REMOVE") {
            m_removing = true;
        } else if (upper == L"A" || upper == L"ADD") {
            m_removing = false;
        } else if (ParseHandles(line, handles)) {
            add(m_source ? m_source->byHandles(handles) : Ids{});
        } else if (host::ParsePointText(line, nullptr, point)) {
            // A typed point acts like a pick there. No base point is passed, so @ input is not
            // taken as a point.
            if (!pickAt(session, AcGePoint3d(point[0], point[1], point[2])))
                return RTCAN;
        } else if (!keyword(line)) {
            CommandLine::instance().write(L"\n*Invalid selection*");
        }
        return RTNORM;
    }

    bool keyword(const std::wstring& line)
    {
        if (!m_mode.keywords || m_keywords.empty())
            return false;
        const std::wstring global = m_keywords.match(line);
        // False means the line is no keyword, and typed() then reports an invalid selection. From
        // here on the line counts as handled, even without a callback.
        if (global.empty())
            return false;
        AcEdSSGetKwordCallback callback = KeywordCallback();
        if (callback == nullptr)
            return true;
        resbuf* answer = nullptr;
        try {
            answer = callback(global.c_str());
        } catch (...) {
            // The prompt goes on as after a null answer.
        }
        // The answer must be used before the release below, because takeAnswer() reads names and
        // strings straight from the chain.
        takeAnswer(answer);
        acutRelRb(answer);
        return true;
    }

    void takeAnswer(const resbuf* answer)
    {
        // Walks the chain in order: strings are written out, entity names and the contents of sets
        // go to add(), and other types are passed over. In remove mode the entities returned are
        // therefore removed.
        for (const resbuf* item = answer; item != nullptr; item = item->rbnext) {
            if (item->restype == RTSTR && item->resval.rstring != nullptr) {
                CommandLine::instance().write(item->resval.rstring);
            } else if (item->restype == RTENAME) {
                AcDbObjectId id;
                if (acdbGetObjectId(id, item->resval.rlname) == Acad::eOk)
                    add({id});
            } else if (item->restype == RTPICKS) {
                Ids ids;
                if (SelectionSets::instance().get(item->resval.rlname, ids))
                    add(ids);
            }
        }
    }

    // A pick on an entity takes it; a pick on empty space opens a box whose
    // direction decides window or crossing.
    bool pickAt(host::PromptSession& session, const AcGePoint3d& point)
    {
        // PICKBOX is in pixels: 3 at 0.02 units per pixel gives a radius of 0.06.
        const double radius =
            host::SystemVariables::instance().getInt(L"PICKBOX", 3) * host::PointSnap::pixelSize();
        const Ids hit = m_source ? m_source->atPoint(point, radius) : Ids{};
        if (!hit.empty()) {
            add(hit);
            return true;
        }
        AcGePoint3d other;
        if (!corner(session, L"\nSpecify opposite corner: ", other))
            return false;
        // A second corner to the left of the first makes a crossing box: from x = 10 to x = 4
        // crosses, from 4 to 10 is a window. Equal x counts as a window.
        add(m_source ? m_source->inBox(point, other, other.x < point.x) : Ids{});
        return true;
    }

    // Asks until it gets a pick or a typed point. Enter is no answer here and brings the prompt
    // again; false means a cancel, which the callers pass up so that the whole selection ends with
    // RTCAN.
    bool corner(host::PromptSession& session, const std::wstring& prompt, AcGePoint3d& point)
    {
        CommandLine& commandLine = CommandLine::instance();
        for (;;) {
            commandLine.write(prompt);
            InputEvent event;
            if (!session.next(event) || event.kind == InputEvent::Kind::Cancel) {
                commandLine.write(L"*Cancel*");
                return false;
            }
            if (event.kind == InputEvent::Kind::Pick) {
                point.set(event.point[0], event.point[1], event.point[2]);
                return true;
            }
            if (event.echo)
                commandLine.write(event.text);
            double values[3];
            if (host::ParsePointText(Trimmed(event.text), nullptr, values)) {
                point.set(values[0], values[1], values[2]);
                return true;
            }
            commandLine.write(L"\nPoint required.");
        }
    }

    // Adds or removes the found entities, depending on m_removing. Entities keep the order in
    // which they were first selected, and the search before each insertion keeps them unique.
    void add(const Ids& found)
    {
        int changed = 0;
        int repeated = 0;
        for (const AcDbObjectId& id : found) {
            const auto at = std::find(m_ids.begin(), m_ids.end(), id);
            if (m_removing) {
                if (at != m_ids.end()) {
                    m_ids.erase(at);
                    ++changed;
                }
            } else if (at == m_ids.end()) {
                m_ids.push_back(id);
                ++changed;
            } else {
                ++repeated;
            }
        }
        // With A and B gathered, finding B, C and D reports "3 found (1 duplicate), 4 total". In
        // remove mode the number removed is given instead, which can be lower than the number
        // found.
        std::wstring report = L"\n" + std::to_wstring(found.size()) + L" found";
        if (m_removing)
            report += L", " + std::to_wstring(changed) + L" removed";
        else if (repeated > 0)
            report += L" (" + std::to_wstring(repeated) + L" duplicate)";
        report += L", " + std::to_wstring(m_ids.size()) + L" total";
        CommandLine::instance().write(report);
        // Published after each answer, even an empty one, so the change listener runs and the
        // highlight follows the list.
        SelectionSets::instance().setGathering(m_ids);
    }

    Mode m_mode;
    // May be null when no source is set; each query then gives an empty list.
    std::shared_ptr<host::SelectionSource> m_source;
    std::wstring m_addPrompt = L"Select objects: ";
    std::wstring m_removePrompt = L"Remove objects: ";
    host::KeywordList m_keywords;
    // Entities gathered so far, without repeats, in selection order.
    Ids m_ids;
    // Switched by the R and A words, and stays in force until the other one is typed.
    bool m_removing = false;
};

}

int acedSSGet(const wchar_t* modeText, const void* arg1, const void* arg2, const resbuf* filter,
              ads_name selectionSet)
{
    // Filters are not supported: any filter list makes the call fail instead of being ignored.
    if (selectionSet == nullptr || filter != nullptr)
        return RTERROR;
    const Mode mode = ParseMode(modeText);
    if (!mode.valid)
        return RTERROR;
    SelectionSets& sets = SelectionSets::instance();
    const std::shared_ptr<host::SelectionSource> source = sets.source();
    if (mode.method == L"I") {
        // Outside any command there is no flag to refuse the set.
        const int flags = host::RunningCommandFlags();
        // Negative flags stand for no running command. A running command gets the pick-first set
        // only if it carries kUsePickSet.
        if (flags >= 0 && (flags & ACRX_CMD::kUsePickSet) == 0)
            return RTERROR;
        return Finish(sets.pickFirst(), selectionSet);
    }
    if (mode.method == L"X")
        return Finish(source ? source->all() : Ids{}, selectionSet);
    if (mode.method == L"W" || mode.method == L"C") {
        if (arg1 == nullptr || arg2 == nullptr)
            return RTERROR;
        // Each argument must point to three doubles, the corners of the box.
        const double* a = static_cast<const double*>(arg1);
        const double* b = static_cast<const double*>(arg2);
        return Finish(source ? source->inBox(AcGePoint3d(a[0], a[1], a[2]), AcGePoint3d(b[0], b[1], b[2]),
                                             mode.method == L"C")
                             : Ids{},
                      selectionSet);
    }
    SelectionPrompt prompt(mode, arg1, arg2);
    return prompt.run(selectionSet);
}

int acedSSFree(const ads_name selectionSet)
{
    // Freeing a name twice gives RTERROR the second time.
    return SelectionSets::instance().free(selectionSet) ? RTNORM : RTERROR;
}

int acedSSLength(const ads_name selectionSet, Adesk_Int32* length)
{
    std::size_t size = 0;
    if (length == nullptr || !SelectionSets::instance().length(selectionSet, size))
        return RTERROR;
    *length = static_cast<Adesk_Int32>(size);
    return RTNORM;
}

int acedSSName(const ads_name selectionSet, Adesk_Int32 index, ads_name entity)
{
    AcDbObjectId id;
    if (entity == nullptr || index < 0 ||
        !SelectionSets::instance().entityAt(selectionSet, static_cast<std::size_t>(index), id))
        return RTERROR;
    acdbGetAdsName(*reinterpret_cast<ads_name*>(entity), id);
    return RTNORM;
}

int acedSSSetFirst(const ads_name pickFirstSet, const ads_name)
{
    SelectionSets& sets = SelectionSets::instance();
    // A null name clears the pick-first selection. An unknown name is an error and leaves the
    // selection as it was.
    if (pickFirstSet == nullptr) {
        sets.setPickFirst({});
        return RTNORM;
    }
    Ids ids;
    if (!sets.get(pickFirstSet, ids))
        return RTERROR;
    // The entities are copied, so the caller may free its set afterwards without changing the
    // pick-first selection.
    sets.setPickFirst(ids);
    return RTNORM;
}

int acedSSSetKwordCallbackPtr(AcEdSSGetKwordCallback callback)
{
    // Replaces the earlier callback; null removes it. A caller that wants to restore the old one
    // must fetch it first with acedSSGetKwordCallbackPtr().
    KeywordCallback() = callback;
    return RTNORM;
}

int acedSSGetKwordCallbackPtr(AcEdSSGetKwordCallback* callback)
{
    if (callback == nullptr)
        return RTERROR;
    *callback = KeywordCallback();
    return RTNORM;
}
