#pragma once
// A stable sort of a std::list by a key read once per node: the keys and
// positions are sorted side by side and the nodes relinked in their new
// order, so no comparison has to reach into the nodes.
#include <algorithm>
#include <utility>
#include <vector>

// Returns the (key, position) pairs in the new order.  Positions stay valid
// and refer to the sorted list.
template <class List, class KeyOf>
auto StableSortByKey(List& list, KeyOf keyOf)
    -> std::vector<std::pair<decltype(keyOf(*list.begin())), typename List::iterator>>
{
    using Key = decltype(keyOf(*list.begin()));
    std::vector<std::pair<Key, typename List::iterator>> keyed;
    keyed.reserve(list.size());
    for (auto it = list.begin(); it != list.end(); ++it)
        keyed.emplace_back(keyOf(*it), it);
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    List sorted;
    for (const auto& entry : keyed)
        sorted.splice(sorted.end(), list, entry.second);
    list.swap(sorted);
    return keyed;
}
