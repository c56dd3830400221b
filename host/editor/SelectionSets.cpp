#include "host/editor/SelectionSets.h"

#include <algorithm>

namespace host {

namespace {

// The second word of a set's name, so that an entity name or a zeroed name
// handed in by mistake is not taken for a set.
constexpr std::intptr_t kSetTag = 0x5353;

}

SelectionSets& SelectionSets::instance()
{
    static SelectionSets s_instance;
    return s_instance;
}

void SelectionSets::create(const std::vector<AcDbObjectId>& entities, ads_name name)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Names count up from 1 and reset() does not turn the counter back, so a name from before a
    // reset does not match a newer set.
    const std::intptr_t id = m_nextName++;
    m_sets[id] = entities;
    name[0] = id;
    name[1] = kSetTag;
}

bool SelectionSets::free(const ads_name name)
{
    if (name == nullptr || name[1] != kSetTag)
        return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    // erase() gives 0 for a name that is already freed, so freeing twice returns false.
    return m_sets.erase(name[0]) > 0;
}

bool SelectionSets::get(const ads_name name, std::vector<AcDbObjectId>& entities) const
{
    if (name == nullptr || name[1] != kSetTag)
        return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_sets.find(name[0]);
    if (it == m_sets.end())
        return false;
    entities = it->second;
    return true;
}

bool SelectionSets::entityAt(const ads_name name, std::size_t index, AcDbObjectId& entity) const
{
    if (name == nullptr || name[1] != kSetTag)
        return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_sets.find(name[0]);
    if (it == m_sets.end() || index >= it->second.size())
        return false;
    entity = it->second[index];
    return true;
}

bool SelectionSets::length(const ads_name name, std::size_t& length) const
{
    if (name == nullptr || name[1] != kSetTag)
        return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_sets.find(name[0]);
    if (it == m_sets.end())
        return false;
    length = it->second.size();
    return true;
}

int SelectionSets::count() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return static_cast<int>(m_sets.size());
}

std::vector<AcDbObjectId> SelectionSets::pickFirst() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_pickFirst;
}

void SelectionSets::setPickFirst(const std::vector<AcDbObjectId>& entities)
{
    {
        // The inner scope drops the lock before changed(), which takes the same non-recursive
        // mutex and would deadlock otherwise.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_pickFirst = entities;
    }
    changed();
}

std::vector<AcDbObjectId> SelectionSets::highlighted() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<AcDbObjectId> result = m_pickFirst;
    // The pick-first entities come first and gathered ones follow without repeats: {A, B} and {B,
    // C} give A, B, C.
    for (const AcDbObjectId& id : m_gathering)
        if (std::find(result.begin(), result.end(), id) == result.end())
            result.push_back(id);
    return result;
}

void SelectionSets::setGathering(const std::vector<AcDbObjectId>& entities)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_gathering = entities;
    }
    changed();
}

void SelectionSets::setSource(std::shared_ptr<SelectionSource> source)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_source = std::move(source);
}

std::shared_ptr<SelectionSource> SelectionSets::source() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_source;
}

void SelectionSets::setChangeListener(std::function<void()> listener)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_listener = std::move(listener);
}

void SelectionSets::reset()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The source, the listener and the name counter outlive a reset.
        m_sets.clear();
        m_pickFirst.clear();
        m_gathering.clear();
    }
    changed();
}

void SelectionSets::changed()
{
    std::function<void()> listener;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The listener is copied under the lock and called outside it, so it can call
        // highlighted() or the other members.
        listener = m_listener;
    }
    if (listener)
        listener();
}

}
