#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <new>

#include "host/oda/OdAlloc.h"
#include "host/oda/OdRxModule.h"

// Base of a plug-in's module object, instantiated on the module class itself.
// It keeps the instance handle and a reference count; the count only reports,
// it never deletes: the host ends the object through deleteModuleObject.
template <class TModule>
class OdRxWin32Module : public OdRxModule
{
public:
    static void* operator new(std::size_t, void* place) noexcept { return place; }
    static void operator delete(void* block) { odrxFree(block); }
    static void operator delete(void*, void*) noexcept {}

    void addRef() override { m_refCount.fetch_add(1); }
    void release() override { m_refCount.fetch_sub(1); }
    long numRefs() const override { return m_refCount.load(); }
    void* sysData() override { return m_instance; }

protected:
    explicit OdRxWin32Module(void* instance) : m_instance(instance) {}

private:
    void* m_reserved = nullptr;
    std::atomic<std::int32_t> m_refCount{0};
    void* m_instance;
};
