#pragma once
#include <windows.h>

#include <functional>
#include <vector>

namespace tk {

// The toolkit's per-module state: the instance whose resources and window
// classes the toolkit uses, and the object map, entries that set up and tear
// down module-wide things (window classes, for one) in a fixed order.
class CModule
{
public:
    struct ObjectMapEntry {
        std::function<void(HINSTANCE)> init;
        std::function<void()> term;
    };

    static CModule& Instance();

    // Runs every entry's init in the order the entries were added.
    void Init(HINSTANCE instance);
    // Runs every entry's term, in the same order, then forgets the instance.
    void Term();

    void AddObjectMapEntry(ObjectMapEntry entry);
    HINSTANCE GetModuleInstance() const { return m_instance; }
    HINSTANCE GetResourceInstance() const { return m_instance; }
    bool IsInitialised() const { return m_initialised; }

private:
    CModule() = default;

    HINSTANCE m_instance = nullptr;
    bool m_initialised = false;
    std::vector<ObjectMapEntry> m_entries;
};

}
