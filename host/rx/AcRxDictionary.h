#pragma once
#include <map>
#include <memory>
#include <string>

#include "host/HostApi.h"
#include "host/rx/AcRxObject.h"

// A dictionary of named objects; the host's system registry is one.  The
// dictionary owns what is put into it.
class HOST_API AcRxDictionary : public AcRxObject
{
public:
    HOST_RX_DECLARE_MEMBERS(AcRxDictionary);

    AcRxDictionary();
    ~AcRxDictionary() override;

    AcRxObject* at(const wchar_t* key) const;
    // Stores the object under the key and returns the one it replaced (now
    // owned by the caller), or null.
    AcRxObject* atPut(const wchar_t* key, AcRxObject* object);
    bool has(const wchar_t* key) const;

private:
    std::map<std::wstring, AcRxObject*>* m_entries;
};

// The host's system registry: "DynamicLinker" and "ACAD_REGISTERED_COMMANDS"
// are in it from the start.
HOST_API AcRxDictionary* acrxSysRegistry();
