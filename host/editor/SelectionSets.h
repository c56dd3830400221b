#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "host/HostApi.h"
#include "host/database/AcDbObjectId.h"
#include "host/editor/AdsDefs.h"
#include "host/editor/SelectionSource.h"

namespace host {

// The selection sets the host has handed out, by name, and the pick-first
// (implied) selection.  A set keeps its entities in the order they were
// selected, without repeats.  Worker threads read sets while the
// user-interface thread waits for them, so every access is locked.
class HOST_API SelectionSets
{
public:
    static SelectionSets& instance();

    // A new set; name receives its name.
    void create(const std::vector<AcDbObjectId>& entities, ads_name name);
    bool free(const ads_name name);
    bool get(const ads_name name, std::vector<AcDbObjectId>& entities) const;
    // One entity of a set and the set's length, without copying the set:
    // a caller walks a set of n entities by index in n steps, not n squared.
    bool entityAt(const ads_name name, std::size_t index, AcDbObjectId& entity) const;
    bool length(const ads_name name, std::size_t& length) const;
    int count() const;

    std::vector<AcDbObjectId> pickFirst() const;
    void setPickFirst(const std::vector<AcDbObjectId>& entities);

    // What the view shows as selected: the pick-first set and the objects
    // a selection prompt has gathered so far.
    std::vector<AcDbObjectId> highlighted() const;
    void setGathering(const std::vector<AcDbObjectId>& entities);

    void setSource(std::shared_ptr<SelectionSource> source);
    std::shared_ptr<SelectionSource> source() const;

    // Called after the highlighted objects change (the view repaints).
    void setChangeListener(std::function<void()> listener);

    // Forgets every set and the pick-first selection (tests, a new drawing).
    void reset();

private:
    SelectionSets() = default;
    void changed();

    mutable std::mutex m_mutex;
    std::map<std::intptr_t, std::vector<AcDbObjectId>> m_sets;
    std::intptr_t m_nextName = 1;
    std::vector<AcDbObjectId> m_pickFirst;
    std::vector<AcDbObjectId> m_gathering;
    std::shared_ptr<SelectionSource> m_source;
    std::function<void()> m_listener;
};

}
