/*
 * Counts warnings by key and shows the first of each key at once. A thread that has set a Kept
 * list diverts its warnings there, uncounted, until Replay sends them through Show. One mutex
 * guards the counts and the total.
 */
#include "engine/elements/CEngineWarnings.h"

#include <boost/format.hpp>
#include <boost/thread/lock_guard.hpp>

#include "core/Warnings.h"

boost::mutex CEngineWarnings::s_mutex;
std::map<std::wstring, int> CEngineWarnings::s_counts;
unsigned long CEngineWarnings::s_raised = 0;

void CEngineWarnings::Show(const std::wstring& text)
{
    Show(text, text);
}

namespace {

thread_local CEngineWarnings::Kept* t_kept = nullptr;

}

void CEngineWarnings::KeepOnThisThread(Kept* kept)
{
    t_kept = kept;
}

void CEngineWarnings::Replay(Kept& kept)
{
    // This thread must not be keeping into the same list here, or Show would append to it during
    // the loop.
    for (const auto& warning : kept)
        Show(warning.first, warning.second);
    kept.clear();
}

void CEngineWarnings::Show(const std::wstring& key, const std::wstring& text)
{
    if (t_kept != nullptr) {
        t_kept->emplace_back(key, text);
        return;
    }
    bool first = false;
    {
        boost::lock_guard<boost::mutex> lock(s_mutex);
        first = ++s_counts[key] == 1;
        ++s_raised;
    }
    // Shown outside the lock: the box waits for the user.
    if (first)
        ShowWarning(text);
}

void CEngineWarnings::Summarise()
{
    std::map<std::wstring, int> counts;
    {
        boost::lock_guard<boost::mutex> lock(s_mutex);
        // The swap empties the shared map, so the next warning under a key is a first again and is
        // shown.
        counts.swap(s_counts);
    }
    std::wstring summary;
    for (const auto& entry : counts) {
        if (entry.second > 1)
            summary += (boost::wformat(L"%1% (%2% more)\n") % entry.first % (entry.second - 1)).str();
    }
    if (!summary.empty())
        ShowWarning(summary);
}

int CEngineWarnings::Count(const std::wstring& key)
{
    boost::lock_guard<boost::mutex> lock(s_mutex);
    const auto found = s_counts.find(key);
    return found == s_counts.end() ? 0 : found->second;
}

unsigned long CEngineWarnings::Raised()
{
    boost::lock_guard<boost::mutex> lock(s_mutex);
    return s_raised;
}
