#pragma once
// Warnings about single items of a calculation ("Error 33-456" for one
// spline, a grid query that found nothing, ...).  A warning box waits for
// the user, so a drawing with a thousand broken splines would stop the
// worker a thousand times: the first occurrence of a text is shown at once,
// its repeats are only counted, and Summarise shows one line per repeated
// text at the end of the run.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <boost/thread/mutex.hpp>

class CEngineWarnings {
public:
    static void Show(const std::wstring& text);
    // A text that names its item (a point, a parameter) counts its repeats
    // under a key of its own, so each new item is not a new first.
    static void Show(const std::wstring& key, const std::wstring& text);
    // Shows the repeat counts gathered since the last call and forgets them.
    static void Summarise();
    // How often a key was raised since the last Summarise.
    static int Count(const std::wstring& key);
    // How many warnings were raised in all, repeats included; Summarise
    // does not reset it.
    static unsigned long Raised();

    // Warnings raised on one thread of a parallel pass, kept in the order
    // raised; the pass shows them afterwards in its own order, so that what
    // the user sees does not depend on the threads.
    using Kept = std::vector<std::pair<std::wstring, std::wstring>>;
    // While set, this thread's warnings go into `kept` instead of being
    // shown or counted; null ends it.
    static void KeepOnThisThread(Kept* kept);
    // Shows (and counts) the kept warnings as if raised now, and empties
    // the list.
    static void Replay(Kept& kept);

private:
    static boost::mutex s_mutex;
    static std::map<std::wstring, int> s_counts;
    static unsigned long s_raised;
};
